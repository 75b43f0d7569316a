/*
 * Manages SQLite data sources through the ODBC installer library and creates new database files
 * through the driver. The functions that read or write odbc.ini run inside with_user_dsns, which
 * switches a library-wide mode and puts it back. Creation checks the path and the driver, then
 * runs the split schema in a single transaction. A failing statement or commit rolls that back,
 * disconnects and removes the file.
 */
#include "runtime/core/odbc_installer.h"

#include <odbcinst.h>
#include <sql.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "runtime/core/transaction.h"

namespace rt {
namespace {

constexpr const char* kDriver = "SQLite3";

// Runs fn with the installer pointed at the user data sources, then restores the mode.
template <typename Fn>
auto with_user_dsns(Fn fn) {
  // The starting value is what gets restored if the current mode cannot be read.
  UWORD old_mode = ODBC_BOTH_DSN;
  SQLGetConfigMode(&old_mode);
  SQLSetConfigMode(ODBC_USER_DSN);
  auto result = fn();
  // The result is held until the mode is back, so fn must return its failures and not throw, or
  // the user-only mode would stay set.
  SQLSetConfigMode(old_mode);
  return result;
}

std::string absolute_path(const std::string& file) {
  std::error_code ec;
  // On failure the name is returned as given. Otherwise "." and ".." are resolved by text alone,
  // so the file need not exist yet.
  std::filesystem::path p = std::filesystem::absolute(file, ec);
  if (ec) return file;
  return p.lexically_normal().string();
}

std::string trim_blanks(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Statements end with ';' at the end of a line; "--" starts a comment outside quotes.
std::vector<std::string> split_schema(const std::string& schema) {
  std::vector<std::string> out;
  std::string current;
  size_t start = 0;
  // The <= lets a last line without a newline through: nl becomes size(), start becomes size() +
  // 1, and the loop ends.
  while (start <= schema.size()) {
    size_t nl = schema.find('\n', start);
    if (nl == std::string::npos) nl = schema.size();
    std::string line = schema.substr(start, nl - start);
    bool in_quote = false;
    for (size_t i = 0; i < line.size(); ++i) {
      // A doubled quote inside a literal toggles twice and so leaves the state unchanged. In
      // "VALUES ('a--b'); -- note" the first "--" is kept and the second cuts the line.
      if (line[i] == '\'') in_quote = !in_quote;
      if (!in_quote && line[i] == '-' && i + 1 < line.size() && line[i + 1] == '-') {
        line.resize(i);
        break;
      }
    }
    const std::string t = trim_blanks(line);
    if (!t.empty()) {
      if (!current.empty()) current += "\n";
      current += line;
      // Tested after the comment is cut, so "x INTEGER); -- last" still ends its statement. A ';'
      // with more text behind it on the line does not.
      if (t.back() == ';') {
        std::string stmt = trim_blanks(current);
        // The ';' itself is dropped, and a line holding nothing else adds no statement.
        stmt.pop_back();
        stmt = trim_blanks(stmt);
        if (!stmt.empty()) out.push_back(stmt);
        current.clear();
      }
    }
    start = nl + 1;
  }
  // A last statement without its ';' is still returned.
  const std::string rest = trim_blanks(current);
  if (!rest.empty()) out.push_back(rest);
  return out;
}

}  // namespace

std::string sqlite_driver_name() {
  // The size passed on is one less than the buffer, so the final byte stays NUL and strlen cannot
  // run past the end.
  std::vector<char> buf(16384, '\0');
  WORD out = 0;
  if (!SQLGetInstalledDrivers(buf.data(), static_cast<WORD>(buf.size() - 1), &out)) return {};
  // The list is names separated by NULs, ended by an empty name.
  for (const char* p = buf.data(); *p && p < buf.data() + buf.size(); p += std::strlen(p) + 1) {
    // The match is exact, including case. Drivers registered under other names do not count.
    if (std::string(p) == kDriver) return kDriver;
  }
  return {};
}

bool register_user_dsn(const std::string& dsn, const std::string& database_file) {
  if (dsn.empty()) return false;
  const std::string file = absolute_path(database_file);
  // The writes are chained with &&, so the first one that fails ends the sequence and makes the
  // result false.
  return with_user_dsns([&] {
    // SQLWriteDSNToIni drops an existing entry of that name before writing.
    if (!SQLWriteDSNToIni(dsn.c_str(), kDriver)) return false;
    const char* ini = "odbc.ini";
    return SQLWritePrivateProfileString(dsn.c_str(), "Database", file.c_str(), ini) &&
           SQLWritePrivateProfileString(dsn.c_str(), "DBQ", file.c_str(), ini) &&
           SQLWritePrivateProfileString(dsn.c_str(), "NoCreat", "1", ini) &&
           SQLWritePrivateProfileString(dsn.c_str(), "Timeout", "2000", ini);
  });
}

std::string user_dsn_value(const std::string& dsn, const std::string& key) {
  return with_user_dsns([&] {
    std::vector<char> buf(4096, '\0');
    const int n = SQLGetPrivateProfileString(dsn.c_str(), key.c_str(), "", buf.data(),
                                             static_cast<int>(buf.size()), "odbc.ini");
    return n > 0 ? std::string(buf.data()) : std::string();
  });
}

namespace {

// A list of names as the installer returns it: each ended by a NUL, an empty name ends it.
std::vector<std::string> profile_names(const char* section) {
  std::vector<char> buf(65536, '\0');
  // A null key asks for the key names of the section, and a null section for the section names,
  // which here are the data sources.
  const int n = SQLGetPrivateProfileString(section, nullptr, "", buf.data(),
                                           static_cast<int>(buf.size() - 1), "odbc.ini");
  std::vector<std::string> out;
  if (n <= 0) return out;
  // The returned count is capped at the space offered, so the walk stays inside the buffer.
  const char* end = buf.data() + std::min<size_t>(static_cast<size_t>(n), buf.size() - 1);
  for (const char* p = buf.data(); p < end && *p; p += std::strlen(p) + 1) out.emplace_back(p);
  return out;
}

bool same_text_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::vector<std::string> user_dsn_names() {
  return with_user_dsns([] { return profile_names(nullptr); });
}

std::optional<std::vector<std::string>> user_dsn_keys(const std::string& dsn) {
  return with_user_dsns([&]() -> std::optional<std::vector<std::string>> {
    bool found = false;
    for (const std::string& name : profile_names(nullptr))
      found = found || same_text_ignoring_case(name, dsn);
    // An unknown source gives nullopt, whereas a source without keys gives an empty list.
    if (!found || dsn.empty()) return std::nullopt;
    return profile_names(dsn.c_str());
  });
}

bool create_sqlite_database(const std::string& file, const std::string& schema_sql,
                            std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return false;
  };
  const std::string path = absolute_path(file);
  std::error_code ec;
  // This test has to come before connecting: the cleanup below deletes the path, which is right
  // only for a file that was not there before.
  if (std::filesystem::exists(path, ec)) return fail("The database file exists already: " + path);
  // These characters are delimiters in an ODBC connect string, so a path holding one would be cut
  // or misread.
  if (path.find_first_of(";{}") != std::string::npos)
    return fail("The database file name cannot be used in a connect string: " + path);
  if (sqlite_driver_name().empty()) return fail("The SQLite3 ODBC driver is not installed");

  bool done = false;
  {
    Transaction t;
    t.DBMS = "ODBC";
    t.DBParm =
        "ConnectString='Driver=" + std::string(kDriver) + ";Database=" + path + ";Timeout=2000'";
    // With AutoCommit off, the whole schema is committed or rolled back together.
    t.AutoCommit = false;
    if (t.connect() != 0) return fail(t.SQLErrText);
    std::string failed;
    for (const std::string& stmt : split_schema(schema_sql)) {
      t.execute_immediate(stmt);
      if (t.SQLCode == -1) {
        // The failing statement is added below the database's message, so the caller can see which
        // part of the schema was refused.
        failed = t.SQLErrText + "\n" + stmt;
        break;
      }
    }
    if (failed.empty()) {
      if (t.commit() != 0) failed = t.SQLErrText;
    } else {
      t.rollback();
    }
    t.disconnect();
    done = failed.empty();
    if (!done && error) *error = failed;
  }
  // By now the transaction is disconnected and destroyed, so its connection no longer holds the
  // file. Errors from the removal are ignored through ec.
  if (!done) {
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path + "-journal", ec);
    return false;
  }
  return true;
}

}  // namespace rt

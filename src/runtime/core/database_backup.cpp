#include "runtime/core/database_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "runtime/core/file_ops.h"

namespace rt {
namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";  // 16 bytes with the closing NUL

bool has_sqlite_header(const std::string& path) {
  // Read before SQLite opens the file: closing a descriptor drops every POSIX lock this
  // process holds on it, and none is held yet.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[sizeof kSqliteHeader];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  ::close(fd);
  return n == static_cast<ssize_t>(sizeof buf) && std::memcmp(buf, kSqliteHeader, sizeof buf) == 0;
}

struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// What an SQLite failure means for the backup.
DatabaseBackupResult failure_of(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DatabaseBackupResult::Locked;
    case SQLITE_READONLY:
      // A read-only connection meets a hot journal that it may not roll back: the file
      // holds half a transaction of a writer that died.
      return DatabaseBackupResult::Locked;
    case SQLITE_CANTOPEN:
      return DatabaseBackupResult::NotADatabase;
    default:
      return DatabaseBackupResult::Damaged;
  }
}

struct Step {
  int rc = SQLITE_OK;
  bool row = false;
  std::string first_column;
};

// Prepares sql and steps it once.
Step step_once(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  Step s;
  s.rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  Statement st(raw);
  if (s.rc != SQLITE_OK) return s;
  const int rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) {
    s.row = true;
    if (const unsigned char* text = sqlite3_column_text(st.get(), 0))
      s.first_column = reinterpret_cast<const char*>(text);
    s.rc = SQLITE_OK;
  } else {
    s.rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  return s;
}

std::string quoted_identifier(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Checks the open database inside its read transaction; Copied when it is sound.
DatabaseBackupResult check(sqlite3* db, const std::string& required_table) {
  // The first read takes SQLite's shared lock (waiting up to the busy timeout) and keeps
  // it until the transaction ends.
  const Step integrity = step_once(db, "PRAGMA quick_check(1)");
  if (integrity.rc != SQLITE_OK) return failure_of(integrity.rc);
  if (!integrity.row || integrity.first_column != "ok") return DatabaseBackupResult::Damaged;
  const Step table =
      step_once(db, "SELECT 1 FROM " + quoted_identifier(required_table) + " LIMIT 1");
  if (table.rc != SQLITE_OK) {
    const DatabaseBackupResult r = failure_of(table.rc);
    return r == DatabaseBackupResult::Damaged ? DatabaseBackupResult::MissingTable : r;
  }
  return table.row ? DatabaseBackupResult::Copied : DatabaseBackupResult::MissingTable;
}

}  // namespace

DatabaseBackupResult backup_database(const std::string& from, const std::string& to,
                                     int busy_timeout_ms, const std::string& required_table) {
  if (!has_sqlite_header(from)) return DatabaseBackupResult::NotADatabase;
  sqlite3* raw = nullptr;
  const int open_rc = sqlite3_open_v2(from.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Connection db(raw);
  if (open_rc != SQLITE_OK) return failure_of(open_rc);
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), busy_timeout_ms > 0 ? busy_timeout_ms : 0);
  // The check reads every page once: mapped, it costs no copy into the page cache.
  sqlite3_exec(db.get(), "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
  if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    return DatabaseBackupResult::Damaged;
  DatabaseBackupResult result = check(db.get(), required_table);
  // Still inside the read transaction: no writer can reach the file while it is copied.
  // copy_file_replace closes its own descriptor of the file only when the copy is done;
  // that close also ends the process's locks on it, which is harmless by then.
  if (result == DatabaseBackupResult::Copied && !copy_file_replace(from, to))
    result = DatabaseBackupResult::CopyFailed;
  sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
  return result;
}

const char* to_string(DatabaseBackupResult result) {
  switch (result) {
    case DatabaseBackupResult::Copied:
      return "copied";
    case DatabaseBackupResult::NotADatabase:
      return "not a database";
    case DatabaseBackupResult::Damaged:
      return "damaged";
    case DatabaseBackupResult::MissingTable:
      return "missing table";
    case DatabaseBackupResult::Locked:
      return "locked";
    case DatabaseBackupResult::CopyFailed:
      return "copy failed";
  }
  return "?";
}

}  // namespace rt

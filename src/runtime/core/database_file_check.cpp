/*
 * Judges a database file in layers, cheapest first: the file's type, its raw header bytes, the
 * length that header implies, then SQLite's own quick_check and a look for the wanted columns. The
 * first layer that fails decides the fault, so each later one can rely on those before it. Two
 * further functions stand apart from this path: one probes for a lock held by another connection,
 * the other deletes the side files.
 */
#include "runtime/core/database_file_check.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace rt {
namespace {

constexpr char kHeader[] = "SQLite format 3";  // with its NUL: the first 16 bytes

struct SqliteClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, SqliteClose>;

struct StatementFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

Connection open_connection(const std::string& file, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  // Owned before rc is looked at: SQLite usually hands out a handle even when opening fails, and
  // it must still be closed.
  Connection c(db);
  if (rc != SQLITE_OK) return nullptr;
  return c;
}

Statement prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Statement(s);
}

// The header's page size and page count say how long the file must be; a copy cut off
// short of that is damaged even where quick_check would not read the missing pages.
bool header_says_cut_off(const unsigned char* h, long long file_size) {
  // Big-endian: bytes 0x10 0x00 give 4096. 65536 does not fit in two bytes, so the format stores
  // it as 1.
  unsigned page_size = (unsigned{h[16]} << 8) | h[17];
  if (page_size == 1) page_size = 65536;
  const unsigned long long pages = (static_cast<unsigned long long>(h[28]) << 24) |
                                   (unsigned{h[29]} << 16) | (unsigned{h[30]} << 8) | h[31];
  // The stored page count holds only while the change counter at 24 equals the number at 92; a
  // writer that does not maintain the count leaves them unequal, and the length is then not held
  // against it.
  const bool count_valid = std::memcmp(h + 24, h + 92, 4) == 0 && pages > 0;
  if (page_size < 512 || (page_size & (page_size - 1)) != 0) return true;
  if (file_size % page_size != 0) return true;
  // A cut at a page boundary passes the remainder test: 10 pages of 4096 need 40960 bytes, so
  // 36864 divides evenly yet is too short. A longer file is accepted.
  return count_valid && static_cast<unsigned long long>(file_size) < pages * page_size;
}

bool quick_check_ok(sqlite3* db) {
  Statement s = prepare(db, "PRAGMA quick_check");
  if (!s) return false;
  bool ok = true;
  int rows = 0;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    // A sound database gives the single row "ok"; other text or a second row clears ok for good.
    ok = ok && ++rows == 1 && text && std::strcmp(text, "ok") == 0;
  }
  return ok && rows == 1 && rc == SQLITE_DONE;
}

bool has_columns(sqlite3* db, const std::string& table, const std::vector<std::string>& columns) {
  Statement s = prepare(db, "SELECT name FROM pragma_table_info(?1)");
  if (!s) return false;
  sqlite3_bind_text(s.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<std::string> found;
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (name) found.emplace_back(name);
  }
  for (const std::string& want : columns) {
    bool here = false;
    for (const std::string& f : found) here = here || sqlite3_stricmp(f.c_str(), want.c_str()) == 0;
    if (!here) return false;
  }
  // With an empty column list the loop proves nothing; this still demands that the table exists.
  return !found.empty();
}

}  // namespace

DatabaseFileFault check_database_file(const std::string& file, const std::string& table,
                                      const std::vector<std::string>& columns) {
  struct stat st;
  if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return DatabaseFileFault::Missing;
  std::ifstream in(file, std::ios::binary);
  if (!in) return DatabaseFileFault::Missing;
  unsigned char header[100] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (in.gcount() < 16 || std::memcmp(header, kHeader, sizeof kHeader) != 0)
    return DatabaseFileFault::NotADatabase;
  // A file of 16 to 99 bytes with the right signature ends inside its header. Testing that first
  // keeps the page fields from being read out of the zero fill.
  if (in.gcount() < static_cast<std::streamsize>(sizeof header) ||
      header_says_cut_off(header, st.st_size))
    return DatabaseFileFault::Damaged;

  Connection db = open_connection(file, SQLITE_OPEN_READONLY);
  if (!db) return DatabaseFileFault::Damaged;
  if (!quick_check_ok(db.get())) return DatabaseFileFault::Damaged;
  if (!has_columns(db.get(), table, columns)) return DatabaseFileFault::MissingTable;
  return DatabaseFileFault::None;
}

bool database_file_in_use(const std::string& file) {
  struct stat st;
  if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  Connection db = open_connection(file, SQLITE_OPEN_READWRITE);
  if (!db) return false;
  // No waiting: a held lock is reported at once.
  sqlite3_busy_timeout(db.get(), 0);
  char* error = nullptr;
  const int rc = sqlite3_exec(db.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, &error);
  sqlite3_free(error);
  if (rc == SQLITE_OK) {
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  // The low byte is the primary code, whichever extended code came back.
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool remove_database_side_files(const std::string& file) {
  bool all_gone = true;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::string side = file + suffix;
    // A side file that was never there counts as gone. After a failure the loop still tries the
    // remaining ones.
    if (std::remove(side.c_str()) != 0 && errno != ENOENT) all_gone = false;
  }
  return all_gone;
}

}  // namespace rt

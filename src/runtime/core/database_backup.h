#pragma once

#include <string>

namespace rt {

// How backup_database() ended. Anything but Copied leaves the old backup as it was.
enum class DatabaseBackupResult {
  Copied,
  NotADatabase,  // missing, unreadable, or no SQLite header
  Damaged,       // PRAGMA quick_check found faults, or the file cannot be read as a database
  MissingTable,  // the required table is missing or holds no row
  Locked,        // a writer kept the shared lock away for the busy timeout, or a hot journal
  CopyFailed,    // the copy itself failed (folder missing or read-only, disk full, ...)
};

// Copies the SQLite database file `from` over `to` byte for byte (copy_file_replace), after
// checking that it is a sound database whose `required_table` holds at least one row. The
// bytes are copied while SQLite's shared lock on `from` is held, so no other connection can
// write to the file meanwhile and the backup holds committed data only. The lock is waited
// for up to busy_timeout_ms.
DatabaseBackupResult backup_database(const std::string& from, const std::string& to,
                                     int busy_timeout_ms, const std::string& required_table);

// A short English name of the result, for logs and test output.
const char* to_string(DatabaseBackupResult result);

}  // namespace rt

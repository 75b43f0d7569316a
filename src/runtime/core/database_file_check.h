#pragma once

#include <string>
#include <vector>

namespace rt {

// What a look at a database file found before it is put in place of the live one.
enum class DatabaseFileFault {
  None,
  Missing,       // no such file, a folder, or unreadable
  NotADatabase,  // empty, or no SQLite header
  Damaged,       // cut off, or PRAGMA quick_check finds faults
  MissingTable,  // the table, or one of its columns, is not there
};

// Opens `file` read only through SQLite and checks its header, PRAGMA quick_check and that
// `table` has every one of `columns`. The file is never written.
DatabaseFileFault check_database_file(const std::string& file, const std::string& table,
                                      const std::vector<std::string>& columns);

// Whether another connection holds the database `file`: tries SQLite's exclusive lock and
// gives it back at once. A missing file or one that is no database is not held.
bool database_file_in_use(const std::string& file);

// Removes the rollback journal, write-ahead log and shared-memory file beside `file`, so that
// none of them is applied to a file that replaced it. False when one remains.
bool remove_database_side_files(const std::string& file);

}  // namespace rt

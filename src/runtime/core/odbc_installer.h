#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rt {

// The installed SQLite3 ODBC driver's name ("SQLite3"), "" when it is not installed.
std::string sqlite_driver_name();

// Writes a user data source for the SQLite3 driver (Database and DBQ = the absolute
// file, NoCreat=1, Timeout=2000 ms), replacing an existing entry of that name.
bool register_user_dsn(const std::string& dsn, const std::string& database_file);

// A key of a user data source, "" when missing.
std::string user_dsn_value(const std::string& dsn, const std::string& key);

// The names of the user data sources, in the order of the user's odbc.ini.
std::vector<std::string> user_dsn_names();

// The keys of a user data source in file order; nullopt when there is no such source.
// Names compare without regard to case.
std::optional<std::vector<std::string>> user_dsn_keys(const std::string& dsn);

// Creates a new SQLite database file from schema text (statements end with ';' at a line
// end, "--" comments allowed) through the ODBC driver. False (and *error set) when the
// file exists already or a statement fails; a failed file is removed.
bool create_sqlite_database(const std::string& file, const std::string& schema_sql,
                            std::string* error);

}  // namespace rt

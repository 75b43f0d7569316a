#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>

namespace rt {

// The first diagnostic record of an ODBC handle, with the message as the driver gives it.
struct OdbcError {
  std::string state;
  long native = 0;
  std::string message;
};

inline bool odbc_ok(SQLRETURN rc) {
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

OdbcError odbc_error(SQLSMALLINT handle_type, SQLHANDLE handle);

// The destination refused this one row (a constraint, a value of the wrong type), as opposed
// to a destination that cannot take any more rows (disk full, locked, table gone).
bool is_row_refusal(const OdbcError& e);

// Runs a statement without parameters on its own handle; false with the error filled.
bool exec_direct(SQLHDBC dbc, const std::string& sql, OdbcError& error);

// The database product behind a connection as its driver names it ("SQLite"); "" when unknown.
std::string dbms_name(SQLHDBC dbc);

// 1 the table exists, 0 it does not, -1 the catalog could not be read (error filled).
// Names are compared without regard to case, as the embedded database does.
int table_exists(SQLHDBC dbc, const std::string& table, OdbcError& error);

}  // namespace rt

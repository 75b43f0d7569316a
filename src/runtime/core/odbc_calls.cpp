/*
 * Small helpers over raw ODBC connections: run a statement without parameters, look up a table,
 * name the database, and turn a failed call into an OdbcError. exec_direct and table_exists each
 * work on a statement handle of their own that is freed on return, so they leave nothing open on
 * the connection. The error they fill can go to is_row_refusal, which decides whether only the row
 * is lost.
 */
#include "runtime/core/odbc_calls.h"

#include <cctype>
#include <memory>

namespace rt {
namespace {

struct StatementHandle {
  SQLHSTMT h = SQL_NULL_HSTMT;
  explicit StatementHandle(SQLHDBC dbc) {
    if (!odbc_ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) h = SQL_NULL_HSTMT;
  }
  ~StatementHandle() {
    if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
  }
  StatementHandle(const StatementHandle&) = delete;
  StatementHandle& operator=(const StatementHandle&) = delete;
};

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

OdbcError odbc_error(SQLSMALLINT handle_type, SQLHANDLE handle) {
  OdbcError e;
  // Five SQLSTATE characters and the terminating NUL.
  SQLCHAR state[6] = {0};
  SQLCHAR msg[SQL_MAX_MESSAGE_LENGTH + 1] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  if (odbc_ok(SQLGetDiagRec(handle_type, handle, 1, state, &native, msg, sizeof msg, &len))) {
    e.state = reinterpret_cast<char*>(state);
    e.native = native;
    e.message = reinterpret_cast<char*>(msg);
  }
  // With no record, state stays empty as well, so is_row_refusal answers false and the error
  // counts against the destination, not the row.
  if (e.message.empty()) e.message = "Database error (no diagnostic from the driver)";
  return e;
}

bool is_row_refusal(const OdbcError& e) {
  // SQLSTATE classes 22 (data exception) and 23 (integrity constraint violation); the SQLite
  // driver reports every failure as HY000 and gives the engine's own code as the native one:
  // 19 constraint, 20 type mismatch, 25 value out of range.
  if (e.state.rfind("22", 0) == 0 || e.state.rfind("23", 0) == 0) return true;
  // HY000 with native 19 refuses the row, while HY000 with native 5 does not, and Pipeline::Repair
  // then rolls back its whole run.
  return e.state == "HY000" && (e.native == 19 || e.native == 20 || e.native == 25);
}

bool exec_direct(SQLHDBC dbc, const std::string& sql, OdbcError& error) {
  StatementHandle st(dbc);
  if (st.h == SQL_NULL_HSTMT) {
    error = odbc_error(SQL_HANDLE_DBC, dbc);
    return false;
  }
  SQLRETURN rc = SQLExecDirect(st.h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                               static_cast<SQLINTEGER>(sql.size()));
  // SQL_NO_DATA is how ODBC 3 reports an UPDATE or DELETE that touched no rows, which is no
  // failure.
  if (odbc_ok(rc) || rc == SQL_NO_DATA) return true;
  // The record must be read here, because it goes away with the handle when st is destroyed.
  error = odbc_error(SQL_HANDLE_STMT, st.h);
  return false;
}

std::string dbms_name(SQLHDBC dbc) {
  SQLCHAR name[128] = {0};
  SQLSMALLINT len = 0;
  if (!odbc_ok(SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &len))) return {};
  return reinterpret_cast<char*>(name);
}

int table_exists(SQLHDBC dbc, const std::string& table, OdbcError& error) {
  StatementHandle st(dbc);
  if (st.h == SQL_NULL_HSTMT) {
    error = odbc_error(SQL_HANDLE_DBC, dbc);
    return -1;
  }
  // The name is a pattern for SQLTables ('_' matches any character), so the rows are checked.
  auto* name = reinterpret_cast<SQLCHAR*>(const_cast<char*>(table.c_str()));
  auto* types = reinterpret_cast<SQLCHAR*>(const_cast<char*>("TABLE"));
  SQLRETURN rc = SQLTables(st.h, nullptr, 0, nullptr, 0, name, SQL_NTS, types, SQL_NTS);
  if (!odbc_ok(rc)) {
    error = odbc_error(SQL_HANDLE_STMT, st.h);
    return -1;
  }
  for (;;) {
    rc = SQLFetch(st.h);
    if (rc == SQL_NO_DATA) return 0;
    if (!odbc_ok(rc)) {
      error = odbc_error(SQL_HANDLE_STMT, st.h);
      return -1;
    }
    char found[512] = {0};
    SQLLEN ind = 0;
    // Column 3 of the SQLTables result is the table name. A search for "a_b" can also return
    // "axb", so a mismatch goes on to the next row. NULL gives a negative ind and is passed over.
    if (odbc_ok(SQLGetData(st.h, 3, SQL_C_CHAR, found, sizeof found, &ind)) && ind > 0 &&
        same_name(found, table))
      return 1;
  }
}

}  // namespace rt

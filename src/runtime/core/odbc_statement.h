#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "runtime/core/sql_value.h"

namespace rt {

// One ODBC statement handle with its bound parameters; frees itself.
class OdbcStatement {
 public:
  explicit OdbcStatement(SQLHDBC dbc);
  ~OdbcStatement();
  OdbcStatement(const OdbcStatement&) = delete;
  OdbcStatement& operator=(const OdbcStatement&) = delete;

  bool valid() const { return stmt_ != SQL_NULL_HSTMT; }
  SQLHSTMT handle() const { return stmt_; }

  // Prepares and runs sql with the '?' placeholders bound to params (never pasted).
  SQLRETURN execute(const std::string& sql, const Params& params);
  // The next row, columns converted by their SQL type; SQL_NO_DATA at the end.
  SQLRETURN fetch(Row& row);
  long row_count();
  void close_cursor();
  void free();

 private:
  struct Param {
    std::string text;
    long long integer = 0;
    double real = 0;
    SQLLEN indicator = 0;
  };
  SQLRETURN bind(const Params& params);
  SQLRETURN describe();
  SQLRETURN read_column(SQLUSMALLINT col, Value& out);

  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  std::vector<Param> params_;
  std::vector<SQLSMALLINT> column_types_;
  bool described_ = false;
};

}  // namespace rt

#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "runtime/core/result_column.h"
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

  // Prepares and runs sql with the '?' placeholders bound to params (never pasted); the same
  // sql as the last call is not prepared again.
  SQLRETURN execute(const std::string& sql, const Params& params);
  // The next row, columns converted by their SQL type; SQL_NO_DATA at the end.
  SQLRETURN fetch(Row& row);
  // The result's columns after execute (empty for a statement without a result).
  const std::vector<ResultColumn>& columns();
  // Reads one column of the current row as text (binary as its bytes); null tells SQL NULL.
  // Faster than fetch() for callers that convert values themselves.
  SQLRETURN fetch_row();
  SQLRETURN read_text(SQLUSMALLINT col, std::string& out, bool& null);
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
  std::vector<ResultColumn> columns_;
  std::string prepared_sql_;
  bool described_ = false;
};

}  // namespace rt

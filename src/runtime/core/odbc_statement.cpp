/*
 * Runs SQL on one ODBC statement handle and turns the rows into Values. execute binds the
 * parameters and runs the statement, then the first fetch_row or columns call describes the
 * result, and read_text pulls a column out in pieces. The description and the prepared text are
 * remembered between calls, so each step that makes them stale has to clear them. Columns are
 * numbered from 1 towards ODBC and from 0 in the vectors.
 */
#include "runtime/core/odbc_statement.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace rt {
namespace {

bool ok(SQLRETURN rc) {
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

template <typename T>
bool parse_whole(const std::string& s, T& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // from_chars accepts a leading '-' but no '+', so the plus is stepped over.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  // The whole text has to be used up: "42" parses, "42 kg" does not.
  return r.ec == std::errc() && r.ptr == e;
}

bool is_integer_type(SQLSMALLINT t) {
  return t == SQL_INTEGER || t == SQL_SMALLINT || t == SQL_TINYINT || t == SQL_BIGINT ||
         t == SQL_BIT;
}

bool is_real_type(SQLSMALLINT t) {
  return t == SQL_REAL || t == SQL_FLOAT || t == SQL_DOUBLE || t == SQL_NUMERIC || t == SQL_DECIMAL;
}

bool is_binary_type(SQLSMALLINT t) {
  return t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY;
}

bool is_datetime_type(SQLSMALLINT t) {
  return t == SQL_TYPE_TIMESTAMP || t == SQL_TYPE_DATE || t == SQL_TYPE_TIME ||
         t == SQL_TIMESTAMP || t == SQL_DATE || t == SQL_TIME || t == SQL_DATETIME;
}

ResultType result_type(SQLSMALLINT t, SQLSMALLINT digits) {
  if (is_integer_type(t)) return ResultType::Integer;
  // DECIMAL(10,0) is reported as Integer and DECIMAL(10,2) as Real. The test must come before
  // is_real_type, which would claim both.
  if ((t == SQL_NUMERIC || t == SQL_DECIMAL) && digits == 0) return ResultType::Integer;
  if (is_real_type(t)) return ResultType::Real;
  if (is_datetime_type(t)) return ResultType::DateTime;
  if (is_binary_type(t)) return ResultType::Binary;
  return ResultType::Text;
}

}  // namespace

OdbcStatement::OdbcStatement(SQLHDBC dbc) {
  // A failed allocation leaves the object invalid: valid() is false and execute returns
  // SQL_INVALID_HANDLE.
  if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) stmt_ = SQL_NULL_HSTMT;
}

OdbcStatement::~OdbcStatement() {
  free();
}

// Ends the use of this object, since no new handle is allocated later. Calling it again is
// harmless, which lets the destructor call it unconditionally.
void OdbcStatement::free() {
  if (stmt_ != SQL_NULL_HSTMT) {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    stmt_ = SQL_NULL_HSTMT;
  }
  params_.clear();
  columns_.clear();
  prepared_sql_.clear();
  described_ = false;
}

void OdbcStatement::close_cursor() {
  if (stmt_ != SQL_NULL_HSTMT) SQLFreeStmt(stmt_, SQL_CLOSE);
}

// The driver reads values and indicators through the bound addresses when SQLExecute runs, so they
// are copied into params_, which outlives this call. The old bindings are dropped first, because
// they point into the entries about to be cleared.
SQLRETURN OdbcStatement::bind(const Params& params) {
  SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
  params_.clear();
  params_.resize(params.size());  // no reallocation after this: the driver keeps the pointers
  for (size_t i = 0; i < params.size(); ++i) {
    Param& p = params_[i];
    const auto n = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc;
    if (const auto* v = std::get_if<long long>(&params[i])) {
      p.integer = *v;
      rc = SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.integer,
                            0, &p.indicator);
    } else if (const auto* d = std::get_if<double>(&params[i])) {
      p.real = *d;
      rc = SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &p.real, 0,
                            &p.indicator);
    } else {
      const auto* s = std::get_if<std::string>(&params[i]);
      if (s) {
        p.text = *s;
        p.indicator = static_cast<SQLLEN>(p.text.size());
      } else {
        // A value that is neither integer, real nor string is sent as SQL NULL.
        p.indicator = SQL_NULL_DATA;
      }
      // The column size is at least 1, since an empty string or a NULL would otherwise declare a
      // VARCHAR of size 0. The indicator still carries the real length, 0 for an empty string.
      rc = SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                            std::max<SQLULEN>(p.text.size(), 1), 0, p.text.data(),
                            static_cast<SQLLEN>(p.text.size() + 1), &p.indicator);
    }
    if (!ok(rc)) return rc;
  }
  return SQL_SUCCESS;
}

SQLRETURN OdbcStatement::execute(const std::string& sql, const Params& params) {
  if (stmt_ == SQL_NULL_HSTMT) return SQL_INVALID_HANDLE;
  // The new result may have other columns, so the old description is dropped before anything can
  // fail.
  described_ = false;
  columns_.clear();
  auto* text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str()));
  if (params.empty()) {
    // Direct execution replaces what was prepared on the handle. If the old text were kept, a
    // later call with it would skip SQLPrepare and run the wrong statement.
    prepared_sql_.clear();
    return SQLExecDirect(stmt_, text, static_cast<SQLINTEGER>(sql.size()));
  }
  // The same statement again (an update's rows) runs prepared once.
  if (sql != prepared_sql_) {
    prepared_sql_.clear();
    SQLRETURN rc = SQLPrepare(stmt_, text, static_cast<SQLINTEGER>(sql.size()));
    if (!ok(rc)) return rc;
    // Remembered only once preparing has succeeded, so a failed statement is prepared afresh next
    // time.
    prepared_sql_ = sql;
  } else {
    // A cursor left open by the previous run has to be closed before the statement can run again.
    SQLFreeStmt(stmt_, SQL_CLOSE);
  }
  SQLRETURN rc = bind(params);
  if (!ok(rc)) {
    prepared_sql_.clear();
    return rc;
  }
  return SQLExecute(stmt_);
}

long OdbcStatement::row_count() {
  SQLLEN n = 0;
  // An invalid handle or a failed call gives 0, the same as a statement that changed nothing.
  if (stmt_ == SQL_NULL_HSTMT || !ok(SQLRowCount(stmt_, &n))) return 0;
  return static_cast<long>(n);
}

SQLRETURN OdbcStatement::describe() {
  SQLSMALLINT cols = 0;
  SQLRETURN rc = SQLNumResultCols(stmt_, &cols);
  if (!ok(rc)) return rc;
  columns_.assign(static_cast<size_t>(cols), ResultColumn{});
  for (SQLSMALLINT c = 1; c <= cols; ++c) {
    SQLCHAR name[256] = {0};
    SQLSMALLINT name_len = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    rc = SQLDescribeCol(stmt_, static_cast<SQLUSMALLINT>(c), name, sizeof name, &name_len, &type,
                        &size, &digits, &nullable);
    if (!ok(rc)) return rc;
    ResultColumn& col = columns_[static_cast<size_t>(c - 1)];
    // The driver reports the full length of the name even when it was cut. A 300-character name
    // gives 300, clamped to the 255 characters the buffer holds.
    col.name.assign(reinterpret_cast<char*>(name),
                    static_cast<size_t>(std::clamp<SQLSMALLINT>(name_len, 0, sizeof name - 1)));
    col.sql_type = type;
    col.size = static_cast<long long>(size);
    col.decimals = digits;
    // Unknown nullability counts as nullable.
    col.nullable = nullable != SQL_NO_NULLS;
    col.type = result_type(type, digits);
  }
  // Set only when all columns were read, so a description that fails halfway is tried again on the
  // next call.
  described_ = true;
  return SQL_SUCCESS;
}

const std::vector<ResultColumn>& OdbcStatement::columns() {
  if (!described_ && stmt_ != SQL_NULL_HSTMT && !ok(describe())) columns_.clear();
  return columns_;
}

// Needs a current row and filled columns_, so fetch_row has to succeed first. col is not
// range-checked.
SQLRETURN OdbcStatement::read_text(SQLUSMALLINT col, std::string& out, bool& null) {
  out.clear();
  null = false;
  const bool binary = columns_[col - 1].type == ResultType::Binary;
  const SQLSMALLINT ctype = binary ? SQL_C_BINARY : SQL_C_CHAR;
  char buf[4096];
  // Character data gets a NUL in every piece, which leaves 4095 usable bytes of 4096. Binary data
  // fills the buffer.
  const SQLLEN room = binary ? SQLLEN(sizeof buf) : SQLLEN(sizeof buf) - 1;
  for (;;) {
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(stmt_, col, ctype, buf, sizeof buf, &ind);
    if (rc == SQL_NO_DATA) break;
    if (!ok(rc)) return rc;
    if (ind == SQL_NULL_DATA) {
      null = true;
      return SQL_SUCCESS;
    }
    // ind tells how much was left before this call, not how much was copied. A text of 10000 bytes
    // reports 10000, 5905 and 1810, and is appended as 4095, 4095 and 1810.
    const SQLLEN chunk = (ind == SQL_NO_TOTAL || ind > room) ? room : ind;
    out.append(buf, static_cast<size_t>(chunk));
    // SQL_SUCCESS marks the last piece. A cut piece comes back as SQL_SUCCESS_WITH_INFO and the
    // loop goes on, unless the piece did not fill the buffer.
    if (rc == SQL_SUCCESS) break;
    if (chunk < room) break;
  }
  return SQL_SUCCESS;
}

SQLRETURN OdbcStatement::read_column(SQLUSMALLINT col, Value& out) {
  const SQLSMALLINT type = columns_[col - 1].sql_type;
  // Fetched as text and converted here: SQLite columns may hold any type of value.
  std::string data;
  bool null = false;
  SQLRETURN rc = read_text(col, data, null);
  if (!ok(rc)) return rc;
  if (null) {
    out = std::monostate{};
    return SQL_SUCCESS;
  }
  if (is_integer_type(type)) {
    long long n = 0;
    if (parse_whole(data, n)) {
      out = n;
      return SQL_SUCCESS;
    }
  } else if (is_real_type(type)) {
    long long n = 0;
    double d = 0;
    // A NUMERIC "12" stays a whole number and "12.5" becomes a double. In a REAL column "12"
    // becomes a double as well.
    if ((type == SQL_NUMERIC || type == SQL_DECIMAL) && parse_whole(data, n)) {
      out = n;
      return SQL_SUCCESS;
    }
    if (parse_whole(data, d)) {
      out = d;
      return SQL_SUCCESS;
    }
  }
  // Text that does not parse is kept as it is, so "abc" in an INTEGER column arrives as a string
  // and not as an error or 0.
  out = std::move(data);
  return SQL_SUCCESS;
}

SQLRETURN OdbcStatement::fetch_row() {
  if (stmt_ == SQL_NULL_HSTMT) return SQL_INVALID_HANDLE;
  if (!described_) {
    SQLRETURN rc = describe();
    if (!ok(rc)) return rc;
  }
  // A statement without a result set has no cursor to fetch from, so it reads as having no rows.
  if (columns_.empty()) return SQL_NO_DATA;
  return SQLFetch(stmt_);
}

SQLRETURN OdbcStatement::fetch(Row& row) {
  row.clear();
  SQLRETURN rc = fetch_row();
  if (!ok(rc)) return rc;
  row.resize(columns_.size());
  // Columns are read from left to right, since ODBC drivers need not support SQLGetData in another
  // order.
  for (size_t c = 0; c < columns_.size(); ++c) {
    SQLRETURN r = read_column(static_cast<SQLUSMALLINT>(c + 1), row[c]);
    if (!ok(r)) return r;
  }
  return SQL_SUCCESS;
}

}  // namespace rt

/*
 * Reads the rows of a SELECT over ODBC in blocks, as text, straight into the buffers of a
 * RowBlock. The order is open, bind, then fetch until it returns 0 or -1. One statement handle
 * serves all three steps, and close or the next open frees it.
 */
#include "runtime/core/block_reader.h"

#include "runtime/core/row_block.h"

namespace rt {

BlockReader::BlockReader(SQLHDBC dbc) : dbc_(dbc) {}

BlockReader::~BlockReader() {
  close();
}

void BlockReader::close() {
  if (stmt_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
  // Clearing the handle lets close run again, as the destructor does, without freeing it twice.
  stmt_ = SQL_NULL_HSTMT;
  sizes_.clear();
}

bool BlockReader::fail() {
  error_ = odbc_error(SQL_HANDLE_STMT, stmt_);
  return false;
}

bool BlockReader::open(const std::string& select) {
  close();
  if (!odbc_ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_))) {
    stmt_ = SQL_NULL_HSTMT;
    // There is no statement yet, so the message comes from the connection.
    error_ = odbc_error(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  if (!odbc_ok(SQLExecDirect(stmt_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(select.c_str())),
                             static_cast<SQLINTEGER>(select.size()))))
    return fail();
  SQLSMALLINT cols = 0;
  if (!odbc_ok(SQLNumResultCols(stmt_, &cols))) return fail();
  for (SQLSMALLINT c = 1; c <= cols; ++c) {
    SQLCHAR name[256];
    SQLSMALLINT name_len = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!odbc_ok(SQLDescribeCol(stmt_, static_cast<SQLUSMALLINT>(c), name, sizeof name, &name_len,
                                &type, &size, &digits, &nullable)))
      return fail();
    sizes_.push_back(static_cast<size_t>(size));
  }
  return true;
}

bool BlockReader::bind(RowBlock& block) {
  auto set = [&](SQLINTEGER attr, SQLPOINTER value) {
    return odbc_ok(SQLSetStmtAttr(stmt_, attr, value, 0));
  };
  // Row-wise binding: the driver gets the address of a cell in row 0 and adds row_size() for each
  // further row. The block must therefore stay alive and in place while rows are fetched.
  if (!set(SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(block.row_size())) ||
      !set(SQL_ATTR_ROW_ARRAY_SIZE,
           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(block.capacity()))) ||
      !set(SQL_ATTR_ROWS_FETCHED_PTR, &fetched_))
    return fail();
  for (int c = 0; c < block.column_count(); ++c) {
    if (!odbc_ok(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, block.cell(0, c),
                            static_cast<SQLLEN>(block.width(c)), block.indicator(0, c))))
      return fail();
  }
  return true;
}

long BlockReader::fetch() {
  fetched_ = 0;
  SQLRETURN rc = SQLFetch(stmt_);
  if (rc == SQL_NO_DATA) return 0;
  // SQL_SUCCESS_WITH_INFO is how a cell too long for its buffer shows; the caller checks.
  if (!odbc_ok(rc)) {
    fail();
    return -1;
  }
  // The last block may be short: 250 rows at a capacity of 100 give 100, 100, 50, then 0.
  return static_cast<long>(fetched_);
}

}  // namespace rt

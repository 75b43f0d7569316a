#include "runtime/core/block_writer.h"

#include "runtime/core/pipeline_def.h"
#include "runtime/core/row_block.h"

namespace rt {
namespace {

SQLSMALLINT sql_type(PipeColumnType t) {
  switch (t) {
    case PipeColumnType::Integer:
      return SQL_BIGINT;
    case PipeColumnType::Real:
      return SQL_DOUBLE;
    case PipeColumnType::Text:
      break;
  }
  return SQL_VARCHAR;
}

}  // namespace

// The SQLite driver keeps only queries compiled between executions and compiles any other
// statement again at each one; an INSERT that starts with WITH counts as a query to it.
BlockWriter::BlockWriter(SQLHDBC dbc, const PipelineDef& def)
    : dbc_(dbc),
      def_(def),
      form_(dbms_name(dbc) == "SQLite" ? InsertForm::FromRows : InsertForm::Values) {}

BlockWriter::~BlockWriter() {
  free_statement(block_insert_);
  free_statement(row_insert_);
}

void BlockWriter::free_statement(BoundInsert& insert) {
  if (insert.stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, insert.stmt);
  insert.stmt = SQL_NULL_HSTMT;
}

bool BlockWriter::prepare_bound(BoundInsert& insert, RowBlock& rows) {
  free_statement(insert);
  insert.rows = &rows;
  insert.lengths.assign(static_cast<size_t>(rows.capacity() * rows.column_count()), SQL_NTS);
  SQLHSTMT& stmt = insert.stmt;
  if (!odbc_ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
    stmt = SQL_NULL_HSTMT;
    error_ = odbc_error(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  const std::string sql = insert_sql(def_, rows.capacity(), form_);
  if (!odbc_ok(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                          static_cast<SQLINTEGER>(sql.size())))) {
    error_ = odbc_error(SQL_HANDLE_STMT, stmt);
    return false;
  }
  // Text goes in as the source gave it; the destination's column decides how it is stored.
  SQLUSMALLINT n = 1;
  for (int r = 0; r < rows.capacity(); ++r) {
    for (int c = 0; c < rows.column_count(); ++c, ++n) {
      const size_t w = rows.width(c);
      if (!odbc_ok(SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR,
                                    sql_type(def_.columns[static_cast<size_t>(c)].type), w - 1, 0,
                                    rows.cell(r, c), static_cast<SQLLEN>(w),
                                    &insert.lengths[n - 1]))) {
        error_ = odbc_error(SQL_HANDLE_STMT, stmt);
        return false;
      }
    }
  }
  return true;
}

bool BlockWriter::prepare(RowBlock& block) {
  single_ = std::make_unique<RowBlock>(block.widths(), 1);
  if (!prepare_bound(row_insert_, *single_)) return false;
  if (block.capacity() == 1) {
    free_statement(block_insert_);
    block_insert_.rows = &block;
    return true;
  }
  return prepare_bound(block_insert_, block);
}

bool BlockWriter::execute(BoundInsert& insert) {
  // Cells are NUL-terminated. The driver copies a parameter given with its length into a
  // buffer of its own at every execution, and reads one given as NUL-terminated in place.
  const RowBlock& rows = *insert.rows;
  size_t i = 0;
  for (int r = 0; r < rows.capacity(); ++r)
    for (int c = 0; c < rows.column_count(); ++c)
      insert.lengths[i++] = rows.is_null(r, c) ? SQL_NULL_DATA : SQL_NTS;
  SQLRETURN rc = SQLExecute(insert.stmt);
  if (odbc_ok(rc) || rc == SQL_NO_DATA) return true;
  error_ = odbc_error(SQL_HANDLE_STMT, insert.stmt);
  return false;
}

bool BlockWriter::write_block() {
  if (block_insert_.stmt == SQL_NULL_HSTMT) return write_row(*block_insert_.rows, 0);
  return execute(block_insert_);
}

bool BlockWriter::write_row(const RowBlock& from, int row) {
  single_->copy_row(0, from, row);
  return execute(row_insert_);
}

}  // namespace rt

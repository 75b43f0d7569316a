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

void free_statement(SQLHSTMT& stmt) {
  if (stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  stmt = SQL_NULL_HSTMT;
}

}  // namespace

// The SQLite driver keeps only queries compiled between executions and compiles any other
// statement again at each one; an INSERT that starts with WITH counts as a query to it.
BlockWriter::BlockWriter(SQLHDBC dbc, const PipelineDef& def)
    : dbc_(dbc),
      def_(def),
      form_(dbms_name(dbc) == "SQLite" ? InsertForm::FromRows : InsertForm::Values) {}

BlockWriter::~BlockWriter() {
  free_statement(block_stmt_);
  free_statement(row_stmt_);
}

bool BlockWriter::prepare_bound(SQLHSTMT& stmt, RowBlock& block) {
  free_statement(stmt);
  if (!odbc_ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
    stmt = SQL_NULL_HSTMT;
    error_ = odbc_error(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  const std::string sql = insert_sql(def_, block.capacity(), form_);
  if (!odbc_ok(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                          static_cast<SQLINTEGER>(sql.size())))) {
    error_ = odbc_error(SQL_HANDLE_STMT, stmt);
    return false;
  }
  // Text goes in as the source gave it; the destination's column decides how it is stored.
  SQLUSMALLINT n = 1;
  for (int r = 0; r < block.capacity(); ++r) {
    for (int c = 0; c < block.column_count(); ++c, ++n) {
      const size_t w = block.width(c);
      if (!odbc_ok(SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR,
                                    sql_type(def_.columns[static_cast<size_t>(c)].type), w - 1, 0,
                                    block.cell(r, c), static_cast<SQLLEN>(w),
                                    block.indicator(r, c)))) {
        error_ = odbc_error(SQL_HANDLE_STMT, stmt);
        return false;
      }
    }
  }
  return true;
}

bool BlockWriter::prepare(RowBlock& block) {
  block_ = &block;
  single_ = std::make_unique<RowBlock>(block.widths(), 1);
  if (!prepare_bound(row_stmt_, *single_)) return false;
  if (block.capacity() == 1) return true;
  return prepare_bound(block_stmt_, block);
}

bool BlockWriter::execute(SQLHSTMT stmt) {
  SQLRETURN rc = SQLExecute(stmt);
  if (odbc_ok(rc) || rc == SQL_NO_DATA) return true;
  error_ = odbc_error(SQL_HANDLE_STMT, stmt);
  return false;
}

bool BlockWriter::write_block() {
  if (block_->capacity() == 1) return write_row(*block_, 0);
  return execute(block_stmt_);
}

bool BlockWriter::write_row(const RowBlock& from, int row) {
  single_->copy_row(0, from, row);
  return execute(row_stmt_);
}

}  // namespace rt

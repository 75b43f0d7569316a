#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>

#include "runtime/core/odbc_calls.h"
#include "runtime/core/pipeline_def.h"

namespace rt {

class RowBlock;

// The destination's INSERT, prepared once and bound to the cells of a RowBlock: one statement
// for a full block (a multi-row VALUES list) and one for a single row. For SQLite it takes the
// form that the driver keeps compiled between executions.
class BlockWriter {
 public:
  BlockWriter(SQLHDBC dbc, const PipelineDef& def);
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // block: the rows that write_block() sends; its layout is also the single row's.
  bool prepare(RowBlock& block);
  // Every row of the block in one statement.
  bool write_block();
  // One row of a block with the same layout.
  bool write_row(const RowBlock& from, int row);
  const OdbcError& error() const { return error_; }

 private:
  bool prepare_bound(SQLHSTMT& stmt, RowBlock& block);
  bool execute(SQLHSTMT stmt);

  SQLHDBC dbc_;
  const PipelineDef& def_;
  const InsertForm form_;
  RowBlock* block_ = nullptr;
  std::unique_ptr<RowBlock> single_;
  SQLHSTMT block_stmt_ = SQL_NULL_HSTMT;
  SQLHSTMT row_stmt_ = SQL_NULL_HSTMT;
  OdbcError error_;
};

}  // namespace rt

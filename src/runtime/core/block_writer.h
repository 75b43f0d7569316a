#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <vector>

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
  // A prepared INSERT bound to the cells of `rows`, with lengths of its own (see execute).
  struct BoundInsert {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    RowBlock* rows = nullptr;
    std::vector<SQLLEN> lengths;
  };

  bool prepare_bound(BoundInsert& insert, RowBlock& rows);
  bool execute(BoundInsert& insert);
  static void free_statement(BoundInsert& insert);

  SQLHDBC dbc_;
  const PipelineDef& def_;
  const InsertForm form_;
  std::unique_ptr<RowBlock> single_;
  BoundInsert block_insert_;
  BoundInsert row_insert_;
  OdbcError error_;
};

}  // namespace rt

#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "runtime/core/odbc_calls.h"

namespace rt {

class RowBlock;

// A SELECT read a block of rows at a time into a RowBlock, every column as text.
class BlockReader {
 public:
  explicit BlockReader(SQLHDBC dbc);
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // Runs the statement; false with error().
  bool open(const std::string& select);
  int column_count() const { return static_cast<int>(sizes_.size()); }
  // The column sizes the driver describes (0 when it does not know).
  const std::vector<size_t>& described_sizes() const { return sizes_; }
  // Binds the cells of block (column_count() columns); before the first fetch.
  bool bind(RowBlock& block);
  // The next rows into the block: how many, 0 at the end, -1 on failure.
  long fetch();
  void close();
  const OdbcError& error() const { return error_; }

 private:
  bool fail();

  SQLHDBC dbc_;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  std::vector<size_t> sizes_;
  SQLULEN fetched_ = 0;
  OdbcError error_;
};

}  // namespace rt

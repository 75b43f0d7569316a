#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Rows of text cells laid out for row-wise ODBC binding: each row holds the indicators of its
// columns and then the cells, so one buffer serves a block fetch and a block insert alike.
class RowBlock {
 public:
  // widths: bytes per cell including the terminating NUL.
  RowBlock(std::vector<size_t> widths, int capacity);

  int capacity() const { return capacity_; }
  int column_count() const { return static_cast<int>(widths_.size()); }
  size_t row_size() const { return row_size_; }
  size_t width(int col) const { return widths_[static_cast<size_t>(col)]; }
  const std::vector<size_t>& widths() const { return widths_; }

  // 0-based row and column.
  char* cell(int row, int col);
  SQLLEN* indicator(int row, int col);
  bool is_null(int row, int col) const;
  // The cell's text; only for cells that are not NULL and not truncated.
  std::string_view text(int row, int col) const;
  // The value did not fit into the cell; the indicator holds its full length.
  bool truncated(int row, int col) const;
  void set_null(int row, int col);
  // false when the text does not fit.
  bool set_text(int row, int col, std::string_view text);
  void copy_row(int to, const RowBlock& from, int from_row);

 private:
  const char* row_start(int row) const {
    return data_.get() + row_size_ * static_cast<size_t>(row);
  }

  std::vector<size_t> widths_;
  std::vector<size_t> offsets_;
  int capacity_;
  size_t row_size_ = 0;
  // Left uninitialised: the driver writes what it reads, so pages of long cells that stay
  // short are never touched.
  std::unique_ptr<char[]> data_;
};

}  // namespace rt

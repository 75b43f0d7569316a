/*
 * Computes the address of each indicator and cell in one flat buffer: row number times row size,
 * then an indicator index or a column offset fixed by the constructor. The indicator alone tells
 * whether a cell is NULL, cut or how long it is, so the setters write it together with the bytes.
 * Callers keep row and column in range.
 */
#include "runtime/core/row_block.h"

#include <cstring>

namespace rt {
namespace {
size_t aligned(size_t n) {
  return (n + alignof(SQLLEN) - 1) / alignof(SQLLEN) * alignof(SQLLEN);
}
}  // namespace

RowBlock::RowBlock(std::vector<size_t> widths, int capacity)
    : widths_(std::move(widths)), capacity_(capacity < 1 ? 1 : capacity) {
  // With an 8-byte SQLLEN, widths {5, 10} give offsets 16 and 21, an end at 31 and a row size of
  // 32, so the next row's indicators stay aligned.
  size_t at = sizeof(SQLLEN) * widths_.size();
  for (size_t w : widths_) {
    offsets_.push_back(at);
    at += w;
  }
  row_size_ = aligned(at);
  data_.reset(new char[row_size_ * static_cast<size_t>(capacity_)]);
  for (int r = 0; r < capacity_; ++r)
    for (int c = 0; c < column_count(); ++c) set_null(r, c);
}

char* RowBlock::cell(int row, int col) {
  return data_.get() + row_size_ * static_cast<size_t>(row) + offsets_[static_cast<size_t>(col)];
}

SQLLEN* RowBlock::indicator(int row, int col) {
  return reinterpret_cast<SQLLEN*>(data_.get() + row_size_ * static_cast<size_t>(row)) + col;
}

bool RowBlock::is_null(int row, int col) const {
  return reinterpret_cast<const SQLLEN*>(row_start(row))[col] == SQL_NULL_DATA;
}

bool RowBlock::truncated(int row, int col) const {
  const SQLLEN ind = reinterpret_cast<const SQLLEN*>(row_start(row))[col];
  // The width counts the NUL: a cell of 5 holds 4 bytes, so an indicator of 5 already means a cut.
  return ind == SQL_NO_TOTAL || (ind >= 0 && static_cast<size_t>(ind) >= width(col));
}

std::string_view RowBlock::text(int row, int col) const {
  const SQLLEN ind = reinterpret_cast<const SQLLEN*>(row_start(row))[col];
  if (ind < 0) return {};
  return {row_start(row) + offsets_[static_cast<size_t>(col)], static_cast<size_t>(ind)};
}

void RowBlock::set_null(int row, int col) {
  *indicator(row, col) = SQL_NULL_DATA;
  cell(row, col)[0] = '\0';
}

bool RowBlock::set_text(int row, int col, std::string_view text) {
  if (text.size() >= width(col)) return false;
  char* p = cell(row, col);
  // memmove lets text be a view into this same cell.
  std::memmove(p, text.data(), text.size());
  p[text.size()] = '\0';
  *indicator(row, col) = static_cast<SQLLEN>(text.size());
  return true;
}

// Copies indicators and cells as raw bytes, so both blocks must have the same column widths.
void RowBlock::copy_row(int to, const RowBlock& from, int from_row) {
  std::memcpy(data_.get() + row_size_ * static_cast<size_t>(to), from.row_start(from_row),
              row_size_);
}

}  // namespace rt

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/data_object.h"
#include "runtime/core/sql_value.h"

namespace rt {

// One column's values for every record of a DataStore, kept by type: numbers in a plain
// array, text in large shared chunks, so 100,000 rows cost little more than their data.
class ColumnValues {
 public:
  explicit ColumnValues(ColumnType type);

  ColumnType type() const { return type_; }
  size_t size() const { return nulls_.size(); }
  void clear();
  void reserve(size_t n);

  // A new record at the end, NULL.
  void append_null();
  // A new record at the end from the database's text (converted to the column's type).
  void append_text(std::string_view text);

  Value get(uint32_t record) const;
  bool is_null(uint32_t record) const { return nulls_[record]; }
  // The value must already have the column's type (see convert()).
  void set(uint32_t record, const Value& v);

  // v in the column's type; false when it has none (text that is no number or date).
  static bool convert(ColumnType type, const Value& v, Value& out);

 private:
  struct Slice {
    uint32_t chunk = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  Slice store_text(std::string_view text);
  std::string_view text_of(const Slice& s) const;

  ColumnType type_;
  std::vector<bool> nulls_;
  std::vector<long long> integers_;
  std::vector<double> reals_;
  std::vector<Slice> texts_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  std::vector<uint32_t> chunk_sizes_;
  uint32_t chunk_used_ = 0;
};

}  // namespace rt

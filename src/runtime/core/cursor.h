#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/result_column.h"
#include "runtime/core/sql_value.h"

namespace rt {

class Transaction;

// A declared cursor over a Transaction; closes its statement on destruction.
class Cursor {
 public:
  Cursor(Transaction& t, std::string sql);
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  void open(const Params& params = {});
  std::optional<Row> fetch();
  void close();
  bool is_open() const;
  // The open result's columns (names, types); empty while closed.
  std::vector<ResultColumn> columns() const;

 private:
  friend class Transaction;
  // The transaction is disconnecting or going away: free the statement now.
  void release();

  struct Impl;
  Transaction* t_;
  std::string sql_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt

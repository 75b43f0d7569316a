#pragma once

#include <string>
#include <vector>

#include "runtime/core/data_object.h"
#include "runtime/core/sql_value.h"

namespace rt {

struct SqlStatement {
  std::string sql;  // "" when the row has nothing to write
  Params params;
};

// One row as the update sees it: its values now, as retrieved, and which columns changed.
struct RowImage {
  const Row& current;
  const Row& original;
  const std::vector<bool>& modified;
};

// The statements of an update, with every value bound. The WHERE of UPDATE and DELETE holds
// the key and, by the rule, the columns' retrieved values, so a row changed meanwhile
// matches nothing. Empty sql for DELETE/UPDATE means the definition has no key.
SqlStatement delete_statement(const DataObjectDef& def, const RowImage& row);
SqlStatement update_statement(const DataObjectDef& def, const RowImage& row);
SqlStatement insert_statement(const DataObjectDef& def, const RowImage& row);
bool has_key(const DataObjectDef& def);

}  // namespace rt

#pragma once

#include <string>
#include <vector>

#include "runtime/core/sql_value.h"

namespace rt {

// DateTime values are text "YYYY-MM-DD hh:mm:ss".
enum class ColumnType { String, Long, Double, DateTime };
enum class EditStyle { Edit, DropDownCodeTable, DisplayOnly };

struct CodeTableEntry {
  std::string display{};
  Value data{};
};

struct DataColumn {
  std::string name{};  // the DataWindow column name
  ColumnType type = ColumnType::String;
  std::string db_column{};  // column of the update table ("" = same as name)
  bool key = false;
  bool updatable = true;
  EditStyle edit = EditStyle::Edit;
  std::vector<CodeTableEntry> code_table{};
  std::string header{};  // header text
  int width = 0;         // layout units (0: the view decides)
  int limit_bytes = 0;   // edit limit in code-page-936 bytes (0: none)

  const std::string& update_name() const { return db_column.empty() ? name : db_column; }
};

// Which columns an UPDATE or DELETE checks besides the key, so that a row another program
// changed or deleted since the retrieve matches nothing instead of being overwritten.
enum class WhereRule { Key, KeyAndUpdatable, KeyAndModified };

struct DataObjectDef {
  std::string name{};  // "d_operator"
  std::vector<DataColumn> columns{};
  // Retrieval SELECT with ? for the retrieval arguments; its columns in the order above.
  std::string select{};
  std::string update_table{};  // "" = not updatable
  WhereRule where = WhereRule::KeyAndModified;
};

// Data object definitions registered by name; registering a name again replaces it.
void register_data_object(const DataObjectDef& def);
// nullptr when the name is unknown. The pointer stays valid until the name is registered again.
const DataObjectDef* find_data_object(const std::string& name);

}  // namespace rt

#pragma once

#include <string>

namespace rt {

// What a kind of result column holds, as the runtime's values carry it.
enum class ResultType { Text, Integer, Real, DateTime, Binary };

// One column of a query's result as the driver describes it.
struct ResultColumn {
  std::string name;  // the column's label ("" when the driver gives none)
  ResultType type = ResultType::Text;
  short sql_type = 0;  // the ODBC SQL type (SQL_INTEGER, SQL_VARCHAR, ...)
  long long size = 0;  // the column size (characters for text, digits for numbers)
  short decimals = 0;  // decimal digits
  bool nullable = true;
};

}  // namespace rt

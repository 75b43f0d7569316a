#pragma once

#include <string>
#include <variant>
#include <vector>

namespace rt {

// A column or parameter value; std::monostate is SQL NULL. Date/time values travel as
// text "YYYY-MM-DD hh:mm:ss".
using Value = std::variant<std::monostate, long long, double, std::string>;
using Params = std::vector<Value>;
using Row = std::vector<Value>;

bool is_null(const Value& v);
// NULL gives "", numbers their decimal text.
std::string as_string(const Value& v);
// NULL or text that is not a number gives 0.
long long as_long(const Value& v);
// NULL or text that is not a number gives 0.
double as_double(const Value& v);

}  // namespace rt

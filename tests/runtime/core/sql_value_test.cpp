/*
 * Checks how a database value of each kind, null included, converts to text, to a whole number and
 * to a double.
 */
#include "runtime/core/sql_value.h"

#include <gtest/gtest.h>

namespace {

// Reals lose their fraction as whole numbers, so 2.5 gives 2. Text must be numeric as a whole: "
// 17 " gives 17, but "12abc" gives 0, not 12. Null reads as empty text and zero, so only is_null
// tells them apart.
TEST(SqlValueTest, Conversions) {
  struct Case {
    rt::Value v;
    bool null;
    std::string text;
    long long number;
    double real;
  } cases[] = {
      {std::monostate{}, true, "", 0, 0},
      {42LL, false, "42", 42, 42},
      {-7LL, false, "-7", -7, -7},
      {2.5, false, "2.5", 2, 2.5},
      {std::string(" 17 "), false, " 17 ", 17, 17},
      {std::string("12.9"), false, "12.9", 12, 12.9},
      {std::string("abc"), false, "abc", 0, 0},
      {std::string("12abc"), false, "12abc", 0, 0},
      {std::string(""), false, "", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::is_null(c.v), c.null) << c.text;
    EXPECT_EQ(rt::as_string(c.v), c.text);
    EXPECT_EQ(rt::as_long(c.v), c.number) << c.text;
    EXPECT_DOUBLE_EQ(rt::as_double(c.v), c.real) << c.text;
  }
}

}  // namespace

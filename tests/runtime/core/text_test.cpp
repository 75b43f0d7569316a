/*
 * Checks the text helpers, which take UTF-8 strings but count lengths and positions in GB18030
 * bytes, where the Chinese characters used here take two. Further tests cover number parsing with
 * limits, date patterns, weekday numbers, encoding conversion, and the clock that can be fixed for
 * tests.
 */
#include "runtime/core/text.h"

#include <gtest/gtest.h>

#include "runtime/core/clock.h"

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// 家庭理财 is 12 bytes in UTF-8 but counts as 8. The mixed string adds up to 6 + 8 + 6 = 20, including
// its trailing space.
TEST(Text, LenBytesCountsChineseAsTwo) {
  struct Case {
    std::string text;
    int bytes;
  } cases[] = {
      {"", 0},
      {"admin", 5},
      {"家庭理财", 8},
      {"a家b", 4},
      {repeat("理", 10), 20},
      {repeat("理", 10) + "a", 21},
      {repeat("理", 11), 22},
      {"Vanteo家庭理财 4.59 ", 20},
      {"\xff\xfe", 2},  // not convertible: its UTF-8 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(rt::len_bytes(c.text), c.bytes) << c.text;
}

TEST(Text, TrimRemovesSpacesOnly) {
  EXPECT_EQ(rt::trim("  a b  "), "a b");
  EXPECT_EQ(rt::trim("\ta\t"), "\ta\t");
  EXPECT_EQ(rt::trim(" \t a \n "), "\t a \n");
  EXPECT_EQ(rt::trim("    "), "");
  EXPECT_EQ(rt::trim(""), "");
  // Only ASCII letters change; the Chinese character passes through whole.
  EXPECT_EQ(rt::upper("abc家Xy1"), "ABC家XY1");
}

// Positions start at 1, and a character only half inside the slice is dropped. left_bytes(s, 2)
// would cut 家, so it gives "a"; right_bytes(s, 1) covers just the second half of 庭 and gives
// nothing. pos returns 0 when the text is not found.
TEST(Text, ByteSlicesNeverSplitACharacter) {
  const std::string s = "a家b庭";  // bytes: a=1, 家=2..3, b=4, 庭=5..6
  EXPECT_EQ(rt::left_bytes(s, 1), "a");
  EXPECT_EQ(rt::left_bytes(s, 2), "a");
  EXPECT_EQ(rt::left_bytes(s, 3), "a家");
  EXPECT_EQ(rt::left_bytes(s, 100), s);
  EXPECT_EQ(rt::left_bytes(s, 0), "");
  EXPECT_EQ(rt::right_bytes(s, 1), "");
  EXPECT_EQ(rt::right_bytes(s, 3), "b庭");
  EXPECT_EQ(rt::mid_bytes(s, 2, 2), "家");
  EXPECT_EQ(rt::mid_bytes(s, 2), "家b庭");
  EXPECT_EQ(rt::mid_bytes(s, 3, 2), "b");  // starts inside 家: it is left out
  EXPECT_EQ(rt::mid_bytes(s, 7), "");
  EXPECT_EQ(rt::pos(s, "b"), 4);
  EXPECT_EQ(rt::pos(s, "庭"), 5);
  EXPECT_EQ(rt::pos(s, "x"), 0);
  // Byte 3 lies inside the first 家 (bytes 2 to 3), so the search finds the second one, at byte 5.
  EXPECT_EQ(rt::pos("a家a家", "家", 3), 5);
  EXPECT_EQ(rt::pos("abcabc", "a", 2), 4);
}

// Surrounding spaces are ignored, but a tab, an inner space or a stray letter makes the whole text
// 0. Leading zeros do not mean octal: "0010" is 10. Numbers out of range stop at the 16-bit limits
// instead of wrapping.
TEST(Text, ToIntegerTable) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"  12 ", 12},    {"+5", 5},
               {"-3", -3},       {"12a", 0},
               {"", 0},          {"abc", 0},
               {"   ", 0},       {"-", 0},
               {"1 2", 0},       {"0010", 10},
               {"40000", 32767}, {"-40000", -32768},
               {"\t7", 0},       {"99999999999999999999", 32767}};
  for (const Case& c : cases) EXPECT_EQ(rt::to_integer(c.text), c.value) << '"' << c.text << '"';
  // to_long stops at the 32-bit limit, even where the C++ long is wider.
  EXPECT_EQ(rt::to_long(" 3000000000"), 2147483647L);
  EXPECT_EQ(rt::to_long("-123456"), -123456L);
  EXPECT_EQ(rt::to_long("x1"), 0L);
}

// mm means minutes next to hh or ss and months elsewhere, so "hh:mm mmdd" uses both: 23:59 on 31
// December gives "23:59 1231". Text without pattern letters is copied as it is.
TEST(Text, FormatDatetimePatterns) {
  const QDateTime dt(QDate(2024, 3, 5), QTime(7, 8, 9));
  struct Case {
    const char* pattern;
    const char* out;
  } cases[] = {
      {"yyyy-mm-dd hh:mm:ss", "2024-03-05 07:08:09"},
      {"mmdd", "0305"},
      {"yyyymmdd", "20240305"},
      {"hh:mm", "07:08"},
      {"mm:ss", "08:09"},
      {"yyyy年mm月dd日", "2024年03月05日"},
      {"backup", "backup"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::format_datetime(dt, c.pattern), c.out) << c.pattern;
  EXPECT_EQ(rt::format_datetime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0)), "hh:mm mmdd"),
            "23:59 1231");
}

TEST(Text, DayNumberStartsOnSunday) {
  EXPECT_EQ(rt::day_number(QDate(2024, 3, 3)), 1);  // Sunday
  EXPECT_EQ(rt::day_number(QDate(2024, 3, 4)), 2);  // Monday
  EXPECT_EQ(rt::day_number(QDate(2024, 3, 9)), 7);  // Saturday
  // An invalid date gives 0, outside the range 1 to 7.
  EXPECT_EQ(rt::day_number(QDate()), 0);
}

TEST(Text, Gb18030RoundTripAndUtf8Check) {
  const std::string gb = rt::utf8_to_gb18030("家庭理财");
  EXPECT_EQ(gb, "\xbc\xd2\xcd\xa5\xc0\xed\xb2\xc6");
  EXPECT_EQ(rt::gb18030_to_utf8(gb), "家庭理财");
  EXPECT_TRUE(rt::is_valid_utf8("abc家"));
  // A zero byte is valid UTF-8; the explicit length keeps it from ending the string.
  EXPECT_TRUE(rt::is_valid_utf8(std::string("a\0b", 3)));
  EXPECT_FALSE(rt::is_valid_utf8(gb));
  EXPECT_FALSE(rt::is_valid_utf8("\xc0\xaf"));      // overlong
  EXPECT_FALSE(rt::is_valid_utf8("\xed\xa0\x80"));  // surrogate
  EXPECT_FALSE(rt::is_valid_utf8("\xe5\xae"));      // cut short
}

TEST(Clock, FixedTimeUntilReset) {
  const QDateTime fixed(QDate(2001, 2, 3), QTime(4, 5, 6));
  // The fixed time is shared by the whole process, so reset() must follow or later code would
  // still see 2001.
  rt::Clock::set_fixed(fixed);
  EXPECT_EQ(rt::Clock::now(), fixed);
  EXPECT_EQ(rt::Clock::today(), QDate(2001, 2, 3));
  rt::Clock::reset();
  EXPECT_GT(rt::Clock::today().year(), 2020);
}

}  // namespace

#pragma once

#include <QDate>
#include <QDateTime>
#include <string>
#include <string_view>

namespace rt {

// Length in code-page-936 (GB18030) bytes: a Chinese character counts 2. Text that cannot
// be converted counts its UTF-8 bytes.
int len_bytes(std::string_view utf8);

// Removes leading and trailing spaces only (tabs and other white space are kept).
std::string trim(std::string_view s);

// ASCII letters to capitals, every other byte unchanged.
std::string upper(std::string_view s);

// Byte-wise slices measured in code-page-936 bytes; 1-based start; never split a character
// (a character that would be cut in half is left out).
std::string left_bytes(std::string_view s, int n);
std::string right_bytes(std::string_view s, int n);
std::string mid_bytes(std::string_view s, int start1, int n = -1);

// 1-based position of needle in code-page-936 bytes, searching from start1; 0 when absent.
int pos(std::string_view haystack, std::string_view needle, int start1 = 1);

// Text to integer: leading and trailing spaces are ignored, one optional '+' or '-' may
// precede the digits, and anything else (inner blanks, letters, an empty text) gives 0.
// "  12 " -> 12, "+5" -> 5, "-3" -> -3, "12a" -> 0, "" -> 0, "abc" -> 0.
// The result is clamped to the 16-bit range (-32768 .. 32767).
int to_integer(std::string_view s);
// Same rules, clamped to the 32-bit range.
long to_long(std::string_view s);

// String(datetime, pattern): "yyyy", "yy", "mm" (minutes right after "hh:" or before ":ss",
// month otherwise), "dd", "hh" (24 h), "ss"; any other text is copied unchanged.
std::string format_datetime(const QDateTime& dt, std::string_view pattern);

// Day of the week, 1 = Sunday ... 7 = Saturday; 0 for an invalid date.
int day_number(const QDate& d);

std::string utf8_to_gb18030(std::string_view utf8);
std::string gb18030_to_utf8(std::string_view gb);
bool is_valid_utf8(std::string_view s);

}  // namespace rt

/*
 * Checks the registry parser on small texts with exact expected results. A table of value lines
 * runs through one parameterised test, which wraps each line in a minimal file and compares name,
 * type and data. The other tests use whole texts to pin down file order, the line numbers of
 * skipped lines, names that differ only in case, the reading of a single key, and texts that lack
 * a header or a key.
 */
#include "runtime/core/wine_registry_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rt::parse_wine_registry;
using rt::RegistryType;

constexpr const char* kHeader = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";

// The parser reports types as plain numbers, since a file may name one outside the enum, as the
// hex(b) row does; the enum is therefore cast for comparison.
unsigned t(RegistryType type) {
  return static_cast<unsigned>(type);
}

// The data is the decoded form: text is UTF-8 whichever way the line wrote it, and other types are
// raw bytes. Rows with NUL bytes build the string with an explicit length, because a plain literal
// would end at the first NUL: dword 0000002a is the four bytes 2a 00 00 00, low byte first.
struct ValueCase {
  const char* name;
  const char* line;  // one value line (continuations included) under [K]
  std::string value_name;
  unsigned type;
  std::string data;
};

// One row per form of value that Wine writes.
const ValueCase kValueCases[] = {
    {"plain_string", R"("Name"="C:\\Program Files\\a.exe")", "Name", t(RegistryType::String),
     "C:\\Program Files\\a.exe"},
    {"default_value", R"(@="msimn")", "", t(RegistryType::String), "msimn"},
    {"quote_and_newline", R"("q"="say \"hi\"\nbye")", "q", t(RegistryType::String),
     "say \"hi\"\nbye"},
    {"x_escape_cjk", R"("cn"="\x4e2d\x6587")", "cn", t(RegistryType::String), "中文"},
    {"x_escape_short_then_text", R"("s"="\x41BC")", "s", t(RegistryType::String), "\xE4\x86\xBC"},
    {"x_escape_surrogate_pair", R"("e"="\xd83d\xde00")", "e", t(RegistryType::String),
     "\xF0\x9F\x98\x80"},
    {"raw_utf8_text", "\"u\"=\"家庭\"", "u", t(RegistryType::String), "家庭"},
    {"escaped_name", R"("a\\b\"c"="v")", "a\\b\"c", t(RegistryType::String), "v"},
    {"expand_string", R"("p"=str(2):"%SystemRoot%\\x")", "p", t(RegistryType::ExpandString),
     "%SystemRoot%\\x"},
    {"dword", R"("n"=dword:0000002a)", "n", t(RegistryType::Dword), std::string("\x2a\0\0\0", 4)},
    {"binary", R"("b"=hex:01,ff,7f)", "b", t(RegistryType::Binary), "\x01\xff\x7f"},
    {"binary_empty", R"("b"=hex:)", "b", t(RegistryType::Binary), ""},
    {"binary_continued", "\"b\"=hex:01,02,\\\n  03,04,\\\n  05", "b", t(RegistryType::Binary),
     "\x01\x02\x03\x04\x05"},
    {"hex2_expand_utf16", "\"x\"=hex(2):25,00,41,00,25,00,00,00", "x",
     t(RegistryType::ExpandString), "%A%"},
    {"hex1_continued_utf16", "\"x\"=hex(1):2d,4e,\\\n  87,65,00,00", "x", t(RegistryType::String),
     "中文"},
    {"hex_other_type", R"("q"=hex(b):01,00,00,00,00,00,00,00)", "q", 0xb,
     std::string("\x01\0\0\0\0\0\0\0", 8)},
    {"blanks_around_equals", R"("s" = "v")", "s", t(RegistryType::String), "v"},
};

class ValueFormTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueFormTest, ReadsTheValue) {
  // An \x escape takes up to four hex digits, so \x41BC is the one character U+41BC and not an A
  // followed by BC. A surrogate pair joins into one character of four UTF-8 bytes. For hex(1) and
  // hex(2) the bytes are UTF-16, low byte first, and the closing zero is dropped:
  // 2d,4e,87,65,00,00 gives two characters.
  const ValueCase& c = GetParam();
  const std::string text = std::string(kHeader) + "[K] 1600000000\n#time=1d6\n" + c.line + "\n";
  const rt::WineRegistryText r = parse_wine_registry(text);
  ASSERT_EQ(r.keys.size(), 1u);
  // If the line was refused, the parser's own reason is printed; the check for an empty list keeps
  // the message from reading a missing entry.
  ASSERT_EQ(r.keys[0].values.size(), 1u) << (r.skipped.empty() ? "" : r.skipped[0].reason);
  EXPECT_EQ(r.keys[0].values[0].name, c.value_name);
  EXPECT_EQ(r.keys[0].values[0].type, c.type);
  EXPECT_EQ(r.keys[0].values[0].data, c.data);
  // Also shows that the header, the blank line and the #time line are passed over without being
  // reported.
  EXPECT_TRUE(r.skipped.empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, ValueFormTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WineRegistryParserTest, KeysAndValueNamesKeepFileOrderAndBadLinesAreSkipped) {
  const std::string text = std::string(kHeader) +
                           "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run] 1234\n"
                           "#time=1d6a2b3c4d5e6f7\n"
                           "\"zeta\"=\"z.exe\"\n"
                           "this line is junk\n"
                           "\"alpha\"=dword:zz\n"
                           "\"mid\"=\"m.exe\"\n"
                           "\"broken\"=hex:01,0g,\\\n"
                           "  02,03\n"
                           "\"beta\"=\"b.exe\n"
                           "; a comment\n"
                           "\"alpha\"=\"a.exe\"\n"
                           "\n"
                           "[Other] 5\n"
                           "@=\"d\"\n";
  const rt::WineRegistryText r = parse_wine_registry(text);
  ASSERT_EQ(r.keys.size(), 2u);
  EXPECT_EQ(r.keys[0].name, "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
  std::vector<std::string> names;
  for (const auto& v : r.keys[0].values) names.push_back(v.name);
  // The refused dword line for alpha reserves no place, so alpha stands after mid, where its first
  // valid line is.
  EXPECT_EQ(names, (std::vector<std::string>{"zeta", "mid", "alpha"}));
  EXPECT_EQ(r.keys[1].name, "Other");
  // junk, bad dword, broken hex (its continuation went with it), unterminated string.
  ASSERT_EQ(r.skipped.size(), 4u);
  EXPECT_EQ(r.skipped[0].line, 7);
  EXPECT_EQ(r.skipped[1].line, 8);
  EXPECT_EQ(r.skipped[2].line, 10);
  EXPECT_EQ(r.skipped[3].line, 12);
}

TEST(WineRegistryParserTest, NamesCompareWithoutCaseAndRepeatsMerge) {
  const std::string text = std::string(kHeader) +
                           "[Software\\\\A]\n\"One\"=\"1\"\n\"two\"=\"2\"\n"
                           "[SOFTWARE\\\\a]\n\"ONE\"=\"uno\"\n\"three\"=\"3\"\n";
  const rt::WineRegistryText r = parse_wine_registry(text);
  ASSERT_EQ(r.keys.size(), 1u);
  ASSERT_EQ(r.keys[0].values.size(), 3u);
  EXPECT_EQ(r.keys[0].values[0].name, "One");
  // A repeated value keeps its first place and first spelling but takes the later data; only a new
  // name such as three is appended.
  EXPECT_EQ(r.keys[0].values[0].data, "uno");
  EXPECT_EQ(r.keys[0].values[2].name, "three");

  // The single-key read is given a third spelling and must still gather the values from both
  // sections.
  const rt::WineRegistryText only = rt::parse_wine_registry_key(text, "software\\A");
  ASSERT_EQ(only.keys.size(), 1u);
  EXPECT_EQ(only.keys[0].values.size(), 3u);
  EXPECT_TRUE(rt::parse_wine_registry_key(text, "Software\\B").keys.empty());
}

TEST(WineRegistryParserTest, EmptyHeaderlessAndCarriageReturnTextsRead) {
  EXPECT_TRUE(parse_wine_registry("").keys.empty());
  const rt::WineRegistryText r = parse_wine_registry("[K]\r\n\"a\"=\"1\"\r\n");
  ASSERT_EQ(r.keys.size(), 1u);
  ASSERT_EQ(r.keys[0].values.size(), 1u);
  // The carriage return belongs to the line end: it must neither get into the data nor spoil the
  // closing quote.
  EXPECT_EQ(r.keys[0].values[0].data, "1");
  // A value ahead of the first key has no owner, so it is skipped and reported, not given to the
  // key that follows.
  const rt::WineRegistryText orphan = parse_wine_registry("\"a\"=\"1\"\n[K]\n");
  ASSERT_EQ(orphan.keys.size(), 1u);
  EXPECT_TRUE(orphan.keys[0].values.empty());
  EXPECT_EQ(orphan.skipped.size(), 1u);
}

}  // namespace

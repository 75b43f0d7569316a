/*
 * Feeds the registry parser a long run of broken and nearly valid texts and checks that the
 * results still keep a few fixed rules. One seeded generator drives it: an input is built from
 * loose pieces or made by mutating a valid file, the parse is timed, and check_sound goes over the
 * result. On a sample of the inputs, reading a single key is compared with the whole parse. A
 * second test uses a few very large texts whose result sizes are known beforehand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/core/text.h"
#include "runtime/core/wine_registry_parser.h"

namespace {

// Pieces that registry files are made of, and the ways they go wrong.
const char* const kTokens[] = {
    "WINE REGISTRY Version 2\n",
    "[",
    "]",
    "\\\\",
    "\"",
    "@=",
    "=",
    "\"name\"",
    "\"v\"",
    "str(2):",
    "str(",
    "):",
    "dword:",
    "dword:ffffffff",
    "hex:",
    "hex(2):",
    "hex(7):",
    "hex(ffffffff):",
    "00,",
    "ff",
    ",\\\n  ",
    "\\\n",
    "\\x",
    "\\xd83d",
    "\\xdc00",
    "\\x4e2d",
    "\\n",
    "\\\"",
    "\\0",
    "\\777",
    "#time=1d6\n",
    ";comment\n",
    "\n",
    "\r\n",
    " ",
    "\t",
    "中文",
    "\xff",
    "\xc3",
    "\xe4\xb8",
    "\xf0\x9f\x98",
    "\x00",
    "[Software\\\\Run] 1\n",
    "\"a\"=\"1\"\n",
    "@=\"\"\n",
    "\"b\"=hex:01,02,\\\n  03\n",
};

// Joins 0 to 120 pieces, about one in four a random byte and the rest tokens, so the result may be
// empty or a bare header. The header is put in front half of the time, so the parser meets both
// beginnings.
std::string generated(std::mt19937& rng) {
  std::string s;
  std::uniform_int_distribution<int> pieces(0, 120);
  std::uniform_int_distribution<size_t> token(0, std::size(kTokens) - 1);
  const int n = pieces(rng);
  if (rng() % 2) s += "WINE REGISTRY Version 2\n";
  for (int i = 0; i < n; ++i) {
    if (rng() % 4 == 0) {
      s += static_cast<char>(rng() & 0xff);
    } else {
      const char* tok = kTokens[token(rng)];
      // The NUL token reads as an empty C string, so converting it would add nothing; the one-byte
      // string is built by length instead.
      s += tok[0] == '\0' ? std::string(1, '\0') : std::string(tok);
    }
  }
  return s;
}

// A valid file with keys and values of every kind, as a starting point for mutations.
std::string well_formed(std::mt19937& rng) {
  std::string s = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
  // Up to six keys share five names and up to seven values share six, so repeated keys and values
  // turn up even before a mutation.
  const int keys = 1 + static_cast<int>(rng() % 6);
  for (int k = 0; k < keys; ++k) {
    s += "[Software\\\\K" + std::to_string(rng() % 5) + "] 160000000" + std::to_string(k) + "\n";
    s += "#time=1d6a2b3c4d5e6f7\n";
    const int values = static_cast<int>(rng() % 8);
    for (int v = 0; v < values; ++v) {
      const std::string name = "\"v" + std::to_string(rng() % 6) + "\"=";
      switch (rng() % 6) {
        case 0:
          s += name + "\"text \\\"q\\\" \\x4e2d\"\n";
          break;
        case 1:
          s += name + "dword:0000002a\n";
          break;
        case 2:
          s += name + "hex:01,02,03,\\\n  04,05\n";
          break;
        case 3:
          s += name + "hex(2):25,00,41,00,00,00\n";
          break;
        case 4:
          s += name + "str(2):\"%SystemRoot%\"\n";
          break;
        default:
          s += "@=\"default\"\n";
          break;
      }
    }
    s += "\n";
  }
  return s;
}

void mutate(std::string& s, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 8);
  // The empty check guards the modulo below: a cut at position 0 or an erase can leave nothing,
  // and rng() % 0 is undefined.
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const size_t at = rng() % s.size();
    switch (rng() % 6) {
      case 0:
        s[at] = static_cast<char>(rng() & 0xff);
        break;  // change a byte
      case 1:
        s.erase(at, 1 + rng() % 16);
        break;  // drop a run
      case 2:
        s.insert(at, kTokens[rng() % std::size(kTokens)]);
        break;  // splice a token
      case 3:
        s.resize(at);
        break;  // cut off
      case 4:
        // substr returns a copy, so the insert does not read from the string it is changing. The
        // copied length is clipped at the end of s.
        s.insert(at, s.substr(at, rng() % 64));
        break;  // repeat a run
      default:
        s[at] ^= static_cast<char>(1 << (rng() % 8));
        break;  // flip a bit
    }
  }
}

// What any parse must give, whatever the input.
void check_sound(const std::string& input, const rt::WineRegistryText& r) {
  std::unordered_set<std::string> keys;
  for (const rt::RegistryKey& k : r.keys) {
    std::string folded = k.name;
    // Folding makes two spellings of one key collide in the set, so a result holding both
    // Software\A and SOFTWARE\a fails. The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_TRUE(keys.insert(folded).second) << "key twice: " << k.name;
    ASSERT_TRUE(rt::is_valid_utf8(k.name));
    for (const rt::RegistryValue& v : k.values) {
      ASSERT_TRUE(rt::is_valid_utf8(v.name));
      if (v.type == 1 || v.type == 2) {
        ASSERT_TRUE(rt::is_valid_utf8(v.data));
      }
    }
  }
  ASSERT_LE(r.skipped.size(), 20u);
  for (const rt::RegistrySkippedLine& s : r.skipped) {
    ASSERT_GE(s.line, 1);
    ASSERT_LE(static_cast<size_t>(s.line), input.size() + 1);
  }
}

TEST(WineRegistryFuzzTest, GeneratedAndMutatedInputsNeverCrashOrHang) {
  // The fixed seed makes the input number in a failure message repeatable. The generator's state
  // runs on from one input to the next, so an added or removed draw changes the inputs after it.
  std::mt19937 rng(20270101);
  constexpr int kInputs = 100000;
  // A hang shows as one input taking far longer than any input of this size may.
  constexpr auto kPerInputLimit = std::chrono::seconds(2);
  auto slowest = std::chrono::steady_clock::duration::zero();
  for (int n = 0; n < kInputs; ++n) {
    std::string input;
    if (n % 3 == 0) {
      input = generated(rng);
    } else {
      input = well_formed(rng);
      mutate(input, rng);
    }
    const auto start = std::chrono::steady_clock::now();
    const rt::WineRegistryText r = rt::parse_wine_registry(input);
    const auto took = std::chrono::steady_clock::now() - start;
    slowest = std::max(slowest, took);
    ASSERT_LT(took, kPerInputLimit) << "input " << n;
    // A failed ASSERT inside check_sound returns only from check_sound; this wrapper is what ends
    // the test at the first bad input.
    ASSERT_NO_FATAL_FAILURE(check_sound(input, r)) << "input " << n;

    // Reading one key gives that key exactly as the whole parse does.
    if (n % 10 == 0 && !r.keys.empty()) {
      const rt::RegistryKey& want = r.keys[rng() % r.keys.size()];
      const rt::WineRegistryText one = rt::parse_wine_registry_key(input, want.name);
      ASSERT_EQ(one.keys.size(), 1u) << "input " << n;
      ASSERT_EQ(one.keys[0].values.size(), want.values.size()) << "input " << n;
      for (size_t i = 0; i < want.values.size(); ++i) {
        EXPECT_EQ(one.keys[0].values[i].name, want.values[i].name);
        EXPECT_EQ(one.keys[0].values[i].data, want.values[i].data);
      }
    }
  }
  RecordProperty(
      "slowest_input_us",
      static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(slowest).count()));
}

TEST(WineRegistryFuzzTest, HugeLinesAndLongContinuationsStayLinear) {
  // One line of many megabytes, a hex value continued over many lines, a key with many values.
  std::string huge = "[K]\n\"a\"=\"" + std::string(8 << 20, 'x') + "\"\n";
  std::string cont = "[K]\n\"b\"=hex:";
  for (int i = 0; i < 200000; ++i) cont += "01,02,\\\n  ";
  cont += "03\n";
  std::string many = "[K]\n";
  for (int i = 0; i < 100000; ++i) many += "\"v" + std::to_string(i) + "\"=dword:00000001\n";
  // A bracket that never closes, followed by 4 MiB of backslashes: the parser has to scan it all
  // and still give no key.
  const std::string unterminated = "[" + std::string(4 << 20, '\\');

  EXPECT_EQ(rt::parse_wine_registry(huge).keys.at(0).values.at(0).data.size(), 8u << 20);
  // Each of the 200000 continued lines gives two bytes and the last line one more: 400001.
  EXPECT_EQ(rt::parse_wine_registry(cont).keys.at(0).values.at(0).data.size(), 400001u);
  EXPECT_EQ(rt::parse_wine_registry(many).keys.at(0).values.size(), 100000u);
  EXPECT_TRUE(rt::parse_wine_registry(unterminated).keys.empty());
}

}  // namespace

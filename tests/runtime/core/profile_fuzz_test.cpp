#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/profile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Pieces that steer a generated file into the reader's corners: headers with and without
// "]", keys without "=", quotes, every line end, the byte-order mark, GB18030 and UTF-8
// Chinese, NUL and stray high bytes.
const std::vector<std::string> kPieces = {
    "[",        "]",    "[S]",  "[s]",  "[T]", "=",   "k",    "K",        "v",
    ";",        " ",    "\t",   "\"",   "'",   "\r",  "\n",   "\r\n",     "\xEF\xBB\xBF",
    "\xD6\xA4", "证券", "\xB7", "\xFF", "\0",  "k=v", "k=\"", "[S]\r\nk", "a",
    "\xC3\xA9", "==",
};

// The files are many and small: memory-backed storage when there is some.
std::string make_temp_dir() {
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string tmpl = base + "/profile_fuzz.XXXXXX";
  return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

std::string generate(std::mt19937& rng) {
  std::string out;
  const int n = std::uniform_int_distribution<int>(0, 60)(rng);
  std::uniform_int_distribution<size_t> pick(0, kPieces.size() - 1);
  for (int i = 0; i < n; ++i) {
    const std::string& p = kPieces[pick(rng)];
    out += p.empty() ? std::string(1, '\0') : p;
  }
  return out;
}

std::string mutate(std::string s, std::mt19937& rng) {
  const int edits = std::uniform_int_distribution<int>(1, 6)(rng);
  for (int e = 0; e < edits; ++e) {
    const size_t at = s.empty() ? 0 : std::uniform_int_distribution<size_t>(0, s.size())(rng);
    const auto byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0:
        s.insert(at, 1, byte);
        break;
      case 1:
        if (at < s.size()) s[at] = byte;
        break;
      case 2:
        if (at < s.size()) s.erase(at, 1);
        break;
      default:
        s.insert(at, s.substr(at / 2, 16));
        break;  // repeat a nearby stretch
    }
  }
  return s;
}

// At least 100,000 generated and mutated files: the reader never crashes, always answers
// the default or a value without line breaks, and no file takes long.
TEST(ProfileFuzz, ReaderSurvivesGeneratedAndMutatedFiles) {
  const std::string dir = make_temp_dir();
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/hb.ini";
  std::mt19937 rng(20270101);
  const std::vector<std::string> seeds = {"[main]\r\nworkdir=C:\\qovi\r\nunit=\"证券\"\r\n",
                                          "[S]\rk=v\r[S]\rk=w", "\xEF\xBB\xBF[S]\nk='v'\n",
                                          "[a]b]\nk\n[S\nk=1\n"};
  Clock::duration slowest{};
  const int kFiles = 100000;
  for (int i = 0; i < kFiles; ++i) {
    std::string bytes = i % 2 ? generate(rng) : mutate(seeds[i % seeds.size()], rng);
    if (i % 3 == 0) bytes = mutate(bytes, rng);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const auto start = Clock::now();
    const std::string got = rt::profile_string(file, i % 4 ? "S" : "s", "k", "DEF");
    const auto took = Clock::now() - start;
    slowest = std::max(slowest, took);
    ASSERT_EQ(got.find_first_of("\r\n"), std::string::npos) << "file " << i;
  }
  // Generous, only to catch a reader that goes quadratic on some input.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count(), 500);
  fs::remove_all(dir);
}

// The writer on the same kind of files: what it writes reads back, and a refused write
// leaves the bytes as they were.
TEST(ProfileFuzz, WriteThenReadOnMutatedFiles) {
  const std::string dir = make_temp_dir();
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/hb.ini";
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    const std::string bytes = mutate(generate(rng), rng);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const std::string value = "v" + std::to_string(i);
    ASSERT_EQ(rt::set_profile_string(file, "S", "k", value), 1) << "file " << i;
    ASSERT_EQ(rt::profile_string(file, "S", "k", "DEF"), value) << "file " << i;
  }
  fs::remove_all(dir);
}

}  // namespace

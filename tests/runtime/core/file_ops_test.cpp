/*
 * Checks the file helpers on real files: a copy that replaces its target, the removal of leftover
 * temporaries, creating a folder and joining paths. The copy has to be all or nothing, so the
 * tests compare the target's bytes and list the whole target folder, where a forgotten temporary
 * would show. A fault set by byte count makes a copy fail partway.
 */
#include "runtime/core/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class FileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/file_ops_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::create_directory(dir_ + "/src");
    fs::create_directory(dir_ + "/dst");
    src_ = dir_ + "/src/qovi.mdb";
    dst_ = dir_ + "/dst/qovi.bak";
  }
  void TearDown() override {
    // The fault setting outlives a test, so it is switched off here even when a test stopped
    // early.
    rt::set_copy_fault_after_bytes(-1);
    fs::remove_all(dir_);
  }
  static void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static std::string random_bytes(size_t n) {
    // The fixed seed gives the same bytes in every run.
    std::mt19937 gen(42);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
  }
  std::vector<std::string> dst_entries() const {
    std::vector<std::string> out;
    // The order of a directory listing is unspecified, so a test that expects several entries has
    // to sort them.
    for (const auto& e : fs::directory_iterator(dir_ + "/dst")) out.push_back(e.path().filename());
    return out;
  }

  std::string dir_, src_, dst_;
};

TEST_F(FileOpsTest, CopyReplacesTargetByteForByte) {
  // The 17 extra bytes make the length odd, so a copy that works in blocks ends with a partial
  // one.
  const std::string data = random_bytes(3 * 1024 * 1024 + 17);
  put(src_, data);
  chmod(src_.c_str(), 0644);
  put(dst_, "old target");
  chmod(dst_.c_str(), 0644);
  ASSERT_TRUE(rt::copy_file_replace(src_, dst_));
  EXPECT_EQ(get(dst_), data);
  EXPECT_EQ(dst_entries(), std::vector<std::string>{"qovi.bak"});

  put(src_, "");  // empty source
  EXPECT_TRUE(rt::copy_file_replace(src_, dst_));
  EXPECT_EQ(get(dst_), "");
}

TEST_F(FileOpsTest, CopiesAreTheOwnersAloneWhateverTheModesBefore) {
  put(src_, "household data");
  const struct {
    const char* label;
    mode_t source;
    int target;  // -1: no target yet
  } cases[] = {{"new target", 0644, -1},
               {"readable old target", 0644, 0644},
               {"private source, open old target", 0600, 0666}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(dst_);
    chmod(src_.c_str(), c.source);
    if (c.target >= 0) {
      put(dst_, "old");
      // The umask limits the mode of a newly created file but not chmod, so 0666 is set in a step
      // of its own.
      chmod(dst_.c_str(), static_cast<mode_t>(c.target));
    }
    ASSERT_TRUE(rt::copy_file_replace(src_, dst_));
    struct stat st;
    ASSERT_EQ(stat(dst_.c_str(), &st), 0);
    // The mask also covers the setuid, setgid and sticky bits. The result is 0600 even where the
    // source was 0644 or the old target 0666.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
}

TEST_F(FileOpsTest, StaleTemporariesOfATargetAreRemovedAndNothingElse) {
  for (const char* name : {".qovi.bak.a1B2c3", ".qovi.bak.ZZZZZZ"}) put(dir_ + "/dst/" + name, "x");
  // A temporary is named with a dot, the target's name, a dot and six letters or digits. These
  // names miss that by one point: five characters, seven, a hyphen, no leading dot, another
  // target, and the target itself.
  const std::vector<std::string> kept = {".qovi.bak.a1B2c", ".qovi.bak.a1B2c3d", ".qovi.bak.a1-2c3",
                                         "qovi.bak.a1B2c3", ".qovi.mdb.a1B2c3",  "qovi.bak"};
  for (const auto& name : kept) put(dir_ + "/dst/" + name, "x");
  // The name fits the pattern, so only being a folder saves this entry.
  fs::create_directory(dir_ + "/dst/.qovi.bak.dir123");
  EXPECT_EQ(rt::remove_stale_temporaries(dst_), 2);
  std::vector<std::string> want = kept;
  want.push_back(".qovi.bak.dir123");
  std::sort(want.begin(), want.end());
  std::vector<std::string> left = dst_entries();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, want);
  // A folder that does not exist counts as nothing to remove.
  EXPECT_EQ(rt::remove_stale_temporaries(dir_ + "/missing/qovi.bak"), 0);
}

TEST_F(FileOpsTest, FaultLeavesOldTargetAndNoTemp) {
  put(src_, random_bytes(1024 * 1024));
  put(dst_, "old target");
  // The copy breaks before the first byte, partway, and one byte short of the full 1048576.
  for (long long after : {0LL, 1000LL, 1024LL * 1024 - 1}) {
    rt::set_copy_fault_after_bytes(after);
    EXPECT_FALSE(rt::copy_file_replace(src_, dst_)) << after;
    EXPECT_EQ(get(dst_), "old target");
    EXPECT_EQ(dst_entries(), std::vector<std::string>{"qovi.bak"});
  }
  rt::set_copy_fault_after_bytes(1024 * 1024);  // the whole file fits
  EXPECT_TRUE(rt::copy_file_replace(src_, dst_));
  rt::set_copy_fault_after_bytes(-1);
  EXPECT_TRUE(rt::copy_file_replace(src_, dst_));
}

TEST_F(FileOpsTest, FailuresReturnFalseAndTouchNothing) {
  put(dst_, "old target");
  EXPECT_FALSE(rt::copy_file_replace(dir_ + "/src/missing.mdb", dst_));
  EXPECT_EQ(get(dst_), "old target");
  put(src_, "data");
  // Missing parent folders are not created for the target.
  EXPECT_FALSE(rt::copy_file_replace(src_, dir_ + "/no/such/folder/x.bak"));
  EXPECT_FALSE(rt::copy_file_replace(dir_ + "/src", dst_));  // a folder is no file
  EXPECT_FALSE(rt::copy_file_replace(src_, dst_, true));     // fail if exists
  EXPECT_EQ(get(dst_), "old target");
  // The same flag lets the copy through when the target is new.
  EXPECT_TRUE(rt::copy_file_replace(src_, dir_ + "/dst/fresh.bak", true));
  EXPECT_EQ(get(dir_ + "/dst/fresh.bak"), "data");
  EXPECT_FALSE(rt::copy_file_replace(src_, dir_ + "/dst"));  // target is a folder
}

TEST_F(FileOpsTest, CreateDirectory) {
  const std::string d = dir_ + "/backup";
  EXPECT_TRUE(rt::create_directory(d));
  EXPECT_TRUE(fs::is_directory(d));
  // An existing folder gives false as well, so the result alone does not tell it from a real
  // failure.
  EXPECT_FALSE(rt::create_directory(d));
  // Only the last level is created; the parent a would have to exist.
  EXPECT_FALSE(rt::create_directory(dir_ + "/a/b"));
  EXPECT_FALSE(rt::create_directory(""));
}

TEST(FileOps, JoinPathAndModuleName) {
  // Slashes where the parts meet collapse into one. An empty folder adds none, so the name stays
  // relative, while an empty name leaves the folder with a slash at its end.
  struct Case {
    const char* dir;
    const char* name;
    const char* out;
  } cases[] = {{"/data", "x.ini", "/data/x.ini"},
               {"/data/", "x.ini", "/data/x.ini"},
               {"/data//", "/x.ini", "/data/x.ini"},
               {"/", "x.ini", "/x.ini"},
               {"", "x.ini", "x.ini"},
               {"rel", "sub/x", "rel/sub/x"},
               {"/data", "", "/data/"}};
  for (const Case& c : cases) EXPECT_EQ(rt::join_path(c.dir, c.name), c.out) << c.dir;
  const std::string exe = rt::module_file_name();
  EXPECT_EQ(exe.front(), '/');
  // The path is that of the running program, so this name must follow the test binary if it is
  // renamed.
  EXPECT_EQ(fs::path(exe).filename(), "test_runtime_core");
}

}  // namespace

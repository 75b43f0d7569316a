#include "runtime/core/profile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "runtime/core/text.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/profile_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ + "/hb.ini";
  }
  void TearDown() override {
    chmod(dir_.c_str(), 0755);
    fs::remove_all(dir_);
  }
  void write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
  std::string read() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
    return out;
  }

  std::string dir_;
  std::string file_;
};

const std::string kLong(100 * 1024, 'x');

TEST_F(ProfileTest, ReadTable) {
  struct Case {
    std::string content, section, key, expected;
    std::string def = "DEF";
  } cases[] = {
      {"[Main]\nUser=abc\n", "main", "USER", "abc"},
      {"[Main]\n  Key  =  v a l  \n", "Main", "key", "v a l"},
      {"[Main]\nk=\tv\t\n", "Main", "k", "v"},
      {"[S]\nk=1\nk=2\n", "S", "k", "1"},
      {"[S]\nPath=C:\\data\\x.bak\n", "S", "Path", "C:\\data\\x.bak"},
      {"[S]\nQ=\"quoted\" ; x\n", "S", "Q", "\"quoted\" ; x"},
      {"[S]\nL=a,b\n", "S", "L", "a,b"},
      {"[S]\n;k=commented\nk=real\n", "S", "k", "real"},
      {"k=top\n[S]\nk=in\n", "S", "k", "in"},
      {"[A]\nk=a\n[S]\nk=s\n", "S", "k", "s"},
      {"[S]\r\nk=v\r\n", "S", "k", "v"},
      {"[S]\nk=v", "S", "k", "v"},
      {"\xEF\xBB\xBF[S]\nk=bom\n", "S", "k", "bom"},
      {"[S]\nnoequals\n\x01\x02\xff\nk=v\n", "S", "k", "v"},
      {"[S]\nx=\0zz\nk=v\n"s, "S", "k", "v"},
      {"[S]\n" + kLong + "\nk=v\n", "S", "k", "v"},
      {"[S]\nk=" + kLong + "\n", "S", "k", kLong},
      {"[ Spaced ]\nk=v\n", "spaced", "k", "v"},
      {"[S]\nk=\n", "S", "k", ""},
      {"[S]\nother=1\n", "S", "k", "DEF"},
      {"[T]\nk=1\n", "S", "k", "DEF"},
      {"", "S", "k", "DEF"},
      // one matching pair of quotes around the trimmed value is dropped
      {"[S]\nk=\"C:\\Program Files\\x\"\n", "S", "k", "C:\\Program Files\\x"},
      {"[S]\nk=\"v\"\n", "S", "k", "v"},
      {"[S]\nk=\"\"\n", "S", "k", ""},
      {"[S]\nk=''\n", "S", "k", ""},
      {"[S]\nk='v'\n", "S", "k", "v"},
      {"[S]\nk= \t\" v \" \n", "S", "k", " v "},
      {"[S]\nk=\"a\"b\"\n", "S", "k", "a\"b"},
      {"[S]\nk=\"\n", "S", "k", "\""},
      {"[S]\nk='\n", "S", "k", "'"},
      {"[S]\nk=\"v'\n", "S", "k", "\"v'"},
      {"[S]\nk=\"v\n", "S", "k", "\"v"},
      {"[S]\nk=v\"\n", "S", "k", "v\""},
      // the default: trailing spaces go, tabs and leading blanks stay, quotes as for values
      {"", "S", "k", "d", "d   "},
      {"", "S", "k", "  d", "  d"},
      {"", "S", "k", "\td\t", "\td\t"},
      {"", "S", "k", "", "   "},
      {"", "S", "k", "d", "\"d\"  "},
      {"", "S", "k", "'", "'"},
      {"[S]\nother=1\n", "S", "k", "x y", "'x y'"},
      // a lone CR ends a line as LF and CR LF do
      {"[S]\rk=v\r", "S", "k", "v"},
      {"[A]\rk=a\r[S]\rk=s", "S", "k", "s"},
      {"[S]\r\nj=1\rk=v\n", "S", "k", "v"},
      // only the first section of a name is searched
      {"[S]\na=1\n[T]\n[S]\nk=2\n", "S", "k", "DEF"},
      {"[S]\nk=1\n[s]\nk=2\n", "S", "k", "1"},
      // a key line without "=" has no value
      {"[S]\nk\n", "S", "k", "DEF"},
      {"[S]\n  k  \nk=later\n", "S", "k", "DEF"},
      // a header runs to the last "]"; without one the line is no header
      {"[T]\n[S\nk=v\n", "T", "k", "v"},
      {"[T]\n[S\nk=v\n", "S", "k", "DEF"},
      {"[a]b]\nk=v\n", "a]b", "k", "v"},
      {"[a]b]\nk=v\n", "a", "k", "DEF"},
      {"[S] note\nk=v\n", "S", "k", "v"},
  };
  for (const Case& c : cases) {
    write(c.content);
    EXPECT_EQ(rt::profile_string(file_, c.section, c.key, c.def), c.expected)
        << c.content.substr(0, 60);
  }
  fs::remove(file_);
  EXPECT_EQ(rt::profile_string(file_, "S", "k", "DEF"), "DEF");
  EXPECT_EQ(rt::profile_string(dir_, "S", "k", "DEF"), "DEF");  // a folder
}

TEST_F(ProfileTest, WriteTable) {
  struct Case {
    std::string before, section, key, value, after;
    std::optional<std::string> reads = std::nullopt;  // when it differs from value
  } cases[] = {
      // replaced in place with the key's spelling in the file, everything else kept
      {"; head\n[Main]\n; note\nUser = old \nOther=x\n", "MAIN", "user", "new",
       "; head\n[Main]\n; note\nUser=new\nOther=x\n"},
      {"[S]\nKey=1\n", "S", "KEY", "2", "[S]\nKey=2\n"},
      // blanks before the value are not stored, the ones after it are
      {"[S]\n", "S", "k", " \t v", "[S]\nk=v\n", "v"},
      {"[S]\n", "S", "k", "v  ", "[S]\nk=v  \n", "v"},
      // quotes are stored as given and read back without them
      {"[S]\n", "S", "k", "\"C:\\x y\"", "[S]\nk=\"C:\\x y\"\n", "C:\\x y"},
      // a key line without "=" is replaced, not repeated
      {"[S]\nname3\nx=1\n", "S", "name3", "v", "[S]\nname3=v\nx=1\n"},
      // lone-CR files stay readable and keep their line ends
      {"[A]\ra=1\r", "A", "a", "9", "[A]\ra=9\r"},
      {"[A]\ra=1\r", "A", "b", "2", "[A]\ra=1\rb=2\r"},
      {"[A]\ra=1", "B", "b", "2", "[A]\ra=1\r[B]\rb=2\r"},
      // a repeated section: the write goes into the first one
      {"[S]\na=1\n[T]\nt=1\n[S]\nb=2\n", "S", "b", "9", "[S]\na=1\nb=9\n[T]\nt=1\n[S]\nb=2\n"},
      // "[S" is no header: the section is added
      {"[T]\n[S\nk=1\n", "S", "k", "2", "[T]\n[S\nk=1\n[S]\nk=2\n"},
      // the byte-order mark stays
      {"\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2", "\xEF\xBB\xBF[S]\nk=2\n"},
      // new key goes after the section's last line, before the blank separator
      {"[A]\na=1\n\n[B]\nb=2\n", "a", "c", "3", "[A]\na=1\nc=3\n\n[B]\nb=2\n"},
      {"[A]\n[B]\nb=2\n", "A", "c", "3", "[A]\nc=3\n[B]\nb=2\n"},
      // missing section appended at the end
      {"[A]\na=1", "B", "b", "2", "[A]\na=1\n[B]\nb=2\n"},
      {"", "B", "b", "2", "[B]\nb=2\n"},
      // CRLF files stay CRLF
      {"[A]\r\na=1\r\n", "B", "b", "2", "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
      {"[A]\r\na=1\r\n", "A", "a", "9", "[A]\r\na=9\r\n"},
      {"[A]\r\na=1\r\n", "A", "n", "9", "[A]\r\na=1\r\nn=9\r\n"},
      // first of duplicates wins
      {"[S]\nk=1\nk=2\n", "S", "k", "9", "[S]\nk=9\nk=2\n"},
      // raw value, backslashes kept
      {"[S]\n", "S", "Path", "C:\\data\\x.bak", "[S]\nPath=C:\\data\\x.bak\n"},
      // junk, NUL bytes and a 100 kB line survive
      {"\x01\x02\0junk\n[S]\nk=old\n\xff\xfe\0\n"s, "S", "k", "new",
       "\x01\x02\0junk\n[S]\nk=new\n\xff\xfe\0\n"s},
      {"[S]\n" + kLong + "\nk=1\n" + kLong, "S", "k", "2", "[S]\n" + kLong + "\nk=2\n" + kLong},
  };
  for (const Case& c : cases) {
    write(c.before);
    EXPECT_EQ(rt::set_profile_string(file_, c.section, c.key, c.value), 1);
    EXPECT_EQ(read(), c.after) << c.before.substr(0, 60);
    EXPECT_EQ(rt::profile_string(file_, c.section, c.key, "DEF"), c.reads.value_or(c.value));
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"hb.ini"});  // no temp files left
}

TEST_F(ProfileTest, MissingFileIsCreatedRelativeToCurrentFolder) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  EXPECT_EQ(rt::set_profile_string("new.ini", "系统", "用户", "张三"), 1);
  EXPECT_EQ(rt::profile_string("new.ini", "系统", "用户", ""), "张三");
  fs::current_path(old);
  std::ifstream in(dir_ + "/new.ini", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "[系统]\n用户=张三\n");  // new files: UTF-8, LF
}

TEST_F(ProfileTest, Gb18030FileStaysGb18030) {
  const std::string other = rt::utf8_to_gb18030("注释行，不动\n");
  write(rt::utf8_to_gb18030("[系统]\r\n用户=张三\r\n") + other.substr(0, other.size() - 1) +
        "\r\n");
  EXPECT_EQ(rt::profile_string(file_, "系统", "用户", ""), "张三");
  EXPECT_EQ(rt::set_profile_string(file_, "系统", "用户", "李四"), 1);
  EXPECT_EQ(rt::set_profile_string(file_, "备份", "路径", "/数据"), 1);
  EXPECT_EQ(read(),
            rt::utf8_to_gb18030("[系统]\r\n用户=李四\r\n注释行，不动\r\n[备份]\r\n路径=/数据\r\n"));
  EXPECT_EQ(rt::profile_string(file_, "备份", "路径", ""), "/数据");
}

TEST_F(ProfileTest, FailedWriteKeepsTheOldFile) {
  const std::string before = "[S]\nk=old\n; keep me\n";
  write(before);
  // A write that cannot complete (file size limit): -1, old file, no temp file.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &small);
  const int rc = rt::set_profile_string(file_, "S", "k", "a much longer value");
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(read(), before);
  EXPECT_EQ(entries(), std::vector<std::string>{"hb.ini"});

  EXPECT_EQ(rt::set_profile_string(dir_ + "/no/such/dir/x.ini", "S", "k", "v"), -1);
  EXPECT_EQ(rt::set_profile_string(file_, "", "k", "v"), -1);
  EXPECT_EQ(rt::set_profile_string(dir_, "S", "k", "v"), -1);  // unreadable: left alone
  EXPECT_TRUE(fs::is_directory(dir_));

  if (geteuid() != 0) {  // root writes into read-only folders anyway
    chmod(dir_.c_str(), 0555);
    EXPECT_EQ(rt::set_profile_string(file_, "S", "k", "new"), -1);
    chmod(dir_.c_str(), 0755);
    EXPECT_EQ(read(), before);
  }
}

TEST_F(ProfileTest, UnreadableFileIsNeverOverwritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  write("[S]\nk=1\n");
  chmod(file_.c_str(), 0200);
  EXPECT_EQ(rt::set_profile_string(file_, "S", "j", "2"), -1);
  chmod(file_.c_str(), 0644);
  EXPECT_EQ(read(), "[S]\nk=1\n");
}

// GB18030 text whose bytes happen to be valid UTF-8 (证券, 郑) must not turn the file into
// UTF-8 on the next write.
TEST_F(ProfileTest, Gb18030FileThatLooksLikeUtf8StaysGb18030) {
  for (const std::string word : {"证券", "郑", "是", "否", "是/否"}) {
    SCOPED_TRACE(word);
    write(rt::utf8_to_gb18030("[main]\nunit=" + word + "\n"));
    EXPECT_EQ(rt::profile_string(file_, "main", "unit", ""), word);
    EXPECT_EQ(rt::set_profile_string(file_, "main", "name", "郑"), 1);
    EXPECT_EQ(read(), rt::utf8_to_gb18030("[main]\nunit=" + word + "\nname=郑\n"));
    EXPECT_EQ(rt::profile_string(file_, "main", "name", ""), "郑");
  }
  // Real UTF-8 stays UTF-8: Chinese, and Latin accents.
  for (const std::string text : {"[main]\nunit=证券\n", "[main]\npath=/home/josé\n"}) {
    write(text);
    EXPECT_EQ(rt::set_profile_string(file_, "main", "name", "郑"), 1);
    EXPECT_EQ(read(), text + "name=郑\n");
  }
}

TEST_F(ProfileTest, ReadOnlyFileIsLeftAlone) {
  const std::string before = "[S]\nk=1\n";
  write(before);
  chmod(file_.c_str(), 0444);
  EXPECT_EQ(rt::set_profile_string(file_, "S", "k", "2"), -1);  // also as root
  EXPECT_EQ(read(), before);
  struct stat st;
  ASSERT_EQ(stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(entries(), std::vector<std::string>{"hb.ini"});
}

TEST_F(ProfileTest, NewFileIsPrivateAndExistingFileKeepsItsMode) {
  auto mode = [&] {
    struct stat st;
    return stat(file_.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };
  const mode_t old_mask = umask(0);
  EXPECT_EQ(rt::set_profile_string(file_, "S", "k", "1"), 1);
  umask(old_mask);
  EXPECT_EQ(mode(), 0600u);
  for (mode_t m : {0640u, 0644u, 0600u}) {
    chmod(file_.c_str(), m);
    EXPECT_EQ(rt::set_profile_string(file_, "S", "k", "2"), 1);
    EXPECT_EQ(mode(), m);
  }
}

TEST_F(ProfileTest, LineBreakInSectionKeyOrValueIsRefused) {
  const std::string before = "[S]\nk=1\n";
  write(before);
  struct Case {
    std::string section, key, value;
  } cases[] = {
      {"S", "k", "a\nb"}, {"S", "k", "a\r\n[T]"}, {"S", "k", "a\r"},    {"S", "k\nx", "v"},
      {"S", "x\r", "v"},  {"S\n", "k", "v"},      {"S]\r[T", "k", "v"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::set_profile_string(file_, c.section, c.key, c.value), -1) << c.value;
    EXPECT_EQ(read(), before);
  }
}

}  // namespace

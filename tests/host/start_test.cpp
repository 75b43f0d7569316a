/*
 * Most of these tests start the real program as a separate process, with its home and its ODBC
 * data sources redirected to temporary places, and watch it through its exit code, error output
 * and files. They cover the single running copy per folder, data sources that lead to another
 * folder, leftovers of broken copies, and a start without a display. Since the program works on
 * its own time, results are waited for with a limit rather than read at once. One test calls
 * DataSourceCheck directly instead.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <odbcinst.h>
#include <sys/file.h>
#include <unistd.h>

#include <QTest>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/first_start.h"
#include "host/data_source_check.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/profile.h"
#include "started_program.h"
#include "support/odbc_sandbox.h"
#include "support/program_folder.h"

namespace fs = std::filesystem;

namespace {

// An upper limit in milliseconds; the waits end as soon as their condition holds.
constexpr int kStartMs = 30000;

// A file that can't be opened reads as "", so callers can poll for one that isn't there yet.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// key's value in [section] of an odbc.ini, read as text ("" when missing).
std::string odbc_value(const std::string& ini, const std::string& section, const std::string& key) {
  std::istringstream in(read_text(ini));
  std::string line, current;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      current = line.substr(1, line.find(']') - 1);
    } else if (current == section && line.rfind(key, 0) == 0) {
      // Only spaces may stand between the key and "=", so a line "DatabaseName=x" isn't taken for
      // "Database". "Database = /x" gives "/x": blanks before the value are dropped, those after
      // it stay.
      std::string rest = line.substr(key.size());
      const size_t eq = rest.find('=');
      if (eq == std::string::npos || rest.find_first_not_of(' ') != eq) continue;
      rest = rest.substr(eq + 1);
      return rest.substr(rest.find_first_not_of(' ') == std::string::npos
                             ? rest.size()
                             : rest.find_first_not_of(' '));
    }
  }
  return {};
}

// Program folders under a temporary root, a private home and private user data sources.
class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs that run side by side out of each other's folders.
    // Remains of an earlier run with the same number are cleared next.
    root_ = fs::temp_directory_path() / ("qovi-start-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    odbc_ = std::make_unique<OdbcSandbox>();
  }
  void TearDown() override {
    odbc_.reset();
    fs::remove_all(root_);
  }

  QProcessEnvironment env() const {
    QProcessEnvironment e = StartedProgram::offscreen_environment();
    const QString home = QString::fromStdString((root_ / "home").string());
    // All three are set, because XDG variables inherited from the caller would win over HOME and
    // lead the program to the real user's folders.
    e.insert("HOME", home);
    e.insert("XDG_CONFIG_HOME", home + "/.config");
    e.insert("XDG_DATA_HOME", home + "/.local/share");
    return e;
  }

  // A program folder as a first start makes it.
  fs::path made_folder(const std::string& name) const {
    const fs::path folder = root_ / name;
    std::string error;
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value. If the
    // folder wasn't made at all, canonical below throws.
    EXPECT_TRUE(FirstStart(folder.string(), ProgramFolder::templates_dir(),
                           std::string(QOVI_SOURCE_RESOURCES) + "/db/schema.sql")
                    .run(&error))
        << error;
    // Tests compare this path with what the program writes, so symbolic links are resolved
    // beforehand.
    return fs::canonical(folder);
  }

  std::string odbc_ini() const { return odbc_->odbc_ini(); }

  fs::path root_;
  std::unique_ptr<OdbcSandbox> odbc_;
};

// unixODBC keeps what it read of "odbc.ini" for a few seconds, whichever file that was; any
// write through it drops that.
void forget_cached_data_sources() {
  // The mode is one setting for the whole process, so it is read first and put back at the end.
  UWORD mode = ODBC_BOTH_DSN;
  SQLGetConfigMode(&mode);
  SQLSetConfigMode(ODBC_USER_DSN);
  // A null key asks for the removal of the whole section. No such section exists, so the file
  // keeps its entries and only the cache is dropped.
  SQLWritePrivateProfileString("qovi-test-none", nullptr, nullptr, "odbc.ini");
  SQLSetConfigMode(mode);
}

bool locked_by_another_process(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // The lock is tried without waiting, and errno is read before close can change it. If the lock
  // was free, this call takes it for a moment and close gives it up again. A missing file counts
  // as not locked.
  const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return busy;
}

TEST_F(ProgramStart, TwoStartsAtTheSameInstantLeaveExactlyOne) {
  const fs::path folder = root_ / "new";
  StartedProgram a(folder.string(), env()), b(folder.string(), env());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !a.running() || !b.running(); }, kStartMs))
      << "both starts still run";
  // Which of the two wins is left open. If both have ended, "stays" is one that no longer runs and
  // the last check fails.
  StartedProgram& ended = a.running() ? b : a;
  StartedProgram& stays = a.running() ? a : b;
  EXPECT_FALSE(ended.crashed());
  // The start that finds the folder taken ends normally, not with an error.
  EXPECT_EQ(ended.exit_code(), 0) << ended.error_output();
  EXPECT_TRUE(locked_by_another_process(folder / "qovi.lock"));
  // The one that stays makes the folder alone and goes on to its sign-on.
  EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(folder / "hb.ini"); }, kStartMs));
  EXPECT_TRUE(stays.running()) << stays.error_output();
}

TEST_F(ProgramStart, DataSourceOfAnotherFolderIsRegisteredForThisOneAtStart) {
  const fs::path a = made_folder("a"), b = made_folder("b");
  // Both sources lead to the database of folder b, while the program is started in folder a.
  for (const char* dsn : {"qovi", "MS Access Database"})
    ASSERT_TRUE(rt::register_user_dsn(dsn, (b / "qovi.mdb").string()));
  StartedProgram p(a.string(), env());
  const std::string wanted = (a / "qovi.mdb").string();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // The files and the message are awaited together, as they needn't appear at the same
        // moment.
        return odbc_value(odbc_ini(), "qovi", "Database") == wanted &&
               odbc_value(odbc_ini(), "MS Access Database", "Database") == wanted &&
               p.error_output().find(wanted) != std::string::npos;
      },
      kStartMs))
      << read_text(odbc_ini()) << p.error_output();
  EXPECT_NE(p.error_output().find("数据源 qovi 指向 " + (b / "qovi.mdb").string()),
            std::string::npos)
      << p.error_output();
  EXPECT_TRUE(p.running()) << p.error_output();
}

TEST_F(ProgramStart, DataSourceCheckRegistersOnlySqliteSourcesThatLeadElsewhere) {
  const fs::path a = made_folder("a"), b = made_folder("b");
  const std::string here = (a / "qovi.mdb").string(), there = (b / "qovi.mdb").string();
  auto source = [](const std::string& dsn, const std::string& driver, const std::string& db) {
    return "[" + dsn + "]\nDriver=" + driver + "\nDatabase=" + db + "\n";
  };
  // The source qovi decides. If it already leads to this folder's file, even through a path
  // spelled with ".", nothing is written and the second source keeps its other database. If qovi
  // uses another driver, both are left alone and a missing second one isn't added. If qovi leads
  // elsewhere, it is registered here, and the second follows unless it has another driver.
  const struct {
    const char* label;
    std::string odbc_ini;
    std::string qovi_after, access_after;  // Database of the two afterwards
    bool said;
  } cases[] = {
      {"no data sources", "", here, here, true},
      {"another folder's database",
       source("qovi", "SQLite3", there) + source("MS Access Database", "SQLite3", there), here,
       here, true},
      {"this folder's database, written another way",
       source("qovi", "SQLite3", (a / "." / "qovi.mdb").string()) +
           source("MS Access Database", "SQLite3", there),
       (a / "." / "qovi.mdb").string(), there, false},
      {"qovi on another driver", source("qovi", "PostgreSQL Unicode", there), there, "", false},
      {"only the second on another driver",
       source("qovi", "SQLite3", there) + source("MS Access Database", "PostgreSQL", there), here,
       there, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new sandbox for each case keeps the entries registered in one from reaching the next.
    OdbcSandbox odbc;
    std::ofstream(odbc.odbc_ini(), std::ios::trunc) << c.odbc_ini;
    // The file was written directly, not through unixODBC, which might otherwise still answer with
    // the entries of the case before.
    forget_cached_data_sources();
    std::ostringstream said;
    EXPECT_TRUE(DataSourceCheck(a.string()).ensure(said));
    EXPECT_EQ(odbc_value(odbc.odbc_ini(), "qovi", "Database"), c.qovi_after);
    EXPECT_EQ(odbc_value(odbc.odbc_ini(), "MS Access Database", "Database"), c.access_after);
    EXPECT_EQ(!said.str().empty(), c.said) << said.str();
  }
}

TEST_F(ProgramStart, StaleTemporaryFilesBesideTheTargetsAreRemoved) {
  const fs::path folder = made_folder("f");
  fs::create_directories(root_ / "elsewhere");
  const fs::path backup = root_ / "elsewhere" / "mine.bak";
  // The backup is put outside the program folder, so the clean-up has to follow the setting to
  // find the third stale file.
  ASSERT_EQ(rt::set_profile_string((folder / "hb.ini").string(), "main", "backup", backup.string()),
            1);
  // A stale name is a dot, the name of a target, a dot and six letters or digits.
  const fs::path stale[] = {folder / ".qovi.mdb.a1B2c3", folder / ".hb.ini.Zz9Yy8",
                            root_ / "elsewhere" / ".mine.bak.QwErTy"};
  // Each of these breaks one part of that pattern: eight characters at the end, no leading dot, a
  // name that isn't a target, and six characters that include punctuation.
  const fs::path kept[] = {folder / ".qovi.mdb.toolong1", folder / "x.qovi.mdb.abcdef",
                           root_ / "elsewhere" / ".other.bak.abcdef", folder / ".qovi.mdb.a-b_c."};
  for (const auto& p : stale) std::ofstream(p) << "half a copy";
  for (const auto& p : kept) std::ofstream(p) << "not ours";
  StartedProgram p(folder.string(), env());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (const auto& f : stale)
          if (fs::exists(f)) return false;
        return true;
      },
      kStartMs))
      << p.error_output();
  // Checked only after the stale files have gone, when the clean-up has demonstrably run.
  for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
}

TEST_F(ProgramStart, WithoutADisplayItSaysSoAndEndsWithOne) {
  const fs::path folder = root_ / "never";
  for (const char* display : {"", ":4711"}) {
    SCOPED_TRACE(std::string("DISPLAY=") + display);
    QProcessEnvironment e = env();
    // env() asks for an offscreen platform, which needs no display, so that choice has to go for
    // this test.
    e.remove("QT_QPA_PLATFORM");
    // The second value shows that a DISPLAY which is merely set isn't enough; it has to answer.
    if (*display) e.insert("DISPLAY", display);
    StartedProgram p(folder.string(), e);
    ASSERT_TRUE(p.wait_finished(kStartMs));
    EXPECT_FALSE(p.crashed());
    EXPECT_EQ(p.exit_code(), 1);
    EXPECT_NE(p.error_output().find("没有找到显示器"), std::string::npos) << p.error_output();
    // The display is tested before the first start makes its folder, so a failed start leaves
    // nothing behind.
    EXPECT_FALSE(fs::exists(folder));
  }
}

// The platform can still fail after the display check (a server that refuses while it is
// busy, a platform that does not load): the end is the same, not Qt's abort.
TEST_F(ProgramStart, APlatformThatFailsToOpenEndsLikeAMissingDisplay) {
  const fs::path folder = root_ / "never";
  QProcessEnvironment e = env();
  e.insert("QT_QPA_PLATFORM", "nosuchplatform");
  StartedProgram p(folder.string(), e);
  ASSERT_TRUE(p.wait_finished(kStartMs));
  EXPECT_FALSE(p.crashed());
  EXPECT_EQ(p.exit_code(), 1);
  EXPECT_NE(p.error_output().find("没有找到显示器"), std::string::npos) << p.error_output();
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace

/*
 * Checks the set-up of a new user's data folder: which folders count as new, what run() puts into
 * them, and what it leaves alone. Each fixture test works below its own root_, which is emptied
 * before and removed after it. start() points FirstStart at the real templates and schema, while
 * the failure tests use a blocked target or missing templates. The results are read back from the
 * disk and through a database connection, not taken from FirstStart alone.
 */
#include "app/first_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "outside/f_jm.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/profile.h"
#include "runtime/core/transaction.h"
#include "support/program_folder.h"

namespace fs = std::filesystem;

namespace {

class FirstStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. A folder left by an earlier
    // run with the same id is cleared next.
    root_ = fs::temp_directory_path() / ("qovi-first-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  FirstStart start(const fs::path& folder) const {
    return FirstStart(folder.string(), ProgramFolder::templates_dir(),
                      std::string(QOVI_SOURCE_RESOURCES) + "/db/schema.sql");
  }

  static std::string ini(const fs::path& folder, const char* section, const char* key) {
    // The marker sets a missing key or file apart from a key whose value is empty.
    return rt::profile_string((folder / "hb.ini").string(), section, key, "<none>");
  }

  static void open_db(rt::Transaction& t, const fs::path& file) {
    t.DBMS = "ODBC";
    // Names the driver and the file directly, so the test needs no registered data source.
    t.DBParm =
        "ConnectString='Driver=" + rt::sqlite_driver_name() + ";Database=" + file.string() + "'";
  }

  fs::path root_;
};

TEST_F(FirstStartTest, MakesTheFolderFromTheTemplates) {
  // The parent "a" does not exist either, so run() has to make the whole path.
  const fs::path folder = root_ / "a" / "qovi";
  FirstStart fs1 = start(folder);
  ASSERT_TRUE(fs1.needed());
  std::string error;
  ASSERT_TRUE(fs1.run(&error)) << error;
  EXPECT_FALSE(fs1.needed());

  // Compared in canonical form, as the temporary folder may be reached through a symbolic link.
  EXPECT_EQ(ini(folder, "main", "workdir"), fs::canonical(folder).string());
  EXPECT_EQ(ini(folder, "main", "odbcregflg"), "1");
  EXPECT_EQ(ini(folder, "main", "frstflg"), "1");
  EXPECT_EQ(ini(folder, "main", "toolbartxt"), "0");
  EXPECT_EQ(ini(folder, "main", "pbjx"), "0630");
  EXPECT_EQ(ini(folder, "main", "gpouttax"), "是");
  EXPECT_EQ(ini(folder, "tx", "checker"), "60");
  // No intermediate copy of the settings may stay behind once hb.ini is in place.
  EXPECT_FALSE(fs::exists(folder / "hb.ini.new"));
  EXPECT_EQ(fs::status(folder / "hb.ini").permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);

  // Every other template file comes along.
  for (const auto& e : fs::directory_iterator(ProgramFolder::templates_dir()))
    if (e.is_regular_file()) {
      EXPECT_TRUE(fs::exists(folder / e.path().filename())) << e.path();
    }

  rt::Transaction t;
  open_db(t, folder / "qovi.mdb");
  ASSERT_EQ(t.connect(), 0) << t.SQLErrText;
  auto row = t.select_into("SELECT uid, data, qx FROM data", {});
  ASSERT_TRUE(row);
  EXPECT_EQ(rt::as_string((*row)[0]), "admin");
  const std::string stored = rt::as_string((*row)[1]);
  // The password must not appear in the stored text, yet f_jm_verify() has to accept it against
  // that text.
  EXPECT_EQ(stored.find("5807"), std::string::npos);
  EXPECT_TRUE(f_jm_verify("5807", stored));
  EXPECT_EQ(rt::as_long((*row)[2]), 0);
  for (const char* table : {"bwlmx", "hbp", "lcrjhtr", "zzmr", "lzmr", "pbhtr", "lzhtr", "book"}) {
    // The count itself does not matter: the query succeeds only if the table exists, and SQLCode
    // tells that.
    t.select_into(std::string("SELECT COUNT(*) FROM ") + table, {});
    EXPECT_EQ(t.SQLCode, 0) << table << ": " << t.SQLErrText;
  }
  // The business tables are in their older form: each of the frame's ten additions is new.
  for (const char* alter :
       {"alter table lcrjhtr add buchong varchar(100) NULL",
        "alter table zzmr add daoqilixi currency", "alter table lzmr add daoqilixi currency",
        "alter table pbhtr add beizu varchar(100) NULL",
        "alter table lzhtr add beizu varchar(100) NULL",
        "alter table lzhtr add aptype varchar(30) NULL", "alter table pbhtr add tormb currency",
        "alter table lcrjhtr add jzdate varchar(10) NULL",
        "alter table book add star varchar(10) NULL",
        "alter table book add language varchar(50) NULL"}) {
    // Adding a column that is already there would fail, so a code of 0 proves that the schema does
    // not have it yet.
    t.execute_immediate(alter);
    EXPECT_EQ(t.SQLCode, 0) << alter << ": " << t.SQLErrText;
  }
  t.rollback();
  t.disconnect();
}

TEST_F(FirstStartTest, OnlyAFolderWithoutDatabaseAndSettingsIsNew) {
  // Either file alone is enough to make the folder count as in use. Taking such a folder for new
  // would put a user's existing data at stake.
  const struct {
    const char* label;
    bool folder, database, settings;
    bool is_new;
  } cases[] = {
      {"no folder", false, false, false, true},
      {"empty folder", true, false, false, true},
      {"database without hb.ini", true, true, false, false},
      {"hb.ini without database", true, false, true, false},
      {"both", true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The label doubles as the folder name, so no case sees the files of another.
    const fs::path folder = root_ / c.label;
    if (c.folder) fs::create_directories(folder);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // needed() looks.
    if (c.database) std::ofstream(folder / "qovi.mdb") << "my data";
    if (c.settings) std::ofstream(folder / "hb.ini") << "[main]\n";
    EXPECT_EQ(start(folder).needed(), c.is_new);
  }
}

TEST_F(FirstStartTest, ExistingFilesAreNeverReplaced) {
  const fs::path folder = root_ / "kept";
  fs::create_directories(folder);
  { std::ofstream(folder / "qovi.mdb") << "my data"; }
  // run() is called although needed() would be false here, so the protection of existing files is
  // shown to lie in run() itself.
  FirstStart fs1 = start(folder);
  std::string error;
  ASSERT_TRUE(fs1.run(&error)) << error;
  std::ifstream in(folder / "qovi.mdb");
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "my data");

  // A changed setting shows whether a second run writes the template over hb.ini: the flag would
  // then no longer be 0.
  rt::set_profile_string((folder / "hb.ini").string(), "main", "frstflg", "0");
  ASSERT_TRUE(fs1.run(&error)) << error;
  EXPECT_EQ(ini(folder, "main", "frstflg"), "0");
}

TEST_F(FirstStartTest, FolderAndDatabaseAreTheUsersAlone) {
  // With this umask, plain creation would give folders 0755 and files 0644, so the tighter modes
  // below can come only from the program.
  const mode_t old_umask = ::umask(022);
  const fs::path folder = root_ / "parent" / "qovi";
  std::string error;
  // The result is kept, not asserted at once: a failing ASSERT leaves the function, and the umask
  // of the whole process would stay changed.
  const bool made = start(folder).run(&error);
  ::umask(old_umask);
  ASSERT_TRUE(made) << error;
  auto mode = [](const fs::path& p) {
    struct stat st {};
    // EXPECT and not ASSERT, as ASSERT returns without a value and so cannot be used in a lambda
    // that returns one.
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode(folder), 0700u);
  EXPECT_EQ(mode(root_ / "parent"), 0755u);  // only the program's own folder is closed
  for (const char* file : {"qovi.mdb", "hb.ini", "login.bmp"})
    EXPECT_EQ(mode(folder / file), 0600u) << file;
}

TEST_F(FirstStartTest, FolderThatCannotBeMadeIsReported) {
  const fs::path blocker = root_ / "file";
  { std::ofstream(blocker) << "x"; }
  // A regular file in the place of the parent folder makes creation fail for every account, even
  // root, which removed permissions would not.
  FirstStart fs1 = start(blocker / "qovi");
  std::string error;
  EXPECT_FALSE(fs1.run(&error));
  // The message has to name the folder, so that the user can tell which path failed.
  EXPECT_NE(error.find("qovi"), std::string::npos);
}

TEST_F(FirstStartTest, MissingTemplatesAreReportedAndLeaveNoHalfFolder) {
  const fs::path folder = root_ / "t";
  FirstStart fs1(folder.string(), (root_ / "none").string(), (root_ / "none.sql").string());
  std::string error;
  EXPECT_FALSE(fs1.run(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs1.needed());  // the next start tries again
}

TEST(FirstStartFolder, DefaultFolderFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // The text is copied before setenv() can invalidate it; the pointer is later used only to choose
  // between restoring and unsetting.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(FirstStart::default_folder(), "/srv/data/qovi");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as XDG says
  EXPECT_EQ(FirstStart::default_folder(), std::string(std::getenv("HOME")) + "/.local/share/qovi");
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace

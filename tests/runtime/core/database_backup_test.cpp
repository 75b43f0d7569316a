/*
 * Checks that a SQLite file is copied over an older backup only when it is sound and readable. The
 * tests build real databases in a temporary folder that already holds an old backup, put the
 * source into some state, run the backup and compare the result code and the bytes. Where the
 * source is refused, the old backup must remain unchanged. Databases and competing writers come
 * from the sqlite3 shell, which must be installed, because locks and a dead writer's journal need
 * a second process to be real.
 */
#include "runtime/core/database_backup.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using rt::DatabaseBackupResult;

// This text is no database, so a backup file that was touched cannot be mistaken for it.
constexpr const char* kOldBackup = "the backup of yesterday";
constexpr int kBusyTimeoutMs = 300;

// A program folder's database and its backup, built and changed by the sqlite3 shell, a
// process of its own as a second instance or a user's shell would be.
class DatabaseBackupTest : public ::testing::Test {
 public:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char tmpl[] = "/tmp/database_backup_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    db_ = dir_ + "/qovi.mdb";
    backup_ = dir_ + "/qovi.bak";
    put(backup_, kOldBackup);
  }
  void TearDown() override {
    // A writer may still hold its transaction open here, so it is stopped before its files are
    // removed.
    if (writer_.state() != QProcess::NotRunning) {
      writer_.kill();
      writer_.waitForFinished();
    }
    fs::remove_all(dir_);
  }

  static void put(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next step reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Runs statements through the sqlite3 shell and waits for it to end.
  static void shell(const std::string& db, const std::string& sql) {
    QProcess p;
    p.start("sqlite3", {QString::fromStdString(db), QString::fromStdString(sql)});
    // A failed ASSERT leaves only this helper; the test is marked as failed but its next line
    // still runs.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
  // A database of some 60 pages with one user in table data.
  void make_database(const std::string& path, bool with_user = true) {
    shell(path,
          "CREATE TABLE data (uid varchar(20) PRIMARY KEY, data varchar(200), qx integer);"
          "CREATE TABLE hbp (cpzl varchar(50), mc varchar(50), pic blob);"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
          " INSERT INTO hbp SELECT '邮票', 'item ' || i, randomblob(1000) FROM n;" +
              std::string(with_user ? "INSERT INTO data VALUES ('admin', 'hash', 0);" : ""));
  }
  // Starts a second writer that runs sql inside an open write transaction and then touches
  // a marker file; returns once the marker is there (the statements have run).
  void start_writer(const std::string& sql) {
    const std::string marker = dir_ + "/writer-ready";
    writer_.start("sqlite3", {QString::fromStdString(db_)});
    ASSERT_TRUE(writer_.waitForStarted());
    // The shell reaches the .system line only after the SQL has run. Its input stays open
    // afterwards, so the shell lives on and keeps the transaction.
    const std::string script = sql + "\n.system touch '" + marker + "'\n";
    writer_.write(script.c_str());
    QDeadlineTimer deadline(30000);
    // The wait also ends when the writer dies or 30 seconds pass; the check below then fails and
    // shows the shell's error output.
    while (!fs::exists(marker) && !deadline.hasExpired() && writer_.state() == QProcess::Running)
      writer_.waitForReadyRead(20);
    ASSERT_TRUE(fs::exists(marker)) << writer_.readAllStandardError().toStdString();
  }

  rt::DatabaseBackupResult backup() {
    // The last argument names a table that must exist and hold a row: both an absent and an empty
    // data table give MissingTable.
    return rt::backup_database(db_, backup_, kBusyTimeoutMs, "data");
  }

  std::string dir_, db_, backup_;
  QProcess writer_;
};

TEST_F(DatabaseBackupTest, SoundDatabaseIsCopiedByteForByte) {
  make_database(db_);
  EXPECT_EQ(backup(), DatabaseBackupResult::Copied);
  EXPECT_EQ(get(backup_), get(db_));
}

TEST_F(DatabaseBackupTest, DamagedSourceLeavesTheOldBackupAsItWas) {
  struct Case {
    const char* label;
    std::function<void(DatabaseBackupTest&)> make;
    DatabaseBackupResult expected;
  } cases[] = {
      {"missing file", [](DatabaseBackupTest&) {}, DatabaseBackupResult::NotADatabase},
      {"empty file", [](DatabaseBackupTest& t) { put(t.db_, ""); },
       DatabaseBackupResult::NotADatabase},
      {"text file", [](DatabaseBackupTest& t) { put(t.db_, "[main]\nbackup=/tmp/x\n"); },
       DatabaseBackupResult::NotADatabase},
      {"truncated",
       [](DatabaseBackupTest& t) {
         t.make_database(t.db_);
         // The header still announces all the pages, but half of them are gone.
         fs::resize_file(t.db_, fs::file_size(t.db_) / 2);
       },
       DatabaseBackupResult::Damaged},
      {"header only",
       [](DatabaseBackupTest& t) {
         t.make_database(t.db_);
         // The first 100 bytes are the SQLite file header, so the file passes for a database but
         // has not even one whole page.
         fs::resize_file(t.db_, 100);
       },
       DatabaseBackupResult::Damaged},
      {"pages overwritten",
       [](DatabaseBackupTest& t) {
         t.make_database(t.db_);
         std::fstream f(t.db_, std::ios::in | std::ios::out | std::ios::binary);
         // With pages of 4096 bytes this overwrites bytes 8192 to 20479, which are pages 3 to 5.
         // The header on page 1 stays valid, so only a look at the content finds the damage.
         f.seekp(4096 * 2);
         f << std::string(4096 * 3, '\x5a');
       },
       DatabaseBackupResult::Damaged},
      {"no user", [](DatabaseBackupTest& t) { t.make_database(t.db_, false); },
       DatabaseBackupResult::MissingTable},
      {"no table data",
       [](DatabaseBackupTest& t) { shell(t.db_, "CREATE TABLE hbp (cpzl varchar(50));"); },
       DatabaseBackupResult::MissingTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts without a database; the shell could not create its tables a second time in
    // an old one.
    fs::remove(db_);
    c.make(*this);
    EXPECT_EQ(backup(), c.expected) << rt::to_string(backup());
    EXPECT_EQ(get(backup_), kOldBackup);
  }
}

// A small page cache makes the writer spill its uncommitted changes into the file.
constexpr const char* kSpillingWrite =
    "PRAGMA cache_size = 5; BEGIN;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
    " INSERT INTO hbp SELECT 'x', 'uncommitted', randomblob(1000) FROM n;";

TEST_F(DatabaseBackupTest, WriterThatSpilledToTheFileKeepsTheOldBackup) {
  make_database(db_);
  const std::string committed = get(db_);
  start_writer(kSpillingWrite);
  // Proves the premise of the test: uncommitted pages are in the file, and for that the writer had
  // to take SQLite's exclusive lock, which shuts out readers.
  ASSERT_NE(get(db_), committed) << "the writer did not reach the file";
  EXPECT_EQ(backup(), DatabaseBackupResult::Locked);
  EXPECT_EQ(get(backup_), kOldBackup);
}

TEST_F(DatabaseBackupTest, WriterThatHasNotTouchedTheFileYetDoesNotStopTheBackup) {
  make_database(db_);
  const std::string committed = get(db_);
  // BEGIN IMMEDIATE reserves the right to write but still admits readers. The new row waits in the
  // writer's memory, so the copy must equal the committed bytes, without eve.
  start_writer("BEGIN IMMEDIATE; INSERT INTO data VALUES ('eve', 'x', 1);");
  EXPECT_EQ(backup(), DatabaseBackupResult::Copied);
  EXPECT_EQ(get(backup_), committed);
}

TEST_F(DatabaseBackupTest, HotJournalOfADeadWriterKeepsTheOldBackupUntilItIsRolledBack) {
  make_database(db_);
  const std::string committed = get(db_);
  start_writer(kSpillingWrite);
  // A killed shell cannot roll back, so the file keeps uncommitted pages and the journal beside it
  // holds what is needed to undo them.
  writer_.kill();
  ASSERT_TRUE(writer_.waitForFinished());
  ASSERT_TRUE(fs::exists(db_ + "-journal"));

  EXPECT_EQ(backup(), DatabaseBackupResult::Locked);
  EXPECT_EQ(get(backup_), kOldBackup);

  shell(db_, "SELECT count(*) FROM data;");  // a writable connection rolls the journal back
  EXPECT_EQ(backup(), DatabaseBackupResult::Copied);
  const std::string restored = get(backup_);
  EXPECT_EQ(restored, committed);
}

TEST_F(DatabaseBackupTest, CopyIntoAMissingFolderIsReportedAndLeavesNothing) {
  make_database(db_);
  backup_ = dir_ + "/missing/qovi.bak";
  // The source is sound, so the failure comes from the copy itself, and the missing folder must
  // not be created on the way.
  EXPECT_EQ(backup(), DatabaseBackupResult::CopyFailed);
  EXPECT_FALSE(fs::exists(dir_ + "/missing"));
}

}  // namespace

#include <QElapsedTimer>
#include <QProcess>
#include <string>

#include "common/globals.h"
#include "frame/w_main.h"
#include "frame_fixture.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/transaction.h"

namespace {

using MainLockedStart = FrameTest;

// Another process holds the database's write lock (a sqlite3 shell inside a transaction).
class WriteLockHolder {
 public:
  explicit WriteLockHolder(const std::string& db) {
    shell_.start("sqlite3", {QString::fromStdString(db)});
    shell_.write("BEGIN IMMEDIATE;\n.print held\n");
  }
  ~WriteLockHolder() {
    shell_.closeWriteChannel();  // the shell ends and its transaction with it
    if (!shell_.waitForFinished(5000)) shell_.kill();
    shell_.waitForFinished(5000);
  }
  bool wait_held() {
    while (!shell_.readAllStandardOutput().contains("held"))
      if (!shell_.waitForReadyRead(10000)) return false;
    return true;
  }

 private:
  QProcess shell_;
};

TEST_F(MainLockedStart, SchemaUpgradeStopsAtTheFirstLockedStatement) {
  make_folder();
  const long busy_ms = std::stol(rt::user_dsn_value("qovi", "Timeout"));
  ASSERT_GT(busy_ms, 0);
  WriteLockHolder other(folder_->file("qovi.mdb"));
  ASSERT_TRUE(other.wait_held()) << "sqlite3 could not take the lock";

  QElapsedTimer took;
  took.start();
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  // Every statement waits out the busy timeout (twice, as the driver retries): a few such
  // waits, not ten.
  EXPECT_LT(took.elapsed(), 5 * busy_ms);
  EXPECT_TRUE(sqlca->is_connected());
  EXPECT_EQ(gs_workdir, folder_->path());
}

}  // namespace

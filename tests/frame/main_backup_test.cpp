/*
 * Each test sets up a program folder, opens the main frame and closes it the way a user does, then
 * looks at the backup file and at the text in the exit window. The backup path comes from the key
 * in hb.ini, and a blank key falls back to qovi.bak beside the database. The failure tests share
 * one rule: when a copy can't be made or the database is unfit, the backup already on disk keeps
 * its exact bytes.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/globals.h"
#include "frame/w_exit.h"
#include "frame/w_main.h"
#include "frame_fixture.h"
#include "runtime/core/file_ops.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window_registry.h"

namespace fs = std::filesystem;

namespace {

using MainBackup = FrameTest;

// Closes the frame as the user does; the exit window it opens, or nullptr.
w_exit* close_frame(w_main* frame) {
  // The backup runs inside this call, so the tests can check files and window texts as soon as it
  // returns.
  frame->close();
  return static_cast<w_exit*>(rt::find_open_window("w_exit"));
}

TEST_F(MainBackup, CopiesTheDatabaseToTheBackupFileAtExit) {
  struct Case {
    const char* label;
    std::string key;        // [main] backup before the exit ("<dir>" stands for the folder)
    std::string file;       // the backup file expected, relative to the folder
    std::string key_after;  // "<default>" = the default path
  } cases[] = {
      {"empty", "", "qovi.bak", "<default>"},
      {"blanks", "   ", "qovi.bak", "<default>"},
      {"set", "<dir>/saved/mine.bak", "saved/mine.bak", "<dir>/saved/mine.bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    make_folder();
    // Only a leading "<dir>" is replaced: "<dir>/saved/mine.bak" becomes the folder's path
    // followed by "/saved/mine.bak", while "" and "   " pass through unchanged.
    auto expand = [&](std::string s) {
      if (s.rfind("<dir>", 0) == 0) s.replace(0, 5, folder_->path());
      return s;
    };
    fs::create_directories(folder_->file("saved"));
    w_main* frame = open_frame();
    ASSERT_NE(frame, nullptr);
    // Written after open so that the blanks survive as written.
    {
      std::string ini = read_file(folder_->file("hb.ini"));
      // The new folder's hb.ini must hold an empty backup key; if this text were missing, find
      // would give npos and replace would throw.
      const std::string from = "backup=\n";
      ini.replace(ini.find(from), from.size(), "backup=" + expand(c.key) + "\n");
      std::ofstream(folder_->file("hb.ini"), std::ios::binary | std::ios::trunc) << ini;
    }
    // A row added while the frame is open makes the backup prove that it holds the session's own
    // changes.
    exec("INSERT INTO hbp (cpzl, mc) VALUES (?, ?)", {std::string("邮票"), std::string("猴票")});

    w_exit* exit_window = close_frame(frame);
    EXPECT_FALSE(sqlca->is_connected());
    ASSERT_NE(exit_window, nullptr);
    const std::string backup = folder_->file(c.file);
    ASSERT_TRUE(fs::exists(backup));
    // The comparison is byte for byte, and it comes after the connection has closed, so nothing
    // more is written to the database in between.
    EXPECT_EQ(read_file(backup), read_file(folder_->file("qovi.mdb")));
    const std::string key_after =
        c.key_after == "<default>" ? folder_->path() + "/qovi.bak" : expand(c.key_after);
    // A blank key is written back as the full default path, while a path that was set stays as it
    // was.
    EXPECT_EQ(folder_->ini("main", "backup"), key_after);
    EXPECT_EQ(exit_window->st_2->text(), key_after);
    shut_down();
  }
}

TEST_F(MainBackup, BackupIntoAMissingFolderIsShownAsFailedInTheExitWindow) {
  make_folder({{"main", "backup", "/nonexistent-qovi-folder/qovi.bak"}});
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  w_exit* exit_window = close_frame(frame);
  ASSERT_NE(exit_window, nullptr);
  EXPECT_TRUE(dialogs().asked.empty());
  EXPECT_FALSE(fs::exists("/nonexistent-qovi-folder"));
  EXPECT_EQ(exit_window->st_1->text(), "正在备份，请稍候...");
  EXPECT_EQ(exit_window->st_2->text(), "备份失败：/nonexistent-qovi-folder/qovi.bak");
}

TEST_F(MainBackup, FailedCopyKeepsTheOldBackup) {
  make_folder();
  // Plain text is enough here, since the test only asks whether these bytes survive.
  const std::string old_backup = "the backup of yesterday";
  std::ofstream(folder_->file("qovi.bak"), std::ios::binary) << old_backup;
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  rt::set_copy_fault_after_bytes(100);
  w_exit* exit_window = close_frame(frame);
  // Reset before the first ASSERT, because a failing ASSERT leaves the test at once and the fault
  // would stay on for later tests.
  rt::set_copy_fault_after_bytes(-1);
  ASSERT_NE(exit_window, nullptr);
  EXPECT_TRUE(dialogs().asked.empty());
  EXPECT_EQ(read_file(folder_->file("qovi.bak")), old_backup);
  EXPECT_EQ(exit_window->st_2->text(), "备份失败：" + folder_->path() + "/qovi.bak");
  // A copy that breaks off must also clear away its partial file, whose name would contain
  // ".qovi.bak.".
  for (const auto& e : fs::directory_iterator(folder_->path()))
    EXPECT_EQ(e.path().filename().string().find(".qovi.bak."), std::string::npos)
        << "left behind: " << e.path();
}

TEST_F(MainBackup, DamagedDatabaseNeverReplacesTheLastGoodBackup) {
  // The three kinds of damage differ in how they show: SQLite accepts a file of zero bytes as an
  // empty database, plain text has no valid header, and a file cut to a third keeps its header but
  // loses later pages.
  struct Case {
    const char* label;
    std::function<void(const std::string& mdb)> damage;
  } cases[] = {
      {"emptied", [](const std::string& mdb) { fs::resize_file(mdb, 0); }},
      {"text", [](const std::string& mdb) { std::ofstream(mdb, std::ios::trunc) << "nothing\n"; }},
      {"truncated", [](const std::string& mdb) { fs::resize_file(mdb, fs::file_size(mdb) / 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    make_folder();
    const std::string good_backup = read_file(folder_->file("qovi.mdb"));
    std::ofstream(folder_->file("qovi.bak"), std::ios::binary) << good_backup;
    w_main* frame = open_frame();
    ASSERT_NE(frame, nullptr);
    // The connection goes first, so that the file is damaged with no open handle of this
    // connection on it.
    sqlca->disconnect();
    c.damage(folder_->file("qovi.mdb"));
    w_exit* exit_window = close_frame(frame);
    ASSERT_NE(exit_window, nullptr);
    EXPECT_EQ(read_file(folder_->file("qovi.bak")), good_backup);
    EXPECT_EQ(exit_window->st_2->text(), "备份失败：" + folder_->path() + "/qovi.bak");
    shut_down();
  }
}

TEST_F(MainBackup, DatabaseWithoutUsersNeverReplacesTheLastGoodBackup) {
  make_folder();
  const std::string good_backup = read_file(folder_->file("qovi.mdb"));
  std::ofstream(folder_->file("qovi.bak"), std::ios::binary) << good_backup;
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  // The file stays a well-formed database here, so a check of its structure alone would let it
  // replace the good backup.
  exec("DELETE FROM data");
  w_exit* exit_window = close_frame(frame);
  ASSERT_NE(exit_window, nullptr);
  EXPECT_EQ(read_file(folder_->file("qovi.bak")), good_backup);
  EXPECT_EQ(exit_window->st_2->text(), "备份失败：" + folder_->path() + "/qovi.bak");
}

}  // namespace

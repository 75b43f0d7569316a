/*
 * Drives the restore dialog through its buttons and path field and compares the files on disk
 * before and after. The fixture builds a fresh program folder, remembers the live database's
 * bytes, makes backups, and opens the dialog so that a step runs inside it while it is modal.
 * Tests go from the path rules, through refusals that leave the dialog open, to confirmed
 * restores, which end with the program halted whether they succeed or fail. Answers for message
 * boxes and the file chooser are queued in the shared scripted dialogs before the click that asks
 * for them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/first_start.h"
#include "common/globals.h"
#include "frame/w_main.h"
#include "hbforms.h"
#include "runtime/core/clock.h"
#include "runtime/core/database_file_check.h"
#include "runtime/core/file_ops.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/profile.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_registry.h"
#include "support/modal_driver.h"
#include "support/odbc_sandbox.h"
#include "support/program_folder.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/test_runtime.h"
#include "support/type_text.h"
#include "support/window_steps.h"
#include "tools/w_restone.h"

namespace fs = std::filesystem;

namespace {

using testing_support::dialogs;

// The safety copy's name takes month and day from this clock: 9 March gives 0309 and so
// qovi0309.mdb. A change here needs the same change in kSafetyName. The name has no year, so a
// copy made on the same day of another year is already in the way.
const QDateTime kNow(QDate(2024, 3, 9), QTime(7, 5, 3));
constexpr const char* kSafetyName = "qovi0309.mdb";
constexpr const char* kConfirmTail = " 中的数据恢复到当前系统中?";
constexpr const char* kFailed = "数据恢复失败! 请重试。";
constexpr const char* kDone = "数据恢复成功! 请重新启动系统。";
enum : int { kYes = 1, kNo = 2 };

// Reads in binary so that byte-for-byte comparisons hold. A file that cannot be opened gives an
// empty string, not an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A connection of its own to a database file, as another program would hold it.
std::unique_ptr<rt::Transaction> connect_file(const std::string& file) {
  auto t = std::make_unique<rt::Transaction>();
  t->DBMS = "ODBC";
  t->DBParm = "ConnectString='Driver=SQLite3;Database=" + file + ";Timeout=100'";
  EXPECT_EQ(t->connect(), 0) << t->SQLErrText;
  return t;
}

// Works on its own connection and disconnects at the end, so the helper holds no lock on the file
// when the dialog later copies or replaces it.
void exec_on(const std::string& file, const std::string& sql, const rt::Params& params = {}) {
  auto t = connect_file(file);
  t->execute(sql, params);
  ASSERT_NE(t->SQLCode, -1) << sql << ": " << t->SQLErrText;
  t->commit();
  t->disconnect();
}

bool has_user(const std::string& file, const std::string& uid) {
  auto t = connect_file(file);
  const auto row = t->select_into("SELECT uid FROM data WHERE uid = ?", {uid});
  t->disconnect();
  return row.has_value();
}

// Members are public because the case tables hold lambdas that reach them through a RestoreTest&;
// from a TEST_F body, which belongs to a derived class, protected members could not be used that
// way.
class RestoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    hbforms::load();
    rt::Clock::set_fixed(kNow);
    rt::set_screen_size_override(800, 600);
    make_folder();
  }

  void TearDown() override {
    testing_support::close_all_windows();
    // deleteLater() only posts the deletion. Sending those events here destroys the waiting
    // widgets while folder still exists, since fixture members go after TearDown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void make_folder(std::vector<ProgramFolder::Setting> overrides = {}) {
    folder.reset();
    folder = std::make_unique<ProgramFolder>(std::move(overrides));
    // Read again for each new folder, because the later checks for an unchanged live database
    // compare with these bytes.
    live_before = read_file(live());
  }

  // Paths are worked out on each call, so they follow folder when make_folder replaces it; a path
  // kept from before that points into the old folder.
  std::string live() const { return folder->file("qovi.mdb"); }
  std::string safety() const { return folder->file(kSafetyName); }

  // A backup as the program writes it: a database of this program holding user `marker`.
  std::string make_backup(const std::string& name, const std::string& marker, bool larger = false) {
    const std::string file = folder->file(name);
    std::string error;
    EXPECT_TRUE(FirstStart::create_database(file, ProgramFolder::schema_sql(), &error)) << error;
    exec_on(file, "INSERT INTO data (uid, uname, data, qx, memo, ldate) VALUES (?, ?, ?, ?, ?, ?)",
            {marker, "标记", std::string("x"), 2LL, std::string("增加用户"),
             std::string("2024-01-01 00:00:00")});
    // The 64 KiB text makes the backup bigger than the live file. A byte limit set at the live
    // file's size then lets the safety copy pass and stops the restore copy.
    if (larger) {
      exec_on(file, "INSERT INTO hbp (cpzl, mc) VALUES (?, ?)",
              {std::string("邮票"), std::string(64 * 1024, 'x')});
    }
    return file;
  }

  // Opens the dialog and runs step inside it; afterwards the dialog is gone (the step closed
  // it, or Start halted the program).
  void run(const std::function<void(w_restone&)>& step) {
    run_window<w_restone>("w_restone", step);
  }

  // Types into the path field as a person would and presses Enter.
  static void retype(w_restone& w, const std::string& text) {
    w.sle_1->setFocus();
    w.sle_1->selectAll();
    QTest::keyClick(w.sle_1, Qt::Key_Backspace);
    type_text(w.sle_1, text);
    QTest::keyClick(w.sle_1, Qt::Key_Return);
  }

  // Sets the path, presses Start with the given answer queued for the confirmation.
  static void start(w_restone& w, const std::string& path, int answer) {
    w.sle_1->set_text(path);
    // The dialog opens with Start disabled when the stored path is short, and typing a path does
    // not enable it, so it is enabled by hand here.
    w.cb_1->setEnabled(true);
    dialogs().answer_next(answer);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  }

  // Nothing changed: live file byte for byte, no safety copy, still connected, no halt.
  void expect_untouched() {
    EXPECT_EQ(read_file(live()), live_before);
    EXPECT_FALSE(fs::exists(safety()));
    EXPECT_TRUE(sqlca->is_connected());
    EXPECT_FALSE(rt::halted());
  }

  std::unique_ptr<ProgramFolder> folder;
  std::string live_before;
};

}  // namespace

TEST_F(RestoreTest, OpensCentredWithTheBackupPathAndStartEnabledAboveFourBytes) {
  // The limit counts bytes with two for each Chinese character, not characters or UTF-8 bytes: 备份
  // counts as 4 and leaves Start disabled, while 备份a counts as 5 and enables it. In UTF-8 备份 alone
  // would already be 6.
  struct Case {
    const char* backup;
    bool enabled;
  } cases[] = {{"", false},     {"abc", false},  {"abcd", false},
               {"备份", false}, {"abcde", true}, {"备份a", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    make_folder({{"main", "backup", c.backup}});
    run([&](w_restone& w) {
      EXPECT_EQ(w.title(), "恢复数据");
      EXPECT_EQ(w.sle_1->text(), c.backup);
      EXPECT_EQ(w.cb_1->isEnabled(), c.enabled);
      EXPECT_EQ(w.st_3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
      EXPECT_TRUE(w.cb_3->font().bold());
      EXPECT_EQ(w.gb_1->title(), "选择备份文件");
      if (std::string(c.backup) == "abcde") {
        save_screenshot(w.widget(), "w_restone");
        const QRect screen(0, 0, 800, 600);
        EXPECT_LE(std::abs(w.widget()->frameGeometry().center().x() - screen.center().x()), 2);
      }
      // cb_2 closes the dialog without restoring. The step has to do this, since run expects the
      // dialog to be gone afterwards.
      QTest::mouseClick(w.cb_2, Qt::LeftButton);
    });
  }
}

TEST_F(RestoreTest, AnEditDisablesStartBelowFourBytesAndNeverEnablesIt) {
  // Two limits are at work: opening needs more than 4 bytes to enable Start, while an edit
  // disables it only below 4. So abcd and 备份, both 4 bytes, keep it enabled after an edit, and 备
  // with 2 bytes disables it. With an empty stored path Start begins disabled, and even a long
  // typed path leaves it so.
  struct Case {
    const char* backup;  // at open: longer than 4 bytes enables Start
    const char* typed;
    bool enabled;
  } cases[] = {
      {"/data/qovi.bak", "abc", false}, {"/data/qovi.bak", "abcd", true},
      {"/data/qovi.bak", "备份", true}, {"/data/qovi.bak", "备", false},
      {"", "/data/qovi.bak", false},    {"", "abcd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.backup) + " -> " + c.typed);
    make_folder({{"main", "backup", c.backup}});
    run([&](w_restone& w) {
      retype(w, c.typed);
      EXPECT_EQ(w.sle_1->text(), c.typed);
      EXPECT_EQ(w.cb_1->isEnabled(), c.enabled);
      QTest::mouseClick(w.cb_2, Qt::LeftButton);
    });
    // The window writes no setting.
    EXPECT_EQ(folder->ini("main", "backup"), c.backup);
  }
}

TEST_F(RestoreTest, ChooserTakesTheTrimmedPathAndEnablesStartWhateverItsLength) {
  run([&](w_restone& w) {
    ASSERT_FALSE(w.cb_1->isEnabled());
    dialogs().answer_file(0, "");  // cancelled: nothing changes
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
    EXPECT_EQ(w.sle_1->text(), "");
    EXPECT_FALSE(w.cb_1->isEnabled());

    // One byte after trimming is below both length limits, yet Start is enabled: a choice in the
    // file chooser skips the length rule.
    dialogs().answer_file(1, "  a  ");
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
    EXPECT_EQ(w.sle_1->text(), "a");
    EXPECT_TRUE(w.cb_1->isEnabled());

    ASSERT_EQ(dialogs().files_asked.size(), 2u);
    const auto& asked = dialogs().files_asked.back();
    // The chooser is the save kind with the replace prompt turned off, so picking an existing
    // backup brings no question about overwriting.
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "选择备份文件");
    EXPECT_EQ(asked.path, "");
    EXPECT_EQ(asked.ext, "bak");
    EXPECT_EQ(asked.filter, "备份文件(qovi.bak),qovi.bak,Vanteo收藏数据库文件,qovi.mdb");
    EXPECT_EQ(asked.prompt, rt::ReplacePrompt::DontAsk);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_EQ(folder->ini("main", "backup"), "");
}

TEST_F(RestoreTest, NoToTheConfirmationChangesNothing) {
  const std::string backup = make_backup("qovi.bak", "marker");
  run([&](w_restone& w) {
    start(w, "  " + backup + " ", kNo);
    ASSERT_EQ(dialogs().asked.size(), 1u);
    const auto& q = dialogs().asked[0];
    EXPECT_EQ(q.title, gs_appname);
    // Blanks count: the path was entered with two in front and one behind, and the message must
    // show three before it and two after, the last one coming from the start of kConfirmTail.
    EXPECT_EQ(q.text, "是否将备份文件   " + backup + " " + kConfirmTail);
    EXPECT_EQ(q.icon, rt::Icon::Exclamation);
    EXPECT_EQ(q.buttons, rt::Buttons::YesNo);
    EXPECT_EQ(q.default_button, 2);
    expect_untouched();
    EXPECT_TRUE(rt::find_open_window("w_restone"));
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
}

TEST_F(RestoreTest, AFileThatIsNoDatabaseOfThisProgramIsRefusedBeforeTheQuestion) {
  // Each make builds its file in the new folder and returns the path to choose. The cases run from
  // unreadable through wrong format, damage and wrong tables to a valid file that the restore
  // itself would overwrite.
  struct Case {
    const char* label;
    std::function<std::string(RestoreTest&)> make;  // returns the path to choose
    const char* why;
  } cases[] = {
      {"missing", [](RestoreTest& t) { return t.folder->file("nope.bak"); },
       "找不到该文件，或无法读取它。"},
      {"folder", [](RestoreTest& t) { return t.folder->path(); }, "找不到该文件，或无法读取它。"},
      {"empty",
       [](RestoreTest& t) {
         write_file(t.folder->file("empty.bak"), "");
         return t.folder->file("empty.bak");
       },
       "该文件不是数据库文件。"},
      {"text",
       [](RestoreTest& t) {
         write_file(t.folder->file("notes.bak"), "家庭账本\nnot a database at all\n");
         return t.folder->file("notes.bak");
       },
       "该文件不是数据库文件。"},
      {"truncated",
       [](RestoreTest& t) {
         const std::string good = read_file(t.make_backup("whole.bak", "m"));
         // Half plus 100 bytes keeps the beginning, so the file is still recognised as a database
         // and is refused as incomplete, not as something else.
         write_file(t.folder->file("cut.bak"), good.substr(0, good.size() / 2 + 100));
         return t.folder->file("cut.bak");
       },
       "该数据库文件已损坏或不完整。"},
      {"damaged_pages",
       [](RestoreTest& t) {
         std::string bytes = read_file(t.make_backup("whole2.bak", "m"));
         // The first 4096 bytes stay whole, header included, so the check must go beyond the
         // header to find the damage.
         for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
         write_file(t.folder->file("bad.bak"), bytes);
         return t.folder->file("bad.bak");
       },
       "该数据库文件已损坏或不完整。"},
      {"foreign_sqlite",
       [](RestoreTest& t) {
         const std::string f = t.folder->file("other.db");
         std::string error;
         EXPECT_TRUE(rt::create_sqlite_database(f, "CREATE TABLE notes (id INTEGER);\n", &error));
         return f;
       },
       "该文件不是本系统的数据库（没有用户表）。"},
      {"data_without_qx",
       [](RestoreTest& t) {
         const std::string f = t.folder->file("older.db");
         std::string error;
         EXPECT_TRUE(rt::create_sqlite_database(
             f, "CREATE TABLE data (uid VARCHAR(20), data VARCHAR(100));\n", &error));
         return f;
       },
       "该文件不是本系统的数据库（没有用户表）。"},
      {"todays_safety_copy",
       [](RestoreTest& t) {
         // Restoring this morning's safety copy: the safety copy would overwrite it first.
         fs::copy_file(t.make_backup("morning.bak", "m"), t.safety());
         // The extra /./ makes the text differ from safety() though the file is the same, so a
         // comparison of plain strings would miss it.
         return t.folder->path() + "/./" + kSafetyName;
       },
       "这是今天的安全副本，恢复前会被当前数据覆盖；请先把它复制到别处再恢复。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    make_folder();
    const std::string path = c.make(*this);
    // Taken after make has run, because the last case puts a safety copy in place itself.
    const bool safety_before = fs::exists(safety());
    const std::string safety_bytes = safety_before ? read_file(safety()) : "";
    run([&](w_restone& w) {
      start(w, path, kYes);
      ASSERT_EQ(dialogs().asked.size(), 1u);  // no confirmation was asked
      const auto& m = dialogs().asked[0];
      EXPECT_EQ(m.title, "提示");
      EXPECT_EQ(m.text, std::string(kFailed) + "\n" + c.why);
      EXPECT_EQ(m.icon, rt::Icon::StopSign);
      EXPECT_EQ(read_file(live()), live_before);
      EXPECT_EQ(fs::exists(safety()), safety_before);
      if (safety_before) {
        EXPECT_EQ(read_file(safety()), safety_bytes);
      }
      EXPECT_TRUE(sqlca->is_connected());
      EXPECT_FALSE(rt::halted());
      EXPECT_TRUE(rt::find_open_window("w_restone"));
      QTest::mouseClick(w.cb_2, Qt::LeftButton);
    });
    dialogs().asked.clear();
  }
}

TEST_F(RestoreTest, FailuresAfterYesLeaveTheLiveDatabaseAsItWasAndHalt) {
  struct Case {
    const char* label;
    std::function<void(RestoreTest&)> arrange;
    bool safety_made;
  } cases[] = {
      {"no_dbq_value",
       [](RestoreTest& t) {
         // The data source without its DBQ key: the live path reads as empty.
         std::string ini = read_file(t.folder->odbc().odbc_ini());
         const size_t at = ini.find("DBQ");
         ASSERT_NE(at, std::string::npos) << ini;
         ini.erase(at, ini.find('\n', at) - at + 1);
         write_file(t.folder->odbc().odbc_ini(), ini);
       },
       false},
      {"missing_safety_folder",
       [](RestoreTest& t) {
         // workdir names the folder for the safety copy. Here it points to a folder that does not
         // exist, so the first copy fails and the restore stops before the live file is touched.
         rt::set_profile_string(t.folder->file("hb.ini"), "main", "workdir",
                                t.folder->file("gone"));
       },
       false},
      {"safety_folder_is_a_file",
       [](RestoreTest& t) {
         rt::set_profile_string(t.folder->file("hb.ini"), "main", "workdir",
                                t.folder->file("hb.ini"));
       },
       false},
      {"restore_copy_fails",
       [](RestoreTest& t) {
         // The safety copy (the live file's size) goes through; the larger backup does not.
         rt::set_copy_fault_after_bytes(static_cast<long long>(fs::file_size(t.live())));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // SetUp runs once per test, not per case, so the halt left by the case before must be cleared
    // here.
    rt::reset_halt();
    make_folder();
    const std::string backup = make_backup("qovi.bak", "marker", true);
    ASSERT_GT(fs::file_size(backup), fs::file_size(live()));
    c.arrange(*this);
    run([&](w_restone& w) { start(w, backup, kYes); });
    rt::set_copy_fault_after_bytes(-1);
    EXPECT_TRUE(rt::halted());
    EXPECT_FALSE(sqlca->is_connected());
    // asked[0] is the confirmation and asked[1] the outcome. Failures after the yes show kFailed
    // alone, with no reason line.
    ASSERT_EQ(dialogs().asked.size(), 2u);
    EXPECT_EQ(dialogs().asked[1].title, "提示");
    EXPECT_EQ(dialogs().asked[1].text, kFailed);
    EXPECT_EQ(dialogs().asked[1].icon, rt::Icon::StopSign);
    EXPECT_EQ(read_file(live()), live_before);
    EXPECT_EQ(fs::exists(safety()), c.safety_made);
    if (c.safety_made) {
      EXPECT_EQ(read_file(safety()), live_before);
    }
    dialogs().asked.clear();
  }
}

TEST_F(RestoreTest, ALiveDatabaseHeldByAnotherConnectionIsNotReplaced) {
  const std::string backup = make_backup("qovi.bak", "marker");
  // Another program in the middle of a write holds the live file.
  auto other = connect_file(live());
  other->execute("INSERT INTO hbp (cpzl, mc) VALUES (?, ?)",
                 {std::string("邮票"), std::string("猴票")});
  // Proves that the uncommitted insert went through, and so that the file is held during the
  // restore.
  ASSERT_EQ(other->SQLCode, 0) << other->SQLErrText;
  run([&](w_restone& w) { start(w, backup, kYes); });
  EXPECT_TRUE(rt::halted());
  ASSERT_EQ(dialogs().asked.size(), 2u);
  EXPECT_EQ(dialogs().asked[1].text, kFailed);
  EXPECT_EQ(dialogs().asked[1].icon, rt::Icon::StopSign);
  // Rolled back before the file is compared, so that only a change made by the restore could make
  // the bytes differ.
  other->rollback();
  other->disconnect();
  EXPECT_EQ(read_file(live()), live_before);
  EXPECT_FALSE(has_user(live(), "marker"));
}

TEST_F(RestoreTest, RestoresOverTheSameDaysSafetyFileAndLeavesNoJournalOfTheOldDatabase) {
  const std::string backup = make_backup("qovi.bak", "marker");
  write_file(safety(), "last year's safety copy");
  // What a crash of the old database may leave beside it.
  for (const char* side : {"-journal", "-wal", "-shm"})
    write_file(live() + side, std::string(4096, '\x5a'));
  run([&](w_restone& w) { start(w, backup, kYes); });
  EXPECT_TRUE(rt::halted());
  EXPECT_FALSE(sqlca->is_connected());
  ASSERT_EQ(dialogs().asked.size(), 2u);
  EXPECT_EQ(dialogs().asked[1].title, "提示");
  EXPECT_EQ(dialogs().asked[1].text, kDone);
  EXPECT_EQ(dialogs().asked[1].icon, rt::Icon::None);
  EXPECT_EQ(dialogs().asked[1].buttons, rt::Buttons::Ok);
  EXPECT_EQ(read_file(safety()), live_before);
  EXPECT_EQ(read_file(live()), read_file(backup));
  // SQLite could take a leftover journal or WAL for the restored file's own and bring old pages
  // into it. This is checked before the calls below open the file.
  for (const char* side : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(live() + side));
  EXPECT_EQ(rt::check_database_file(live(), "data", {"uid", "data", "qx"}),
            rt::DatabaseFileFault::None);
  EXPECT_TRUE(has_user(live(), "marker"));
}

TEST_F(RestoreTest, TheHaltRunsTheFrameCloseWhichBacksUpTheRestoredData) {
  // The program as it runs: the frame open and connected, the dialog opened over it.
  make_folder({{"main", "backup", ""}});
  sqlca->disconnect();
  for (const char* bmp : {"800600.bmp", "10240768.bmp", "login.bmp", "exit.bmp"})
    fs::copy_file(ProgramFolder::templates_dir() + "/" + bmp, folder->file(bmp));
  ASSERT_NE(rt::open_window("w_main"), nullptr);
  const std::string backup = make_backup("chosen.bak", "marker");
  // Changed after the folder was made with an empty value; the dialog must show this path, so it
  // has to read the setting when it opens.
  rt::set_profile_string(folder->file("hb.ini"), "main", "backup", folder->file("qovi.bak"));
  write_file(folder->file("qovi.bak"), "the old backup");

  run([&](w_restone& w) {
    EXPECT_EQ(w.sle_1->text(), folder->file("qovi.bak"));
    // The chosen file differs from the stored path, which keeps two roles apart: chosen.bak is
    // read for the restore, qovi.bak is written by the backup on exit.
    dialogs().answer_file(1, backup);
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
    dialogs().answer_next(kYes);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  EXPECT_TRUE(rt::halted());
  EXPECT_EQ(rt::find_open_window("w_main"), nullptr);
  EXPECT_EQ(dialogs().asked.back().text, kDone);
  EXPECT_TRUE(has_user(live(), "marker"));
  // The exit backup copied the restored database, and the chosen path was not stored.
  EXPECT_EQ(read_file(folder->file("qovi.bak")), read_file(backup));
  EXPECT_EQ(folder->ini("main", "backup"), folder->file("qovi.bak"));
}

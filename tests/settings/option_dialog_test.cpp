/*
 * Drives the w_option dialog against a settings file and a small frame window, and checks what the
 * dialog shows, refuses, writes and applies. A test calls start first, which makes the program
 * folder and opens the frame; run then opens the dialog, executes the step inside it and cancels
 * it if it is still open. Message boxes and file choosers go to the shared dialogs() object, which
 * holds prepared answers and records what was asked. The frame's timer interval shows whether the
 * dialog has stopped the memo timer or started it again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/globals.h"
#include "common/ini_keys.h"
#include "common/message_codes.h"
#include "hbforms.h"
#include "runtime/core/text.h"
#include "runtime/ui/application.h"
#include "runtime/ui/frame_window.h"
#include "runtime/ui/window_registry.h"
#include "settings/w_option.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/screenshot.h"
#include "support/test_runtime.h"
#include "support/window_steps.h"

namespace {

using testing_support::dialogs;
namespace fs = std::filesystem;

// The frame as far as the options need it: an open frame window named w_main with its
// tool bar and timer.
class StandInFrame : public rt::FrameWindow {
 public:
  // TearDown finds the frame under this name, although it is registered and opened as
  // option_test_frame.
  StandInFrame() : rt::FrameWindow("w_main") {}
};

// The registration runs while static objects are initialised, before any test starts. The constant
// exists to trigger it, and start asserts it.
const bool frame_registered = [] {
  rt::register_window("option_test_frame", [] { return std::make_unique<StandInFrame>(); });
  return true;
}();

// Turns a modal widget into its w_option and waits until it is active, so that keys and focus
// reach it. The cast is unchecked: the caller must know that the widget belongs to a w_option, as
// a then_window step does after matching the name.
w_option& dialog_of(QWidget* modal) {
  modal->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
  return static_cast<w_option&>(*rt::Window::of(modal));
}

// Aims near the left end, which hits the round mark of a radio button and also lies inside an
// ordinary push button.
void click(QAbstractButton* b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
}

// The messages shown, as title and code.
std::vector<std::string> codes_shown() {
  std::vector<std::string> out;
  for (const auto& a : dialogs().asked) {
    // A text that matches neither code stays "?", so an unexpected message fails the comparison
    // instead of being passed over.
    std::string code = "?";
    for (const char* c : {"E00100", "E00136"})
      if (a.text == message_text(c)) code = c;
    out.push_back(a.title + ":" + code);
  }
  return out;
}

class OptionTest : public ::testing::Test {
 protected:
  // Null until start makes it, because each test brings its own settings.
  std::unique_ptr<ProgramFolder> folder;
  // Set by start and not owned here; TearDown closes the frame by name instead of through this
  // pointer.
  rt::FrameWindow* frame = nullptr;

  void SetUp() override { hbforms::load(); }
  // The window registry and the application object outlive a test, so an open frame or tool bar
  // text left on would carry over into the next one.
  void TearDown() override {
    if (rt::Window* w = rt::find_open_window("w_main")) w->close();
    rt::application().set_toolbar_text(false);
  }

  // A program folder with these settings, and the frame open with its memo timer running.
  void start(std::vector<ProgramFolder::Setting> settings = {}) {
    folder = std::make_unique<ProgramFolder>(std::move(settings), false);
    ASSERT_TRUE(frame_registered);
    frame = dynamic_cast<rt::FrameWindow*>(rt::open_window("option_test_frame"));
    ASSERT_NE(frame, nullptr);
    // Later checks tell this 60 apart from 0, a stopped timer, and from the tx/checker value read
    // from the file.
    frame->start_timer(60);
  }
  std::string ini(const IniKey& k) { return ini_read(k); }
  std::string file_bytes() {
    // Binary mode rules out any change of line ends, since the tests compare whole files and look
    // for \r\n.
    std::ifstream in(folder->file("hb.ini"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Opens the dialog and runs step inside it; the dialog is closed with Cancel afterwards
  // unless the step closed it.
  void run(const std::function<void(w_option&)>& step) {
    run_window<w_option>("w_option", [&](w_option& w) {
      step(w);
      // Looked up by name, because w may no longer be usable once the step has closed the dialog.
      if (rt::find_open_window("w_option")) click(w.cb_2);
    });
  }

  // The three fields that start empty, the backup path through the chooser.
  static void fill_required(w_option& w) {
    w.sle_1->set_text("0101");
    w.sle_2->set_text("7");
    // sle_12 is read-only, so its path has to come through the chooser. The answer is queued
    // before the click that asks for it, and the field ends up as /data/qovi.bak.
    dialogs().answer_file(1, "/data/qovi.mdb");
    click(w.cb_5);
  }
  static void apply(w_option& w) { click(w.cb_3); }
};

// The interval passes through three values: 60 from start, 0 while the dialog is open, and 30 from
// tx/checker once it has closed.
TEST_F(OptionTest, OpenShowsEveryStoredValueUnchanged) {
  // Quotes keep the blanks of a stored value.
  start({{"main", "brno", "\" 12 \""},
         {"main", "termno", "3"},
         {"main", "toolbartxt", "1"},
         {"main", "picformat", ".gif"},
         {"main", "backup", "/b/qovi.bak"},
         {"main", "gpouttax", "否"},
         {"main", "xgzq", "是"},
         {"main", "lxsl", "20"},
         {"tx", "checker", "30"}});
  run([&](w_option& w) {
    EXPECT_EQ(frame->timer_interval(), 0) << "the memo check stands still while open";
    EXPECT_EQ(w.widget()->windowTitle().toStdString(), "选项设置");
    EXPECT_TRUE(w.widget()->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(w.tab_1->selected_tab(), 1);
    EXPECT_EQ(w.sle_1->text(), " 12 ");
    EXPECT_EQ(w.sle_2->text(), "3");
    EXPECT_EQ(w.sle_5->text(), "30");
    EXPECT_EQ(w.ddlb_1->text(), ".gif");
    EXPECT_EQ(w.sle_4->text(), "20");
    EXPECT_EQ(w.sle_12->text(), "/b/qovi.bak");
    EXPECT_TRUE(w.sle_12->isReadOnly());
    EXPECT_EQ(w.ddlb_3->text(), "否");
    EXPECT_EQ(w.st_23->text(), "(单向征税)");
    EXPECT_EQ(w.ddlb_2->text(), "是");
    EXPECT_TRUE(w.rb_1->checked());
    EXPECT_FALSE(w.rb_2->checked());
    EXPECT_TRUE(w.rb_3->checked()) << "the frame's tool bar is shown";
    EXPECT_TRUE(w.cb_1->isEnabled());
    EXPECT_TRUE(w.cb_3->isEnabled());
    EXPECT_FALSE(w.sle_11->isVisible());
    EXPECT_FALSE(w.cb_4->isVisible());
    EXPECT_FALSE(w.st_19->isVisible());
    EXPECT_FALSE(w.sle_3->isVisible());
    for (int page = 1; page <= 3; ++page) {
      w.tab_1->select_tab(page);
      save_screenshot(w.widget(), "w_option_page_" + std::to_string(page));
    }
    // The fields the pages mark stop at their width.
    for (auto* e : {w.sle_1, w.sle_2, w.sle_3, w.sle_4, w.sle_5, w.sle_6})
      EXPECT_TRUE(e->no_auto_hscroll()) << e->objectName().toStdString();
  });
  EXPECT_EQ(frame->timer_interval(), 30) << "close starts the timer from the file";
  EXPECT_TRUE(dialogs().asked.empty());
}

TEST_F(OptionTest, OperatorSeesEverythingButCannotSave) {
  start({{"main", "brno", "9"}});
  // Set before the dialog opens. At this level both saving buttons must be disabled while the
  // fields stay editable.
  gi_qx = 2;
  run([&](w_option& w) {
    EXPECT_FALSE(w.cb_1->isEnabled());
    EXPECT_FALSE(w.cb_3->isEnabled());
    EXPECT_TRUE(w.cb_2->isEnabled());
    EXPECT_EQ(w.sle_1->text(), "9");
    EXPECT_FALSE(w.sle_1->isReadOnly());
    click(w.cb_2);
  });
  // This test stores no tx/checker, and 60 is the default that sle_5 shows in that case.
  EXPECT_EQ(frame->timer_interval(), 60);
}

TEST_F(OptionTest, WithoutIniFileTheDefaultsShowAndTheEmptyFieldsAreRequired) {
  start();
  // Removed after start and before run, so that the dialog itself finds no file.
  fs::remove(folder->file("hb.ini"));
  // Hidden before opening, so the dialog has to mark rb_4 and not rb_3.
  frame->set_toolbar_visible(false);
  run([&](w_option& w) {
    // The first eight fields have defaults. The last three, sle_1, sle_2 and sle_12, start empty
    // and are the ones Apply insists on.
    for (const auto& [edit, want] :
         std::vector<std::pair<rt::SingleLineEdit*, std::string>>{{w.sle_5, "60"},
                                                                  {w.sle_3, "0630"},
                                                                  {w.sle_4, "0"},
                                                                  {w.sle_6, "7"},
                                                                  {w.sle_7, "7"},
                                                                  {w.sle_8, "2"},
                                                                  {w.sle_9, "3"},
                                                                  {w.sle_10, "30"},
                                                                  {w.sle_1, ""},
                                                                  {w.sle_2, ""},
                                                                  {w.sle_12, ""}})
      EXPECT_EQ(edit->text(), want) << edit->objectName().toStdString();
    EXPECT_EQ(w.ddlb_1->text(), ".jpg");
    EXPECT_EQ(w.ddlb_2->text(), "否");
    EXPECT_EQ(w.ddlb_3->text(), "是");
    EXPECT_EQ(w.st_23->text(), "(双向征税)");
    EXPECT_TRUE(w.rb_2->checked());
    EXPECT_TRUE(w.rb_4->checked());

    // The three refusals come with one empty field fewer each time: first all three, then sle_2
    // and sle_12, then sle_12 alone. Each gives a single message.
    apply(w);
    w.sle_1->set_text("0101");
    apply(w);
    w.sle_2->set_text("7");
    apply(w);
    EXPECT_EQ(codes_shown(), std::vector<std::string>(3, "选项设置:E00100"));
    EXPECT_EQ(frame->timer_interval(), 0) << "a refused Apply leaves the timer stopped";
    dialogs().answer_file(1, "/data/qovi.mdb");
    click(w.cb_5);
    apply(w);
    EXPECT_EQ(dialogs().asked.size(), 3u) << "the fourth Apply passes";
    EXPECT_EQ(frame->timer_interval(), 60);
    EXPECT_TRUE(rt::find_open_window("w_option")) << "the dialog stays open after Apply";
  });
  EXPECT_EQ(ini(ini::brno), "0101");
  EXPECT_EQ(ini(ini::backup), "/data/qovi.bak");
  // sle_9 showed "3", and Apply pads it to two characters.
  EXPECT_EQ(ini(ini::jkqx), "03");
  EXPECT_EQ(ini(ini::toolbartxt), "0");
  EXPECT_EQ(ini(ini::gpouttax), "是");
  EXPECT_EQ(folder->ini("tx", "checker"), "60");
}

TEST_F(OptionTest, DebtTermOfOneByteGetsALeadingZero) {
  const struct {
    // Padding goes by the untrimmed length. "3" is one byte and becomes "03", while " 5" is two
    // bytes and stays as typed; its blank is gone when the key is read back, which gives "5".
    std::string typed, field_after, stored;
  } cases[] = {{"3", "03", "03"},
               {"12", "12", "12"},
               {"0", "00", "00"},
               {" 5", " 5", "5"},
               {"5 ", "5 ", "5"}};
  start();
  run([&](w_option& w) {
    // Filled once before the loop, so that sle_9 alone differs between the cases.
    fill_required(w);
    for (const auto& c : cases) {
      w.sle_9->set_text(c.typed);
      apply(w);
      EXPECT_EQ(w.sle_9->text(), c.field_after) << c.typed;
      // Read while the dialog is still open, which shows that Apply wrote the key and not the
      // closing.
      EXPECT_EQ(ini(ini::jkqx), c.stored) << c.typed;
    }
  });
  EXPECT_TRUE(dialogs().asked.empty());
}

TEST_F(OptionTest, MemoIntervalMustBeOneToSixtyFive) {
  const struct {
    // 1 and 65 are the outermost values that pass, 0 and 66 the nearest that fail. An empty or
    // blank field gives E00100, as a missing entry, while text that is no number gives E00136,
    // like a number out of range.
    std::string typed, code;  // "" passes
  } cases[] = {{"1", ""},        {"65", ""},         {"0", "E00136"}, {"66", "E00136"},
               {"-5", "E00136"}, {"abc", "E00136"},  {"", "E00100"},  {"   ", "E00100"},
               {" 7 ", ""},      {"99999", "E00136"}};
  start();
  run([&](w_option& w) {
    fill_required(w);
    for (const auto& c : cases) {
      // Both are reset for each case. Messages of an earlier case would spoil the comparison, and
      // an interval left by an earlier accepted value would hide whether a refused Apply had
      // started the timer.
      dialogs().asked.clear();
      frame->start_timer(0);
      w.sle_5->set_text(c.typed);
      apply(w);
      if (c.code.empty()) {
        EXPECT_TRUE(dialogs().asked.empty()) << c.typed;
        // " 7 " passes, is stored as "7" and gives an interval of 7.
        EXPECT_EQ(folder->ini("tx", "checker"), rt::trim(c.typed)) << c.typed;
        EXPECT_EQ(frame->timer_interval(), rt::to_integer(c.typed)) << c.typed;
      } else {
        EXPECT_EQ(codes_shown(), std::vector<std::string>{"选项设置:" + c.code}) << c.typed;
        EXPECT_EQ(frame->timer_interval(), 0) << c.typed;
      }
    }
  });
}

TEST_F(OptionTest, OkWithAnEmptyFieldSavesOnlyTheButtonTextAndCloses) {
  start({{"main", "brno", "old"}, {"tx", "checker", "45"}});
  // Kept for comparison: "new" is typed into sle_1 below, but the empty sle_2 must keep it out of
  // the file too.
  const std::string before_brno = ini(ini::brno);
  run([&](w_option& w) {
    click(w.rb_1);
    w.sle_1->set_text("new");
    w.sle_2->set_text("");  // empty: refused
    click(w.cb_1);
    EXPECT_EQ(rt::find_open_window("w_option"), nullptr) << "OK closes all the same";
  });
  EXPECT_EQ(codes_shown(), std::vector<std::string>{"选项设置:E00100"});
  EXPECT_EQ(ini(ini::toolbartxt), "1");
  EXPECT_TRUE(rt::application().toolbar_text);
  EXPECT_EQ(ini(ini::brno), before_brno);
  // 45 comes from the file and not from start's 60, so closing restarts the timer even after a
  // refused save.
  EXPECT_EQ(frame->timer_interval(), 45);
}

TEST_F(OptionTest, ApplyWritesEverythingAndAppliesItToTheFrameAtOnce) {
  start({{"tx", "checker", "20"}});
  run([&](w_option& w) {
    fill_required(w);
    // rb_4 hides the tool bar and rb_1 turns on the button text. Both must take effect at Apply,
    // while the dialog is still open.
    click(w.rb_4);
    click(w.rb_1);
    w.ddlb_1->set_text(".gif");
    apply(w);
    EXPECT_FALSE(frame->toolbar_visible());
    EXPECT_TRUE(rt::application().toolbar_text);
    EXPECT_EQ(frame->toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(gs_picformat, ".gif");
    EXPECT_EQ(ini(ini::picformat), ".gif");
    EXPECT_EQ(frame->timer_interval(), 20);
    // Again, with nothing changed: every key written again, the timer restarted.
    ini_write(ini::lxsl, "tampered");
    // Stopping the timer here makes the 20 below proof that the second Apply started it.
    frame->start_timer(0);
    click(w.rb_3);
    apply(w);
    // sle_4 still shows "0", and that replaces the value put into the file behind the dialog's
    // back.
    EXPECT_EQ(ini(ini::lxsl), "0");
    EXPECT_TRUE(frame->toolbar_visible());
    EXPECT_EQ(frame->timer_interval(), 20);
  });
  EXPECT_TRUE(dialogs().asked.empty());
  // The step edited few of these fields. A value under keys such as pbjx or gstq shows that Apply
  // also writes defaults that were merely displayed.
  for (const IniKey* k :
       {&ini::brno, &ini::termno, &ini::pbjx, &ini::lxsl, &ini::zztq, &ini::gsdd, &ini::gstq,
        &ini::jkqx, &ini::jktq, &ini::backup, &ini::xgzq, &ini::gpouttax})
    EXPECT_FALSE(ini(*k).empty()) << k->key;
}

TEST_F(OptionTest, EmptyInterestDayShowsItsDefaultSoApplyCanPass) {
  // A key that is present but empty must show the default, as a missing key does. fill_required
  // does not touch sle_3, so Apply depends on that default.
  start({{"main", "pbjx", ""}});
  run([&](w_option& w) {
    EXPECT_EQ(w.sle_3->text(), "0630");
    fill_required(w);
    apply(w);
  });
  EXPECT_TRUE(dialogs().asked.empty());
  EXPECT_EQ(ini(ini::pbjx), "0630");
}

TEST_F(OptionTest, BackupChooser) {
  start({{"main", "backup", "/old/qovi.bak"}});
  run([&](w_option& w) {
    // The shown paths fit one rule: trim the blanks, take out the first ".mdb" and append ".bak".
    // So "/home/a/data", which has none, just gains the ending. A return code of 0 leaves the
    // field as the case before set it, so the order of the cases matters.
    const struct {
      int rc;
      std::string chosen, shown;
    } cases[] = {{1, " /home/a/qovi.mdb ", "/home/a/qovi.bak"},
                 {1, "/home/a/data", "/home/a/data.bak"},
                 {1, "/m.mdb/qovi.mdb", "/m/qovi.mdb.bak"},
                 {0, "/ignored/qovi.mdb", "/m/qovi.mdb.bak"}};
    for (const auto& c : cases) {
      dialogs().answer_file(c.rc, c.chosen);
      click(w.cb_5);
      EXPECT_EQ(w.sle_12->text(), c.shown) << c.chosen;
    }
    // The first of the four calls. Its empty path shows that the chooser is not given the stored
    // backup path.
    const auto& asked = dialogs().files_asked.front();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "设置备份目录");
    EXPECT_EQ(asked.ext, "DOC");
    EXPECT_EQ(asked.filter, "理财数据文件(qovi.mdb),qovi.mdb");
    EXPECT_EQ(asked.path, "");
  });
  EXPECT_EQ(ini(ini::backup), "/old/qovi.bak") << "nothing written before Apply";
}

// The real Qt file dialog: a path typed into its file-name field, then Enter. The chosen file
// exists, and the dialog does not ask about replacing it.
TEST_F(OptionTest, BackupChooserThroughTheRealFileDialog) {
  start();
  // Without the recording service cb_5 opens a real QFileDialog, which the driver's second step
  // has to operate.
  rt::set_dialog_service(nullptr);
  const std::string mdb = folder->file("qovi.mdb");
  ModalDriver driver(20);
  // Both steps are queued before open_window, which does not return until the dialog has closed.
  driver.then_window("w_option", [&](QWidget* modal) {
    w_option& w = dialog_of(modal);
    click(w.cb_5);  // opens the file dialog: the next step runs inside it
    // The click returns after the file dialog has closed, so the field already holds the converted
    // path.
    EXPECT_EQ(w.sle_12->text(), folder->file("qovi.bak"));
    click(w.cb_2);
  });
  driver.then([&](QWidget* modal) {
    auto* dlg = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle().toStdString(), "设置备份目录");
    EXPECT_TRUE(dlg->nameFilters().join(";").contains("理财数据文件(qovi.mdb)"));
    EXPECT_TRUE(dlg->nameFilters().join(";").contains("(qovi.mdb)"));
    // fileNameEdit is the object name Qt gives the line edit in its own file dialog; a native
    // dialog has no such child.
    auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QString::fromStdString(mdb));
    QTest::keyClick(name, Qt::Key_Return);
  });
  rt::open_window("w_option");
  EXPECT_EQ(driver.remaining(), 0);
  EXPECT_FALSE(driver.watchdog_fired());
}

TEST_F(OptionTest, IntervalThatIsNoNumberLeavesTheTimerStoppedOnClose) {
  start({{"tx", "checker", "soon"}});
  // The empty step leaves the closing to run. "soon" gives no interval, so the timer stays at the
  // 0 set on opening.
  run([&](w_option&) {});
  EXPECT_EQ(frame->timer_interval(), 0);
}

TEST_F(OptionTest, TaxationNoteFollowsTheList) {
  start();
  run([&](w_option& w) {
    // The page is selected first, because a list on a hidden page cannot take the focus.
    w.tab_1->select_tab(3);
    // Items count from 0 here, as in currentIndex(). The list starts at 0, its default, so Down,
    // Up and Down each change the item.
    for (const auto& [item, note] : std::vector<std::pair<int, std::string>>{
             {1, "(单向征税)"}, {0, "(双向征税)"}, {1, "(单向征税)"}}) {
      w.ddlb_3->setFocus();
      QTest::keyClick(w.ddlb_3, item ? Qt::Key_Down : Qt::Key_Up);
      EXPECT_EQ(w.ddlb_3->currentIndex(), item);
      EXPECT_EQ(w.st_23->text(), note);
    }
  });
}

TEST_F(OptionTest, ValuesThatAreNoItemShowTheDefaultItem) {
  // Neither ".png" nor "Y" is an item of its list, and xgzq is empty; all three lists must fall
  // back to their defaults.
  start({{"main", "picformat", ".png"}, {"main", "gpouttax", "Y"}, {"main", "xgzq", ""}});
  run([&](w_option& w) {
    EXPECT_EQ(w.ddlb_1->text(), ".jpg");
    EXPECT_EQ(w.ddlb_3->text(), "是");
    EXPECT_EQ(w.ddlb_2->text(), "否");
  });
}

// Lines the dialog does not own stay, a GB18030 file stays GB18030, and a read-only file is
// left whole.
TEST_F(OptionTest, TheFileKeepsWhatTheDialogDoesNotOwn) {
  start();
  // brno, termno and backup are the fields without a default, so Apply passes without
  // fill_required. jkqx is absent, and Apply has to add it as 03 while the comment, the key other
  // and the foreign section stay.
  const std::string gb = rt::utf8_to_gb18030(
      "; 手工注释\r\n[main]\r\nbrno=单位一\r\ntermno=2\r\nbackup=/b/qovi.bak\r\nother=保留\r\n"
      "[外部]\r\nkey=值\r\n");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // dialog opens.
  std::ofstream(folder->file("hb.ini"), std::ios::binary | std::ios::trunc) << gb;
  run([&](w_option& w) {
    EXPECT_EQ(w.sle_1->text(), "单位一");
    apply(w);
  });
  EXPECT_TRUE(dialogs().asked.empty());
  // The strings searched for below are UTF-8, so the file is decoded first.
  const std::string after = rt::gb18030_to_utf8(file_bytes());
  EXPECT_EQ(rt::utf8_to_gb18030(after), file_bytes()) << "still GB18030";
  for (const char* line : {"; 手工注释\r\n", "other=保留\r\n", "[外部]\r\nkey=值\r\n",
                           "brno=单位一\r\n", "jkqx=03\r\n"})
    EXPECT_NE(after.find(line), std::string::npos) << line;

  chmod(folder->file("hb.ini").c_str(), 0444);
  // The whole file is kept for comparison, so a truncated or partly written file would show as
  // well.
  const std::string before = file_bytes();
  run([&](w_option& w) {
    w.sle_1->set_text("另一个");
    apply(w);  // the write fails unnoticed
  });
  EXPECT_EQ(file_bytes(), before);
  chmod(folder->file("hb.ini").c_str(), 0600);
}

}  // namespace

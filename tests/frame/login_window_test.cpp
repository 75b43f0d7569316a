#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "common/globals.h"
#include "common/ini_keys.h"
#include "common/message_codes.h"
#include "frame/w_login.h"
#include "hbforms.h"
#include "outside/f_use11.h"
#include "outside/m_main.h"
#include "outside/uo_cb_cancel.h"
#include "outside/uo_commandbutton.h"
#include "outside/uo_sle.h"
#include "runtime/core/pauses.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/check_box.h"
#include "runtime/ui/help.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window_registry.h"
#include "support/fixture_hash.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/screenshot.h"
#include "support/test_runtime.h"
#include "support/type_text.h"
#include "support/window_steps.h"

namespace {

using testing_support::dialogs;

// The frame as far as the sign-on needs it: an open window of class w_main with its timer.
class StandInFrame : public rt::Window {
 public:
  StandInFrame() : rt::Window("w_main", rt::WindowKind::Main) {}
};

// Runs once, before any test. The window is registered under a name of its own but carries the
// class name w_main, and it is by that class name that TearDown finds it.
const bool frame_registered = [] {
  rt::register_window("login_test_frame", [] { return std::make_unique<StandInFrame>(); });
  return true;
}();

// The 14 items under m_zj that the Corvel edition switches off. The edition cases count how many
// of them are disabled: 14 with that mark, 0 with the others.
const char* const kCorvelItems[] = {"m_zjdjb",   "m_stkkh",  "m_newstock", "m_fhsp",  "m_tx",
                                    "m_stkcard", "m_stkset", "m_txout",    "m_stkmx", "m_zjmx",
                                    "m_addstk",  "m_stkzj1", "m_stkzj2",   "m_jj"};

// A path that is not in the menu fails the test and then counts as disabled, because EXPECT lets
// the function go on to the null check.
bool item_enabled(const std::string& path) {
  rt::Menu* item = main_menu()->find(path);
  EXPECT_NE(item, nullptr) << path;
  return item && item->enabled();
}

// Each negated bool adds 1 or 0, so the result runs from 0 to 14.
int disabled_zj_items() {
  int n = 0;
  for (const char* name : kCorvelItems) n += !item_enabled(std::string("m_zj.") + name);
  return n;
}

// Gives an empty string when nothing has the focus, so that a comparison fails instead of a null
// pointer being read.
std::string focus_name() {
  QWidget* f = QApplication::focusWidget();
  return f ? f->objectName().toStdString() : "";
}

class LoginTest : public ::testing::Test {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so the frame is closed
  // while the folder still exists.
  ProgramFolder folder;
  rt::Window* frame = nullptr;

  void SetUp() override {
    ASSERT_TRUE(frame_registered);
    hbforms::load();
    create_main_menu();
    frame = rt::open_window("login_test_frame");
    ASSERT_NE(frame, nullptr);
    gi_qx = 2;  // as start-up leaves it
    // A name column that ignores letter case, as some databases have it: the window itself
    // must tell "ADMIN" from "admin".
    sqlca->execute_immediate(
        "CREATE TABLE data2 (uid varchar(20) COLLATE NOCASE NOT NULL PRIMARY KEY, "
        "uname varchar(40), data varchar(200), qx integer, memo varchar(20), ldate varchar(19))");
    // SQLite cannot change the collation of an existing column, so the table is copied, dropped
    // and replaced under its old name. SELECT * fills the columns by position: data2 must list
    // them in the same order as data.
    sqlca->execute_immediate("INSERT INTO data2 SELECT * FROM data");
    sqlca->execute_immediate("DROP TABLE data");
    sqlca->execute_immediate("ALTER TABLE data2 RENAME TO data");
    sqlca->commit();
    // Three users besides admin: one with an ordinary password, one whose stored password is NULL
    // and one whose password is three blanks.
    add_user("zhang", fixture_hash("abc123"), 2);
    add_user("nopwd", rt::Value{}, 2);
    add_user("blank", fixture_hash("   "), 2);
  }

  void TearDown() override {
    if (rt::Window* w = rt::find_open_window("w_main")) w->close();
    destroy_main_menu();
  }

  void add_user(const std::string& uid, const rt::Value& data, long long qx) {
    sqlca->execute("INSERT INTO data (uid, uname, data, qx) VALUES (?, ?, ?, ?)",
                   {uid, "某人", data, qx});
    // ASSERT leaves only this helper; a caller goes on after a failed insert, though the test is
    // marked as failed.
    ASSERT_EQ(sqlca->SQLCode, 0) << sqlca->SQLErrText;
    sqlca->commit();
  }

  void set_ini(const IniKey& k, const std::string& v) { ini_write(k, v); }
  std::string ini(const IniKey& k) { return ini_read(k); }

  // Opens w_login and runs the steps, the first in w_login, the others in the modal windows
  // that follow it.
  void run(const std::function<void(w_login&)>& step, testing_support::ModalSteps more = {}) {
    run_window<w_login>("w_login", step, std::move(more));
  }

  // Types through key events so that the fields react as they do for a user. The clears remove a
  // restored login or an earlier attempt. The Tab moves the focus from the name to the password,
  // and callers that press Tab afterwards count from there.
  static void type_login(w_login& w, const std::string& name, const std::string& pwd) {
    w.sle_1->setFocus();
    w.sle_1->clear();
    type_text(w.sle_1, name);
    QTest::keyClick(w.sle_1, Qt::Key_Tab);
    w.sle_2->clear();
    type_text(w.sle_2, pwd);
  }

  // The hb.ini text: a remembered password must never stand there readable.
  std::string ini_text() {
    // A file that cannot be opened must fail here: its empty text would pass the callers' checks
    // that a password is absent.
    QFile f(QString::fromStdString(folder.file("hb.ini")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
  }
};

}  // namespace

TEST_F(LoginTest, OpensSignedOffWithCaptionsTipsAndTabOrder) {
  // The name and the menu item start in the signed-on state, so the checks in the step prove that
  // opening the window resets them.
  gs_username = "old";
  main_menu()->find("m_admin.m_adduser")->set_enabled(true);
  run([&](w_login& w) {
    EXPECT_EQ(w.title(), "登录系统");
    EXPECT_EQ(gs_username, "");
    EXPECT_FALSE(item_enabled("m_admin.m_adduser"));
    EXPECT_TRUE(item_enabled("m_system.m_login"));
    EXPECT_EQ(w.cbx_1->text(), "保存密码(&S)");
    EXPECT_FALSE(w.cbx_1->checked());
    EXPECT_EQ(w.cb_1->text(), "确定(&O)");
    EXPECT_EQ(w.cb_2->text(), "取消(&C)");
    EXPECT_EQ(w.st_3->text(), "请输入登陆用户名和密码，登陆进入系统");
    EXPECT_EQ(w.sle_2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.default_button(), nullptr);
    EXPECT_TRUE(w.st_4->link_style());
    EXPECT_TRUE(w.st_5->link_style());
    EXPECT_EQ(w.sle_1->toolTip().toStdString(),
              "这里输入登陆用户名，区分大小写。初始用户名是 admin ");
    EXPECT_EQ(w.sle_2->toolTip().toStdString(), "这里输入登陆密码，区分大小写。初始密码是 5807 ");
    EXPECT_EQ(w.cbx_1->toolTip().toStdString(), "选中保存登陆密码。警告：其它用户可以查看您的数据");
    EXPECT_EQ(w.st_1->toolTip().toStdString(), "登录系统的用户名");
    EXPECT_EQ(w.st_2->toolTip().toStdString(), "登录系统的密码");
    EXPECT_EQ(w.st_4->toolTip().toStdString(), "点击这里显示帮助");
    EXPECT_TRUE(rt::help_calls().empty());  // not the first run

    EXPECT_EQ(focus_name(), "sle_1");
    std::vector<std::string> order;
    // Five Tabs pass the four other controls and come back to sle_1, so the test also shows that
    // the order is a closed ring without the labels and links.
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order.push_back(focus_name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"sle_2", "cbx_1", "cb_1", "cb_2", "sle_1"}));

    // Arrow keys swap between the two buttons.
    w.cb_1->setFocus();
    // Down wraps from the last button to the first and Up from the first to the last, which is why
    // both keys give the same sequence.
    QTest::keyClick(w.cb_1, Qt::Key_Down);
    EXPECT_EQ(focus_name(), "cb_2");
    QTest::keyClick(w.cb_2, Qt::Key_Down);
    EXPECT_EQ(focus_name(), "cb_1");
    QTest::keyClick(w.cb_1, Qt::Key_Up);
    EXPECT_EQ(focus_name(), "cb_2");
    QTest::keyClick(w.cb_2, Qt::Key_Up);
    EXPECT_EQ(focus_name(), "cb_1");

    type_login(w, "admin", "5807");
    save_screenshot(w.widget(), "w_login");
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
}

// Tries both ways into a field, because a Qt line edit selects its text by itself on Tab but not
// on a mouse click.
TEST_F(LoginTest, FocusSelectsTheWholeField) {
  run([&](w_login& w) {
    type_login(w, "zhang", "abc");
    w.cb_1->setFocus();
    w.sle_1->setFocus(Qt::TabFocusReason);
    // Lets work posted by the focus change run before the selection is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.sle_1->selected_text(), "zhang");
    w.sle_2->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.sle_2->selectionLength(), 3);
    // Typing now replaces what was there.
    type_text(w.sle_2, "x");
    EXPECT_EQ(w.sle_2->text(), "x");
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
}

// The name and password are valid, so pressing OK by mistake would set gs_username. Leaving the
// edited password field makes OK the default button, and Enter must still go to the focused cancel
// button.
TEST_F(LoginTest, EnterOnCancelReachedByTabCancelsInsteadOfSigningOn) {
  run([&](w_login& w) {
    type_login(w, "admin", "5807");
    for (const char* next : {"cbx_1", "cb_1", "cb_2"}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(focus_name(), next);
    }
    QTest::keyClick(w.cb_2, Qt::Key_Return);
  });
  EXPECT_EQ(gs_username, "");
  EXPECT_TRUE(dialogs().asked.empty());
}

// One refused sign-on. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. The focus is where the refusal leaves the user: sle_1 when
// sent back to the name, cb_1 when the focus stays on the button just clicked.
struct RefusedCase {
  const char* name;
  const char *uid, *pwd;
  const char *title, *code;
  rt::Icon icon;
  const char* focus;
};

class LoginRefused : public LoginTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(LoginRefused, RefusesAndKeepsWhatWasTyped) {
  const RefusedCase& c = GetParam();
  run([&](w_login& w) {
    type_login(w, c.uid, c.pwd);
    // Without a saved login the window opens with no default button, and the check further down
    // needs one that the refusal can take away.
    w.cbx_1->setFocus();
    QTest::keyClick(w.cbx_1, Qt::Key_Space);  // clicking the box makes OK the default
    ASSERT_EQ(w.default_button(), w.cb_1);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    ASSERT_TRUE(w.is_open());
    ASSERT_EQ(dialogs().asked.size(), 1u);
    expect_message(c.title, c.code, c.icon);
    EXPECT_EQ(focus_name(), c.focus);
    EXPECT_EQ(w.sle_1->text(), c.uid);
    EXPECT_EQ(w.sle_2->text(), c.pwd);
    // Only a failed check takes the default away.
    EXPECT_EQ(w.default_button() == nullptr, std::string(c.code) == "E00122");
    // A refusal past the first check pauses half a second before the next attempt.
    const std::vector<long> pause =
        std::string(c.code) == "E00100" ? std::vector<long>{} : std::vector<long>{500};
    EXPECT_EQ(rt::Pauses::recorded(), pause);
    EXPECT_EQ(gs_username, "");
    w.cbx_1->set_checked(false);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_EQ(gs_username, "");
  // Still the value from SetUp. The stored value of admin is 0, so a wrong password that changed
  // the rights all the same would show here.
  EXPECT_EQ(gi_qx, 2);
}

// The cases follow the order of the checks: empty fields (E00100), length (E00134), lookup
// (E00122). A Chinese character counts as two bytes, not the three of UTF-8: 11 characters make 22
// and exceed the limit of 20, while 10 make exactly 20 and reach the lookup. Blanks count as empty
// for the name but not for the password. NullStoredPassword therefore types one blank: an empty
// password would stop at E00100 and never meet the stored NULL.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginRefused,
    ::testing::Values(
        RefusedCase{"NameOfBlanks", "   ", "5807", "错误", "E00100", rt::Icon::StopSign, "sle_1"},
        RefusedCase{"PasswordEmpty", "admin", "", "错误", "E00100", rt::Icon::StopSign, "sle_1"},
        RefusedCase{"Name21Bytes", "abcdefghijklmnopqrstu", "5807", "错误", "E00134",
                    rt::Icon::StopSign, "cb_1"},
        RefusedCase{"Name11Chinese", "一二三四五六七八九十百", "5807", "错误", "E00134",
                    rt::Icon::StopSign, "cb_1"},
        RefusedCase{"Password21Bytes", "admin", "123456789012345678901", "错误", "E00134",
                    rt::Icon::StopSign, "cb_1"},
        // Ten Chinese characters are 20 bytes: past the length check to the lookup.
        RefusedCase{"Name10ChineseUnknown", "一二三四五六七八九十", "5807", "登录系统", "E00122",
                    rt::Icon::Exclamation, "sle_1"},
        RefusedCase{"WrongPassword", "admin", "5808", "登录系统", "E00122", rt::Icon::Exclamation,
                    "sle_1"},
        RefusedCase{"UnknownUser", "wang", "5807", "登录系统", "E00122", rt::Icon::Exclamation,
                    "sle_1"},
        RefusedCase{"NameInOtherCase", "ADMIN", "5807", "登录系统", "E00122", rt::Icon::Exclamation,
                    "sle_1"},
        RefusedCase{"PasswordInOtherCase", "zhang", "ABC123", "登录系统", "E00122",
                    rt::Icon::Exclamation, "sle_1"},
        RefusedCase{"NullStoredPassword", "nopwd", " ", "登录系统", "E00122", rt::Icon::Exclamation,
                    "sle_1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Renaming the table makes the lookup itself fail, which is a different outcome from finding no
// such user. The message must begin with the fixed heading and then carry the database's own error
// text.
TEST_F(LoginTest, DatabaseThatCannotBeReadIsNotCalledAWrongPassword) {
  sqlca->execute_immediate("ALTER TABLE data RENAME TO data_elsewhere");
  ASSERT_EQ(sqlca->commit(), 0) << sqlca->SQLErrText;
  run([&](w_login& w) {
    type_login(w, "admin", "5807");
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    ASSERT_TRUE(w.is_open());
    ASSERT_EQ(dialogs().asked.size(), 1u);
    const auto& a = dialogs().asked.back();
    EXPECT_EQ(a.title, "登录系统");
    EXPECT_EQ(a.text.rfind("无法读取数据库!\n\n", 0), 0u) << a.text;
    EXPECT_NE(a.text.find("no such table: data"), std::string::npos) << a.text;
    EXPECT_NE(a.text, message_text("E00122"));
    EXPECT_EQ(a.icon, rt::Icon::StopSign);
    EXPECT_EQ(focus_name(), "sle_1");
    EXPECT_EQ(gs_username, "");
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_EQ(gs_username, "");
}

// Follows the default button through a failed attempt: the refusal removes it, and leaving the
// password field after an edit brings it back, so the second Enter signs on.
TEST_F(LoginTest, DefaultButtonComesBackWhenThePasswordChanges) {
  run([&](w_login& w) {
    type_login(w, "admin", "bad");
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    ASSERT_EQ(w.default_button(), nullptr);
    // Enter in a field presses nothing now.
    QTest::keyClick(w.sle_1, Qt::Key_Return);
    // Still the one dialog of the first attempt; an Enter that pressed OK would have added a
    // second.
    EXPECT_EQ(dialogs().asked.size(), 1u);
    // The password field reports its change when it is left.
    w.sle_2->setFocus();
    w.sle_2->clear();
    type_text(w.sle_2, "5807");
    QTest::keyClick(w.sle_2, Qt::Key_Tab);
    EXPECT_EQ(w.default_button(), w.cb_1);
    QTest::keyClick(w.sle_1, Qt::Key_Return);  // Enter signs on
  });
  EXPECT_EQ(gs_username, "admin");
}

// The checker is the text written to the ini file and the interval is what the frame's timer must
// then show: "45" gives 45, while "abc", which is no number, gives 0.
struct SuccessCase {
  const char *uid, *pwd, *checker;
  short qx;
  double interval;
};

class LoginSuccess : public LoginTest, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(LoginSuccess, SignsOnStartsTheTimerAndEnablesTheMenu) {
  const SuccessCase& c = GetParam();
  set_ini(ini::checker, c.checker);
  set_ini(ini::whuizong, "旧");
  // With a timer already running, the case with interval 0 shows that the sign-on stops it and
  // does not merely leave it unstarted.
  frame->start_timer(60);
  main_menu()->find("m_admin.m_datashared")->set_enabled(false);
  // For admin, stored as 0, this starts from 2; for the users stored as 2 it starts from 0. Rights
  // left untouched would fail in each case.
  gi_qx = c.qx == 0 ? 2 : 0;  // the stored rights must replace what was there
  run([&](w_login& w) {
    type_login(w, c.uid, c.pwd);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  EXPECT_TRUE(dialogs().asked.empty());
  EXPECT_EQ(rt::Pauses::recorded(), std::vector<long>{500});
  EXPECT_EQ(gs_username, c.uid);
  EXPECT_EQ(gi_qx, c.qx);
  EXPECT_EQ(frame->timer_interval(), c.interval);
  EXPECT_FALSE(item_enabled("m_system.m_login"));
  EXPECT_TRUE(item_enabled("m_admin.m_datashared"));
  EXPECT_TRUE(item_enabled("m_admin.m_adduser"));
  // No edition mark, not the first run: nothing else changes.
  EXPECT_TRUE(item_enabled("m_select.m_hbp"));
  EXPECT_EQ(disabled_zj_items(), 0);
  EXPECT_EQ(ini(ini::whuizong), "旧");
  EXPECT_EQ(ini(ini::frstflg), "0");
}

INSTANTIATE_TEST_SUITE_P(Users, LoginSuccess,
                         ::testing::Values(SuccessCase{"admin", "5807", "45", 0, 45},
                                           SuccessCase{"zhang", "abc123", "60", 2, 60},
                                           // A password of blanks is a password.
                                           SuccessCase{"blank", "   ", "abc", 2, 0}));

// What the first run must do for one program name. The whuizong value is the one expected
// afterwards; the test starts it at "旧", so that text means the sign-on did not touch it.
struct EditionCase {
  const char* name;
  const char* appname;
  std::vector<std::string> dialogs;  // the first-run dialogs, in order
  const char* whuizong;
  bool hbp_enabled;
  int zj_disabled;
};

class LoginFirstRun : public LoginTest, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(LoginFirstRun, RunsTheFirstRunDialogsOfTheEdition) {
  const EditionCase& c = GetParam();
  gs_appname = c.appname;
  set_ini(ini::frstflg, "1");
  set_ini(ini::whuizong, "旧");
  set_ini(ini::checker, "30");
  std::vector<std::string> opened;
  // Builds the step for one expected dialog. The name is captured by value because the parameter
  // is gone when the step runs; the other locals are taken by reference and live until run has
  // returned.
  auto dialog_step = [&](const std::string& name) {
    return [&, name](QWidget* modal) {
      opened.push_back(name);
      // By now the sign-on window is gone, the timer runs and the flag is reset.
      EXPECT_EQ(rt::find_open_window("w_login"), nullptr);
      EXPECT_EQ(frame->timer_interval(), 30);
      EXPECT_EQ(ini(ini::frstflg), "0");
      // The dialog is modal, so the sign-on can go on to the next one only once it is dismissed.
      testing_support::dismiss_modal(modal);
    };
  };
  testing_support::ModalSteps more;
  for (const std::string& d : c.dialogs) more.emplace_back(d, dialog_step(d));
  run(
      [&](w_login& w) {
        // The call is already there when the step begins, so it comes from opening the window and
        // not from signing on.
        ASSERT_EQ(rt::help_calls().size(), 1u);  // the quick start
        EXPECT_EQ(rt::help_calls()[0].file, folder.path() + "/qovi.chm>main");
        EXPECT_EQ(rt::help_calls()[0].topic, "ksrm.html");
        EXPECT_EQ(rt::help_calls()[0].hwnd, w.handle());
        type_login(w, "admin", "5807");
        QTest::mouseClick(w.cb_1, Qt::LeftButton);
      },
      more);
  // Differs when a dialog is missing, comes twice or comes out of order.
  EXPECT_EQ(opened, c.dialogs);
  EXPECT_EQ(ini(ini::frstflg), "0");
  EXPECT_EQ(ini(ini::whuizong), c.whuizong);
  EXPECT_EQ(item_enabled("m_select.m_hbp"), c.hbp_enabled);
  EXPECT_EQ(disabled_zj_items(), c.zj_disabled);
  EXPECT_FALSE(item_enabled("m_system.m_login"));
}

// A known mark skips w_customset and sets whuizong: Corvel empties it and disables the 14 m_zj
// items, Tamsin writes its own text and disables only m_hbp. The Corvel name ends in a blank and
// the Tamsin name does not, and both are recognised. An unknown mark such as (Basic) acts like no
// mark at all.
INSTANTIATE_TEST_SUITE_P(
    Editions, LoginFirstRun,
    ::testing::Values(
        EditionCase{"Corvel", "Vanteo家庭理财 4.59 (Corvel) ", {"w_change_pwd"}, "", true, 14},
        EditionCase{
            "Tamsin", "Vanteo家庭理财 4.59 (Tamsin)", {"w_change_pwd"}, "证券统计", false, 0},
        EditionCase{
            "NoMark", "Vanteo家庭理财 4.59 ", {"w_customset", "w_change_pwd"}, "旧", true, 0},
        EditionCase{"OtherMark",
                    "Vanteo家庭理财 4.59 (Basic)",
                    {"w_customset", "w_change_pwd"},
                    "旧",
                    true,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

// The first-run flag is left at 0, so no dialog steps are passed to run, yet the mark still
// switches off the menu items.
TEST_F(LoginTest, EditionMarkAlsoAppliesAfterLaterSignOns) {
  gs_appname = "Vanteo家庭理财 4.59 (Corvel)";
  run([&](w_login& w) {
    type_login(w, "admin", "5807");
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  EXPECT_EQ(disabled_zj_items(), 14);
  EXPECT_EQ(ini(ini::whuizong), "");  // the template's value: not written without a first run
}

// The second round shows that a cancelled first run is still a first run: the flag is 1 again and
// the quick start comes up once more. The help calls are cleared so that each round counts from
// zero. The sign-on item starts out disabled, so the first round proves that it gets enabled.
TEST_F(LoginTest, CancelKeepsTheFirstRunFlagAndLeavesSigningOnPossible) {
  set_ini(ini::frstflg, "1");
  main_menu()->find("m_system.m_login")->set_enabled(false);
  for (int round = 0; round < 2; ++round) {
    rt::clear_help_calls();
    run([&](w_login& w) {
      type_login(w, "admin", "5807");
      QTest::mouseClick(w.cb_2, Qt::LeftButton);
    });
    ASSERT_EQ(rt::help_calls().size(), 1u) << "round " << round;
    EXPECT_EQ(rt::help_calls()[0].topic, "ksrm.html");
    EXPECT_EQ(ini(ini::frstflg), "1");
    EXPECT_EQ(gs_username, "");
    EXPECT_TRUE(item_enabled("m_system.m_login"));
    EXPECT_FALSE(item_enabled("m_admin.m_adduser"));
    EXPECT_EQ(frame->timer_interval(), 0);
  }
}

// Enter works without any typing, because a restored login also ticks the box and makes OK the
// default button.
TEST_F(LoginTest, SavedLoginIsRestoredAndSignsOnWithEnter) {
  set_ini(ini::savestr1, f_use11_seal("zhang"));
  set_ini(ini::savestr2, f_use11_seal("abc123"));
  run([&](w_login& w) {
    EXPECT_TRUE(w.cbx_1->checked());
    EXPECT_EQ(w.default_button(), w.cb_1);
    EXPECT_EQ(w.sle_1->text(), "zhang");
    EXPECT_EQ(w.sle_2->text(), "abc123");
    QTest::keyClick(w.sle_1, Qt::Key_Return);
  });
  EXPECT_EQ(gs_username, "zhang");
  EXPECT_EQ(f_use11_open(ini(ini::savestr1)), "zhang");
  EXPECT_EQ(f_use11_open(ini(ini::savestr2)), "abc123");
  EXPECT_EQ(ini_text().find("abc123"), std::string::npos);
}

// A name without a password, or the reverse, must open as if nothing had been saved. Each round
// writes both keys, the absent half as an empty text, so nothing carries over from the round
// before.
TEST_F(LoginTest, HalfASavedLoginRestoresNothing) {
  for (bool name_only : {true, false}) {
    SCOPED_TRACE(name_only ? "name only" : "password only");
    set_ini(ini::savestr1, name_only ? f_use11_seal("zhang") : "");
    set_ini(ini::savestr2, name_only ? "" : f_use11_seal("abc123"));
    run([&](w_login& w) {
      EXPECT_FALSE(w.cbx_1->checked());
      EXPECT_EQ(w.default_button(), nullptr);
      EXPECT_EQ(w.sle_1->text(), "");
      EXPECT_EQ(w.sle_2->text(), "");
      QTest::mouseClick(w.cb_2, Qt::LeftButton);
    });
    // Closed unticked: both values cleared.
    EXPECT_EQ(ini(ini::savestr1), "");
    EXPECT_EQ(ini(ini::savestr2), "");
  }
}

// The three runs build on each other through hb.ini: each later one opens with what the one before
// it saved. The blank in front of the name shows that the text is stored untrimmed.
TEST_F(LoginTest, CloseSavesWhatTheFieldsHoldOnlyWhenTicked) {
  // Ticked: whatever is typed is kept, a wrong password too, and from the title bar as well.
  run([&](w_login& w) {
    type_login(w, " zhang", "wrong pw");
    QTest::mouseClick(w.cbx_1, Qt::LeftButton);
    EXPECT_TRUE(w.cbx_1->checked());
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_EQ(f_use11_open(ini(ini::savestr1)), " zhang");
  EXPECT_EQ(f_use11_open(ini(ini::savestr2)), "wrong pw");
  EXPECT_EQ(ini_text().find("wrong pw"), std::string::npos);
  EXPECT_EQ(ini_text().find("zhang"), std::string::npos);

  run([&](w_login& w) {
    EXPECT_TRUE(w.cbx_1->checked());
    w.sle_2->clear();
    type_text(w.sle_2, "other");
    w.widget()->close();  // the title bar's close
  });
  EXPECT_EQ(f_use11_open(ini(ini::savestr2)), "other");

  // Unticked: both are cleared.
  run([&](w_login& w) {
    // The saved login opened the window with the box ticked, so a single click unticks it.
    QTest::mouseClick(w.cbx_1, Qt::LeftButton);
    EXPECT_FALSE(w.cbx_1->checked());
    EXPECT_EQ(w.default_button(), w.cb_1);  // unticking makes OK the default as well
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_EQ(ini(ini::savestr1), "");
  EXPECT_EQ(ini(ini::savestr2), "");
}

TEST_F(LoginTest, HelpLinksReadWorkdirWhenClicked) {
  run([&](w_login& w) {
    set_ini(ini::workdir, "/srv/help");
    QTest::mouseClick(w.st_5, Qt::LeftButton);
    EXPECT_EQ(focus_name(), "sle_1");
    set_ini(ini::workdir, "/srv/other");
    // The first link already put the focus on sle_1; without moving it away, the check after the
    // second click would pass by itself.
    w.cb_2->setFocus();
    QTest::mouseClick(w.st_4, Qt::LeftButton);
    EXPECT_EQ(focus_name(), "sle_1");
    ASSERT_EQ(rt::help_calls().size(), 2u);
    EXPECT_EQ(rt::help_calls()[0].file, "/srv/help/qovi.chm>main");
    EXPECT_EQ(rt::help_calls()[0].topic, "login.html");
    EXPECT_EQ(rt::help_calls()[1].file, "/srv/other/qovi.chm>main");
    EXPECT_EQ(rt::help_calls()[1].topic, "index.html");
    EXPECT_EQ(rt::help_calls()[1].hwnd, w.handle());
    EXPECT_TRUE(w.is_open());
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
}

// Blanks after the closing parenthesis are ignored, but other text is not: in "Vanteo (Corvel)
// 4.59" the parentheses are not at the end, so the result is empty, as it is for an empty name.
// The function is called without a window, so this test needs no fixture.
TEST(LoginEditionMark, IsTheParenthesisedEnd) {
  EXPECT_EQ(w_login::edition_mark("Vanteo家庭理财 4.59 (Corvel)  "), "(Corvel)");
  EXPECT_EQ(w_login::edition_mark("Vanteo家庭理财 4.59 (Tamsin)"), "(Tamsin)");
  EXPECT_EQ(w_login::edition_mark("Vanteo家庭理财 4.59 "), "");
  EXPECT_EQ(w_login::edition_mark("Vanteo (Corvel) 4.59"), "");
  EXPECT_EQ(w_login::edition_mark(""), "");
}

/*
 * Drives the add-user dialog with key and mouse events and checks the row it leaves in table data.
 * The fixture fixes the clock and signs on as the administrator, then run opens the dialog for a
 * step that types entries with fill, clicks a button and leaves the dialog closed. After that,
 * stored and user_count read the table back through sqlca. Messages are read from the list behind
 * dialogs() or from a recorder that a test installs before run. Help calls and the input method
 * switch are state shared between rounds, so tests that loop reset what they count.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWhatsThis>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "common/globals.h"
#include "common/ini_keys.h"
#include "common/message_codes.h"
#include "hbforms.h"
#include "outside/f_jm.h"
#include "runtime/core/clock.h"
#include "runtime/core/fcitx5_controller.h"
#include "runtime/core/in_process_input_method.h"
#include "runtime/core/input_method_switch.h"
#include "runtime/core/session_input_method.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/help.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/window_registry.h"
#include "support/modal_driver.h"
#include "support/private_session_bus.h"
#include "support/program_folder.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/test_runtime.h"
#include "support/type_text.h"
#include "support/window_steps.h"
#include "users/w_add_user.h"

namespace {

using testing_support::dialogs;

// The one-digit minute and second make missing zero padding visible: the stored ldate must read
// 2024-05-17 21:04:09.
const QDateTime kNow(QDate(2024, 5, 17), QTime(21, 4, 9));

struct UserRow {
  std::string uname, data, memo, ldate;
  // The tests expect 0 or 2, so a row whose rights were not read cannot match by accident.
  long long qx = -1;
};

// A person's entries; an empty one leaves its field alone.
struct Entries {
  // The cases fill this by position: login name, person's name, password, confirmation.
  std::string uid, uname, pwd, again;
};

class AddUserTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so the folder exists before SetUp runs
  // and goes away after the test. The help test uses its path as the expected workdir.
  ProgramFolder folder;

  // Sets the sign-on globals anew before each test, so the operator signed on by one test does not
  // carry over to the next. With gi_qx at 0 the dialog enables OK, which nearly every test here
  // needs.
  void SetUp() override {
    hbforms::load();
    rt::Clock::set_fixed(kNow);
    gs_username = "admin";
    gi_qx = 0;
  }

  // Looks the user up by the exact login name, passed as a parameter, so quotes, percent signs and
  // blanks count as ordinary characters. Gives nullopt when there is no such row, which lets a
  // test tell a missing user from one with empty columns.
  std::optional<UserRow> stored(const std::string& uid) {
    const auto row =
        sqlca->select_into("SELECT uname, data, memo, ldate, qx FROM data WHERE uid = ?", {uid});
    if (!row) return std::nullopt;
    return UserRow{rt::as_string((*row)[0]), rt::as_string((*row)[1]), rt::as_string((*row)[2]),
                   rt::as_string((*row)[3]), rt::as_long((*row)[4])};
  }

  // COUNT(*) gives a row even for an empty table, so -1 means the query itself gave nothing.
  long long user_count() {
    const auto row = sqlca->select_into("SELECT COUNT(*) FROM data", {});
    return row ? rt::as_long((*row)[0]) : -1;
  }

  // Opens the dialog and runs step inside it; the step must leave it closed.
  void run(const std::function<void(w_add_user&)>& step) {
    run_window<w_add_user>("w_add_user", step);
  }

  // Works down the fields in their tab order and gives each the focus first, so the dialog's focus
  // events run as they do for a person. It presses no button and chooses no rights; the focus
  // stays in the last field typed into.
  static void fill(w_add_user& w, const Entries& e) {
    const std::pair<uo_sle*, const std::string*> fields[] = {
        {w.sle_1, &e.uid}, {w.sle_11, &e.uname}, {w.sle_2, &e.pwd}, {w.sle_3, &e.again}};
    for (auto [sle, text] : fields) {
      if (text->empty()) continue;
      sle->setFocus();
      type_text(sle, *text);
    }
  }

  // Returns an empty name when nothing has the focus, so a comparison fails with a readable value
  // instead of following a null pointer.
  static std::string focus_name() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : "";
  }
};

}  // namespace

// Checks the opening state of the dialog, then one complete successful entry with no rights button
// chosen, down to each stored column.
TEST_F(AddUserTest, AdministratorAddsAnOperatorStoredAsTyped) {
  // The success message comes while the dialog is still open, then it closes.
  class Recorder : public testing_support::ScriptedDialogs {
   public:
    // Starts as false, so the expectation at the end holds only if the message came and found the
    // window still registered.
    bool dialog_open_at_message = false;
    // Looks for the window before passing the call on; the base class still records the message in
    // asked.
    int messagebox(const std::string& t, const std::string& x, rt::Icon i, rt::Buttons b,
                   int d) override {
      dialog_open_at_message = rt::find_open_window("w_add_user") != nullptr;
      return ScriptedDialogs::messagebox(t, x, i, b, d);
    }
  };
  auto owned = std::make_unique<Recorder>();
  // Ownership moves to the dialog service below, so this plain pointer is the only way left to
  // read what was recorded. It is usable as long as that service stays installed.
  Recorder* recorder = owned.get();
  rt::set_dialog_service(std::move(owned));

  run([&](w_add_user& w) {
    EXPECT_EQ(w.title(), "增加用户");
    EXPECT_TRUE(w.widget()->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(w.sle_1->hasFocus());
    EXPECT_EQ(w.st_4->text(), "输入长度不超过20个字母或数字作为用户名，不使用汉字");
    EXPECT_TRUE(w.cb_1->isEnabled());
    // Without a default button, Enter in a field presses nothing; focus on the operator button
    // changes that, as a later test shows.
    EXPECT_EQ(w.default_button(), nullptr);
    EXPECT_FALSE(w.rb_1->checked());
    EXPECT_FALSE(w.rb_2->checked());
    EXPECT_EQ(w.sle_2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.sle_3->echoMode(), QLineEdit::Password);
    for (uo_sle* sle : {w.sle_1, w.sle_2, w.sle_3}) EXPECT_TRUE(sle->no_auto_hscroll());
    EXPECT_FALSE(w.sle_11->no_auto_hscroll());
    EXPECT_EQ(w.st_11->text(), "姓    名:");
    // Quotes, the percent sign and the underscore all mean something in SQL text or patterns. They
    // must reach the table unchanged in the login name, the person's name and the password.
    fill(w, {"o'brien%_1", "张 \"三\"", "pw'1", "pw'1"});
    // The picture has to be taken before the click, because a successful OK closes the dialog.
    save_screenshot(w.widget(), "w_add_user");
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  const auto row = stored("o'brien%_1");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->uname, "张 \"三\"");
  // The column holds a hash, so the password can only be verified against it, not compared as
  // text.
  EXPECT_TRUE(f_jm_verify("pw'1", row->data));
  EXPECT_EQ(row->qx, 2);  // neither rights button chosen
  EXPECT_EQ(row->memo, "增加用户");
  EXPECT_EQ(row->ldate, "2024-05-17 21:04:09");
  ASSERT_EQ(recorder->asked.size(), 1u);
  EXPECT_EQ(recorder->asked[0].title, "恭喜");
  EXPECT_EQ(recorder->asked[0].text, message_text("E00131"));
  EXPECT_EQ(recorder->asked[0].icon, rt::Icon::Information);
  EXPECT_TRUE(recorder->dialog_open_at_message);
}

// Each round adds a user of its own name, so a row from an earlier round cannot satisfy a later
// check.
TEST_F(AddUserTest, RightsAreAdministratorOnlyWhenThatButtonIsChosen) {
  struct Case {
    const char* uid;
    // Object names of the radio buttons, clicked in this order before OK.
    std::vector<const char*> clicks;
    long long qx;
  } cases[] = {
      {"none", {}, 2},
      {"oper", {"rb_2"}, 2},
      {"adm", {"rb_1"}, 0},
      {"changed", {"rb_1", "rb_2"}, 2},  // choosing one clears the other
  };
  for (const Case& c : cases) {
    run([&](w_add_user& w) {
      fill(w, {c.uid, "某人", "p", "p"});
      for (const char* name : c.clicks)
        QTest::mouseClick(w.client()->findChild<rt::RadioButton*>(name), Qt::LeftButton);
      // Only the "changed" case clicks twice: rb_1, then rb_2. The second click must have cleared
      // the first, otherwise the user would be stored with 0 instead of 2.
      if (c.clicks.size() == 2) {
        EXPECT_FALSE(w.rb_1->checked());
      }
      QTest::mouseClick(w.cb_1, Qt::LeftButton);
    });
    const auto row = stored(c.uid);
    ASSERT_TRUE(row) << c.uid;
    EXPECT_EQ(row->qx, c.qx) << c.uid;
  }
}

// Collects entries that must just pass the checks and be stored without trimming.
TEST_F(AddUserTest, EntriesAreStoredAsTypedAtTheirLimits) {
  // Exactly the longest login name allowed; the failure table has its counterpart with 21.
  const std::string twenty(20, 'u');
  struct Case {
    const char* name;
    // The limit for login name and password counts a Chinese character as two bytes, so ten of
    // them make 20 and pass while eleven make 22 and fail. The person's name is limited by
    // characters instead, so twenty Chinese ones still fit.
    Entries typed;
    std::string stored_password;  // what the stored hash must verify
  } cases[] = {
      // The equality test trims, the stored password is the confirmation as typed.
      {"TrailingBlankInConfirmation", {"t1", "甲", "abc", "abc "}, "abc "},
      {"LeadingBlanks", {"t2", "乙", "  abc", "abc"}, "abc"},
      {"PasswordOfBlanks", {"t3", "丙", "   ", "   "}, "   "},
      {"LoginNameWithBlanks", {" t4 ", "丁", "p", "p"}, "p"},
      {"TwentyBytes",
       {twenty, "戊", std::string(20, 'p'), std::string(20, 'p')},
       std::string(20, 'p')},
      {"TenChineseLoginName", {"一二三四五六七八九十", "己", "p", "p"}, "p"},
      {"TwentyChinesePersonName",
       {"t7", "一二三四五六七八九十一二三四五六七八九十", "p", "p"},
       "p"},
  };
  for (const Case& c : cases) {
    // Drops the message of the round before, so the check below concerns this round alone.
    dialogs().asked.clear();
    run([&](w_add_user& w) {
      fill(w, c.typed);
      QTest::mouseClick(w.cb_1, Qt::LeftButton);
    });
    expect_message("恭喜", "E00131", rt::Icon::Information);
    // Looks up the name with its blanks: " t4 " is found only if it was stored untrimmed.
    const auto row = stored(c.typed.uid);
    ASSERT_TRUE(row) << c.name;
    EXPECT_EQ(row->uname, c.typed.uname) << c.name;
    EXPECT_TRUE(f_jm_verify(c.stored_password, row->data)) << c.name;
  }
  EXPECT_FALSE(stored("t4"));  // the blanks belong to the name
}

namespace {

// One bad entry with the message it must cause. The table leaves out the icon, so every case
// expects the stop sign.
struct AddUserFailureCase {
  const char* name;
  Entries typed;
  const char *title, *code;
  rt::Icon icon = rt::Icon::StopSign;
};

// Adds the table parameter to the same fixture, so the failure cases share its set-up and helpers.
class AddUserFailure : public AddUserTest,
                       public ::testing::WithParamInterface<AddUserFailureCase> {};

}  // namespace

// One message, an open dialog, kept entries and an unchanged row count together show that OK gave
// up at the first failing check.
TEST_P(AddUserFailure, ReportsTheFirstFailingCheckAndWritesNothing) {
  const AddUserFailureCase& c = GetParam();
  // Taken before the dialog opens, so the comparison at the end needs no knowledge of how many
  // users the database starts with.
  const long long before = user_count();
  run([&](w_add_user& w) {
    fill(w, c.typed);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    ASSERT_TRUE(w.is_open());
    ASSERT_EQ(dialogs().asked.size(), 1u);
    expect_message(c.title, c.code, c.icon);
    EXPECT_EQ(focus_name(), "cb_1");  // the event moves the focus nowhere
    EXPECT_EQ(w.sle_1->text(), c.typed.uid);
    EXPECT_EQ(w.sle_11->text(), c.typed.uname);
    EXPECT_EQ(w.sle_3->text(), c.typed.again);
    // A refused OK leaves the dialog open, so the step has to close it with Cancel, as run
    // requires.
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_EQ(user_count(), before);
}

// One byte over the limit of 20.
const std::string k21(21, 'x');
// Eleven characters count as 22 bytes, too long for a login name although they would fit as a
// person's name.
const char* const k11Chinese = "一二三四五六七八九十百";
// One character over the person's name limit of 20.
const char* const k21Chinese = "一二三四五六七八九十一二三四五六七八九十百";

// Several cases carry two mistakes at once to pin the order of the checks: empty entries come
// before differing passwords, those before excess length, and a long password before a long
// person's name. In "DifferingBeforeTooLong" the passwords have 21 and 22 bytes, yet E00125 is
// expected, not E00134. The lambda turns each name into part of the test's name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AddUserFailure,
    ::testing::Values(
        AddUserFailureCase{"LoginNameEmpty", {"", "某", "p", "p"}, "增加用户", "E00100"},
        AddUserFailureCase{"LoginNameBlanks", {"   ", "某", "p", "p"}, "增加用户", "E00100"},
        AddUserFailureCase{"PersonNameBlanks", {"u", "  ", "p", "p"}, "增加用户", "E00100"},
        AddUserFailureCase{"PasswordEmpty", {"u", "某", "", "p"}, "增加用户", "E00100"},
        AddUserFailureCase{"ConfirmationEmpty", {"u", "某", "p", ""}, "增加用户", "E00100"},
        // Only the first failing check speaks.
        AddUserFailureCase{
            "EmptyNameBeforeDifferingPasswords", {"", "某", "p", "q"}, "增加用户", "E00100"},
        AddUserFailureCase{"PasswordsDiffer", {"u", "某", "abc", "abd"}, "错误", "E00125"},
        AddUserFailureCase{"PasswordsDifferInCase", {"u", "某", "abc", "ABC"}, "错误", "E00125"},
        AddUserFailureCase{"DifferingBeforeTooLong", {"u", "某", k21, k21 + "y"}, "错误", "E00125"},
        AddUserFailureCase{"LoginName21Bytes", {k21, "某", "p", "p"}, "错误", "E00134"},
        AddUserFailureCase{
            "LoginNameElevenChinese", {k11Chinese, "某", "p", "p"}, "错误", "E00134"},
        AddUserFailureCase{"Password21Bytes", {"u", "某", k21, k21}, "错误", "E00134"},
        AddUserFailureCase{
            "LongPasswordBeforeLongPersonName", {"u", k21Chinese, k21, k21}, "错误", "E00134"},
        AddUserFailureCase{"PersonName21Chinese", {"u", k21Chinese, "p", "p"}, "错误", "E00135"},
        AddUserFailureCase{"LoginNameTaken", {"admin", "某", "p", "p"}, "增加用户", "E00133"}),
    [](const auto& info) { return std::string(info.param.name); });

// Renaming the table makes the lookup of the login name fail. The dialog must then refuse with the
// same message as for a taken name and not go on to the insert.
TEST_F(AddUserTest, FailedExistenceQueryCountsAsTaken) {
  sqlca->execute_immediate("ALTER TABLE data RENAME TO data_elsewhere");
  ASSERT_EQ(sqlca->SQLCode, 0) << sqlca->SQLErrText;
  // Committed so that a later rollback cannot bring the table back under its old name.
  sqlca->commit();
  run([&](w_add_user& w) {
    fill(w, {"newcomer", "某", "p", "p"});
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    ASSERT_TRUE(w.is_open());
    expect_message("增加用户", "E00133", rt::Icon::StopSign);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
}

// Covers a failed insert and a second attempt in the same dialog, without retyping anything.
TEST_F(AddUserTest, LockedDatabaseFailsSoonAndOkWorksOnceItIsFree) {
  // Another program holds a write transaction on the file.
  rt::Transaction other;
  // The same connection settings lead the second connection to the same database file.
  other.DBMS = sqlca->DBMS;
  other.DBParm = sqlca->DBParm;
  // Keeps the update below uncommitted, so its write lock lasts until the rollback inside the
  // step.
  other.AutoCommit = false;
  ASSERT_EQ(other.connect(), 0) << other.SQLErrText;
  other.execute("UPDATE data SET memo = ? WHERE uid = ?", {"他处", "admin"});
  ASSERT_EQ(other.SQLCode, 0) << other.SQLErrText;

  run([&](w_add_user& w) {
    fill(w, {"late", "某", "p", "p"});
    // The steady clock is used because the program's own clock stands still at kNow.
    const auto t0 = std::chrono::steady_clock::now();
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    // The wait for the lock must end by itself, since the lock is released only further down in
    // this same step.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    ASSERT_TRUE(w.is_open());
    // A database failure shows the exclamation icon, while refused entries show the stop sign.
    expect_message("增加用户", "E00132", rt::Icon::Exclamation);
    EXPECT_EQ(w.sle_1->text(), "late");

    // Frees the lock while the dialog is still open. The entries are still in the fields, so the
    // second click alone must succeed.
    other.rollback();
    dialogs().asked.clear();
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  expect_message("恭喜", "E00131", rt::Icon::Information);
  EXPECT_TRUE(stored("late"));
  // The other connection wrote a different memo, so this also shows that its change was rolled
  // back.
  EXPECT_EQ(stored("admin")->memo, "增加用户");
  other.disconnect();
}

// Rights of 2 take away OK only; moving between fields, hints, help and Cancel must keep working.
TEST_F(AddUserTest, OperatorFindsOkDisabledButHintsHelpAndCancelWork) {
  gs_username = "zhang";
  gi_qx = 2;
  run([&](w_add_user& w) {
    EXPECT_FALSE(w.cb_1->isEnabled());
    EXPECT_TRUE(w.cb_2->isEnabled());
    // Moving from the login name to the person's name changes the hint and switches the input
    // method on.
    QTest::keyClick(w.sle_1, Qt::Key_Tab);
    EXPECT_EQ(w.st_4->text(), "输入的操作员姓名长度不超过20个汉字");
    EXPECT_TRUE(rt::input_method_switch().is_active());
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
    EXPECT_EQ(rt::help_calls().size(), 1u);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  // The person's name field was left by a mouse click here, not by Tab, and the input method must
  // be off all the same.
  EXPECT_FALSE(rt::input_method_switch().is_active());
  EXPECT_TRUE(dialogs().asked.empty());
}

// The rights buttons are one group: Tab enters it, the arrow keys move inside it.
TEST_F(AddUserTest, KeyboardGoesThroughTheControlsInOrderWithTheirHints) {
  // One key press, the control it must reach and the hint shown there.
  struct Stop {
    Qt::Key key;
    const char* control;
    const char* hint;  // nullptr: the hint stays as it was
  } stops[] = {
      {Qt::Key_Tab, "sle_11", "输入的操作员姓名长度不超过20个汉字"},
      {Qt::Key_Tab, "sle_2", "输入长度不超过20个字母或数字作为密码，不使用汉字"},
      {Qt::Key_Tab, "sle_3", "二次输入的密码必须完全相同，避免输入错误的可能性"},
      {Qt::Key_Tab, "rb_2", "一般使用者权限，对高级功能的操作将受到必要的限制"},
      {Qt::Key_Right, "rb_1", "管理员为最高权限，可以不受任何限制"},
      {Qt::Key_Tab, "cb_1", nullptr},
      {Qt::Key_Tab, "cb_2", nullptr},
      {Qt::Key_Tab, "cb_3", nullptr},
      {Qt::Key_Tab, "sle_1", "输入长度不超过20个字母或数字作为用户名，不使用汉字"},
  };
  run([&](w_add_user& w) {
    // Remembers the last expected hint. The buttons have none of their own, so on cb_1, cb_2 and
    // cb_3 the text of rb_1 must still be shown.
    std::string hint = w.st_4->text();
    for (const Stop& s : stops) {
      // The key goes to whichever control has the focus now, so each stop builds on the one
      // before. That is why a wrong stop ends the walk at once.
      QTest::keyClick(QApplication::focusWidget(), s.key);
      ASSERT_EQ(focus_name(), s.control);
      if (s.hint) hint = s.hint;
      EXPECT_EQ(w.st_4->text(), hint) << s.control;
    }
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
}

// Return is pressed twice in the same field: without a default button it does nothing, and after
// rb_2 has had the focus it presses OK.
TEST_F(AddUserTest, OkBecomesTheDefaultButtonOnceTheOperatorButtonHadTheFocus) {
  run([&](w_add_user& w) {
    fill(w, {"enter", "某", "p", "p"});
    w.rb_1->setFocus();  // the administrator button leaves the default alone
    EXPECT_EQ(w.default_button(), nullptr);
    QTest::keyClick(w.sle_3, Qt::Key_Return);
    EXPECT_TRUE(dialogs().asked.empty());
    w.rb_2->setFocus();
    EXPECT_EQ(w.default_button(), w.cb_1);
    // Moves the focus away from rb_2 again to show that the default button stays set.
    w.rb_1->setFocus();
    w.sle_3->setFocus();
    EXPECT_EQ(w.default_button(), w.cb_1);
    QTest::keyClick(w.sle_3, Qt::Key_Return);
  });
  expect_message("恭喜", "E00131", rt::Icon::Information);
  EXPECT_TRUE(stored("enter"));
}

// Entering the field switches the input method on and leaving it switches it off, whatever the
// state was before. In the third case it goes from off to on at the first Tab, off by hand, and
// stays off at the second Tab, so leaving must not merely toggle it.
TEST_F(AddUserTest, PersonNameFieldSwitchesTheInputMethod) {
  struct Case {
    const char* name;
    // State before the dialog opens; it is not restored afterwards, as the second case goes from
    // on to off.
    bool on_before;
    bool toggled_inside;  // the person switches it himself while typing
    bool on_inside, on_after;
  } cases[] = {
      {"PlainKeyboardOnAndBackOff", false, false, true, false},
      {"AlreadyOnStaysOnThenOff", true, false, true, false},
      {"SwitchedOffInsideStaysOff", false, true, false, false},
  };
  for (const Case& c : cases) {
    // Installed before the dialog opens, and new in each round, so no state is left from the case
    // before.
    rt::set_input_method_switch(std::make_unique<rt::InProcessInputMethod>(c.on_before));
    run([&](w_add_user& w) {
      EXPECT_EQ(rt::input_method_switch().is_active(), c.on_before) << c.name;
      QTest::keyClick(w.sle_1, Qt::Key_Tab);
      ASSERT_TRUE(w.sle_11->hasFocus());
      if (c.toggled_inside) rt::input_method_switch().set_active(false);
      EXPECT_EQ(rt::input_method_switch().is_active(), c.on_inside) << c.name;
      QTest::keyClick(w.sle_11, Qt::Key_Tab);
      EXPECT_EQ(rt::input_method_switch().is_active(), c.on_after) << c.name;
      QTest::mouseClick(w.cb_2, Qt::LeftButton);
    });
  }
}

// Repeats the switch on entering and leaving over a real D-Bus connection, with a fake Fcitx5 on a
// bus of its own instead of the user's session.
TEST_F(AddUserTest, PersonNameFieldSwitchesFcitx5OnTheSessionBus) {
  testing_support::PrivateSessionBus bus;
  ASSERT_TRUE(bus.started());
  // The fake starts in state 1, inactive; state 2 means active.
  testing_support::FakeFcitx5 fcitx5(bus, 1);
  ASSERT_TRUE(fcitx5.ready());
  rt::set_input_method_switch(std::make_unique<rt::SessionInputMethod>(bus.connection()));
  // A second controller asks the service itself, so the test sees what arrived over the bus and
  // not what the switch believes.
  rt::Fcitx5Controller observer(bus.connection());
  run([&](w_add_user& w) {
    QTest::keyClick(w.sle_1, Qt::Key_Tab);
    EXPECT_EQ(observer.state(), 2);
    QTest::keyClick(w.sle_11, Qt::Key_Tab);
    EXPECT_EQ(observer.state(), 1);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
}

// The help file is the workdir setting followed by a fixed ending. An empty workdir therefore
// gives a path that begins with the slash, "/qovi.chm>main".
TEST_F(AddUserTest, HelpShowsItsTopicFromWorkdir) {
  struct Case {
    std::string workdir, file;
  } cases[] = {{folder.path(), folder.path() + "/qovi.chm>main"}, {"", "/qovi.chm>main"}};
  for (const Case& c : cases) {
    // ini_write must report 1 before the dialog opens, otherwise the round would test the old
    // setting.
    ASSERT_EQ(ini_write(ini::workdir, c.workdir), 1);
    // Calls pile up across rounds; without this the second round would count two.
    rt::clear_help_calls();
    run([&](w_add_user& w) {
      QTest::mouseClick(w.cb_3, Qt::LeftButton);
      ASSERT_EQ(rt::help_calls().size(), 1u);
      EXPECT_EQ(rt::help_calls()[0].file, c.file);
      EXPECT_EQ(rt::help_calls()[0].topic, "adduser.html");
      EXPECT_EQ(rt::help_calls()[0].command, hh_display_topic);
      EXPECT_EQ(rt::help_calls()[0].hwnd, w.handle());
      EXPECT_TRUE(w.is_open());
      QTest::mouseClick(w.cb_2, Qt::LeftButton);
    });
  }
  EXPECT_TRUE(dialogs().asked.empty());
}

TEST_F(AddUserTest, LoginNameFieldHasContextHelpByF1AndByTheTitleBarButton) {
  // The context help is a pop-up of its own (QWhatsThis), closed by a key.
  const auto popup = [] {
    // QWhatsThat is a class internal to Qt with no public header, so the pop-up can only be
    // recognised by its class name among the top-level windows.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && t->inherits("QWhatsThat")) return t;
    // The cast gives both return statements the same type, which the lambda needs to deduce its
    // result.
    return static_cast<QWidget*>(nullptr);
  };
  // Needs an open pop-up, so each use comes after a check that popup() found one.
  const auto close_popup = [&] {
    QTest::keyClick(popup(), Qt::Key_Escape);
    // The pop-up may go away only after further events, so this keeps the event loop running until
    // it is gone or the time is up.
    QTRY_VERIFY(popup() == nullptr);
  };
  run([&](w_add_user& w) {
    QTest::keyClick(w.sle_1, Qt::Key_F1);
    ASSERT_NE(popup(), nullptr);
    close_popup();

    // The title bar's button puts the pointer into what's-this mode; then a click on the field.
    w.sle_2->setFocus();
    // Enters the mode directly, because the title bar belongs to the window system and QTest
    // cannot click it.
    QWhatsThis::enterWhatsThisMode();
    QTest::mouseClick(w.sle_1, Qt::LeftButton);
    // The click on the field must have been used up by the mode and ended it.
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    ASSERT_NE(popup(), nullptr);
    close_popup();

    QTest::keyClick(w.sle_2, Qt::Key_F1);  // only the login name has context help
    EXPECT_EQ(popup(), nullptr);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_TRUE(dialogs().asked.empty());
}

/*
 * Drives the change-password dialog as an operator and as the administrator, and checks the stored
 * hash and the messages. Each test signs on first, because the dialog takes its opening state from
 * the sign-on globals: an operator has a fixed name and must give the old password, while the
 * administrator may name any user and has the old password field disabled. The step given to run
 * then fills the fields, presses OK or Cancel and leaves the dialog closed, and stored reads the
 * user's row back. Failure tests compare that row with a copy taken beforehand, or look for traces
 * a rollback should have removed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "common/globals.h"
#include "common/message_codes.h"
#include "hbforms.h"
#include "outside/f_jm.h"
#include "outside/uo_cb_cancel.h"
#include "outside/uo_cb_help.h"
#include "outside/uo_commandbutton.h"
#include "outside/uo_sle.h"
#include "runtime/core/clock.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/help.h"
#include "runtime/ui/window_registry.h"
#include "support/fixture_hash.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/test_runtime.h"
#include "support/type_text.h"
#include "support/window_steps.h"
#include "users/w_change_pwd.h"

namespace {

using testing_support::dialogs;

// Month, day, hour, minute and second all have one digit, so missing padding shows: ldate must
// read 2024-03-09 07:05:03.
const QDateTime kNow(QDate(2024, 3, 9), QTime(7, 5, 3));

struct Stored {
  std::string data, memo, ldate;
};

class ChangePwdTest : public ::testing::Test {
 protected:
  ProgramFolder folder;

  // Adds two operators: zhang, who signs on, and li, whose password the administrator changes. Two
  // are needed to see that changing one leaves the other alone.
  void SetUp() override {
    hbforms::load();
    rt::Clock::set_fixed(kNow);
    add_user("zhang", "abc123", 2);
    add_user("li", "xyz", 2);
  }

  // Inserts a user whose memo and ldate differ from what a password change writes, so a changed
  // row can be told from an untouched one. The password goes in as a hash, since the dialog checks
  // the old password against the stored value.
  void add_user(const std::string& uid, const std::string& pwd, int qx) {
    sqlca->execute("INSERT INTO data (uid, uname, data, qx, memo, ldate) VALUES (?, ?, ?, ?, ?, ?)",
                   {uid, "某人", fixture_hash(pwd), static_cast<long long>(qx), "增加用户",
                    "2024-01-01 00:00:00"});
    ASSERT_EQ(sqlca->SQLCode, 0) << sqlca->SQLErrText;
    // Committed so that a rollback during a failed change cannot remove the user as well.
    sqlca->commit();
  }

  // A missing user gives a Stored with three empty strings, not an error.
  Stored stored(const std::string& uid) {
    const auto row = sqlca->select_into("SELECT data, memo, ldate FROM data WHERE uid = ?", {uid});
    if (!row) return {};
    return {rt::as_string((*row)[0]), rt::as_string((*row)[1]), rt::as_string((*row)[2])};
  }

  // Has to run before the dialog opens: 0 makes the administrator, 2 an operator.
  static void sign_on_as(const std::string& uid, short qx) {
    gs_username = uid;
    gi_qx = qx;
  }

  // Opens the dialog and runs step inside it; the step must leave it closed.
  void run(const std::function<void(w_change_pwd&)>& step) {
    run_window<w_change_pwd>("w_change_pwd", step);
  }

  // Types into the fields as a person would; an empty entry leaves the field alone.
  static void fill(w_change_pwd& w, const std::string& uid, const std::string& old,
                   const std::string& pwd, const std::string& again) {
    // The dialog opens with the signed-on name already filled in, so that is cleared before
    // another is typed. For an operator the name is read-only and is left alone even if uid is
    // given.
    if (!uid.empty() && !w.sle_1->isReadOnly()) {
      w.sle_1->setFocus();
      w.sle_1->clear();
      type_text(w.sle_1, uid);
    }
    const std::pair<uo_sle*, const std::string*> rest[] = {
        {w.sle_2, &old}, {w.sle_3, &pwd}, {w.sle_4, &again}};
    for (auto [sle, text] : rest) {
      // The old password is disabled for the administrator, and a disabled field cannot take the
      // focus.
      if (text->empty() || !sle->isEnabled()) continue;
      sle->setFocus();
      type_text(sle, *text);
    }
  }
};

}  // namespace

// Follows an operator through the whole change, from the opening state to the stored row.
TEST_F(ChangePwdTest, OperatorChangesOwnPasswordWithTheOldOne) {
  sign_on_as("zhang", 2);
  run([&](w_change_pwd& w) {
    EXPECT_EQ(w.title(), "修改密码");
    EXPECT_EQ(w.sle_1->text(), "zhang");
    EXPECT_TRUE(w.sle_1->isReadOnly());
    EXPECT_TRUE(w.sle_2->isEnabled());
    EXPECT_TRUE(w.sle_2->hasFocus());
    EXPECT_EQ(w.sle_2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.default_button(), nullptr);
    QTest::keyClicks(w.sle_1, "li");  // display-only: the name stays
    EXPECT_EQ(w.sle_1->text(), "zhang");

    // The confirmation matches and the old password is the one from SetUp, so all the checks pass;
    // the blanks inside the new password must be kept.
    fill(w, "", "abc123", "new pw 1", "new pw 1");
    save_screenshot(w.widget(), "w_change_pwd");
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  const Stored s = stored("zhang");
  EXPECT_TRUE(f_jm_verify("new pw 1", s.data));
  // The old password must stop working, not just the new one start.
  EXPECT_FALSE(f_jm_verify("abc123", s.data));
  EXPECT_EQ(s.memo, "修改密码");
  EXPECT_EQ(s.ldate, "2024-03-09 07:05:03");
  expect_message("恭喜", "E00130", rt::Icon::Information);
}

TEST_F(ChangePwdTest, AdministratorSetsAnyPasswordWithoutTheOldOne) {
  sign_on_as("admin", 0);
  // The success message must come after the dialog has gone.
  class Recorder : public testing_support::ScriptedDialogs {
   public:
    // Starts as true, so the test also fails if no message ever comes.
    bool dialog_open_at_message = true;
    // Asks the window registry at the moment of the message, then lets the base class record it.
    // Here the window must already be gone, whereas adding a user reports while its dialog is
    // open.
    int messagebox(const std::string& t, const std::string& x, rt::Icon i, rt::Buttons b,
                   int d) override {
      dialog_open_at_message = rt::find_open_window("w_change_pwd") != nullptr;
      return ScriptedDialogs::messagebox(t, x, i, b, d);
    }
  };
  auto owned = std::make_unique<Recorder>();
  Recorder* recorder = owned.get();
  // The service takes over the recorder before the dialog opens; recorder stays as a plain pointer
  // for the checks below.
  rt::set_dialog_service(std::move(owned));

  run([&](w_change_pwd& w) {
    EXPECT_FALSE(w.sle_2->isEnabled());
    EXPECT_TRUE(w.sle_1->hasFocus());
    EXPECT_EQ(w.sle_1->selected_text(), "admin");  // typing replaces the name
    // Typed directly and not through fill, which would clear the field first and hide whether the
    // selected name gets replaced.
    type_text(w.sle_1, "li");
    EXPECT_EQ(w.sle_1->text(), "li");
    // The empty uid keeps the name li typed just before.
    fill(w, "", "", "    ", "    ");  // blanks are a password
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  EXPECT_TRUE(f_jm_verify("    ", stored("li").data));
  // The password of the other operator must still be the one from SetUp.
  EXPECT_TRUE(f_jm_verify("abc123", stored("zhang").data));
  ASSERT_EQ(recorder->asked.size(), 1u);
  EXPECT_EQ(recorder->asked[0].text, message_text("E00130"));
  EXPECT_FALSE(recorder->dialog_open_at_message);
}

// Both passwords are exactly at the limit: twenty ASCII letters at one byte each, and ten Chinese
// characters counted as two bytes each.
TEST_F(ChangePwdTest, TwentyBytesPassTheLengthCheck) {
  sign_on_as("admin", 0);
  const std::string twenty_ascii(20, 'p');
  const std::string ten_chinese = "一二三四五六七八九十";
  for (const std::string& pwd : {twenty_ascii, ten_chinese}) {
    // Cleared in each round, so the success message of the first password cannot stand in for the
    // second.
    dialogs().asked.clear();
    run([&](w_change_pwd& w) {
      fill(w, "admin", "", pwd, pwd);
      QTest::mouseClick(w.cb_1, Qt::LeftButton);
    });
    expect_message("恭喜", "E00130", rt::Icon::Information);
    EXPECT_TRUE(f_jm_verify(pwd, stored("admin").data));
  }
}

// One refused attempt. The four entries go to fill, where an empty string means that nothing is
// typed.
struct FailureCase {
  const char* name;
  short qx;  // 2 operator zhang, 0 administrator admin
  const char *uid, *old, *pwd, *again;
  const char *title, *code;
  const char* focus;  // the control that has the focus afterwards; "cb_1" = unchanged
};

class ChangePwdFailure : public ChangePwdTest, public ::testing::WithParamInterface<FailureCase> {};

// Stops at the first failing check, which shows in a single message, and neither operator's stored
// hash may change.
TEST_P(ChangePwdFailure, ShowsTheFirstFailingCheckAndWritesNothing) {
  const FailureCase& c = GetParam();
  sign_on_as(c.qx > 0 ? "zhang" : "admin", c.qx);
  // The hashes are kept from before the attempt, so any write at all shows, not only one of the
  // new password.
  const Stored before_zhang = stored("zhang"), before_li = stored("li");
  run([&](w_change_pwd& w) {
    fill(w, c.uid, c.old, c.pwd, c.again);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    ASSERT_TRUE(w.is_open());
    ASSERT_EQ(dialogs().asked.size(), 1u);
    expect_message(c.title, c.code, rt::Icon::StopSign);
    QWidget* focus = QApplication::focusWidget();
    // The focus shows which entry the dialog wants corrected; it stays on the clicked button when
    // no field is singled out.
    EXPECT_EQ(focus ? focus->objectName().toStdString() : "", c.focus);
    // The entries are kept.
    if (*c.pwd) {
      EXPECT_EQ(w.sle_3->text(), c.pwd);
    }
    // The dialog stays open after a refusal, so Cancel has to close it before run can end.
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_EQ(stored("zhang").data, before_zhang.data);
  EXPECT_EQ(stored("li").data, before_li.data);
}

// 21 digits, one byte over the limit.
const char* const k21 = "123456789012345678901";
// Eleven characters count as 22 bytes, one character too many for the limit of 20.
const char* const k11Chinese = "一二三四五六七八九十百";

// Too great a length is reported before an empty entry: the first case has 21 bytes and no
// confirmation, and E00134 is expected. An empty entry sends the focus to the old password for an
// operator and to the name for the administrator. Names must match exactly, so "li " and "LI"
// count as unknown users. An unknown user and a wrong old password give the same E00122.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangePwdFailure,
    ::testing::Values(
        // Length first, even with an empty field beside it.
        FailureCase{"NewPassword21Bytes", 2, "", "abc123", k21, "", "错误", "E00134", "cb_1"},
        FailureCase{"Name11Chinese", 0, k11Chinese, "", "x", "x", "错误", "E00134", "cb_1"},
        FailureCase{"OldPassword21Bytes", 2, "", k21, "a", "a", "错误", "E00134", "cb_1"},
        FailureCase{"OperatorOldEmpty", 2, "", "", "new", "new", "修改密码", "E00100", "sle_2"},
        FailureCase{"AdminNameBlanks", 0, "   ", "", "new", "new", "修改密码", "E00100", "sle_1"},
        FailureCase{"AdminConfirmEmpty", 0, "li", "", "new", "", "修改密码", "E00100", "sle_1"},
        FailureCase{"ConfirmDiffers", 0, "li", "", "new", "New", "错误", "E00124", "sle_3"},
        FailureCase{"UnknownUser", 0, "wang", "", "new", "new", "错误", "E00122", "cb_1"},
        FailureCase{"NameTrailingBlank", 0, "li ", "", "new", "new", "错误", "E00122", "cb_1"},
        FailureCase{"NameOtherCase", 0, "LI", "", "new", "new", "错误", "E00122", "cb_1"},
        FailureCase{"OperatorOldWrong", 2, "", "ABC123", "new", "new", "错误", "E00122", "cb_1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangePwdTest, UpdateOfNoRowIsAFailureAndRollsBack) {
  sign_on_as("admin", 0);
  // The row goes away between the check and the update: the update matches nothing. The
  // trigger leaves a trace in the same transaction, so a missing rollback shows.
  sqlca->execute_immediate(
      "CREATE TRIGGER gone BEFORE UPDATE ON data BEGIN "
      "INSERT INTO hbp (cpzl) VALUES ('trace'); SELECT RAISE(IGNORE); END");
  // The trigger must be committed, or the rollback under test would remove it too.
  sqlca->commit();
  const Stored before = stored("li");
  run([&](w_change_pwd& w) {
    fill(w, "li", "", "new", "new");
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    ASSERT_TRUE(w.is_open());
    ASSERT_EQ(dialogs().asked.size(), 1u);
    // The update raises no database error here, so this message can only come from looking at the
    // number of rows changed.
    expect_message("错误", "E00126", rt::Icon::Exclamation);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_EQ(stored("li").data, before.data);
  // RAISE(IGNORE) skips the update but keeps the trace row already inserted, so the count is 0
  // only after a real rollback.
  const auto trace = sqlca->select_into("SELECT COUNT(*) FROM hbp WHERE cpzl = 'trace'");
  ASSERT_TRUE(trace);
  EXPECT_EQ(rt::as_long((*trace)[0]), 0) << "the failed change was not rolled back";
}

// Unlike the ignored update above, RAISE(ABORT) makes the statement itself fail. The same message
// is expected, and the same dialog must then succeed.
TEST_F(ChangePwdTest, FailedUpdateKeepsEntriesSoOkCanBePressedAgain) {
  sign_on_as("zhang", 2);
  sqlca->execute_immediate(
      "CREATE TRIGGER refuse BEFORE UPDATE ON data BEGIN SELECT RAISE(ABORT, 'locked'); END");
  sqlca->commit();
  run([&](w_change_pwd& w) {
    fill(w, "", "abc123", "second", "second");
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    ASSERT_TRUE(w.is_open());
    expect_message("错误", "E00126", rt::Icon::Exclamation);
    // The old password is kept along with the confirmation, so the second click needs no typing.
    EXPECT_EQ(w.sle_2->text(), "abc123");
    EXPECT_EQ(w.sle_4->text(), "second");
    // Removes the obstacle while the dialog is still open; only the second OK can now store the
    // new password.
    sqlca->execute_immediate("DROP TRIGGER refuse");
    sqlca->commit();
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  expect_message("恭喜", "E00130", rt::Icon::Information);
  EXPECT_TRUE(f_jm_verify("second", stored("zhang").data));
}

// OK becomes the default button when the confirmation field gets the focus, not when the dialog
// opens.
TEST_F(ChangePwdTest, EnterPressesOkOnceTheConfirmationHadTheFocus) {
  sign_on_as("zhang", 2);
  run([&](w_change_pwd& w) {
    type_text(w.sle_2, "abc123");
    QTest::keyClick(w.sle_2, Qt::Key_Tab);
    type_text(w.sle_3, "third");
    EXPECT_EQ(w.default_button(), nullptr);
    QTest::keyClick(w.sle_3, Qt::Key_Return);  // no default button yet: nothing happens
    EXPECT_TRUE(dialogs().asked.empty());
    QTest::keyClick(w.sle_3, Qt::Key_Tab);
    EXPECT_TRUE(w.sle_4->hasFocus());
    EXPECT_EQ(w.default_button(), w.cb_1);
    type_text(w.sle_4, "third");
    QTest::keyClick(w.sle_4, Qt::Key_Tab);  // leaving the field does not undo it
    // Goes back to the first password field, so Return is pressed away from the confirmation and
    // still has to reach OK.
    w.sle_2->setFocus();
    EXPECT_EQ(w.default_button(), w.cb_1);
    QTest::keyClick(w.sle_2, Qt::Key_Return);
  });
  expect_message("恭喜", "E00130", rt::Icon::Information);
  EXPECT_TRUE(f_jm_verify("third", stored("zhang").data));
}

// This test writes no workdir, so the expected path relies on the setting that already points to
// the fixture's folder.
TEST_F(ChangePwdTest, HelpShowsItsTopicFromWorkdir) {
  sign_on_as("admin", 0);
  run([&](w_change_pwd& w) {
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
    ASSERT_EQ(rt::help_calls().size(), 1u);
    EXPECT_EQ(rt::help_calls()[0].file, folder.path() + "/qovi.chm>main");
    EXPECT_EQ(rt::help_calls()[0].topic, "changepwd.html");
    // The handle is compared inside the step, while the window still exists.
    EXPECT_EQ(rt::help_calls()[0].hwnd, w.handle());
    EXPECT_TRUE(w.is_open());
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  });
  EXPECT_TRUE(dialogs().asked.empty());
}

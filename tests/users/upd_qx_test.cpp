/*
 * Drives the w_upd_qx user list with mouse clicks and keystrokes against a test database, then
 * checks the window, the dialogs it raised and the rows left in the data table. Most tests go
 * through run, which opens the window and hands it to a step that must close it again; answers to
 * questions are queued before the click that raises them. Dialogs collect in dialogs().asked in
 * the order shown, so the tests find them by position, counting the delete question as the first
 * where one was asked. Many checks compare the list's edit buffer with the stored rows, since
 * edits and deletes stay in the buffer until a save.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "common/globals.h"
#include "common/message_codes.h"
#include "hbforms.h"
#include "outside/f_jm.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/application.h"
#include "runtime/ui/window_registry.h"
#include "support/fixture_hash.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/test_runtime.h"
#include "support/type_text.h"
#include "support/window_steps.h"
#include "users/w_upd_qx.h"

namespace {

using testing_support::dialogs;

// Answers are button positions counted from 1, so kNo is the second button both in a Yes/No
// question and in a Yes/No/Cancel one.
constexpr int kYes = 1, kNo = 2, kCancel = 3;
const char* const kChangedText = "用户信息已经改变。\n\n是否保存更改?";
const char* const kDeleteText = "确实要删除被选中的用户吗?";

class UpdQxTest : public ::testing::Test {
 protected:
  ProgramFolder folder;

  void SetUp() override {
    hbforms::load();
    // The third argument is the level stored in qx: 2 for an operator, 0 for an administrator. The
    // admin row is not inserted here, although stored_uids expects to find it.
    add_user("zhang", "张三", 2);
    add_user("li", "李四", 2);
    add_user("wang", "王五", 0);
    sign_on_as("admin", 0);
    // FailedSaveRollsBackKeepsTheChangesAndCanBeRetried checks for this title on the dialog that
    // carries the database's own error text.
    rt::application().dw_message_title = "DataBase Message";  // as hb sets it
  }

  void add_user(const std::string& uid, const std::string& uname, int qx) {
    sqlca->execute("INSERT INTO data (uid, uname, data, qx, memo, ldate) VALUES (?, ?, ?, ?, ?, ?)",
                   {uid, uname, fixture_hash(uid + "-pw"), static_cast<long long>(qx), "增加用户",
                    "2024-01-01 00:00:00"});
    // A failure leaves add_user before the commit, but the calling test or SetUp carries on.
    ASSERT_EQ(sqlca->SQLCode, 0) << sqlca->SQLErrText;
    sqlca->commit();
  }

  static void sign_on_as(const std::string& uid, short qx) {
    gs_username = uid;
    gi_qx = qx;
  }

  // Looks up four fixed names in alphabetical order, so the result can be compared with a literal
  // list. A user outside these four would go unnoticed.
  std::vector<std::string> stored_uids() {
    std::vector<std::string> uids;
    for (const char* uid : {"admin", "li", "wang", "zhang"})
      if (sqlca->select_into("SELECT uid FROM data WHERE uid = ?", {std::string(uid)}))
        uids.emplace_back(uid);
    return uids;
  }

  std::string stored(const std::string& uid, const std::string& column) {
    // A column name cannot be bound as a parameter, so it is joined into the statement and must
    // come from a literal in the test; the uid is bound.
    const auto row = sqlca->select_into("SELECT " + column + " FROM data WHERE uid = ?", {uid});
    return row ? rt::as_string((*row)[0]) : "<none>";
  }

  static std::vector<std::string> listed(w_upd_qx& w) {
    std::vector<std::string> uids;
    // Rows count from 1, which leaves 0 free as row_of's answer for a user who is not listed.
    for (long r = 1; r <= w.dw_1->row_count(); ++r)
      uids.push_back(w.dw_1->get_item_string(r, "uid"));
    return uids;
  }

  static long row_of(w_upd_qx& w, const std::string& uid) {
    for (long r = 1; r <= w.dw_1->row_count(); ++r)
      if (w.dw_1->get_item_string(r, "uid") == uid) return r;
    return 0;
  }

  // Opens the list and runs step inside it; the step must leave it closed.
  void run(const std::function<void(w_upd_qx&)>& step) { run_window<w_upd_qx>("w_upd_qx", step); }

  static void expect_asked(size_t index, const std::string& text, rt::Icon icon,
                           rt::Buttons buttons) {
    // The fatal check returns from this helper before asked is read past its end. It does not stop
    // the calling test.
    ASSERT_GT(dialogs().asked.size(), index);
    const auto& a = dialogs().asked[index];
    EXPECT_EQ(a.title, gs_appname);
    EXPECT_EQ(a.text, text);
    EXPECT_EQ(a.icon, icon);
    EXPECT_EQ(a.buttons, buttons);
  }

  static void expect_message(size_t index, const char* title, const char* code, rt::Icon icon) {
    ASSERT_GT(dialogs().asked.size(), index) << "no message for " << code;
    const auto& a = dialogs().asked[index];
    EXPECT_EQ(a.title, title);
    EXPECT_EQ(a.text, message_text(code)) << "expected " << code;
    EXPECT_EQ(a.icon, icon);
  }

  // Deletes in the buffer and leaves the stored row alone. The question comes up inside the click,
  // so the answer has to be queued first. It adds one entry to asked, which puts the next dialog
  // at index 1 when the log started empty.
  static void delete_user(w_upd_qx& w, const std::string& uid) {
    ASSERT_EQ(w.dw_1->set_row(row_of(w, uid)), 1);
    dialogs().answer_next(kYes);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
  }
};

}  // namespace

TEST_F(UpdQxTest, AdministratorSeesTheOtherUsersByLoginNameWithoutPasswords) {
  run([&](w_upd_qx& w) {
    EXPECT_EQ(w.title(), "修改/删除用户");
    // The signed-on user is left out of the list: admin is missing here, and li is missing in the
    // operator test.
    EXPECT_EQ(listed(w), (std::vector<std::string>{"li", "wang", "zhang"}));
    const std::vector<std::string> headers = {"用户名", "姓名", "权限", "备注", "日期"};
    ASSERT_EQ(w.dw_1->model()->columnCount(), 5);
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(w.dw_1->model()->headerData(c, Qt::Horizontal).toString().toStdString(),
                headers[c]);
    // Columns count from 1 in the store, as the permission column at 3 below shows, so 0 means the
    // password column is not there at all.
    EXPECT_EQ(w.dw_1->store().column_index("data"), 0);
    EXPECT_EQ(w.dw_1->store().display_text(row_of(w, "wang"), 3), "管理员");
    EXPECT_EQ(w.dw_1->store().display_text(row_of(w, "li"), 3), "操作员");
    for (QWidget* b : {static_cast<QWidget*>(w.cb_1), static_cast<QWidget*>(w.cb_2),
                       static_cast<QWidget*>(w.cb_3), static_cast<QWidget*>(w.cb_4)})
      EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(w.default_button(), nullptr);
    // The picture's white shows the window's background.
    ASSERT_TRUE(w.iuo_transparent);
    EXPECT_FALSE(w.p_1->pixmap().mask().isNull());
    save_screenshot(w.widget(), "w_upd_qx");
    QTest::mouseClick(w.cb_3, Qt::LeftButton);  // no change: no question
  });
  EXPECT_TRUE(dialogs().asked.empty());
}

TEST_F(UpdQxTest, TabOrderIsSaveListDeleteExitAdd) {
  run([&](w_upd_qx& w) {
    std::vector<std::string> order;
    QWidget* at = w.cb_1;
    // The focus chain is a ring, so the walk ends on coming back to cb_1; the limit of 10
    // collected names is a second way out. Widgets that do not take Tab or are hidden are passed
    // over.
    do {
      if (at->focusPolicy() & Qt::TabFocus && at->isVisibleTo(w.widget()))
        order.push_back(at->objectName().toStdString());
      at = at->nextInFocusChain();
    } while (at != w.cb_1 && order.size() < 10);
    EXPECT_EQ(order, (std::vector<std::string>{"cb_1", "dw_1", "cb_2", "cb_3", "cb_4"}));
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
  });
}

TEST_F(UpdQxTest, OperatorLooksOnlyAndClosingDropsHisEdits) {
  sign_on_as("li", 2);
  run([&](w_upd_qx& w) {
    EXPECT_EQ(listed(w), (std::vector<std::string>{"admin", "wang", "zhang"}));
    EXPECT_FALSE(w.cb_1->isEnabled());
    EXPECT_FALSE(w.cb_2->isEnabled());
    EXPECT_FALSE(w.cb_4->isEnabled());
    EXPECT_TRUE(w.cb_3->isEnabled());
    EXPECT_TRUE(w.dw_1->isEnabled());
    // The buffer accepts an edit made from code even though Save is disabled. The modified count
    // of 1 proves that a change was pending when the window closed without a question.
    EXPECT_EQ(w.dw_1->set_item(row_of(w, "wang"), "uname", std::string("改了")), 1);
    EXPECT_EQ(w.dw_1->modified_count(), 1);
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
  });
  EXPECT_TRUE(dialogs().asked.empty());
  EXPECT_EQ(stored("wang", "uname"), "王五");
}

TEST_F(UpdQxTest, DeleteAskesFirstAndChangesOnlyTheBufferUntilSave) {
  run([&](w_upd_qx& w) {
    ASSERT_EQ(w.dw_1->set_row(row_of(w, "wang")), 1);
    dialogs().answer_next(kNo);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
    expect_asked(0, kDeleteText, rt::Icon::Question, rt::Buttons::YesNo);
    EXPECT_EQ(w.dw_1->row_count(), 3);

    dialogs().answer_next(kYes);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
    EXPECT_EQ(listed(w), (std::vector<std::string>{"li", "zhang"}));
    EXPECT_EQ(w.dw_1->deleted_count(), 1);
    EXPECT_EQ(stored_uids().size(), 4u);  // nothing reaches the database before Save

    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    // Index 2 because the refused question is 0 and the confirmed one is 1.
    expect_message(2, "恭喜", "E00082", rt::Icon::Information);
    EXPECT_EQ(w.dw_1->deleted_count(), 0);
    EXPECT_TRUE(w.is_open());
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
  });
  EXPECT_EQ(stored_uids(), (std::vector<std::string>{"admin", "li", "zhang"}));
  EXPECT_EQ(dialogs().asked.size(), 3u);  // saved: closing asks nothing
}

TEST_F(UpdQxTest, ExitWithPendingChangesAsksAndFollowsTheAnswer) {
  struct Case {
    const char* name;
    int answer;
    bool stays_open;
    std::vector<std::string> stored_after;
  } cases[] = {
      {"Cancel", kCancel, true, {"admin", "li", "wang", "zhang"}},
      {"No", kNo, false, {"admin", "li", "wang", "zhang"}},
      {"Yes", kYes, false, {"admin", "li", "zhang"}},
  };
  for (const Case& c : cases) {
    // The log outlives a single window, so it is emptied to make the fixed indices below hold for
    // each case.
    dialogs().asked.clear();
    run([&](w_upd_qx& w) {
      delete_user(w, "wang");
      dialogs().answer_next(c.answer);
      QTest::mouseClick(w.cb_3, Qt::LeftButton);
      expect_asked(1, kChangedText, rt::Icon::Exclamation, rt::Buttons::YesNoCancel);
      EXPECT_EQ(dialogs().asked[1].default_button, 1) << c.name;
      EXPECT_EQ(w.is_open(), c.stays_open) << c.name;
      if (w.is_open()) {
        EXPECT_EQ(w.dw_1->deleted_count(), 1);  // still deleted in the buffer
        EXPECT_EQ(stored_uids().size(), 4u);
        // After Cancel the step still has to close the window. Clearing the change flags lets the
        // second exit go through with no answer queued.
        w.dw_1->reset_update();
        QTest::mouseClick(w.cb_3, Qt::LeftButton);
      }
    });
    if (c.answer == kYes) expect_message(2, "恭喜", "E00082", rt::Icon::Information);
    EXPECT_EQ(stored_uids(), c.stored_after) << c.name;
    // The Yes case really deleted wang, so the row is put back and the cases do not depend on
    // their order in the table.
    if (c.answer == kYes) add_user("wang", "王五", 0);
  }
}

TEST_F(UpdQxTest, SaveWithNothingChangedReportsSaved) {
  run([&](w_upd_qx& w) {
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    ASSERT_EQ(dialogs().asked.size(), 1u);
    expect_message(0, "恭喜", "E00082", rt::Icon::Information);
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
  });
}

TEST_F(UpdQxTest, EditsTypedIntoTheListAreSavedAndThePasswordIsUntouched) {
  const std::string password_before = stored("li", "data");
  run([&](w_upd_qx& w) {
    const long li = row_of(w, "li");
    // The name typed into the cell's editor, still open when Save is pressed.
    w.dw_1->setCurrentIndex(w.dw_1->model()->index(static_cast<int>(li - 1), 1));
    QTest::keyClick(w.dw_1, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // The quote and the percent sign would show up any save that pasted values into its SQL text;
    // the name must come back unchanged.
    type_text(editor, "李 '四%'");
    EXPECT_EQ(w.dw_1->set_item(li, "qx", 0LL), 1);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    expect_message(0, "恭喜", "E00082", rt::Icon::Information);
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
  });
  EXPECT_EQ(stored("li", "uname"), "李 '四%'");
  EXPECT_EQ(stored("li", "qx"), "0");
  EXPECT_EQ(stored("li", "data"), password_before);
  EXPECT_TRUE(f_jm_verify("li-pw", stored("li", "data")));
}

TEST_F(UpdQxTest, FailedSaveRollsBackKeepsTheChangesAndCanBeRetried) {
  sqlca->execute_immediate(
      "CREATE TRIGGER refuse BEFORE DELETE ON data BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // Schema changes in SQLite belong to a transaction, so the trigger is committed first; otherwise
  // the rollback of the failed save could take it away too.
  sqlca->commit();
  run([&](w_upd_qx& w) {
    // The save carries two changes, an edit the database accepts and a delete the trigger refuses,
    // so the edit's fate shows whether both are undone together.
    ASSERT_EQ(w.dw_1->set_item(row_of(w, "li"), "memo", std::string("改过")), 1);
    delete_user(w, "wang");
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    // The database's own text first, then the window's message.
    ASSERT_EQ(dialogs().asked.size(), 3u);
    EXPECT_EQ(dialogs().asked[1].title, "DataBase Message");
    EXPECT_NE(dialogs().asked[1].text.find("refused"), std::string::npos);
    expect_message(2, "错误", "E00080", rt::Icon::StopSign);
    // Both changes stay pending after the failure, which is what lets the second Save send them
    // again once the trigger is gone.
    EXPECT_EQ(w.dw_1->deleted_count(), 1);
    EXPECT_EQ(w.dw_1->modified_count(), 1);
    EXPECT_EQ(stored("li", "memo"), "增加用户");  // rolled back with the delete
    EXPECT_EQ(stored_uids().size(), 4u);

    sqlca->execute_immediate("DROP TRIGGER refuse");
    sqlca->commit();
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    expect_message(3, "恭喜", "E00082", rt::Icon::Information);
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
  });
  EXPECT_EQ(stored_uids(), (std::vector<std::string>{"admin", "li", "zhang"}));
  EXPECT_EQ(stored("li", "memo"), "改过");
}

TEST_F(UpdQxTest, ExitAnsweredYesWithAFailingSaveKeepsTheWindowAndTheChanges) {
  sqlca->execute_immediate(
      "CREATE TRIGGER refuse BEFORE DELETE ON data BEGIN SELECT RAISE(ABORT, 'refused'); END");
  sqlca->commit();
  run([&](w_upd_qx& w) {
    delete_user(w, "wang");
    dialogs().answer_next(kYes);
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
    // Index 3 follows the delete question, the exit question and the database's own error text.
    expect_message(3, "错误", "E00080", rt::Icon::StopSign);
    ASSERT_TRUE(w.is_open());
    EXPECT_EQ(w.dw_1->deleted_count(), 1);
    dialogs().answer_next(kNo);  // the person gives the change up
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
  });
  EXPECT_EQ(stored_uids().size(), 4u);
}

TEST_F(UpdQxTest, RowChangedMeanwhileByAnotherProgramIsNotOverwritten) {
  run([&](w_upd_qx& w) {
    // A first save ends the list's transaction, so another program may write.
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    expect_message(0, "恭喜", "E00082", rt::Icon::Information);
    // A second connection built from the same settings plays the other program, and it commits
    // before the list saves.
    rt::Transaction other;
    other.DBMS = sqlca->DBMS;
    other.DBParm = sqlca->DBParm;
    ASSERT_EQ(other.connect(), 0) << other.SQLErrText;
    other.execute("UPDATE data SET uname = ? WHERE uid = ?", {"别处改的", "wang"});
    ASSERT_EQ(other.commit(), 0) << other.SQLErrText;
    other.disconnect();

    ASSERT_EQ(w.dw_1->set_item(row_of(w, "li"), "memo", std::string("一起改")), 1);
    // The list still holds 王五 as the name it read, while the stored name is now 别处改的. That
    // mismatch must make the save fail, and the harmless edit to li must fail with it.
    ASSERT_EQ(w.dw_1->set_item(row_of(w, "wang"), "uname", std::string("这里改的")), 1);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    // Takes the last dialog instead of a fixed index, so the test does not depend on how many came
    // before it.
    expect_message(dialogs().asked.size() - 1, "错误", "E00080", rt::Icon::StopSign);
    EXPECT_EQ(w.dw_1->modified_count(), 2);
    w.dw_1->reset_update();
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
  });
  EXPECT_EQ(stored("wang", "uname"), "别处改的");
  EXPECT_EQ(stored("li", "memo"), "增加用户");  // nothing half-written
}

TEST_F(UpdQxTest, DeleteOnAnEmptyListStillAsksAndChangesNothing) {
  // The rows go before the window opens, and admin is not listed for himself, so the list starts
  // out empty.
  for (const char* uid : {"li", "wang", "zhang"})
    sqlca->execute("DELETE FROM data WHERE uid = ?", {std::string(uid)});
  sqlca->commit();
  run([&](w_upd_qx& w) {
    EXPECT_EQ(w.dw_1->row_count(), 0);
    dialogs().answer_next(kYes);
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
    expect_asked(0, kDeleteText, rt::Icon::Question, rt::Buttons::YesNo);
    EXPECT_EQ(w.dw_1->deleted_count(), 0);
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
  });
  EXPECT_EQ(dialogs().asked.size(), 1u);
  EXPECT_EQ(stored_uids(), (std::vector<std::string>{"admin"}));
}

TEST_F(UpdQxTest, AddUserClosesTheListFirstUnlessTheAnswerKeepsIt) {
  struct Case {
    const char* name;
    int answer;
    bool list_open_under_add_user;
    size_t stored_count;
  } cases[] = {
      {"Cancel", kCancel, true, 4},
      {"No", kNo, false, 4},
      {"Yes", kYes, false, 3},
  };
  for (const Case& c : cases) {
    dialogs().asked.clear();
    // Filled in while w_add_user is up, because by the time open_window returns both windows are
    // closed.
    bool list_open = false;
    // Two windows need a step here, so the driver is used directly instead of run. Both steps are
    // registered before open_window, which returns after the windows have closed.
    ModalDriver driver;
    driver
        .then_window("w_upd_qx",
                     [&](QWidget* modal) {
                       auto& w = static_cast<w_upd_qx&>(*rt::Window::of(modal));
                       delete_user(w, "wang");
                       dialogs().answer_next(c.answer);
                       QTest::mouseClick(w.cb_4, Qt::LeftButton);
                     })
        .then_window("w_add_user", [&](QWidget* modal) {
          list_open = rt::find_open_window("w_upd_qx") != nullptr;
          expect_asked(1, kChangedText, rt::Icon::Exclamation, rt::Buttons::YesNoCancel);
          if (rt::Window* list = rt::find_open_window("w_upd_qx")) {
            // Once the add-user dialog is gone, the person leaves the list without saving.
            QTimer::singleShot(0, list, [list] {
              dialogs().answer_next(kNo);
              list->close();
            });
          }
          rt::Window::of(modal)->close();
        });
    rt::open_window("w_upd_qx");
    // Nothing remaining means both windows came up and had their steps run.
    EXPECT_EQ(driver.remaining(), 0) << c.name;
    EXPECT_EQ(list_open, c.list_open_under_add_user) << c.name;
    EXPECT_EQ(rt::find_open_window("w_upd_qx"), nullptr) << c.name;
    EXPECT_EQ(rt::find_open_window("w_add_user"), nullptr) << c.name;
    EXPECT_EQ(stored_uids().size(), c.stored_count) << c.name;
    if (c.answer == kYes) add_user("wang", "王五", 0);
  }
}

/*
 * Tests the dialog that moves two tables from an older database into the current one. The source
 * is an SQLite file behind the data source hbupd, made before the dialog opens, and the target is
 * the program folder's database on sqlca. Start runs a pipeline into the target table, shows three
 * counters and leaves refused rows in a grid, from which they can be edited and sent again. Start
 * returns only when the transfer is over, so tests that act in the middle set up a timer first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "common/globals.h"
#include "hbforms.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/pipeline.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/services.h"
#include "runtime/ui/window_registry.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/test_runtime.h"
#include "support/type_text.h"
#include "tools/w_upd2beta2.h"

namespace {

using testing_support::dialogs;

constexpr const char* kTitle = "从 Beta 1 版升级到 Beta 2 版";

// The upgrade database of an older release: its tables without the new constraints.
constexpr const char* kUpgradeTables =
    "CREATE TABLE ypgs (gsdm TEXT, gsmc TEXT, dz TEXT, dh TEXT, wz TEXT, bz TEXT);"
    "INSERT INTO ypgs VALUES ('G1', '中国集邮总公司', '北京', '010-1', NULL, NULL);"
    "INSERT INTO ypgs VALUES ('G2', '上海邮票公司', '上海', NULL, NULL, NULL);"
    "INSERT INTO ypgs VALUES ('G3', NULL, NULL, NULL, NULL, '名称丢了');"
    "INSERT INTO ypgs VALUES ('G1', '重复', NULL, NULL, NULL, NULL);"
    "CREATE TABLE hbphtr (bh TEXT, mc TEXT, jg REAL, rq TEXT, bz TEXT);";

// Numbers rows from 1 to n inside SQLite: n of 3 gives P1, P2 and P3 with prices 0.5, 1.0 and 1.5.
// n must be at least 1, since the first row comes before the limit is tested. The text goes behind
// kUpgradeTables, because hbphtr must already exist.
std::string many_prices(long n) {
  return "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
         std::to_string(n) +
         ") INSERT INTO hbphtr SELECT 'P' || i, '邮票 ' || i, i * 0.5, '2024-01-01', NULL FROM c;";
}

class Upd2Beta2Test : public ::testing::Test {
 protected:
  ProgramFolder folder;

  // hbupd names upd.db from the start; until the file exists it cannot be connected. (The
  // driver manager keeps what it read of odbc.ini, so the entry is written once.)
  void SetUp() override {
    hbforms::load();
    ASSERT_TRUE(rt::register_user_dsn("hbupd", folder.file("upd.db")));
  }

  // Call it before run(): the dialog connects as it opens, and stays unconnected when the file is
  // missing.
  void make_upgrade_source(const std::string& sql) {
    std::string error;
    ASSERT_TRUE(rt::create_sqlite_database(folder.file("upd.db"), sql, &error)) << error;
  }

  // Opens the dialog and runs step inside it; the step must leave it closed (run closes it
  // by Exit when it is still open).
  void run(const std::function<void(w_upd2beta2&)>& step) {
    ModalDriver driver(60);
    driver.then_window("w_upd2beta2", [&](QWidget* modal) {
      QCoreApplication::processEvents();  // the posted selectionchanged
      auto& w = static_cast<w_upd2beta2&>(*rt::Window::of(modal));
      step(w);
      // Steps may close the dialog themselves, and no click on Exit must follow then. A step cut
      // short by an ASSERT still gets its dialog closed here.
      if (w.is_open()) QTest::mouseClick(w.cb_4, Qt::LeftButton);
    });
    rt::open_window("w_upd2beta2");
    EXPECT_EQ(driver.remaining(), 0);
    EXPECT_EQ(rt::find_open_window("w_upd2beta2"), nullptr);
  }

  long long count(const std::string& table) {
    auto row = sqlca->select_into("SELECT COUNT(*) FROM " + table);
    sqlca->commit();
    // -1 for no result keeps a failed query apart from the 0 of an empty table.
    return row ? rt::as_long((*row)[0]) : -1;
  }

  bool has_table(const std::string& table) {
    auto row = sqlca->select_into("SELECT COUNT(*) FROM sqlite_master WHERE name = ?", {table});
    sqlca->commit();
    return row && rt::as_long((*row)[0]) == 1;
  }

  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

  static std::string text(rt::StaticText* st) { return st->text(); }

  static void expect_asked(const std::string& text, rt::Icon icon) {
    // Only the newest message is compared; to prove that no other came, a test clears asked
    // beforehand and checks its size as well. The ASSERT keeps back() away from an empty list.
    ASSERT_FALSE(dialogs().asked.empty()) << "no message " << text;
    EXPECT_EQ(dialogs().asked.back().title, kTitle);
    EXPECT_EQ(dialogs().asked.back().text, text);
    EXPECT_EQ(dialogs().asked.back().icon, icon);
  }

  // Runs fn once, from inside the transfer, as soon as rows have been read.
  static void during_transfer(w_upd2beta2& w, std::function<void()> fn) {
    auto* timer = new QTimer(w.widget());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [&w, timer, fn] {
      if (!w.u_pipe || !w.u_pipe->running() || w.u_pipe->RowsRead == 0) return;
      // Stopped before fn, because fn may handle events itself, and another timeout would then run
      // it again.
      timer->stop();
      fn();
    });
    timer->start();
  }
};

TEST_F(Upd2Beta2Test, OpensOnStampCompaniesWithTheSourceConnected) {
  make_upgrade_source(kUpgradeTables);
  run([&](w_upd2beta2& w) {
    EXPECT_EQ(w.title(), kTitle);
    EXPECT_EQ(w.lb_1->total_items(), 2);
    EXPECT_EQ(w.lb_1->selected_index(), 1);
    ASSERT_TRUE(w.u_pipe);
    EXPECT_EQ(w.u_pipe->DataObject, "pipe_ypgs");
    ASSERT_TRUE(w.source);
    EXPECT_TRUE(w.source->is_connected());
    EXPECT_FALSE(w.source->AutoCommit);
    EXPECT_EQ(w.source->connect_string().rfind("DSN=hbupd;UID=admin;PWD=", 0), 0u);
    EXPECT_TRUE(w.cb_1->isEnabled());
    EXPECT_FALSE(w.cb_2->isEnabled());
    EXPECT_TRUE(w.cb_3->isEnabled());
    for (rt::StaticText* st : {w.st_read, w.st_written, w.st_error}) EXPECT_EQ(text(st), "n");
    EXPECT_FALSE(w.widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
    save_screenshot(w.widget(), "w_upd2beta2");
  });
}

TEST_F(Upd2Beta2Test, TheSelectedItemChoosesTheDefinition) {
  make_upgrade_source(kUpgradeTables);
  run([&](w_upd2beta2& w) {
    // A third entry shows that a text the dialog does not know falls to pipe_hbphtr and is not an
    // error.
    w.lb_1->add_item("  其他内容 ");
    struct Case {
      const char* how;
      std::function<void()> act;
      const char* expected;
    };
    auto click_item = [&](int row) {
      QTest::mouseClick(w.lb_1->viewport(), Qt::LeftButton, {},
                        w.lb_1->visualItemRect(w.lb_1->item(row)).center());
    };
    // The order counts: the up arrow starts from the row the click before it selected, and each
    // step switches the definition, so a step without effect would show.
    const Case cases[] = {
        {"click on 市场价格行情", [&] { click_item(1); }, "pipe_hbphtr"},
        {"arrow up to 邮票公司资料", [&] { QTest::keyClick(w.lb_1, Qt::Key_Up); }, "pipe_ypgs"},
        {"click on any other text", [&] { click_item(2); }, "pipe_hbphtr"},
        {"click on 邮票公司资料", [&] { click_item(0); }, "pipe_ypgs"},
    };
    w.lb_1->setFocus();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.how);
      c.act();
      EXPECT_EQ(w.u_pipe->DataObject, c.expected);
    }
  });
}

TEST_F(Upd2Beta2Test, UpgradesBothWithCountsAndRefusesASecondRun) {
  make_upgrade_source(std::string(kUpgradeTables) + many_prices(300));
  run([&](w_upd2beta2& w) {
    click(w.cb_1);
    expect_asked("升级成功!", rt::Icon::None);
    EXPECT_EQ(text(w.st_read), "4");
    EXPECT_EQ(text(w.st_written), "2");
    EXPECT_EQ(text(w.st_error), "2");
    EXPECT_EQ(w.dw_1->row_count(), 2);
    EXPECT_TRUE(w.cb_1->isEnabled());
    EXPECT_FALSE(w.cb_2->isEnabled());

    w.lb_1->select_item(2);
    w.lb_1->fire_selectionchanged(2);
    click(w.cb_1);
    expect_asked("升级成功!", rt::Icon::None);
    EXPECT_EQ(text(w.st_written), "300");
    EXPECT_EQ(w.dw_1->row_count(), 0) << "Start empties the grid";

    dialogs().asked.clear();
    // hbphtr is still selected and its table now exists, so this run is refused with a single
    // message.
    click(w.cb_1);
    expect_asked("需要升级的内容已经存在!", rt::Icon::StopSign);
    EXPECT_EQ(dialogs().asked.size(), 1u);
    EXPECT_TRUE(w.cb_1->isEnabled());
  });
  EXPECT_EQ(count("ypgs"), 2);
  EXPECT_EQ(count("hbphtr"), 300);
}

TEST_F(Upd2Beta2Test, MissingContentOrSourceGiveTheirMessagesOrNone) {
  struct Case {
    const char* name;
    const char* source_sql;  // nullptr: the file behind hbupd does not exist
    const char* message;
  };
  // The file behind hbupd is made only for the second case.
  for (const Case& c : {Case{"source not connected", nullptr, nullptr},
                        Case{"source table missing", "CREATE TABLE other (x TEXT);",
                             "需要升级的原始内容不存在。升级失败!"}}) {
    SCOPED_TRACE(c.name);
    if (c.source_sql) make_upgrade_source(c.source_sql);
    dialogs().asked.clear();
    run([&](w_upd2beta2& w) {
      EXPECT_EQ(w.source->is_connected(), c.source_sql != nullptr);
      click(w.cb_1);
      if (c.message) {
        expect_asked(c.message, rt::Icon::StopSign);
      } else {
        // Without a connection Start stays silent and is simply usable again.
        EXPECT_TRUE(dialogs().asked.empty());
      }
      EXPECT_TRUE(w.cb_1->isEnabled());
      EXPECT_FALSE(w.cb_2->isEnabled());
    });
    EXPECT_FALSE(has_table("ypgs"));
  }
}

TEST_F(Upd2Beta2Test, RefusedRowsAreRepairedAfterEditingInTheGrid) {
  make_upgrade_source(kUpgradeTables);
  run([&](w_upd2beta2& w) {
    dialogs().asked.clear();
    click(w.cb_3);
    EXPECT_TRUE(dialogs().asked.empty()) << "nothing to repair is a silent success";

    click(w.cb_1);
    ASSERT_EQ(w.dw_1->row_count(), 2);
    EXPECT_EQ(w.dw_1->get_item_string(1, "gsdm"), "G3");
    EXPECT_NE(w.dw_1->get_item_string(1, rt::Pipeline::kErrorColumn).find("NOT NULL"),
              std::string::npos);
    save_screenshot(w.widget(), "w_upd2beta2_errors");

    // The user gives G3 its name in the grid, as a person edits a cell; G1 stays a duplicate.
    w.dw_1->setFocus();
    // The store counts columns from 1 and the Qt model from 0, and model row 0 is the grid's row
    // 1, here G3.
    w.dw_1->setCurrentIndex(w.dw_1->model()->index(0, w.dw_1->store().column_index("gsmc") - 1));
    QTest::keyClick(w.dw_1, Qt::Key_F2);
    auto* line = qobject_cast<QLineEdit*>(w.dw_1->focusWidget());
    ASSERT_TRUE(line);
    type_text(line, "北京邮票厂");
    dialogs().asked.clear();
    click(w.cb_3);  // the open editor is taken first
    // G3 goes through, making 3 written, and the duplicate G1 stays as the 1 error. The message
    // therefore reports an error although one row was repaired.
    expect_asked("修复数据时出错!", rt::Icon::StopSign);
    ASSERT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(w.dw_1->get_item_string(1, "gsdm"), "G1");
    EXPECT_EQ(text(w.st_written), "3");
    EXPECT_EQ(text(w.st_error), "1");

    // With the code G4 the last row is no longer a duplicate, so G1, G2, G3 and G4 make up the
    // four rows counted below.
    w.dw_1->set_item(1, "gsdm", std::string("G4"));
    dialogs().asked.clear();
    click(w.cb_3);
    EXPECT_TRUE(dialogs().asked.empty());
    EXPECT_EQ(w.dw_1->row_count(), 0);
    EXPECT_TRUE(w.cb_1->isEnabled());
    EXPECT_FALSE(w.cb_2->isEnabled());
  });
  EXPECT_EQ(count("ypgs"), 4);
  auto row = sqlca->select_into("SELECT gsmc FROM ypgs WHERE gsdm = 'G3'");
  ASSERT_TRUE(row);
  EXPECT_EQ(rt::as_string((*row)[0]), "北京邮票厂");
}

// Records the buttons as they were when each message came up.
class ButtonWitness : public testing_support::ScriptedDialogs {
 public:
  // Nothing is recorded while this is null. It must be reset before the window goes, because the
  // dialog service outlives it.
  w_upd2beta2* w = nullptr;
  std::vector<std::pair<bool, bool>> start_stop;
  int messagebox(const std::string& title, const std::string& text, rt::Icon icon, rt::Buttons b,
                 int def) override {
    // Recorded before the base class answers, so the pair shows Start and Stop as they are while
    // the message is up.
    if (w) start_stop.emplace_back(w->cb_1->isEnabled(), w->cb_2->isEnabled());
    return testing_support::ScriptedDialogs::messagebox(title, text, icon, b, def);
  }
};

TEST_F(Upd2Beta2Test, StopDuringATransferWritesNothing) {
  // So many rows keep the transfer going long enough for the timer to step in.
  make_upgrade_source(std::string(kUpgradeTables) + many_prices(200000));
  auto witness = std::make_unique<ButtonWitness>();
  // The service takes over ownership of the witness; seen is a plain pointer for reading its
  // records and is valid while that service stays installed.
  ButtonWitness* seen = witness.get();
  rt::set_dialog_service(std::move(witness));
  run([&](w_upd2beta2& w) {
    seen->w = &w;
    w.lb_1->select_item(2);
    w.lb_1->fire_selectionchanged(2);
    during_transfer(w, [&] {
      EXPECT_FALSE(w.cb_1->isEnabled());
      EXPECT_TRUE(w.cb_2->isEnabled());
      EXPECT_NE(text(w.st_read), "n");
      save_screenshot(w.widget(), "w_upd2beta2_running");
      click(w.cb_2);
    });
    click(w.cb_1);
    ASSERT_EQ(seen->asked.size(), 1u) << "the stop message and nothing after it";
    EXPECT_EQ(seen->asked[0].title, kTitle);
    EXPECT_EQ(seen->asked[0].text, "升级进程已被成功停止!");
    EXPECT_EQ(seen->asked[0].icon, rt::Icon::None);
    EXPECT_EQ(seen->start_stop[0], std::make_pair(true, false)) << "idle before Cancel answers";
    EXPECT_TRUE(w.cb_1->isEnabled());
    EXPECT_FALSE(w.cb_2->isEnabled());
    EXPECT_EQ(text(w.st_written), "0");
    seen->w = nullptr;
  });
  EXPECT_FALSE(has_table("hbphtr"));
}

TEST_F(Upd2Beta2Test, ClosingDuringATransferStopsItAndClosesAfterwards) {
  make_upgrade_source(std::string(kUpgradeTables) + many_prices(200000));
  struct Case {
    const char* how;
    std::function<void(w_upd2beta2&)> close;
  };
  for (const Case& c : {Case{"Exit", [](w_upd2beta2& w) { click(w.cb_4); }},
                        Case{"control menu", [](w_upd2beta2& w) { w.widget()->close(); }}}) {
    SCOPED_TRACE(c.how);
    dialogs().asked.clear();
    // Starts as true so that the check below fails if the close never ran in the middle of a
    // transfer.
    bool closed_while_running = true;
    run([&](w_upd2beta2& w) {
      w.lb_1->select_item(2);
      w.lb_1->fire_selectionchanged(2);
      during_transfer(w, [&] {
        c.close(w);
        closed_while_running = !w.is_open();
      });
      click(w.cb_1);
      // Neither way of closing takes the window away at once. It goes when Start has come to its
      // end, and the pipeline and the source connection are released with it.
      EXPECT_FALSE(w.is_open()) << "closed once Start returned";
      EXPECT_FALSE(w.u_pipe);
      EXPECT_FALSE(w.source);
    });
    EXPECT_FALSE(closed_while_running) << "the window waits for the transfer to stop";
    // Unlike a press of Stop, closing brings no message.
    EXPECT_TRUE(dialogs().asked.empty());
    EXPECT_FALSE(has_table("hbphtr"));
  }
}

}  // namespace

/*
 * Tests the tip-of-the-day window against the topic table of a fresh program folder. Tests that
 * need other data change the table through the shared connection first; run then opens the window,
 * lets a step look inside and closes it. The first test works out the expected tip by itself, so a
 * change to the rule for choosing the day's tip has to be made here too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "common/globals.h"
#include "hbforms.h"
#include "runtime/core/cursor.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_registry.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/screenshot.h"
#include "support/test_runtime.h"
#include "tools/w_topic.h"

namespace {

using testing_support::dialogs;

class TopicTest : public ::testing::Test {
 protected:
  ProgramFolder folder;

  void SetUp() override {
    hbforms::load();
    rt::set_screen_size_override(1024, 768);
  }

  static std::vector<std::string> tips() {
    std::vector<std::string> out;
    rt::Cursor cur(*sqlca, "SELECT tip FROM topic ORDER BY id");
    cur.open();
    while (auto row = cur.fetch()) out.push_back(rt::as_string((*row)[0]));
    sqlca->commit();
    return out;
  }

  static void exec(const std::string& sql) {
    sqlca->execute_immediate(sql);
    ASSERT_EQ(sqlca->SQLCode, 0) << sqlca->SQLErrText;
    sqlca->commit();
  }

  static void run(const std::function<void(w_topic&, QWidget*)>& step) {
    ModalDriver driver;
    driver.then_window("w_topic", [&](QWidget* modal) {
      // A failed ASSERT leaves only step, so the close below still runs and open_window can
      // return.
      step(static_cast<w_topic&>(*rt::Window::of(modal)), modal);
      rt::Window::of(modal)->close();
    });
    rt::open_window("w_topic");
    EXPECT_EQ(driver.remaining(), 0);
    EXPECT_EQ(rt::find_open_window("w_topic"), nullptr);
  }
};

}  // namespace

TEST_F(TopicTest, ShowsTodaysTipOfTheTableCentred) {
  const std::vector<std::string> all = tips();
  ASSERT_EQ(all.size(), 12u);
  // One tip a day, in turn, by the day number of the local date.
  const long long day = QDate::currentDate().toJulianDay() - 1;
  const std::string today = all[static_cast<size_t>(day % static_cast<long long>(all.size()))];
  run([&](w_topic& w, QWidget* modal) {
    EXPECT_EQ(w.title(), "每日一贴");
    ASSERT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(w.dw_1->get_item_string(1, "tip"), today);
    EXPECT_TRUE(w.dw_1->read_only());
    EXPECT_TRUE(dialogs().asked.empty());
    const QRect frame = modal->frameGeometry();
    // Half of the 1024 by 768 screen set in SetUp.
    EXPECT_NEAR(frame.center().x(), 512, 2);
    EXPECT_NEAR(frame.center().y(), 384, 2);
    save_screenshot(modal, "w_topic");
  });
}

TEST_F(TopicTest, ASingleTipIsShownEveryDay) {
  // With one row the remainder is 0 on any day.
  exec("DELETE FROM topic WHERE id <> 7");
  run([&](w_topic& w, QWidget*) {
    ASSERT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(w.dw_1->get_item_string(1, "tip"), tips().at(0));
  });
}

TEST_F(TopicTest, NoTipsOrNoTableShowAnEmptyGridAndNoMessage) {
  // The order matters: the delete needs the table, which the second statement drops.
  for (const char* sql : {"DELETE FROM topic", "DROP TABLE topic"}) {
    SCOPED_TRACE(sql);
    exec(sql);
    run([&](w_topic& w, QWidget*) {
      EXPECT_EQ(w.dw_1->row_count(), 0);
      EXPECT_TRUE(w.dw_1->isVisible());
      EXPECT_TRUE(dialogs().asked.empty());
    });
  }
}

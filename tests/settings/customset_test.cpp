/*
 * Drives the w_customset dialog with mouse and key events and then checks what it left under
 * "last" in the settings file. A test fills the hbp table, opens the dialog through run, which
 * executes a step inside the window, and reads the keys back once the window has closed. Three
 * keys start with old answers, so a key left alone can be told from one written again. Expected
 * list contents come from a query on the same table, not from the order of insertion.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "common/globals.h"
#include "hbforms.h"
#include "outside/uo_cb_cancel.h"
#include "outside/uo_cb_help.h"
#include "outside/uo_commandbutton.h"
#include "outside/uo_ddlb.h"
#include "runtime/core/cursor.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/drop_down_list.h"
#include "runtime/ui/help.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/window_registry.h"
#include "settings/w_customset.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/screenshot.h"
#include "support/test_runtime.h"
#include "support/window_steps.h"

namespace {

// Clicks the round mark of a choice, where a person clicks (a click far right of the caption
// misses the button).
void choose(rt::RadioButton* rb) {
  // Half the height serves for both coordinates: a button 20 pixels high is clicked at (10, 10),
  // close to its left edge and at mid height.
  QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(rb->height() / 2, rb->height() / 2));
}

// gtest builds a new fixture object for each test, so the folder and its seeded keys start afresh
// and no test sees what another wrote.
class CustomsetTest : public ::testing::Test {
 protected:
  void SetUp() override { hbforms::load(); }

  // Earlier answers, so that a key the dialog must leave alone shows it did.
  ProgramFolder folder{
      {{"last", "whuizong", "旧"}, {"last", "whbpcpzl", "旧类"}, {"last", "wsjhqfxcpzl", "旧类"}}};

  void add_items(const std::vector<std::string>& categories) {
    // Repeated names make repeated rows, which is how a test checks that the list drops
    // duplicates.
    for (const std::string& c : categories)
      sqlca->execute("INSERT INTO hbp (cpzl, mc) VALUES (?, ?)", {c, "item"});
    sqlca->commit();
  }

  // The categories in the order the dialog's query returns them.
  std::vector<std::string> query_order() {
    std::vector<std::string> out;
    // Without ORDER BY the database chooses the order, so tests compare with this result instead
    // of a fixed list.
    rt::Cursor c(*sqlca, "SELECT DISTINCT hbp.cpzl FROM hbp");
    c.open();
    while (auto row = c.fetch()) out.push_back(rt::as_string((*row)[0]));
    return out;
  }

  static std::vector<std::string> items(const w_customset& w) {
    std::vector<std::string> out;
    // The list numbers its items from 1 up to and including total_items().
    for (int i = 1; i <= w.ddlb_1->total_items(); ++i) out.push_back(w.ddlb_1->item_text(i));
    return out;
  }

  // Opens the dialog and runs step inside it; the step must close it.
  void run(const std::function<void(w_customset&)>& step) {
    run_window<w_customset>("w_customset", step);
  }

  std::string last(const char* key) { return folder.ini("last", key); }
};

}  // namespace

TEST_F(CustomsetTest, OpensWithDefaultChoiceAndEachCategoryOnceInQueryOrder) {
  add_items({"邮票", "钱币", "邮票", "磁卡", "钱币", "邮票"});
  const std::vector<std::string> expected = query_order();
  // An ASSERT, because expected[0] below needs an entry to read.
  ASSERT_EQ(expected.size(), 3u);
  run([&](w_customset& w) {
    EXPECT_EQ(w.title(), "用户喜好设置");
    EXPECT_EQ(items(w), expected);
    EXPECT_EQ(w.ddlb_1->text(), expected[0]);
    EXPECT_FALSE(w.ddlb_1->isEnabled());
    EXPECT_FALSE(w.ddlb_1->isEditable());
    EXPECT_TRUE(w.rb_1->checked());
    EXPECT_FALSE(w.rb_2->checked() || w.rb_3->checked() || w.rb_4->checked());
    EXPECT_EQ(w.default_button(), w.cb_1);
    save_screenshot(w.widget(), "w_customset");
    // OK without touching anything.
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  // With rb_1 marked, OK empties whuizong but leaves the two category keys at their seeded values.
  EXPECT_EQ(last("whuizong"), "");
  EXPECT_EQ(last("whbpcpzl"), "旧类");
  EXPECT_EQ(last("wsjhqfxcpzl"), "旧类");
}

TEST_F(CustomsetTest, ChoiceButtonsMarkOneAndEnableTheListOnlyForCollections) {
  add_items({"邮票", "钱币"});
  run([&](w_customset& w) {
    choose(w.rb_2);
    EXPECT_TRUE(w.rb_2->checked());
    EXPECT_TRUE(w.ddlb_1->isEnabled());
    EXPECT_TRUE(w.ddlb_1->hasFocus());
    // A second click on the chosen button keeps it chosen.
    choose(w.rb_2);
    EXPECT_TRUE(w.rb_2->checked());
    // Typing does not invent a category.
    QTest::keyClicks(w.ddlb_1, "zz");
    EXPECT_NE(w.ddlb_1->text(), "zz");

    // rb_2 is marked at this point, so each of these clicks changes the choice, and the first must
    // disable the list again.
    for (rt::RadioButton* rb : {w.rb_4, w.rb_3, w.rb_1}) {
      choose(rb);
      int checked = 0;
      // checked() adds 0 or 1, so the sum is the number of marked buttons.
      for (rt::RadioButton* other : {w.rb_1, w.rb_2, w.rb_3, w.rb_4}) checked += other->checked();
      EXPECT_EQ(checked, 1);
      EXPECT_TRUE(rb->checked());
      EXPECT_FALSE(w.ddlb_1->isEnabled());
    }
    QTest::mouseClick(w.cb_2, Qt::LeftButton);  // Cancel writes nothing
  });
  EXPECT_EQ(last("whuizong"), "旧");
}

// One run of the OK test with the values expected afterwards. "#1" and "#2" in whuizong mean the
// first and second category in query order, known only at run time; whbpcpzl is then ignored.
struct ChoiceCase {
  const char* name;
  int choice;        // 2 collections, 3 savings, 4 securities
  bool pick_second;  // pick the second category from the list before choosing
  const char* whuizong;
  const char* whbpcpzl;
};

class CustomsetChoice : public CustomsetTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CustomsetChoice, OkWritesTheChosenPreference) {
  add_items({"邮票", "钱币", "磁卡"});
  const std::vector<std::string> order = query_order();
  const ChoiceCase& c = GetParam();
  std::string expected_hui = c.whuizong, expected_cpzl = c.whbpcpzl;
  // With the order A, B, C, "#2" sets both expected values to B.
  if (expected_hui == "#1") expected_hui = expected_cpzl = order[0];
  if (expected_hui == "#2") expected_hui = expected_cpzl = order[1];
  run([&](w_customset& w) {
    if (c.pick_second) {
      // The list is enabled only while rb_2 is chosen, so that click comes first; one Down key
      // then moves from the first item to the second.
      choose(w.rb_2);
      QTest::keyClick(w.ddlb_1, Qt::Key_Down);
      EXPECT_EQ(w.ddlb_1->text(), order[1]);
    }
    rt::RadioButton* rb = c.choice == 2 ? w.rb_2 : c.choice == 3 ? w.rb_3 : w.rb_4;
    // In the savings case this leaves rb_2 after a category was picked, and the pick must not
    // reach the category keys.
    choose(rb);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  EXPECT_EQ(last("whuizong"), expected_hui);
  EXPECT_EQ(last("whbpcpzl"), expected_cpzl);
  EXPECT_EQ(last("wsjhqfxcpzl"), expected_cpzl);
}

// The name function makes test names from ChoiceCase::name, so names must be unique and made of
// characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Choices, CustomsetChoice,
    ::testing::Values(ChoiceCase{"CollectionsListUntouched", 2, false, "#1", ""},
                      ChoiceCase{"CollectionsSecondCategory", 2, true, "#2", ""},
                      ChoiceCase{"SavingsAfterPickingCategory", 3, true, "储蓄存款统计", "旧类"},
                      ChoiceCase{"Securities", 4, false, "证券统计", "旧类"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomsetTest, NoCategoriesWritesEmptyCollectionsPreference) {
  // The empty table has to be tried first, because the second pass drops it for the rest of the
  // test.
  for (bool table_missing : {false, true}) {
    SCOPED_TRACE(table_missing ? "query fails" : "table empty");
    if (table_missing) {
      sqlca->execute_immediate("DROP TABLE hbp");
      sqlca->commit();
    }
    run([&](w_customset& w) {
      EXPECT_EQ(w.ddlb_1->total_items(), 0);
      EXPECT_EQ(w.ddlb_1->text(), "");
      choose(w.rb_2);
      QTest::mouseClick(w.cb_1, Qt::LeftButton);
    });
    EXPECT_EQ(last("whuizong"), "");
    EXPECT_EQ(last("whbpcpzl"), "");
    EXPECT_EQ(last("wsjhqfxcpzl"), "");
  }
}

TEST_F(CustomsetTest, HelpLooksBesideTheProgramNotInWorkdir) {
  // The help path expected below starts with this folder.
  gs_workdir = "/opt/qovi-program";
  run([&](w_customset& w) {
    QTest::mouseClick(w.cb_3, Qt::LeftButton);
    EXPECT_TRUE(w.is_open());
    ASSERT_EQ(rt::help_calls().size(), 1u);
    const rt::HelpCall& call = rt::help_calls()[0];
    EXPECT_EQ(call.file, "/opt/qovi-program/qovi.chm>main");
    EXPECT_EQ(call.topic, "customset.html");
    EXPECT_EQ(call.command, hh_display_topic);
    EXPECT_EQ(call.hwnd, w.handle());
    // Help leaves the dialog open, so the step closes it itself, as run requires; whuizong then
    // keeps its seeded value.
    w.close();
  });
  EXPECT_EQ(last("whuizong"), "旧");
}

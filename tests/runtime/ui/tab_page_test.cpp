/*
 * Checks the order in which a tab control and its pages call their handlers, and that a handler
 * can refuse a change of page. Pages are added first, construct_pages then runs their
 * constructors, and only after that is a tab selected.
 */
#include "runtime/ui/tab_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ui/tab_control.h"

TEST(TabPage, PagesRunTheirCreateInOrderAndHearSelectionChanges) {
  rt::TabControl tab(nullptr, "tab_1");
  std::vector<std::string> log;
  for (const char* name : {"tabpage_1", "tabpage_2"}) {
    auto* page = new rt::TabPage(&tab, name);
    page->constructor = [&log, name] { log.push_back(std::string(name) + ".create"); };
    page->selected = [&log, name] { log.push_back(std::string(name) + ".selected"); };
    tab.addTab(page, name);
  }
  tab.selectionchanged = [&](int o, int n) {
    log.push_back("changed " + std::to_string(o) + "->" + std::to_string(n));
  };
  tab.construct_pages();
  // Tabs count from 1, so this is the second page. Its own handler runs before the control's,
  // which gets the old and new numbers.
  tab.select_tab(2);
  EXPECT_EQ(log, (std::vector<std::string>{"tabpage_1.create", "tabpage_2.create",
                                           "tabpage_2.selected", "changed 1->2"}));
  ASSERT_NE(tab.tab_page(2), nullptr);
  EXPECT_EQ(tab.tab_page(2)->objectName(), "tabpage_2");
}

TEST(TabPage, SelectionChangingCanKeepTheOldPage) {
  rt::TabControl tab(nullptr, "tab_1");
  tab.addTab(new rt::TabPage(&tab, "tabpage_1"), "1");
  tab.addTab(new rt::TabPage(&tab, "tabpage_2"), "2");
  tab.construct_pages();
  int changed = 0;
  // A result of 1 refuses the change, so selectionchanged is not called.
  tab.selectionchanging = [](int, int) { return 1; };
  tab.selectionchanged = [&](int, int) { ++changed; };
  tab.select_tab(2);
  EXPECT_EQ(tab.selected_tab(), 1);
  EXPECT_EQ(changed, 0);
}

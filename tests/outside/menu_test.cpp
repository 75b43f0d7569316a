/*
 * Tests the main menu: its structure, its tool bar buttons, and how f_setmenufalse and
 * f_setmenutrue switch its items for the signed-off and signed-on states. The fixture makes the
 * menu before each test and destroys it afterwards, and the two functions work on that one shared
 * menu without being handed it. Items are addressed by dotted paths such as m_system.m_login.
 * Order matters in the state tests, because a later call overrides what earlier ones have set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "outside/f_setmenu.h"
#include "outside/m_main.h"
#include "runtime/ui/window_registry.h"
#include "support/test_runtime.h"

namespace {

class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override { menu_ = create_main_menu(); }
  void TearDown() override { destroy_main_menu(); }

  bool enabled(const std::string& path) {
    rt::Menu* m = menu_->find(path);
    EXPECT_NE(m, nullptr) << path;
    // EXPECT_NE records a failure but lets the code go on, so m is tested again before it is used.
    // A wrong path counts as disabled.
    return m && m->enabled();
  }

  m_main* menu_ = nullptr;
};

// Names of items directly below m_zj, without that prefix; the tests add it to build the path.
const std::vector<std::string> kZj = {"m_zjdjb",   "m_stkkh",  "m_newstock", "m_fhsp",  "m_tx",
                                      "m_stkcard", "m_stkset", "m_txout",    "m_stkmx", "m_zjmx",
                                      "m_addstk",  "m_stkzj1", "m_stkzj2",   "m_jj"};

TEST_F(MainMenu, HasTheItemsTheWindowsUseWhereTheyExpectThem) {
  EXPECT_EQ(main_menu(), menu_);
  const auto& top = menu_->items();
  // ASSERT rather than EXPECT, because the lines below index up to top[3] and must not run on a
  // shorter menu.
  ASSERT_GE(top.size(), 4u);
  EXPECT_EQ(top[0]->name(), "m_system");
  EXPECT_EQ(top[1]->name(), "m_admin");
  EXPECT_EQ(top[2]->name(), "m_select");
  EXPECT_EQ(top[3]->name(), "m_zj");
  const auto& sys = top[0]->items();
  ASSERT_GE(sys.size(), 3u);
  EXPECT_EQ(sys[0]->name(), "m_login");  // carries login.bmp
  EXPECT_EQ(sys[2]->name(), "m_exit");   // carries exit.bmp
  EXPECT_EQ(top[2]->items()[0]->name(), "m_hbp");
  EXPECT_NE(menu_->find("m_admin.m_datashared"), nullptr);
  for (const std::string& item : kZj) EXPECT_NE(menu_->find("m_zj." + item), nullptr) << item;
}

TEST_F(MainMenu, SignOnPasswordAndExitAreToolBarButtonsWithPictures) {
  std::vector<std::string> buttons;
  // A std::function, so that the lambda can call itself by name. It takes each item before its
  // children, so buttons ends up in menu order, which the comparison below relies on.
  std::function<void(rt::Menu*)> walk = [&](rt::Menu* m) {
    for (const auto& item : m->items()) {
      if (item->toolbar_item()) {
        buttons.push_back(item->toolbar_item_text());
        EXPECT_FALSE(item->toolbar_item_icon().pixmap(16, 16).isNull()) << item->name();
      }
      walk(item.get());
    }
  };
  walk(menu_);
  EXPECT_EQ(buttons, (std::vector<std::string>{"登录系统", "修改密码", "退出系统"}));
}

TEST_F(MainMenu, SignedOffLeavesOnlySignOnExitAndHelp) {
  ASSERT_EQ(f_setmenufalse(), 1);
  // The parent m_system must stay enabled as well, or its sign-on and exit items could not be
  // reached.
  EXPECT_TRUE(enabled("m_system"));
  EXPECT_TRUE(enabled("m_system.m_login"));
  EXPECT_TRUE(enabled("m_system.m_exit"));
  EXPECT_FALSE(enabled("m_system.m_changepwd"));
  EXPECT_TRUE(enabled("m_help"));
  EXPECT_TRUE(enabled("m_help.m_about"));
  EXPECT_FALSE(enabled("m_admin"));
  EXPECT_FALSE(enabled("m_admin.m_datashared"));
  EXPECT_FALSE(enabled("m_select.m_hbp"));
  for (const std::string& item : kZj) EXPECT_FALSE(enabled("m_zj." + item)) << item;
}

TEST_F(MainMenu, SignedOnEnablesEverythingAndLaterChangesStand) {
  // Starts from the signed-off state, so that the checks below show what f_setmenutrue changes and
  // not what a new menu already has.
  f_setmenufalse();
  ASSERT_EQ(f_setmenutrue(), 1);
  for (const char* path : {"m_system.m_login", "m_system.m_changepwd", "m_admin",
                           "m_admin.m_datashared", "m_select.m_hbp", "m_zj", "m_zj.m_jj"})
    EXPECT_TRUE(enabled(path)) << path;
  // What the sign-on window does next.
  menu_->find("m_system.m_login")->set_enabled(false);
  menu_->find("m_zj.m_stkkh")->set_enabled(false);
  EXPECT_FALSE(enabled("m_system.m_login"));
  EXPECT_FALSE(enabled("m_zj.m_stkkh"));
  // Cancel at sign-on: m_login enabled, then the signed-off state keeps it so.
  menu_->find("m_system.m_login")->set_enabled(true);
  // m_login was switched on just before, and the signed-off state must not take that back: after a
  // cancelled sign-on the user has to be able to try again.
  f_setmenufalse();
  EXPECT_TRUE(enabled("m_system.m_login"));
}

TEST(MainMenuLife, NoMenuBeforeTheFrameMakesOne) {
  // This test does without the fixture, whose SetUp would make a menu. With none present, both
  // switching functions return -1 instead of 1.
  destroy_main_menu();
  EXPECT_EQ(main_menu(), nullptr);
  EXPECT_EQ(f_setmenufalse(), -1);
  EXPECT_EQ(f_setmenutrue(), -1);
}

class FakeFrame : public rt::Window {
 public:
  FakeFrame() : rt::Window("w_main", rt::WindowKind::Main) {}
  void close_event() override { ++closed; }
  // Static, so that the count can be read after the frame has closed.
  static inline int closed = 0;
};

TEST_F(MainMenu, ExitClosesTheFrameAndForeignItemsSaySo) {
  FakeFrame::closed = 0;
  // Gives m_exit a frame to close: the fake one takes the name w_main in the window registry.
  rt::register_window("w_main", [] { return std::make_unique<FakeFrame>(); });
  ASSERT_NE(rt::open_window("w_main"), nullptr);
  menu_->find("m_zj.m_stkkh")->click();
  auto& d = testing_support::dialogs();
  // The foreign item only shows one message box. The frame must still be open afterwards, since
  // the count of 1 below is to come from m_exit.
  ASSERT_EQ(d.asked.size(), 1u);
  EXPECT_NE(d.asked[0].text.find("不属于本程序"), std::string::npos);
  menu_->find("m_system.m_exit")->click();
  EXPECT_EQ(FakeFrame::closed, 1);
  EXPECT_EQ(rt::find_open_window("w_main"), nullptr);
}

}  // namespace

/*
 * Clicks four main-menu items one after another and checks that each opens the window the table
 * pairs with it. The driver is armed before the click because the modal runs inside click(), and
 * its step closes the window so that the loop can go on.
 */
#include <gtest/gtest.h>

#include <string>

#include "hbforms.h"
#include "outside/m_main.h"
#include "runtime/ui/window_registry.h"
#include "support/fake_wine_prefix.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/test_runtime.h"

namespace {

struct ItemCase {
  const char* item;
  const char* window;
};

const ItemCase kItems[] = {
    {"m_admin.m_scanvirus", "w_scanvirus"},
    {"m_help.m_topic", "w_topic"},
    {"m_help.m_email", "w_email"},
    {"m_help.m_about", "w_about"},
};

}  // namespace

TEST(MenuItems, CheckTipFeedbackAndAboutOpenTheirWindows) {
  hbforms::load();
  ProgramFolder folder;
  FakeWinePrefix prefix;
  m_main* menu = create_main_menu();
  for (const ItemCase& c : kItems) {
    SCOPED_TRACE(c.item);
    ModalDriver driver;
    driver.then_window(c.window, [](QWidget* modal) { rt::Window::of(modal)->close(); });
    menu->find(c.item)->click();
    // Zero steps left proves that the expected window came up and was closed.
    EXPECT_EQ(driver.remaining(), 0);
  }
  // The mail window's client warning is the only message on the way.
  for (const auto& a : testing_support::dialogs().asked)
    EXPECT_EQ(a.title, "Vanteo家庭理财 4.59  发送电子邮件");
  destroy_main_menu();
}

/*
 * Queues test steps in a ModalDriver, opens the window and then checks the outcome. The steps are
 * queued before open_window because they run inside the modal window's event loop.
 */
#include "support/window_steps.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "common/message_codes.h"
#include "runtime/ui/window.h"
#include "runtime/ui/window_registry.h"
#include "support/test_runtime.h"

namespace testing_support {

rt::Window& active_window(QWidget* modal) {
  modal->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
  QCoreApplication::processEvents();
  return *rt::Window::of(modal);
}

void run_window_steps(const std::string& name, const std::function<void(rt::Window&)>& step,
                      ModalSteps more) {
  ModalDriver driver;
  // Capturing step by reference works because the driver is local and is destroyed before the
  // caller's step.
  driver.then_window(name, [&](QWidget* modal) { step(active_window(modal)); });
  for (auto& [next, s] : more) driver.then_window(next, s);
  rt::open_window(name);
  EXPECT_EQ(driver.remaining(), 0);
  EXPECT_EQ(rt::find_open_window(name), nullptr) << name << " is still open";
}

void expect_message(const char* title, const char* code, rt::Icon icon) {
  // ASSERT returns from this function on failure, so back() is not reached on an empty list; the
  // calling test carries on.
  ASSERT_FALSE(dialogs().asked.empty()) << "no message for " << code;
  const auto& a = dialogs().asked.back();
  EXPECT_EQ(a.title, title);
  EXPECT_EQ(a.text, message_text(code)) << "expected " << code;
  EXPECT_EQ(a.icon, icon);
}

}  // namespace testing_support

#include "test_runtime.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "runtime/core/clock.h"
#include "runtime/core/in_process_input_method.h"
#include "runtime/core/pauses.h"
#include "runtime/ui/application.h"
#include "runtime/ui/browser.h"
#include "runtime/ui/help.h"
#include "runtime/ui/help_recorder.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_access.h"
#include "runtime/ui/window_registry.h"

namespace testing_support {

namespace {
ScriptedDialogs* current_dialogs = nullptr;
}

ScriptedDialogs& dialogs() {
  if (!current_dialogs) {
    auto d = std::make_unique<ScriptedDialogs>();
    current_dialogs = d.get();
    rt::set_dialog_service(std::move(d));
  }
  return *current_dialogs;
}

int close_all_windows() {
  int visible = 0;
  std::vector<QPointer<rt::Window>> open;
  for (rt::Window* w : rt::open_windows()) open.emplace_back(w);
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (!*it) continue;
    if ((*it)->visible()) ++visible;
    force_close(*it);
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) {
      ++visible;
      w->hide();
    }
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return visible;
}

void force_close(rt::Window* w) {
  if (w) rt::WindowAccess::force_close(*w);
}

void reset_runtime() {
  rt::reset_halt();
  rt::clear_open_hooks();
  current_dialogs = nullptr;
  dialogs();
  rt::Clock::reset();
  // Pauses are recorded, never slept: a test checks them with rt::Pauses::recorded().
  rt::Pauses::record();
  rt::set_screen_size_override(0, 0);
  // Help calls are recorded, and no help window opens unless a test asks for the viewer.
  rt::set_help_service(std::make_unique<rt::HelpRecorder>());
  rt::clear_opened_urls();
  // Never the developer's own input method: a test switches one of its own.
  rt::set_input_method_switch(std::make_unique<rt::InProcessInputMethod>());
  rt::message().string_parm.clear();
  rt::Application& app = rt::application();
  app.toolbar_text = false;
  app.microhelp_default = "就绪";
  app.quit_on_last_window_closed = false;
}

}  // namespace testing_support

#include "runtime/core/gui_thread.h"

#include <QCoreApplication>
#include <QThread>

namespace rt {

bool on_gui_thread() {
  const QCoreApplication* app = QCoreApplication::instance();
  // Before the application exists there is only the one thread.
  return !app || QThread::currentThread() == app->thread();
}

void assert_gui_thread([[maybe_unused]] const char* what) {
  Q_ASSERT_X(on_gui_thread(), what, "used outside the event-loop thread");
}

}  // namespace rt

/*
 * Ties a QMainWindow to its Window through the "rt_window" property and passes close, resize,
 * activation and key events on to it. Resize and change events go through QMainWindow first.
 */
#include "runtime/ui/host_main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVariant>

#include "runtime/ui/host_events.h"
#include "runtime/ui/window.h"

namespace rt {

HostMainWindow::HostMainWindow(Window* w) {
  setProperty("rt_window", QVariant::fromValue(reinterpret_cast<quintptr>(w)));
}

Window* HostMainWindow::window_object() const {
  return Window::of(this);
}

void HostMainWindow::closeEvent(QCloseEvent* e) {
  host_close_event(window_object(), e);
}

void HostMainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (Window* w = window_object()) w->host_resized();
}

void HostMainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  host_change_event(window_object(), e);
}

void HostMainWindow::keyPressEvent(QKeyEvent* e) {
  // QMainWindow sees only the keys that the Window did not handle.
  if (!host_key_event(window_object(), e)) QMainWindow::keyPressEvent(e);
}

}  // namespace rt

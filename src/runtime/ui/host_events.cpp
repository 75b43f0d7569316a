/*
 * Hands the events of a host widget to its Window, whose address host_attach keeps as a number in
 * the widget's "rt_window" property. The handlers take the Window as a pointer that may be null,
 * and then a key counts as not handled.
 */
#include "runtime/ui/host_events.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVariant>

#include "runtime/ui/event_scope.h"
#include "runtime/ui/window.h"
#include "runtime/ui/window_access.h"

namespace rt {

void host_attach(QWidget* host, Window* w) {
  host->setProperty("rt_window", QVariant::fromValue(reinterpret_cast<quintptr>(w)));
}

Window* host_window(const QWidget* host) {
  return Window::of(host);
}

void host_close_event(Window* w, QCloseEvent* e) {
  // The Window hides the widget itself when it closes; a refused closequery keeps it.
  e->ignore();
  EventScope scope;
  if (w && w->is_open()) w->close();
}

void host_resize_event(Window* w) {
  if (w) WindowAccess::host_resized(*w);
}

void host_change_event(Window* w, QEvent* e) {
  // Qt sends ActivationChange on losing activation as well as on gaining it; isActiveWindow lets
  // only the gain through.
  if (w && e->type() == QEvent::ActivationChange && w->widget() && w->widget()->isActiveWindow())
    WindowAccess::host_activated(*w);
}

bool host_key_event(Window* w, QKeyEvent* e) {
  EventScope scope;
  return w && WindowAccess::handle_key(*w, e);
}

}  // namespace rt

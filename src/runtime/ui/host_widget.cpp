#include "runtime/ui/host_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVariant>

#include "runtime/ui/host_events.h"
#include "runtime/ui/window.h"

namespace rt {

HostWidget::HostWidget(Window* w) {
  setProperty("rt_window", QVariant::fromValue(reinterpret_cast<quintptr>(w)));
}

Window* HostWidget::window_object() const {
  return Window::of(this);
}

void HostWidget::closeEvent(QCloseEvent* e) {
  host_close_event(window_object(), e);
}

void HostWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (Window* w = window_object()) w->host_resized();
}

void HostWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  host_change_event(window_object(), e);
}

void HostWidget::keyPressEvent(QKeyEvent* e) {
  if (!host_key_event(window_object(), e)) QWidget::keyPressEvent(e);
}

}  // namespace rt

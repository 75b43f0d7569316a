#include "runtime/ui/host_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVariant>

#include "runtime/ui/host_events.h"
#include "runtime/ui/window.h"

namespace rt {

HostDialog::HostDialog(Window* w) {
  setProperty("rt_window", QVariant::fromValue(reinterpret_cast<quintptr>(w)));
}

Window* HostDialog::window_object() const {
  return Window::of(this);
}

void HostDialog::closeEvent(QCloseEvent* e) {
  host_close_event(window_object(), e);
}

void HostDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (Window* w = window_object()) w->host_resized();
}

void HostDialog::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  host_change_event(window_object(), e);
}

void HostDialog::keyPressEvent(QKeyEvent* e) {
  // QDialog's own Enter handling would press whichever button is auto-default.
  if (host_key_event(window_object(), e)) return;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
    e->ignore();
    return;
  }
  QDialog::keyPressEvent(e);
}

void HostDialog::reject() {
  if (Window* w = window_object(); w && w->is_open()) w->close();
}

}  // namespace rt

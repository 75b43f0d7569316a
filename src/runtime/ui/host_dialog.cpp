#include "runtime/ui/host_dialog.h"

#include <QKeyEvent>

#include "runtime/ui/window.h"

namespace rt {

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

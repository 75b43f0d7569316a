#pragma once

#include <QDialog>

#include "runtime/ui/host_events.h"

namespace rt {

// The top-level widget of Response windows.
class HostDialog : public Host<QDialog> {
  Q_OBJECT

 public:
  explicit HostDialog(Window* w) : Host(w) {}
  void reject() override;  // Esc and the title bar close go through the Window

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace rt

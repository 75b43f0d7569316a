#pragma once

#include <QMainWindow>

#include "runtime/ui/host_events.h"

namespace rt {

// The top-level widget of MDI frames.
class HostMainWindow : public Host<QMainWindow> {
  Q_OBJECT

 public:
  explicit HostMainWindow(Window* w) : Host(w) {}
};

}  // namespace rt

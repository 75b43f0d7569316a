#pragma once

#include <QWidget>

#include "runtime/ui/host_events.h"

namespace rt {

// The top-level widget of Main and Popup windows.
class HostWidget : public Host<QWidget> {
  Q_OBJECT

 public:
  explicit HostWidget(Window* w);
};

}  // namespace rt

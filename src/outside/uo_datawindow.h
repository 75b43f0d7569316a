#pragma once

#include "runtime/ui/data_window.h"

// The program's DataWindow control. It adds nothing to the runtime's: a database error is
// shown by the runtime's report before the window's own message.
class uo_datawindow : public rt::DataWindow {
  Q_OBJECT

 public:
  explicit uo_datawindow(QWidget* parent = nullptr);
};

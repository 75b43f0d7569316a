#pragma once

#include "runtime/ui/window.h"
#include "ui_w_datexz.h"

// The time-range dialog: two date fields with OK and Cancel. Its buttons do what their
// ancestors do; nothing of its own.
// The controls and their layout are in w_datexz.ui.
class w_datexz : public rt::Window, public Ui::w_datexz {
  Q_OBJECT

 public:
  w_datexz();

  void create() override;
};

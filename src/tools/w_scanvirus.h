#pragma once

#include "runtime/ui/window.h"
#include "ui_w_scanvirus.h"

// A read-only report of the places where Windows starts programs by itself: the verdicts on
// win.ini and system.ini and the value names of the Run keys.
// The controls and their layout are in w_scanvirus.ui; this class holds the events.
class w_scanvirus : public rt::Window, public Ui::w_scanvirus {
  Q_OBJECT

 public:
  w_scanvirus();

  void create() override;
  void open() override;

 private:
  void wire();
  void cb_1_clicked();
};

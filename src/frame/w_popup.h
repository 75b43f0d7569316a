#pragma once

#include "runtime/ui/window.h"
#include "ui_w_popup.h"

// A one-line form of the status strip: user name and date-time text. Hidden and disabled
// as designed; nothing in the program opens it.
// The controls and their layout are in w_popup.ui; this class holds the events.
class w_popup : public rt::Window, public Ui::w_popup {
  Q_OBJECT

 public:
  w_popup();

  void create() override;
  void open() override;
  void timer() override;
};

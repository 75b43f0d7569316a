#pragma once

#include "runtime/ui/window.h"
#include "ui_w_customset.h"

// Asks what the household mainly uses the program for and records it in hb.ini [last].
// The controls and their layout are in w_customset.ui; this class holds the events.
class w_customset : public rt::Window, public Ui::w_customset {
  Q_OBJECT

 public:
  w_customset();

  void create() override;
  void open() override;

 private:
  void wire();
  // The clicked event of each choice rb_1 … rb_4: the one choice marked.
  void rb_clicked(rt::RadioButton* chosen);
  void cb_1_clicked();
  void cb_3_clicked();
};

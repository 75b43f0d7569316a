#pragma once

#include "runtime/ui/window.h"
#include "ui_w_add_user.h"

// Adds a user of the program: login name, person's name, password typed twice and rights.
// The controls and their layout are in w_add_user.ui; this class holds the events.
class w_add_user : public rt::Window, public Ui::w_add_user {
  Q_OBJECT

 public:
  w_add_user();

  void create() override;
  void open() override;

 private:
  void wire();
  void sle_1_getfocus();
  void sle_1_help();
  void sle_11_getfocus();
  void sle_11_losefocus();
  void sle_2_getfocus();
  void sle_3_getfocus();
  void rb_2_getfocus();
  void rb_1_getfocus();
  void cb_1_clicked();
  void cb_3_clicked();
};

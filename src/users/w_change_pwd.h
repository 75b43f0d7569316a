#pragma once

#include "outside/n_tooltip.h"
#include "outside/nvo_tooltip.h"
#include "runtime/ui/window.h"
#include "ui_w_change_pwd.h"

// Changes the stored password of one user: an operator his own (with the old password), an
// administrator anyone's.
// The controls and their layout are in w_change_pwd.ui; this class holds the events.
class w_change_pwd : public rt::Window, public Ui::w_change_pwd {
  Q_OBJECT

 public:
  w_change_pwd();

  void create() override;
  void open() override;

  nvo_tooltip tooltip;
  n_tooltip inv_tooltip;

 private:
  void wire();
  void sle_1_getfocus();
  void sle_1_ue_clicked();
  void sle_4_getfocus();
  void sle_mousemove(uo_sle* sle, int flags, int x, int y);
  void cb_1_clicked();
  void cb_3_clicked();
};

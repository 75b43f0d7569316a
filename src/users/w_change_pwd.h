#pragma once

#include "outside/n_tooltip.h"
#include "outside/nvo_tooltip.h"
#include "runtime/ui/window.h"

namespace rt {
class StaticText;
}
class uo_sle;
class uo_commandbutton;
class uo_cb_cancel;
class uo_cb_help;
class uo_icon;

// Changes the stored password of one user: an operator his own (with the old password), an
// administrator anyone's.
class w_change_pwd : public rt::Window {
  Q_OBJECT

 public:
  w_change_pwd();

  void create() override;
  void open() override;

  uo_sle* sle_1 = nullptr;
  uo_sle* sle_2 = nullptr;
  uo_sle* sle_3 = nullptr;
  uo_sle* sle_4 = nullptr;
  uo_commandbutton* cb_1 = nullptr;
  uo_cb_cancel* cb_2 = nullptr;
  uo_cb_help* cb_3 = nullptr;
  uo_icon* uo_1 = nullptr;
  rt::StaticText* st_1 = nullptr;
  rt::StaticText* st_2 = nullptr;
  rt::StaticText* st_3 = nullptr;
  rt::StaticText* st_4 = nullptr;

  nvo_tooltip tooltip;
  n_tooltip inv_tooltip;

 private:
  void change_password();
};

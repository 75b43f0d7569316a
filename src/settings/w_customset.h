#pragma once

#include "runtime/ui/window.h"

namespace rt {
class GroupBox;
class RadioButton;
class StaticText;
}  // namespace rt
class uo_ddlb;
class uo_commandbutton;
class uo_cb_cancel;
class uo_cb_help;

// Asks what the household mainly uses the program for and records it in hb.ini [last].
class w_customset : public rt::Window {
  Q_OBJECT

 public:
  w_customset();

  void create() override;
  void open() override;

  uo_ddlb* ddlb_1 = nullptr;
  uo_cb_help* cb_3 = nullptr;
  uo_cb_cancel* cb_2 = nullptr;
  uo_commandbutton* cb_1 = nullptr;
  rt::StaticText* st_1 = nullptr;
  rt::RadioButton* rb_4 = nullptr;
  rt::RadioButton* rb_3 = nullptr;
  rt::RadioButton* rb_2 = nullptr;
  rt::RadioButton* rb_1 = nullptr;
  rt::GroupBox* gb_1 = nullptr;

 private:
  void choose(rt::RadioButton* chosen);
  void save();
};

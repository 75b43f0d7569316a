#pragma once

#include <string>

#include "outside/n_tooltip.h"
#include "outside/nvo_tooltip.h"
#include "runtime/ui/window.h"

namespace rt {
class StaticText;
class CheckBox;
}  // namespace rt
class uo_sle;
class uo_commandbutton;
class uo_cb_cancel;
class uo_icon;

// The sign-on window: checks a login name and password against table data, sets the signed-on
// user, starts the frame's memo timer, enables the menu and runs the first-run dialogs.
class w_login : public rt::Window {
  Q_OBJECT

 public:
  w_login();

  void create() override;
  void open() override;
  void close_event() override;

  // The edition mark at the end of an application name: the parenthesised text, trailing
  // blanks ignored ("Vanteo 4.59 (Corvel) " → "(Corvel)"); "" when there is none.
  static std::string edition_mark(const std::string& appname);

  rt::StaticText* st_1 = nullptr;
  uo_sle* sle_1 = nullptr;
  rt::StaticText* st_2 = nullptr;
  uo_sle* sle_2 = nullptr;
  rt::CheckBox* cbx_1 = nullptr;
  uo_commandbutton* cb_1 = nullptr;
  uo_cb_cancel* cb_2 = nullptr;
  rt::StaticText* st_3 = nullptr;
  rt::StaticText* st_4 = nullptr;
  rt::StaticText* st_5 = nullptr;
  uo_icon* uo_1 = nullptr;

  nvo_tooltip tooltip;
  n_tooltip inv_tooltip;

 private:
  void sign_on();
  void show_help(const char* topic);
};

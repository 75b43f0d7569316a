#pragma once

#include <string>

#include "outside/n_tooltip.h"
#include "outside/nvo_tooltip.h"
#include "runtime/ui/window.h"
#include "ui_w_login.h"

// The sign-on window: checks a login name and password against table data, sets the signed-on
// user, starts the frame's memo timer, enables the menu and runs the first-run dialogs.
// The controls and their layout are in w_login.ui; this class holds the events.
class w_login : public rt::Window, public Ui::w_login {
  Q_OBJECT

 public:
  w_login();

  void create() override;
  void open() override;
  void close_event() override;

  // The edition mark at the end of an application name: the parenthesised text, trailing
  // blanks ignored ("Vanteo 4.59 (Corvel) " → "(Corvel)"); "" when there is none.
  static std::string edition_mark(const std::string& appname);

  nvo_tooltip tooltip;
  n_tooltip inv_tooltip;

 private:
  void wire();
  void cb_1_clicked();  // the sign-on
  void cb_2_clicked();
  void cb_1_ue_keydown(int key, int keyflags);
  void cb_2_ue_keydown(int key, int keyflags);
  // sle_1 and sle_2 share their getfocus, ue_clicked and mousemove events.
  void sle_getfocus(uo_sle* sle);
  void sle_ue_clicked(uo_sle* sle);
  void sle_mousemove(uo_sle* sle, int flags, int x, int y);
  void sle_2_modified();
  void cbx_1_clicked();
  void cbx_1_mousemove(int flags, int x, int y);
  // st_1, st_2 and st_4 share their mousemove event.
  void st_mousemove(rt::StaticText* st, int flags, int x, int y);
  void st_4_clicked();
  void st_5_clicked();
  void show_help(const char* topic);
};

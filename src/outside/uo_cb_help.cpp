/*
 * A command button that adds only its caption here.
 */
#include "outside/uo_cb_help.h"

uo_cb_help::uo_cb_help(QWidget* parent, const std::string& name) : uo_commandbutton(parent, name) {
  set_text("帮助(&H)");
}

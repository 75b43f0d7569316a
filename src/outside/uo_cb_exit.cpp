/*
 * Closes the window around the button after the inherited click step; without a window nothing
 * happens.
 */
#include "outside/uo_cb_exit.h"

#include "runtime/ui/window.h"

uo_cb_exit::uo_cb_exit(QWidget* parent, const std::string& name) : uo_commandbutton(parent, name) {
  set_text("退出(&X)");
}

void uo_cb_exit::ancestor_clicked() {
  uo_commandbutton::ancestor_clicked();
  if (rt::Window* w = rt::Window::of(this)) w->close();
}

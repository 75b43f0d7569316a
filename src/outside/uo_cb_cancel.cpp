/*
 * Closes the window around the button, once the base class's click handling has run.
 */
#include "outside/uo_cb_cancel.h"

#include "runtime/ui/window.h"

uo_cb_cancel::uo_cb_cancel(QWidget* parent, const std::string& name)
    : uo_commandbutton(parent, name) {
  set_text("取消");
}

void uo_cb_cancel::ancestor_clicked() {
  uo_commandbutton::ancestor_clicked();
  if (rt::Window* w = rt::Window::of(this)) w->close();
}

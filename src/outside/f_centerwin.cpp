#include "outside/f_centerwin.h"

#include "runtime/ui/window.h"

int f_centerwin(rt::Window* w) {
  if (w == nullptr) return -1;
  rt::center_on_screen(w);
  return 1;
}

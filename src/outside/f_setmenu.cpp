#include "outside/f_setmenu.h"

#include <string>

#include "outside/m_main.h"

namespace {

void enable_all(rt::Menu* m, bool on) {
  for (const auto& child : m->items()) {
    if (child->is_separator()) continue;
    child->set_enabled(on);
    enable_all(child.get(), on);
  }
}

// What works without a signed-on user: signing on, leaving and help.
bool needs_no_user(const std::string& path) {
  return path == "m_system" || path == "m_system.m_login" || path == "m_system.m_exit" ||
         path == "m_help" || path.rfind("m_help.", 0) == 0;
}

void set_signed_off(rt::Menu* m, const std::string& prefix) {
  for (const auto& child : m->items()) {
    if (child->is_separator()) continue;
    const std::string path = prefix.empty() ? child->name() : prefix + "." + child->name();
    child->set_enabled(needs_no_user(path));
    set_signed_off(child.get(), path);
  }
}

}  // namespace

int f_setmenufalse() {
  m_main* menu = main_menu();
  if (menu == nullptr) return -1;
  set_signed_off(menu, "");
  return 1;
}

int f_setmenutrue() {
  m_main* menu = main_menu();
  if (menu == nullptr) return -1;
  enable_all(menu, true);
  return 1;
}

#pragma once

#include "runtime/ui/menu.h"

// The main frame's menu: m_system, m_admin, m_select, m_zj, m_help, in that order.
// Items whose windows belong to this program open them by class name; the others say that
// their window is not part of this program.
class m_main : public rt::Menu {
 public:
  m_main();
};

// The menu w_main created; nullptr before create_main_menu() and after destroy_main_menu().
m_main* main_menu();
// For w_main's create: makes the menu (replacing an earlier one) and returns it.
m_main* create_main_menu();
// For w_main's destroy.
void destroy_main_menu();

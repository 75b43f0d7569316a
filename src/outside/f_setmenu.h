#pragma once

// Signed-off state of main_menu(): only what needs no signed-on user stays enabled (the
// system menu with m_login and m_exit, the help menu). Does nothing before w_main made the menu.
int f_setmenufalse();

// Signed-on state: every item enabled.
int f_setmenutrue();

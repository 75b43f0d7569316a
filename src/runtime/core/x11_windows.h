#pragma once

#include <string>

namespace rt {

// FindWindowA stand-in: the viewable top-level window whose _NET_WM_NAME (UTF-8) or WM_NAME
// equals the title exactly; 0 when there is none or no display.
unsigned long find_top_level_window(const std::string& exact_title);

// BringWindowToTop: asks the window manager to activate it, raises it and gives it focus.
bool bring_window_to_top(unsigned long id);

// ShowWindow; 3 = maximized (fills the screen also when no window manager runs).
bool show_window(unsigned long id, int command);

}  // namespace rt

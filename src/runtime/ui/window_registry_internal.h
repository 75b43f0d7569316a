#pragma once

// Internal to the runtime: what Window tells the registry when it closes.

#include <string>

namespace rt {

class Window;

void unregister_open_window(Window* w);
// Keeps a closing window's return value for its opener.
void note_return(const Window* w, const std::string& string_parm, double double_parm);

}  // namespace rt

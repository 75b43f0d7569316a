#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ui/window.h"

namespace rt {

using WindowFactory = std::function<std::unique_ptr<Window>()>;

void register_window(const std::string& class_name, WindowFactory factory);
bool is_registered(const std::string& class_name);

// Creates, create(), shows, open(). A class already open is activated and returned.
// A Response window blocks until it has closed and then returns nullptr.
Window* open_window(const std::string& class_name);
Window* open_window_with_parm(const std::string& class_name, const std::string& parm);

Window* find_open_window(const std::string& class_name);
std::vector<Window*> open_windows();  // oldest first

// The message object: the string parameter of a window opened with one, and what the last
// response window gave back with close_with_return.
struct Message {
  std::string string_parm;
  double double_parm = 0;
};
Message& message();

// What a response window closed with: returned is false when it closed without a value.
struct ReturnValue {
  bool returned = false;
  std::string string_parm;
  double double_parm = 0;
};
// Opens a response window (blocking until it closes) and gives back its return value.
ReturnValue open_for_return(const std::string& class_name);
ReturnValue open_for_return_with_parm(const std::string& class_name, const std::string& parm);

// Runs the close events of all open windows (newest first), ends the event loops and the
// program; later open_window calls open nothing.
void halt_close();
bool halted();
void reset_halt();

// Tests: runs after the window's open event, queued into its event loop.
using OpenHook = std::function<void(Window&)>;
void set_open_hook(const std::string& class_name, OpenHook hook);
void clear_open_hooks();

}  // namespace rt

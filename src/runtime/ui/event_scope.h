#pragma once

#include <functional>

namespace rt {

// Marks the run of a window's event script (a control's, a menu item's, a timer's). A window
// closed inside one is destroyed only once the outermost script has returned to the event
// loop, so that Qt never returns into a menu, action or widget that the script freed.
class EventScope {
 public:
  EventScope();
  ~EventScope();
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;

  static bool active();
  // Runs fn now when no script runs, else from the event loop after the outermost has ended.
  static void after_scripts(std::function<void()> fn);
  // Runs what still waits (the program's end, where no event loop will run it).
  static void run_pending();
};

}  // namespace rt

#pragma once

// Internal to the runtime: for the registry, the host widgets and the test support only.

#include "runtime/ui/window.h"

class QEventLoop;
class QKeyEvent;

namespace rt {

// What the runtime itself does to a window and its window classes must not: mark it open,
// run its modal loop, close it without asking, hand it the host widget's events.
class WindowAccess {
 public:
  static void mark_open(Window& w) { w.mark_open(); }
  static void set_modal_loop(Window& w, QEventLoop* loop) { w.set_modal_loop(loop); }
  // The close event without asking closequery.
  static void force_close(Window& w) { w.force_close(); }
  // Enter presses the default button, Esc the cancel button.
  static bool handle_key(Window& w, QKeyEvent* e) { return w.handle_key(e); }
  // Forwards the client size as resize_event.
  static void host_resized(Window& w) { w.host_resized(); }
  static void host_activated(Window& w) { w.host_activated(); }
};

}  // namespace rt

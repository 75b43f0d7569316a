#pragma once

namespace rt {

// The program has one thread: every window, transaction and DataStore lives on the thread
// that runs the event loop, and long work runs in blocks between events. Debug builds stop
// at the first object used from another thread.
bool on_gui_thread();
void assert_gui_thread(const char* what);

}  // namespace rt

/*
 * Keeps the class names of opened windows in one function-local list, which registering the
 * start-up windows empties so that names from an earlier test do not count.
 */
#include "recording_window.h"

#include "runtime/ui/window_registry.h"

RecordingWindow::RecordingWindow(std::string class_name)
    : rt::Window(std::move(class_name), rt::WindowKind::Main) {}

void RecordingWindow::open() {
  opened().push_back(class_name());
}

std::vector<std::string>& RecordingWindow::opened() {
  static std::vector<std::string> v;
  return v;
}

void RecordingWindow::register_startup_windows() {
  opened().clear();
  for (const char* name : {"w_main", "w_login"})
    rt::register_window(name, [name] { return std::make_unique<RecordingWindow>(name); });
}

#pragma once

#include <string>
#include <vector>

#include "runtime/ui/window.h"

// Stands in for w_main and w_login in the start-up tests: records that it opened.
class RecordingWindow : public rt::Window {
 public:
  explicit RecordingWindow(std::string class_name);
  void open() override;

  static std::vector<std::string>& opened();
  // Registers the two windows that hb.open opens.
  static void register_startup_windows();
};

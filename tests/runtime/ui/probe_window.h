#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/ui/window.h"
#include "runtime/ui/window_registry.h"

// A window whose events are recorded in a shared log and can be given behaviour per test.
class ProbeWindow : public rt::Window {
 public:
  ProbeWindow(std::string name, rt::WindowKind kind, std::vector<std::string>* log)
      : rt::Window(name, kind), log_(log) {}

  std::function<void(ProbeWindow&)> on_create, on_open, on_timer;
  bool allow_close = true;

  void create() override {
    note("create");
    if (on_create) on_create(*this);
  }
  void open() override {
    note("open");
    if (on_open) on_open(*this);
  }
  bool closequery() override {
    note("closequery");
    return allow_close;
  }
  void close_event() override { note("close"); }
  void timer() override {
    note("timer");
    if (on_timer) on_timer(*this);
  }

  void note(const std::string& what) {
    if (log_) log_->push_back(class_name() + "." + what);
  }

 private:
  std::vector<std::string>* log_;
};

// Registers class_name as a ProbeWindow; setup runs on each new instance.
inline void register_probe(const std::string& class_name, rt::WindowKind kind,
                           std::vector<std::string>* log,
                           std::function<void(ProbeWindow&)> setup = {}) {
  rt::register_window(class_name, [=]() {
    auto w = std::make_unique<ProbeWindow>(class_name, kind, log);
    if (setup) setup(*w);
    return w;
  });
}

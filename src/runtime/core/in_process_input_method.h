#pragma once

#include "runtime/core/input_method_switch.h"

namespace rt {

// Stands in where no input-method framework answers: the program keeps the state itself, so
// that what it switched on reads back as on.
class InProcessInputMethod : public InputMethodSwitch {
 public:
  explicit InProcessInputMethod(bool active = false) : active_(active) {}

  bool is_active() override { return active_; }
  bool set_active(bool on) override {
    active_ = on;
    return true;
  }

 private:
  bool active_;
};

}  // namespace rt

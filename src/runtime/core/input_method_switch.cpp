/*
 * Keeps one owned switch in a function-local static, creates a SessionInputMethod whenever that
 * slot is empty, and lets a replacement destroy the previous one, ending references to it.
 */
#include "runtime/core/input_method_switch.h"

#include "runtime/core/session_input_method.h"

namespace rt {

namespace {

std::unique_ptr<InputMethodSwitch>& current() {
  static std::unique_ptr<InputMethodSwitch> instance;
  return instance;
}

}  // namespace

InputMethodSwitch& input_method_switch() {
  if (!current()) current() = std::make_unique<SessionInputMethod>();
  return *current();
}

void set_input_method_switch(std::unique_ptr<InputMethodSwitch> replacement) {
  current() = std::move(replacement);
}

}  // namespace rt

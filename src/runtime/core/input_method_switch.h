#pragma once

#include <memory>

namespace rt {

// Switches the user's input method (the Chinese one) on and off for the focused window.
class InputMethodSwitch {
 public:
  virtual ~InputMethodSwitch() = default;
  virtual bool is_active() = 0;
  // Returns false when the switch could not be delivered.
  virtual bool set_active(bool on) = 0;
};

// The switch the program uses: fcitx5 where it runs on the session bus, an in-process one
// otherwise (SessionInputMethod), made at first use.
InputMethodSwitch& input_method_switch();
// Replaces the program's switch (tests); nullptr goes back to the session's.
void set_input_method_switch(std::unique_ptr<InputMethodSwitch> replacement);

}  // namespace rt

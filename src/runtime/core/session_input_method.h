#pragma once

#include <QDBusConnection>

#include "runtime/core/fcitx5_controller.h"
#include "runtime/core/in_process_input_method.h"
#include "runtime/core/input_method_switch.h"

namespace rt {

// fcitx5 where its controller is on the bus, asked at every use (it may start or quit while
// the program runs); the in-process switch otherwise.
class SessionInputMethod : public InputMethodSwitch {
 public:
  SessionInputMethod();  // the session bus
  explicit SessionInputMethod(QDBusConnection bus);

  bool is_active() override;
  bool set_active(bool on) override;

 private:
  InputMethodSwitch& current();

  Fcitx5Controller fcitx5_;
  InProcessInputMethod in_process_;
};

}  // namespace rt

/*
 * Forwards each call to the switch that current() picks at that moment; the choice is not stored,
 * so two calls in a row may reach different switches.
 */
#include "runtime/core/session_input_method.h"

namespace rt {

SessionInputMethod::SessionInputMethod() : SessionInputMethod(QDBusConnection::sessionBus()) {}

SessionInputMethod::SessionInputMethod(QDBusConnection bus) : fcitx5_(std::move(bus)) {}

bool SessionInputMethod::is_active() {
  return current().is_active();
}

bool SessionInputMethod::set_active(bool on) {
  return current().set_active(on);
}

InputMethodSwitch& SessionInputMethod::current() {
  if (fcitx5_.running()) return fcitx5_;
  return in_process_;
}

}  // namespace rt

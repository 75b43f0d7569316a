#pragma once

#include <QDBusConnection>
#include <QString>

#include "runtime/core/input_method_switch.h"

namespace rt {

// fcitx5's controller on a D-Bus connection (org.fcitx.Fcitx5, /controller,
// org.fcitx.Fcitx.Controller1). Activate and Deactivate act on the input context that has
// the focus, which is the program's focused field.
class Fcitx5Controller : public InputMethodSwitch {
 public:
  explicit Fcitx5Controller(QDBusConnection bus);

  // The controller's service has an owner on the bus.
  bool running() const;
  // State(): 0 no input context, 1 plain keyboard, 2 the input method; -1 when it does not
  // answer.
  int state() const;

  bool is_active() override;
  bool set_active(bool on) override;

 private:
  bool call(const QString& method) const;

  QDBusConnection bus_;
};

}  // namespace rt

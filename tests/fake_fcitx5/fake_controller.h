#pragma once

#include <QObject>

// The part of fcitx5's controller that the program speaks to, keeping the state in memory.
class FakeController : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.Controller1")

 public:
  explicit FakeController(int state) : state_(state) {}

 public Q_SLOTS:
  int State() const { return state_; }
  void Activate() { state_ = 2; }
  void Deactivate() { state_ = 1; }

 private:
  int state_;
};

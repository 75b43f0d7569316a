#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace testing_support {

// A D-Bus session bus of the test's own (dbus-daemon --session), gone with the object; the
// test's connection to it is connection().
class PrivateSessionBus {
 public:
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  bool started() const { return !address_.isEmpty(); }
  const QString& address() const { return address_; }
  QDBusConnection connection() const;

 private:
  QProcess daemon_;
  QString address_;
  QString connection_name_;
};

// The fake fcitx5 controller (tests/fake_fcitx5) serving on a bus until stopped.
class FakeFcitx5 {
 public:
  FakeFcitx5(const PrivateSessionBus& bus, int initial_state);
  ~FakeFcitx5();
  FakeFcitx5(const FakeFcitx5&) = delete;
  FakeFcitx5& operator=(const FakeFcitx5&) = delete;

  bool ready() const { return ready_; }
  qint64 pid() const { return process_.processId(); }
  void stop();

 private:
  QProcess process_;
  bool ready_ = false;
};

}  // namespace testing_support

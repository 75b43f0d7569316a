/*
 * Drives the input method over D-Bus with blocking calls, each bounded by the same timeout. A
 * missing connection, an error reply or a timeout turns into false or -1, so callers see no D-Bus
 * errors.
 */
#include "runtime/core/fcitx5_controller.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace rt {

namespace {

constexpr const char* kService = "org.fcitx.Fcitx5";
constexpr const char* kPath = "/controller";
constexpr const char* kInterface = "org.fcitx.Fcitx.Controller1";
constexpr int kActive = 2;
// A focus change waits on these calls: an input method that hangs must not hang the program.
constexpr int kTimeoutMs = 1000;

}  // namespace

Fcitx5Controller::Fcitx5Controller(QDBusConnection bus) : bus_(std::move(bus)) {}

bool Fcitx5Controller::running() const {
  if (!bus_.isConnected()) return false;
  // Asks the bus daemon, not the service itself, so the answer does not depend on the input method
  // responding.
  QDBusMessage ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "NameHasOwner");
  ask << QString::fromLatin1(kService);
  const QDBusReply<bool> reply = bus_.call(ask, QDBus::Block, kTimeoutMs);
  return reply.isValid() && reply.value();
}

int Fcitx5Controller::state() const {
  if (!bus_.isConnected()) return -1;
  const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, "State");
  const QDBusReply<int> reply = bus_.call(ask, QDBus::Block, kTimeoutMs);
  return reply.isValid() ? reply.value() : -1;
}

bool Fcitx5Controller::is_active() {
  // The -1 of an unanswered call compares unequal too, so no answer reads as not active.
  return state() == kActive;
}

bool Fcitx5Controller::set_active(bool on) {
  return call(on ? "Activate" : "Deactivate");
}

bool Fcitx5Controller::call(const QString& method) const {
  if (!bus_.isConnected()) return false;
  const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  // An error or a timeout comes back as a message of another type. A reply shows that the call was
  // accepted; the new state is not read back.
  return bus_.call(ask, QDBus::Block, kTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace rt

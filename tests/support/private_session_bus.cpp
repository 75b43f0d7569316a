/*
 * Runs a private dbus-daemon as a child process, takes the bus address from the first line it
 * prints and opens a named Qt connection to it. The fake controller is a second child process,
 * given that address through its environment. A failed start does not throw but leaves started()
 * or ready() false, so tests check those first.
 */
#include "support/private_session_bus.h"

#include <QProcessEnvironment>
#include <QUuid>

namespace testing_support {

namespace {

constexpr int kStartMs = 10000;

QString first_line(QProcess& p) {
  // Output can arrive in pieces, so this loops until a whole line is buffered; kStartMs limits
  // each wait, not the total.
  while (!p.canReadLine()) {
    if (!p.waitForReadyRead(kStartMs)) return {};
  }
  return QString::fromUtf8(p.readLine()).trimmed();
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
  daemon_.setProcessChannelMode(QProcess::SeparateChannels);
  daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
  if (!daemon_.waitForStarted(kStartMs)) return;
  address_ = first_line(daemon_);
  if (address_.isEmpty()) return;
  connection_name_ = "qovi-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QDBusConnection::connectToBus(address_, connection_name_);
}

PrivateSessionBus::~PrivateSessionBus() {
  if (!connection_name_.isEmpty()) QDBusConnection::disconnectFromBus(connection_name_);
  if (daemon_.state() != QProcess::NotRunning) {
    daemon_.terminate();
    // Asks politely first and kills only after kStartMs; the wait that follows lets the process
    // end before the QProcess is destroyed.
    if (!daemon_.waitForFinished(kStartMs)) daemon_.kill();
    daemon_.waitForFinished(kStartMs);
  }
}

QDBusConnection PrivateSessionBus::connection() const {
  return QDBusConnection(connection_name_);
}

FakeFcitx5::FakeFcitx5(const PrivateSessionBus& bus, int initial_state) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
  process_.setProcessEnvironment(env);
  process_.start(QOVI_FAKE_FCITX5, {QString::number(initial_state)});
  if (!process_.waitForStarted(kStartMs)) return;
  ready_ = first_line(process_) == "ready";
}

FakeFcitx5::~FakeFcitx5() {
  stop();
}

void FakeFcitx5::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(kStartMs);
}

}  // namespace testing_support

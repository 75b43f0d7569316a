// A stand-in for fcitx5 on a private session bus: registers org.fcitx.Fcitx5 with the
// controller at /controller, prints "ready" and serves until killed.
// Argument: the initial state (1 plain keyboard, 2 input method; default 1).
#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>

#include "fake_controller.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int state = argc > 1 ? QByteArray(argv[1]).toInt() : 1;
  FakeController controller(state);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject("/controller", &controller, QDBusConnection::ExportAllSlots) ||
      !bus.registerService("org.fcitx.Fcitx5")) {
    std::fprintf(stderr, "fake fcitx5: cannot register on the bus\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

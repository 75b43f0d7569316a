// qovi: starts the household-finance program on its program folder.
//   qovi [--folder DIR]
#include <langinfo.h>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/first_start.h"
#include "app/hb.h"
#include "app/hb_externals.h"
#include "common/globals.h"
#include "common/ini_keys.h"
#include "hbforms.h"
#include "hbpipe.h"
#include "host/data_source_check.h"
#include "host/instance_lock.h"
#include "outside/outside_library.h"
#include "runtime/core/file_ops.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/ui/event_scope.h"
#include "runtime/ui/services.h"
#include "runtime/ui/window_registry.h"

namespace {

constexpr const char* kTitle = "Vanteo家庭理财";

// Failures before the program's windows exist: on stderr and in a message box.
int fail(const std::string& text) {
  std::cerr << "qovi: " << text << std::endl;
  rt::messagebox(kTitle, text, rt::Icon::StopSign);
  return 1;
}

// The running frame comes forward, as when its title is found at start.
void raise_running_instance() {
  if (unsigned long h = findwindowa(0, gs_appname); h > 0) {
    bringwindowtotop(h);
    showwindow(h, 3);
  }
}

// Temporary files of copies and ini writes that a killed process left beside their targets
// (run in the program folder).
void remove_leftovers() {
  std::string backup = ini_read(ini::backup);
  if (backup.find_first_not_of(' ') == std::string::npos) backup = "qovi.bak";
  for (const std::string& target : {std::string("qovi.mdb"), std::string("hb.ini"), backup})
    rt::remove_stale_temporaries(target);
}

constexpr const char* kNoDisplay = "qovi: 没有找到显示器(DISPLAY 未设置或无法连接)，无法打开窗口。";

// Without a display (none set, none reachable, refused, a platform that does not load) Qt
// ends the making of the application with a fatal message and an abort: say so and end
// with 1 instead. No separate check connects first: a server whose last client goes away
// resets itself, and the program's own connection would wait out that reset.
void fatal_without_display(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtFatalMsg) {
    std::cerr << kNoDisplay << std::endl;
    std::_Exit(1);
  }
  std::cerr << msg.toLocal8Bit().constData() << std::endl;
}

void use_utf8_locale() {
  if (std::setlocale(LC_ALL, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_ALL, "C.UTF-8");
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit a write fails (EFBIG) and the copy cleans up, instead of the
  // signal killing the program half-way through.
  std::signal(SIGXFSZ, SIG_IGN);
  use_utf8_locale();
  const QtMessageHandler previous = qInstallMessageHandler(fatal_without_display);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous);
  QApplication::setApplicationName("qovi");

  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kTitle));
  parser.addHelpOption();
  const QCommandLineOption folder_option(
      "folder", "Program folder (default: the per-user data folder).", "DIR");
  parser.addOption(folder_option);
  parser.process(app);

  const std::string folder = parser.isSet(folder_option) ? parser.value(folder_option).toStdString()
                                                         : FirstStart::default_folder();

  if (rt::sqlite_driver_name().empty())
    return fail("没有找到 SQLite3 ODBC 驱动程序(libsqlite3odbc),无法打开数据库。");

  const FirstStart first = FirstStart::for_folder(folder);
  std::string error;
  if (!first.make_folder(&error)) return fail(error);
  // Before anything reads or makes the folder's files: a second start stops here.
  const InstanceLock lock(folder);
  if (!lock.held()) {
    if (!lock.error().empty()) return fail("无法锁定程序文件夹: " + lock.error());
    raise_running_instance();
    return 0;
  }
  if (first.needed() && !first.run(&error)) return fail(error);
  DataSourceCheck(folder).ensure(std::cerr);
  if (::chdir(folder.c_str()) != 0) return fail("无法进入程序文件夹 " + folder);
  remove_leftovers();

  outside::load();
  hbforms::load();
  hbpipe::load();

  int rc = 0;
  {
    hb application;
    application.create();
    application.open(QApplication::arguments().join(' ').toStdString());
    // Nothing open: another instance runs, or start-up halted.
    if (!rt::open_windows().empty() && !rt::halted()) rc = QApplication::exec();
    // Halted before the frame had its working folder: the connection failed.
    else if (rt::halted() && gs_workdir.empty())
      rc = 1;
    // Windows closed by the last scripts: their destroy events still run.
    rt::EventScope::run_pending();
    application.destroy();
  }
  return rc;
}

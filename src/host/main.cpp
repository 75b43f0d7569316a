// qovi: starts the household-finance program on its program folder.
//   qovi [--folder DIR]
#include <langinfo.h>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <clocale>
#include <cstring>
#include <iostream>
#include <string>

#include "app/hb.h"
#include "hbforms.h"
#include "hbpipe.h"
#include "host/first_start.h"
#include "outside/outside_library.h"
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

void use_utf8_locale() {
  if (std::setlocale(LC_ALL, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_ALL, "C.UTF-8");
}

}  // namespace

int main(int argc, char** argv) {
  use_utf8_locale();
  QApplication app(argc, argv);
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
  if (first.needed()) {
    std::string error;
    if (!first.run(&error)) return fail(error);
  }
  if (::chdir(folder.c_str()) != 0) return fail("无法进入程序文件夹 " + folder);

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
    // Windows closed by the last scripts: their destroy events still run.
    rt::EventScope::run_pending();
    application.destroy();
  }
  return rc;
}

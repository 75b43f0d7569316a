/*
 * Runs the application object's life: create() sets up the runtime and the global objects, open()
 * configures the connection and shows the first windows, destroy() frees the objects. create()
 * must come before open(), since the connection settings go into the sqlca it makes.
 */
#include "app/hb.h"

#include "app/db_password.h"
#include "app/hb_externals.h"
#include "app/outside_bindings.h"
#include "common/globals.h"
#include "common/ini_keys.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/application.h"
#include "runtime/ui/window_registry.h"

DynamicDescriptionArea* sqlda = nullptr;
DynamicStagingArea* sqlsa = nullptr;
ErrorObject* error = nullptr;

namespace {

// Gives -1 while no outside library has bound the function.
int regodbc(const std::string& dsn, const std::string& file) {
  const auto& fn = outside_bindings().f_regodbc;
  return fn ? fn(dsn, file) : -1;
}

}  // namespace

hb::hb() = default;

hb::~hb() {
  if (created_) destroy();
}

void hb::create() {
  rt::Application& app = rt::application();
  app.app_name = "hb";
  app.toolbar_frame_title = "主工具栏";
  app.toolbar_sheet_title = "附加工具栏";
  app.toolbar_popmenu_text = "位于左侧,位于顶部,位于右侧,位于底部,浮动工具栏,显示文本,显示提示";
  app.microhelp_default = "就绪";
  app.dw_message_title = "DataBase Message";
  app.set_toolbar_text(false);

  rt::message() = rt::Message{};
  // Deleting first lets create() run twice without leaking; delete on a null pointer does nothing.
  delete sqlca;
  sqlca = new rt::Transaction();
  delete sqlda;
  sqlda = new DynamicDescriptionArea();
  delete sqlsa;
  sqlsa = new DynamicStagingArea();
  delete error;
  error = new ErrorObject();
  created_ = true;
}

void hb::open(const std::string& /*commandline*/) {
  if (sqlca != nullptr) {
    sqlca->DBMS = "ODBC";
    sqlca->AutoCommit = false;
    sqlca->DBParm = sqlca_dbparm();
  }

  // hb.ini is looked up in the current folder, so the program folder must be current before open()
  // runs.
  rt::application().set_toolbar_text(ini_read(ini::toolbartxt) == "1");

  gi_qx = 2;

  if (ini_read(ini::odbcregflg) == "1") {
    regodbc("qovi", "qovi.mdb");
    regodbc("MS Access Database", "qovi.mdb");
    // Cleared so that later starts skip the registration.
    ini_write(ini::odbcregflg, "0");
  }

  // A top-level window with the program's title is a running instance: bring it forward
  // and end here.
  if (unsigned long h = findwindowa(0, gs_appname); h > 0) {
    found_running_ = true;
    bringwindowtotop(h);
    showwindow(h, 3);
    return;
  }

  // Opened only after the search above, which could otherwise match this program's own window.
  rt::open_window("w_main");
  rt::open_window("w_login");
}

void hb::destroy() {
  delete sqlca;
  // Nulling each pointer makes a second destroy() harmless.
  sqlca = nullptr;
  delete sqlda;
  sqlda = nullptr;
  delete sqlsa;
  sqlsa = nullptr;
  delete error;
  error = nullptr;
  rt::message() = rt::Message{};
  created_ = false;
}

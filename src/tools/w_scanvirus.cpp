#include "tools/w_scanvirus.h"

#include <QColor>
#include <QFile>
#include <QIcon>
#include <memory>
#include <string>
#include <vector>

#include "app/hb_externals.h"
#include "outside/f_centerwin.h"
#include "runtime/core/profile.h"
#include "runtime/core/registry.h"
#include "runtime/ui/control_support.h"
#include "runtime/ui/list_box.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_scanvirus", [] { return std::make_unique<w_scanvirus>(); });
  return true;
}();

constexpr const char* kIcon = ":/qovi/icons/Alarm.ico";
constexpr const char* kStartupKeys =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\";
const QColor kAlarm(255, 0, 0);

// Each name at its running number, in the order the registry gave them.
void fill_numbered(rt::ListBox* lb, const std::vector<std::string>& names) {
  for (size_t i = 1; i <= names.size(); ++i)
    lb->insert_item(std::to_string(i) + " " + names[i - 1], static_cast<int>(i));
}

}  // namespace

w_scanvirus::w_scanvirus() : rt::Window("w_scanvirus", rt::WindowKind::Response) {}

void w_scanvirus::create() {
  setupUi(client());
  set_title("检查病毒/木马");
  if (QFile::exists(kIcon)) widget()->setWindowIcon(QIcon(kIcon));
  set_cancel_button(cb_1);
  wire();
}

void w_scanvirus::wire() {
  cb_1->clicked = [this] { cb_1_clicked(); };
}

void w_scanvirus::open() {
  f_centerwin(this);
  std::string ls_dir(120, ' ');
  getwindowsdirectorya(ls_dir, 120);

  const std::string win_ini = ls_dir + "/win.ini";
  const std::string ls_load = rt::profile_string(win_ini, "windows", "load", "");
  const std::string ls_run = rt::profile_string(win_ini, "windows", "run", "");
  if (ls_load.empty() && ls_run.empty()) {
    st_11->set_text("正常");
  } else {
    st_11->set_text("警报!load=" + ls_load + " run=" + ls_run);
    rt::set_text_color(st_11, kAlarm);
  }

  const std::string ls_shell = rt::profile_string(ls_dir + "/system.ini", "boot", "shell", "");
  if (ls_shell == "Explorer.exe" || ls_shell.empty()) {
    st_12->set_text("正常");
  } else {
    st_12->set_text("警报!" + ls_shell);
    rt::set_text_color(st_12, kAlarm);
  }

  std::vector<std::string> ls_run_names, ls_runonce_names, ls_runonceex_names;
  rt::registry_values(std::string(kStartupKeys) + "Run", ls_run_names);
  rt::registry_values(std::string(kStartupKeys) + "RunOnce", ls_runonce_names);
  rt::registry_values(std::string(kStartupKeys) + "RunOnceEx", ls_runonceex_names);
  fill_numbered(lb_1, ls_run_names);
  fill_numbered(lb_2, ls_runonce_names);
  fill_numbered(lb_3, ls_runonceex_names);
}

void w_scanvirus::cb_1_clicked() {
  cb_1->ancestor_clicked();
  close();
}

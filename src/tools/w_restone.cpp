#include "tools/w_restone.h"

#include <QColor>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/globals.h"
#include "common/ini_keys.h"
#include "outside/f_centerwin.h"
#include "runtime/core/clock.h"
#include "runtime/core/database_file_check.h"
#include "runtime/core/file_ops.h"
#include "runtime/core/registry.h"
#include "runtime/core/text.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/control_support.h"
#include "runtime/ui/services.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_restone", [] { return std::make_unique<w_restone>(); });
  return true;
}();

constexpr const char* kFailed = "数据恢复失败! 请重试。";
constexpr const char* kLiveDataSourceKey = "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\qovi";

// Why a chosen file is refused, for the second line of the failure message; "" when it is a
// database of this program.
std::string refusal(const std::string& file) {
  switch (rt::check_database_file(file, "data", {"uid", "data", "qx"})) {
    case rt::DatabaseFileFault::None:
      return {};
    case rt::DatabaseFileFault::Missing:
      return "找不到该文件，或无法读取它。";
    case rt::DatabaseFileFault::NotADatabase:
      return "该文件不是数据库文件。";
    case rt::DatabaseFileFault::Damaged:
      return "该数据库文件已损坏或不完整。";
    case rt::DatabaseFileFault::MissingTable:
      return "该文件不是本系统的数据库（没有用户表）。";
  }
  return "该文件不是数据库文件。";
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

w_restone::w_restone() : rt::Window("w_restone", rt::WindowKind::Response) {}

void w_restone::create() {
  setupUi(client());
  set_title("恢复数据");
  rt::set_text_color(st_3, QColor(0, 0, 255));
  wire();
}

void w_restone::wire() {
  cb_3->clicked = [this] { cb_3_clicked(); };
  sle_1->modified = [this] { sle_1_modified(); };
  cb_1->clicked = [this] { cb_1_clicked(); };
}

void w_restone::open() {
  f_centerwin(this);
  sle_1->set_text(ini_read(ini::backup));
  if (rt::len_bytes(sle_1->text()) > 4) cb_1->setEnabled(true);
}

void w_restone::cb_3_clicked() {
  std::string path, file;
  // The chooser picks an existing backup to read, so choosing one asks nothing.
  if (rt::get_file_save_name("选择备份文件", path, file, "bak",
                             "备份文件(qovi.bak),qovi.bak,Vanteo收藏数据库文件,qovi.mdb",
                             rt::ReplacePrompt::DontAsk) == 1) {
    sle_1->set_text(rt::trim(path));
    cb_1->setEnabled(true);
  }
}

void w_restone::sle_1_modified() {
  sle_1->ancestor_modified();
  if (rt::len_bytes(sle_1->text()) < 4) cb_1->setEnabled(false);
}

void w_restone::cb_1_clicked() {
  cb_1->ancestor_clicked();
  const std::string ls_file = "qovi" + rt::format_datetime(rt::Clock::now(), "mmdd") + ".mdb";
  const std::string ls_workdir = ini_read(ini::workdir);
  std::string ls_source = rt::trim(sle_1->text());
  std::string ls_live;
  rt::registry_get(kLiveDataSourceKey, "DBQ", ls_live);

  // The folder is joined as the program always did: an empty one means the root folder.
  std::string ls_safety = ls_workdir + "/" + ls_file;

  // A file that is no database of this program would replace the live data and, at the
  // exit that follows, the good backup too: refuse it while nothing has changed. So is
  // today's safety copy itself, which the safety copy would overwrite before it is read.
  std::string why = refusal(ls_source);
  if (why.empty() && same_file(ls_source, ls_safety))
    why = "这是今天的安全副本，恢复前会被当前数据覆盖；请先把它复制到别处再恢复。";
  if (!why.empty()) {
    rt::messagebox("提示", std::string(kFailed) + "\n" + why, rt::Icon::StopSign);
    return;
  }

  if (rt::messagebox(gs_appname, "是否将备份文件 " + sle_1->text() + " 中的数据恢复到当前系统中?",
                     rt::Icon::Exclamation, rt::Buttons::YesNo, 2) != 1)
    return;

  if (sqlca) sqlca->disconnect();

  // Another program still holding the live file would keep writing to what is replaced.
  bool ok = !rt::database_file_in_use(ls_live);
  ok = ok && copyfile(ls_live, ls_safety, 0) != 0;
  ok = ok && copyfile(ls_source, ls_live, 0) != 0;
  // A journal or log of the old database must not be applied to the restored one.
  if (ok) rt::remove_database_side_files(ls_live);

  if (ok)
    rt::messagebox("提示", "数据恢复成功! 请重新启动系统。");
  else
    rt::messagebox("提示", kFailed, rt::Icon::StopSign);
  rt::halt_close();
}

unsigned long w_restone::copyfile(std::string& lpexistingfilename, std::string& lpnewfilename,
                                  unsigned long bfailifexists) {
  return rt::copy_file_replace(lpexistingfilename, lpnewfilename, bfailifexists != 0) ? 1 : 0;
}

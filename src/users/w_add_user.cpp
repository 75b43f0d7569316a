#include "users/w_add_user.h"

#include <QFile>
#include <QIcon>
#include <memory>

#include "app/hb_externals.h"
#include "common/globals.h"
#include "common/help_topics.h"
#include "common/ini_keys.h"
#include "outside/f_centerwin.h"
#include "outside/f_jm.h"
#include "outside/f_msgbox.h"
#include "runtime/core/clock.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/text.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_add_user", [] { return std::make_unique<w_add_user>(); });
  return true;
}();

constexpr int kMaxBytes = 20;
constexpr int kMaxNameBytes = 40;
constexpr unsigned long kImeToggle = 0x70;
constexpr const char* kIcon = ":/qovi/icons/Builder.ico";

}  // namespace

w_add_user::w_add_user() : rt::Window("w_add_user", rt::WindowKind::Response) {}

void w_add_user::create() {
  setupUi(client());
  set_title("增加用户");
  if (QFile::exists(kIcon)) widget()->setWindowIcon(QIcon(kIcon));
  widget()->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  wire();
}

void w_add_user::wire() {
  sle_1->getfocus = [this] { sle_1_getfocus(); };
  sle_1->help = [this] { sle_1_help(); };
  sle_11->getfocus = [this] { sle_11_getfocus(); };
  sle_11->losefocus = [this] { sle_11_losefocus(); };
  sle_2->getfocus = [this] { sle_2_getfocus(); };
  sle_3->getfocus = [this] { sle_3_getfocus(); };
  rb_2->getfocus = [this] { rb_2_getfocus(); };
  rb_1->getfocus = [this] { rb_1_getfocus(); };
  cb_1->clicked = [this] { cb_1_clicked(); };
  cb_3->clicked = [this] { cb_3_clicked(); };
}

void w_add_user::open() {
  f_centerwin(this);
  sle_1->setFocus();
  if (gi_qx > 0) cb_1->setEnabled(false);
}

void w_add_user::sle_1_getfocus() {
  sle_1->ancestor_getfocus();
  st_4->set_text("输入长度不超过20个字母或数字作为用户名，不使用汉字");
}

void w_add_user::sle_1_help() {
  sle_1->ancestor_help();
  f_helpmsg("H00010");
}

// The person's name is typed in Chinese: the input method is on while the field has the focus.
void w_add_user::sle_11_getfocus() {
  sle_11->ancestor_getfocus();
  st_4->set_text("输入的操作员姓名长度不超过20个汉字");
  const unsigned long layout = getkeyboardlayout(0);
  if (!immisime(layout)) immsimulatehotkey(handle(), kImeToggle);
}

void w_add_user::sle_11_losefocus() {
  sle_11->ancestor_losefocus();
  const unsigned long layout = getkeyboardlayout(0);
  if (immisime(layout)) immsimulatehotkey(handle(), kImeToggle);
}

void w_add_user::sle_2_getfocus() {
  sle_2->ancestor_getfocus();
  st_4->set_text("输入长度不超过20个字母或数字作为密码，不使用汉字");
}

void w_add_user::sle_3_getfocus() {
  sle_3->ancestor_getfocus();
  st_4->set_text("二次输入的密码必须完全相同，避免输入错误的可能性");
}

// Once the operator button has had the focus, Enter presses OK for the rest of the dialog.
void w_add_user::rb_2_getfocus() {
  st_4->set_text("一般使用者权限，对高级功能的操作将受到必要的限制");
  set_default_button(cb_1);
}

void w_add_user::rb_1_getfocus() {
  st_4->set_text("管理员为最高权限，可以不受任何限制");
}

void w_add_user::cb_3_clicked() {
  cb_3->ancestor_clicked();
  htmlhelpa(static_cast<long>(handle()), help_file(ini_read(ini::workdir)), hh_display_topic,
            topic::adduser);
}

void w_add_user::cb_1_clicked() {
  cb_1->ancestor_clicked();
  const std::string ls_date = rt::format_datetime(rt::Clock::now(), "yyyy-mm-dd hh:mm:ss");
  const std::string uid = sle_1->text();
  const std::string uname = sle_11->text();
  const std::string pwd = sle_2->text();
  const std::string again = sle_3->text();

  // Names are trimmed for this test; passwords of blanks are passwords.
  if (rt::trim(uid).empty() || rt::trim(uname).empty() || pwd.empty() || again.empty()) {
    f_dbmsgbox("增加用户", "E00100", "s");
    return;
  }
  if (rt::trim(pwd) != rt::trim(again)) {
    f_dbmsgbox("错误", "E00125", "s");
    return;
  }
  if (rt::len_bytes(uid) > kMaxBytes || rt::len_bytes(pwd) > kMaxBytes ||
      rt::len_bytes(again) > kMaxBytes) {
    f_dbmsgbox("错误", "E00134", "s");
    return;
  }
  if (rt::len_bytes(uname) > kMaxNameBytes) {
    f_dbmsgbox("错误", "E00135", "s");
    return;
  }

  if (!sqlca) {
    f_dbmsgbox("增加用户", "E00133", "s");
    return;
  }
  sqlca->select_into("SELECT uid FROM data WHERE uid = ?", {uid});
  // A failed query is no proof that the name is free.
  if (sqlca->SQLCode != 100) {
    f_dbmsgbox("增加用户", "E00133", "s");
    return;
  }

  const long long qx = rb_1->checked() ? 0 : 2;
  const std::string stored = f_jm_hash(again);
  if (!stored.empty()) {
    sqlca->execute(
        "INSERT INTO data (uid, uname, data, qx, memo, ldate) VALUES (?, ?, ?, ?, '增加用户', ?)",
        {uid, uname, stored, qx, ls_date});
  }
  if (!stored.empty() && sqlca->SQLCode == 0) {
    sqlca->commit();
    f_msgbox("恭喜", "E00131", "in");
    close();
    return;
  }
  sqlca->rollback();
  f_dbmsgbox("增加用户", "E00132", "ex");
}

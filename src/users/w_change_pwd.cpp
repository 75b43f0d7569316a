/*
 * Lets a user's stored password be replaced, with the rights in gi_qx deciding how. open() sets up
 * the fields for an operator (gi_qx above 0) or an administrator (0), and cb_1_clicked() tests the
 * same value again when it checks the input. wire() connects the controls' hooks to the private
 * methods, so create() has to run before any event can arrive. On OK the entries pass the length,
 * completeness and repetition checks before the database is asked, and the new hash is committed
 * only if the update succeeds.
 */
#include "users/w_change_pwd.h"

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

// The constant exists for its initialiser: it runs during static initialisation and enters the
// factory in the registry, so whoever opens this dialog needs only its name and not the class.
const bool registered = [] {
  rt::register_window("w_change_pwd", [] { return std::make_unique<w_change_pwd>(); });
  return true;
}();

// Counted in bytes, not characters, and inclusive: an entry of 20 bytes passes, one of 21 is
// refused. The same limit holds for the name and all three passwords.
constexpr int kMaxBytes = 20;
constexpr const char* kIcon = ":/qovi/icons/Crayon.ico";

}  // namespace

w_change_pwd::w_change_pwd() : rt::Window("w_change_pwd", rt::WindowKind::Response) {}

void w_change_pwd::create() {
  setupUi(client());
  set_title("修改密码");
  if (QFile::exists(kIcon)) widget()->setWindowIcon(QIcon(kIcon));
  uo_1->set_accessible("钥匙图标");
  wire();
}

void w_change_pwd::wire() {
  sle_1->getfocus = [this] { sle_1_getfocus(); };
  sle_1->ue_clicked = [this] { sle_1_ue_clicked(); };
  sle_4->getfocus = [this] { sle_4_getfocus(); };
  // One handler serves all four fields. The pointer is captured by value because the hooks run
  // long after the loop variable is gone.
  for (uo_sle* sle : {sle_1, sle_2, sle_3, sle_4})
    sle->mousemove = [this, sle](int flags, int x, int y) { sle_mousemove(sle, flags, x, y); };
  cb_1->clicked = [this] { cb_1_clicked(); };
  cb_3->clicked = [this] { cb_3_clicked(); };
}

void w_change_pwd::open() {
  set_redraw(false);
  f_centerwin(this);
  uo_1->size = 32;
  uo_1->of_loadicon("keys.ico");
  sle_1->setFocus();
  sle_1->set_text(gs_username);
  // An operator gets his own name locked in and starts at the old password. An administrator may
  // change the name and is not asked for the old password, so that field is disabled and
  // cb_1_clicked() skips both of its checks.
  if (gi_qx > 0) {
    sle_1->set_display_only(true);
    sle_2->setFocus();
  } else {
    sle_2->setEnabled(false);
    sle_1->setFocus();
  }
  set_redraw(true);

  tooltip.addtool(sle_1, "这里输入用户名，管理员可以修改任何用户的密码；操作员只能修改自己的密码",
                  0);
  inv_tooltip.addtool(sle_2, "操作员权限的用户名必须输入正确的原密码", 0);
  inv_tooltip.addtool(sle_3, "这里输入新密码", 0);
  inv_tooltip.addtool(sle_4, "这里重复输入新密码", 0);
}

void w_change_pwd::sle_1_getfocus() {
  sle_1->ancestor_getfocus();
  // Posted rather than called, so that the selection comes after the focus handling and is not
  // undone by it.
  sle_1->post_ue_clicked();
}

void w_change_pwd::sle_1_ue_clicked() {
  // The length comes from the QString, whose units are what the edit control counts, not from the
  // std::string that sle_1->text() gives. Two Chinese characters count as 2 here, but as 6 bytes
  // in UTF-8.
  sle_1->select_text(1, static_cast<int>(sle_1->QLineEdit::text().size()));
}

// Once the confirmation has had the focus, Enter presses OK for the rest of the dialog.
void w_change_pwd::sle_4_getfocus() {
  sle_4->ancestor_getfocus();
  set_default_button(cb_1);
}

void w_change_pwd::sle_mousemove(uo_sle* sle, int flags, int x, int y) {
  sle->ancestor_mousemove(flags, x, y);
  tooltip.relaymsg(sle);
}

void w_change_pwd::cb_3_clicked() {
  cb_3->ancestor_clicked();
  htmlhelpa(static_cast<long>(handle()), help_file(ini_read(ini::workdir)), hh_display_topic,
            topic::changepwd);
}

void w_change_pwd::cb_1_clicked() {
  const std::string ls_date = rt::format_datetime(rt::Clock::now(), "yyyy-mm-dd hh:mm:ss");
  const std::string ls_memo = "修改密码";
  const std::string user = sle_1->text();
  const std::string oldpwd = sle_2->text();
  const std::string newpwd = sle_3->text();
  const std::string again = sle_4->text();
  const bool operator_rights = gi_qx > 0;

  for (const std::string* s : {&user, &oldpwd, &newpwd, &again}) {
    if (rt::len_bytes(*s) > kMaxBytes) {
      f_dbmsgbox("错误", "E00134", "s");
      return;
    }
  }
  // Only the name is trimmed: passwords of blanks are passwords.
  if (operator_rights) {
    if (rt::trim(user).empty() || oldpwd.empty() || newpwd.empty() || again.empty()) {
      f_msgbox("修改密码", "E00100", "s");
      sle_2->setFocus();
      return;
    }
  } else if (rt::trim(user).empty() || newpwd.empty() || again.empty()) {
    f_msgbox("修改密码", "E00100", "s");
    sle_1->setFocus();
    return;
  }
  if (newpwd != again) {
    f_dbmsgbox("错误", "E00124", "s");
    sle_3->setFocus();
    return;
  }

  // Both stay empty when there is no connection or no such row. The name is known not to be blank
  // by now, so the comparison below then fails and one message covers both cases.
  std::string ls_user, ls_oldpwd;
  if (sqlca) {
    const auto row = sqlca->select_into("SELECT uid, data FROM data WHERE uid = ?", {user});
    if (row && row->size() >= 2) {
      ls_user = rt::as_string((*row)[0]);
      ls_oldpwd = rt::as_string((*row)[1]);
    }
  }
  // Compared again here because the database may match names more loosely, for instance without
  // regard to case; this test is exact.
  if (user != ls_user) {
    f_dbmsgbox("错误", "E00122", "s");
    return;
  }
  if (operator_rights && !f_jm_verify(oldpwd, ls_oldpwd)) {
    f_dbmsgbox("错误", "E00122", "s");
    return;
  }

  // The repeated entry equals the new password at this point, so either could be hashed. An empty
  // hash counts as a failure and must never reach the UPDATE.
  const std::string ls_newpwd2 = f_jm_hash(again);
  if (!sqlca || ls_newpwd2.empty()) {
    f_dbmsgbox("错误", "E00126", "ex");
    return;
  }
  sqlca->execute("UPDATE data SET data = ?, ldate = ?, memo = ? WHERE uid = ?",
                 {ls_newpwd2, ls_date, ls_memo, user});
  // No row updated means the user went away since the check: that is no success.
  if (sqlca->SQLCode != 0) {
    sqlca->rollback();
    f_dbmsgbox("错误", "E00126", "ex");
    return;
  }
  sqlca->commit();
  close();
  f_msgbox("恭喜", "E00130", "in");
}

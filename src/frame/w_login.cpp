/*
 * Runs the sign-on from the opened window to the enabled menu. create binds the control events,
 * open ends any earlier sign-on and fills in a remembered login, and cb_1_clicked checks the typed
 * name and password against table data. On success the globals are set, the window closes,
 * close_event stores or erases the remembered login, and after_sign_on goes on with copied values.
 * A failed check leaves the window open for another try.
 */
#include "frame/w_login.h"

#include <QIcon>
#include <memory>

#include "app/hb_externals.h"
#include "common/globals.h"
#include "common/help_topics.h"
#include "common/ini_keys.h"
#include "outside/f_centerwin.h"
#include "outside/f_jm.h"
#include "outside/f_msgbox.h"
#include "outside/f_setmenu.h"
#include "outside/f_use11.h"
#include "outside/m_main.h"
#include "outside/uo_cb_cancel.h"
#include "outside/uo_commandbutton.h"
#include "outside/uo_icon.h"
#include "outside/uo_sle.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/text.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/check_box.h"
#include "runtime/ui/services.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_login", [] { return std::make_unique<w_login>(); });
  return true;
}();

// Holds for name and password alike, counted in bytes. The text of E00134 and the sizes in
// tbl_data state the same 20, so change them together.
constexpr int kMaxBytes = 20;
constexpr int kVkUp = 38;
constexpr int kVkDown = 40;
constexpr long kPauseMs = 500;

// The items of m_zj that the "(Corvel)" edition does not offer.
constexpr const char* kCorvelExcluded[] = {
    "m_zj.m_zjdjb",   "m_zj.m_stkkh",  "m_zj.m_newstock", "m_zj.m_fhsp",  "m_zj.m_tx",
    "m_zj.m_stkcard", "m_zj.m_stkset", "m_zj.m_txout",    "m_zj.m_stkmx", "m_zj.m_zjmx",
    "m_zj.m_addstk",  "m_zj.m_stkzj1", "m_zj.m_stkzj2",   "m_zj.m_jj"};

// A missing menu or an unknown path is passed over silently, so a mistyped path shows only as an
// item that keeps its state.
void set_menu_item(const char* path, bool enabled) {
  if (m_main* menu = main_menu()) {
    if (rt::Menu* item = menu->find(path)) item->set_enabled(enabled);
  }
}

// What follows a successful check once the window has closed. The window is gone by now
// (and the dialogs below run event loops), so this works on the values handed in only.
void after_sign_on(int li_checker, const std::string& ls_appname) {
  sleep_(kPauseMs);
  // The interval is in seconds; the frame's timer event then looks for due memos.
  if (rt::Window* frame = rt::find_open_window("w_main")) frame->start_timer(li_checker);
  // The general call comes before the single items, so that the settings below have the last word.
  f_setmenutrue();
  set_menu_item("m_system.m_login", false);
  set_menu_item("m_admin.m_datashared", true);

  if (ini_read(ini::frstflg) == "1") {
    // Cleared before the dialogs open, so the first-run steps are not repeated if a dialog is left
    // unfinished. Only a successful sign-on gets here; after a cancelled one the flag is still "1"
    // and open shows the help again.
    ini_write(ini::frstflg, "0");
    if (ls_appname == "(Corvel)") {
      ini_write(ini::whuizong, "");
    } else if (ls_appname == "(Tamsin)") {
      ini_write(ini::whuizong, "证券统计");
    } else {
      rt::open_window("w_customset");
    }
    rt::open_window("w_change_pwd");
  }

  // The edition's limits are set on every sign-on, not just the first, because f_setmenutrue has
  // run again.
  if (ls_appname == "(Tamsin)") {
    set_menu_item("m_select.m_hbp", false);
  } else if (ls_appname == "(Corvel)") {
    for (const char* path : kCorvelExcluded) set_menu_item(path, false);
  }
}

void after_cancel() {
  set_menu_item("m_system.m_login", true);
  f_setmenufalse();
}

}  // namespace

w_login::w_login() : rt::Window("w_login", rt::WindowKind::Response) {}

std::string w_login::edition_mark(const std::string& appname) {
  std::string s = appname;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.empty() || s.back() != ')') return {};
  // The last "(" counts and the brackets stay in the result, as after_sign_on compares with them:
  // "A (x) (Tamsin)" gives "(Tamsin)".
  const auto open = s.rfind('(');
  if (open == std::string::npos) return {};
  return s.substr(open);
}

void w_login::create() {
  setupUi(client());
  set_title("登录系统");
  // The stock application icon of the system, drawn for this program.
  widget()->setWindowIcon(QIcon(":/qovi/icons/app.ico"));
  uo_1->set_accessible("钥匙图标");
  st_5->set_link_style(true);
  st_4->set_link_style(true);
  wire();
}

// The handlers hold a plain pointer to this window and must not be called once it is gone. Where a
// handler adds to a control's own behaviour, it calls the control's ancestor_ method itself.
void w_login::wire() {
  cb_1->clicked = [this] { cb_1_clicked(); };
  cb_2->clicked = [this] { cb_2_clicked(); };
  cb_1->ue_keydown = [this](int key, int keyflags) { cb_1_ue_keydown(key, keyflags); };
  cb_2->ue_keydown = [this](int key, int keyflags) { cb_2_ue_keydown(key, keyflags); };
  for (uo_sle* sle : {sle_1, sle_2}) {
    sle->getfocus = [this, sle] { sle_getfocus(sle); };
    sle->ue_clicked = [this, sle] { sle_ue_clicked(sle); };
    sle->mousemove = [this, sle](int flags, int x, int y) { sle_mousemove(sle, flags, x, y); };
  }
  sle_2->modified = [this] { sle_2_modified(); };
  cbx_1->clicked = [this] { cbx_1_clicked(); };
  cbx_1->mousemove = [this](int flags, int x, int y) { cbx_1_mousemove(flags, x, y); };
  for (rt::StaticText* st : {st_1, st_2, st_4})
    st->mousemove = [this, st](int flags, int x, int y) { st_mousemove(st, flags, x, y); };
  st_5->clicked = [this] { st_5_clicked(); };
  st_4->clicked = [this] { st_4_clicked(); };
}

void w_login::open() {
  const std::string ls_workdir = ini_read(ini::workdir);
  f_centerwin(this);
  // Opening the window already signs the earlier user off: cancelling does not bring back the name
  // or the menu.
  f_setmenufalse();
  gs_username.clear();
  sle_1->setFocus();
  uo_1->size = 32;
  uo_1->of_loadicon("keys.ico");

  inv_tooltip.addtool(sle_1, "这里输入登陆用户名，区分大小写。初始用户名是 admin ", 0);
  inv_tooltip.addtool(sle_2, "这里输入登陆密码，区分大小写。初始密码是 5807 ", 0);
  tooltip.addtool(cbx_1, "选中保存登陆密码。警告：其它用户可以查看您的数据", 0);
  tooltip.addtool(st_1, "登录系统的用户名", 0);
  tooltip.addtool(st_2, "登录系统的密码", 0);
  tooltip.addtool(st_4, "点击这里显示帮助", 0);

  if (ini_read(ini::frstflg) == "1") {
    htmlhelpa(static_cast<long>(handle()), help_file(ls_workdir), hh_display_topic, topic::ksrm);
  }

  const std::string ls_saveusername = ini_read(ini::savestr1);
  const std::string ls_savepwd = ini_read(ini::savestr2);
  // Half a pair is ignored. The restored text gets no shortcut: it passes the same check in
  // cb_1_clicked as typed text.
  if (!ls_saveusername.empty() && !ls_savepwd.empty()) {
    cbx_1->set_checked(true);
    set_default_button(cb_1);
    sle_1->set_text(f_use11_open(ls_saveusername));
    sle_2->set_text(f_use11_open(ls_savepwd));
  }
}

void w_login::close_event() {
  // The remembered login is kept encrypted; hb.ini never holds the readable text.
  if (cbx_1->checked()) {
    const std::string s1 = f_use11_seal(sle_1->text());
    const std::string s2 = f_use11_seal(sle_2->text());
    ini_write(ini::savestr1, s1);
    ini_write(ini::savestr2, s2);
  } else {
    ini_write(ini::savestr1, "");
    ini_write(ini::savestr2, "");
  }
}

void w_login::cb_1_clicked() {
  cb_1->ancestor_clicked();
  const int li_checker = rt::to_integer(ini_read(ini::checker));
  // Blanks are trimmed only for the emptiness test below. The query and the comparison take the
  // name as typed, so "admin " is not "admin".
  const std::string name = sle_1->text();
  const std::string pwd = sle_2->text();

  // The password is not trimmed: a password of blanks is a password.
  if (rt::trim(name).empty() || pwd.empty()) {
    f_dbmsgbox("错误", "E00100", "s");
    sle_1->setFocus();
    return;
  }
  if (rt::len_bytes(name) > kMaxBytes || rt::len_bytes(pwd) > kMaxBytes) {
    f_dbmsgbox("错误", "E00134", "s");
    sleep_(kPauseMs);
    return;
  }

  // Both stay empty without a connection or a matching row. As the typed name is not blank here,
  // it then differs from ls_uid and the attempt ends in E00122.
  std::string ls_uid, ls_pwd;
  if (sqlca) {
    const auto row = sqlca->select_into("SELECT uid, data FROM data WHERE uid = ?", {name});
    if (sqlca->SQLCode == -1) {
      // A database that cannot be read is no wrong password: say what the database said.
      rt::messagebox("登录系统", "无法读取数据库!\n\n" + sqlca->SQLErrText, rt::Icon::StopSign,
                     rt::Buttons::Ok);
      sle_1->setFocus();
      set_default_button(nullptr);
      return;
    }
    if (row && row->size() >= 2) {
      ls_uid = rt::as_string((*row)[0]);
      ls_pwd = rt::as_string((*row)[1]);  // NULL reads as "", which never verifies
    }
  }
  // The name is compared here, not by the database: its collation may ignore letter case.
  const bool password_ok = f_jm_verify(pwd, ls_pwd);
  // An unknown name and a wrong password give the same message, so the answer does not tell which
  // of them was wrong.
  if (ls_uid != name || !password_ok) {
    f_dbmsgbox("登录系统", "E00122", "ex");
    sle_1->setFocus();
    // Without a default button Enter does not repeat the failed attempt; changing the password or
    // clicking cbx_1 makes cb_1 the default again.
    set_default_button(nullptr);
    sleep_(kPauseMs);
    return;
  }

  if (sqlca) {
    // Read only after the password has been verified, so a failed attempt leaves gi_qx as it was.
    const auto qx = sqlca->select_into("SELECT qx FROM data WHERE uid = ?", {name});
    if (qx && !qx->empty() && !rt::is_null((*qx)[0])) {
      gi_qx = static_cast<short>(rt::as_long((*qx)[0]));
    }
  }
  gs_username = name;
  const std::string ls_appname = edition_mark(gs_appname);
  close();
  after_sign_on(li_checker, ls_appname);
}

void w_login::cb_2_clicked() {
  cb_2->ancestor_clicked();  // closes the window: no member is touched after it
  after_cancel();
}

void w_login::cb_1_ue_keydown(int key, int) {
  // With just two buttons, up and down both mean the other one.
  if (key == kVkDown || key == kVkUp) cb_2->setFocus();
}

void w_login::cb_2_ue_keydown(int key, int) {
  if (key == kVkDown || key == kVkUp) cb_1->setFocus();
}

void w_login::sle_getfocus(uo_sle* sle) {
  sle->ancestor_getfocus();
  // Posted rather than called, so that the selection is made after the mouse click that brought
  // the focus, which would otherwise clear it.
  sle->post_ue_clicked();
}

void w_login::sle_ue_clicked(uo_sle* sle) {
  // The length comes from QLineEdit's own text, in characters; a byte count would be too large for
  // Chinese text.
  sle->select_text(1, static_cast<int>(sle->QLineEdit::text().size()));
}

void w_login::sle_mousemove(uo_sle* sle, int flags, int x, int y) {
  sle->ancestor_mousemove(flags, x, y);
  tooltip.relaymsg(sle);
}

void w_login::sle_2_modified() {
  sle_2->ancestor_modified();
  // Once the password has been edited, Enter signs on.
  set_default_button(cb_1);
}

void w_login::cbx_1_clicked() {
  set_default_button(cb_1);
}

void w_login::cbx_1_mousemove(int, int, int) {
  tooltip.relaymsg(cbx_1);
}

void w_login::st_mousemove(rt::StaticText* st, int, int, int) {
  tooltip.relaymsg(st);
}

void w_login::st_5_clicked() {
  show_help(topic::login);
}

void w_login::st_4_clicked() {
  show_help(topic::index);
}

void w_login::show_help(const char* topic) {
  const std::string ls_workdir = ini_read(ini::workdir);
  htmlhelpa(static_cast<long>(handle()), help_file(ls_workdir), hh_display_topic, topic);
  // The focus goes back to the name box, so typing can go on after the help.
  sle_1->setFocus();
}

/*
 * Builds the frame's menu tree and owns the single instance of it. The constructor gives each
 * entry a callback; most come from opens, which captures a window class name and looks it up only
 * when the entry is chosen, while the exit and help entries look for the open w_main at that
 * moment. create_main_menu, main_menu and destroy_main_menu share one static owner, so a pointer
 * they returned is good only until the next create or destroy.
 */
#include "outside/m_main.h"

#include <QIcon>
#include <memory>

#include "app/hb_externals.h"
#include "common/globals.h"
#include "common/help_topics.h"
#include "common/ini_keys.h"
#include "runtime/ui/services.h"
#include "runtime/ui/window_registry.h"

namespace {

// The static sits inside the function, so it is ready from the first call on, whatever order the
// program's other statics are initialised in.
std::unique_ptr<m_main>& the_menu() {
  static std::unique_ptr<m_main> m;
  return m;
}

// Opens a window of this program by class name; a window that lies outside it says so.
std::function<void()> opens(const std::string& class_name) {
  return [class_name] {
    // Asked at click time, not while the menu is built, so a window class registered later still
    // opens.
    if (rt::is_registered(class_name)) {
      rt::open_window(class_name);
      return;
    }
    rt::messagebox(gs_appname, "该功能的窗口不属于本程序。", rt::Icon::Information);
  };
}

// The lambda keeps the pointer, not a copy of the text, so topic_name must outlive the menu, as a
// string constant does.
std::function<void()> shows_help(const char* topic_name) {
  return [topic_name] {
    // Without an open w_main the owner handle passed on is 0.
    rt::Window* frame = rt::find_open_window("w_main");
    htmlhelpa(frame ? static_cast<long>(frame->handle()) : 0, help_file(ini_read(ini::workdir)),
              hh_display_topic, topic_name);
  };
}

void close_frame() {
  if (rt::Window* frame = rt::find_open_window("w_main")) frame->close();
}

}  // namespace

m_main::m_main() : rt::Menu("m_main", "") {
  // Positions 0 and 2 of the system menu carry the frame's item bitmaps: keep the exit entry
  // third and no separator before it.
  Menu* sys = add("m_system", "系统(&S)");
  // The three pointers are kept because the button table below needs the items again; the other
  // entries are added and left to their callbacks.
  Menu* login = sys->add("m_login", "登录系统(&L)", opens("w_login"));
  Menu* changepwd = sys->add("m_changepwd", "修改密码(&P)", opens("w_change_pwd"));
  Menu* exit_item = sys->add("m_exit", "退出系统(&X)", close_frame);
  // The frame's tool bar buttons; they follow the items' enabled state.
  const struct {
    Menu* item;
    const char* icon;
    const char* text;
  } buttons[] = {{login, ":/qovi/bitmaps/login.bmp", "登录系统"},
                 {changepwd, ":/qovi/icons/keys.ico", "修改密码"},
                 {exit_item, ":/qovi/bitmaps/exit.bmp", "退出系统"}};
  for (const auto& b : buttons) {
    b.item->set_toolbar_item_icon(QIcon(QString::fromLatin1(b.icon)));
    b.item->set_toolbar_item_text(b.text);
    b.item->set_toolbar_item(true);
  }

  Menu* admin = add("m_admin", "管理(&M)");
  admin->add("m_datashared", "数据共享(&S)", opens("w_datashared"));
  admin->add("m_adduser", "增加用户(&A)", opens("w_add_user"));
  admin->add("m_updqx", "用户管理(&U)", opens("w_upd_qx"));
  admin->add_separator();
  admin->add("m_option", "选项设置(&O)", opens("w_option"));
  admin->add("m_customset", "使用偏好(&C)", opens("w_customset"));
  admin->add_separator();
  admin->add("m_restone", "恢复数据(&R)", opens("w_restone"));
  admin->add("m_upd2beta2", "数据升级(&G)", opens("w_upd2beta2"));
  admin->add("m_scanvirus", "启动项检查(&V)", opens("w_scanvirus"));

  Menu* select = add("m_select", "查询(&Q)");
  select->add("m_hbp", "收藏品查询(&H)", opens("w_hbp"));
  select->add("m_cxck", "储蓄存款查询(&D)", opens("w_cxck"));
  select->add("m_cxzq", "证券查询(&Z)", opens("w_cxzq"));

  Menu* zj = add("m_zj", "证券(&Z)");
  zj->add("m_zjdjb", "资金登记簿(&B)", opens("w_zjdjb"));
  zj->add("m_stkkh", "证券开户(&K)", opens("w_stkkh"));
  zj->add("m_newstock", "新股申购(&N)", opens("w_newstock"));
  zj->add("m_fhsp", "分红送配(&F)", opens("w_fhsp"));
  zj->add("m_tx", "转托管转入(&T)", opens("w_tx"));
  zj->add("m_stkcard", "股东卡管理(&C)", opens("w_stkcard"));
  zj->add("m_stkset", "证券设置(&S)", opens("w_stkset"));
  zj->add("m_txout", "转托管转出(&O)", opens("w_txout"));
  zj->add("m_stkmx", "证券明细(&M)", opens("w_stkmx"));
  zj->add("m_zjmx", "资金明细(&J)", opens("w_zjmx"));
  zj->add("m_addstk", "增加证券(&A)", opens("w_addstk"));
  zj->add("m_stkzj1", "证券买入(&1)", opens("w_stkzj1"));
  zj->add("m_stkzj2", "证券卖出(&2)", opens("w_stkzj2"));
  zj->add("m_jj", "基金(&U)", opens("w_jj"));

  Menu* help = add("m_help", "帮助(&H)");
  help->add("m_index", "帮助主题(&H)", shows_help(topic::index));
  help->add("m_ksrm", "快速入门(&Q)", shows_help(topic::ksrm));
  help->add("m_topic", "每日提示(&T)", opens("w_topic"));
  help->add("m_email", "意见反馈(&E)", opens("w_email"));
  help->add_separator();
  help->add("m_about", "关于(&A)", opens("w_about"));
}

m_main* main_menu() {
  return the_menu().get();
}

m_main* create_main_menu() {
  // The new menu is complete before the assignment deletes the earlier one, so both exist for a
  // moment; pointers to the old one dangle afterwards.
  the_menu() = std::make_unique<m_main>();
  return the_menu().get();
}

void destroy_main_menu() {
  // Does nothing when there is no menu.
  the_menu().reset();
}

#include "settings/w_customset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

#include "app/hb_externals.h"
#include "common/globals.h"
#include "common/help_topics.h"
#include "common/ini_keys.h"
#include "outside/f_centerwin.h"
#include "outside/uo_cb_cancel.h"
#include "outside/uo_cb_help.h"
#include "outside/uo_commandbutton.h"
#include "outside/uo_ddlb.h"
#include "runtime/core/cursor.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_customset", [] { return std::make_unique<w_customset>(); });
  return true;
}();

bool more_rows(const rt::Transaction& t) {
  return t.SQLCode != 100 && t.SQLCode != -1;
}

}  // namespace

w_customset::w_customset() : rt::Window("w_customset", rt::WindowKind::Response) {}

void w_customset::create() {
  QWidget* c = client();
  set_title("用户喜好设置");

  ddlb_1 = new uo_ddlb(c, "ddlb_1");
  ddlb_1->set_accessible("收藏品类别");
  cb_3 = new uo_cb_help(c, "cb_3");
  cb_2 = new uo_cb_cancel(c, "cb_2");
  cb_1 = new uo_commandbutton(c, "cb_1");
  cb_1->set_text("确定(&O)");
  st_1 = new rt::StaticText(c, "st_1");
  st_1->set_text("您使用本软件，主要侧重于哪些方面");
  rb_4 = new rt::RadioButton(c, "rb_4");
  rb_4->set_text("侧重于证券投资管理(&Z)");
  rb_3 = new rt::RadioButton(c, "rb_3");
  rb_3->set_text("侧重于储蓄存款管理(&C)");
  rb_2 = new rt::RadioButton(c, "rb_2");
  rb_2->set_text("侧重于邮币卡等收藏品的管理(&Y)");
  rb_1 = new rt::RadioButton(c, "rb_1");
  rb_1->set_text("默认设置：家庭理财(推荐)");
  gb_1 = new rt::GroupBox(c, "gb_1");
  gb_1->set_text("用户喜好设置");

  // The choices are reached by click or mnemonic, not by Tab.
  for (rt::RadioButton* rb : {rb_1, rb_2, rb_3, rb_4}) rb->setFocusPolicy(Qt::ClickFocus);
  rb_1->set_checked(true);
  ddlb_1->setEnabled(false);
  ddlb_1->setMinimumWidth(120);

  auto* collections = new QHBoxLayout;
  collections->addWidget(rb_2);
  collections->addWidget(ddlb_1, 1);
  auto* group = new QVBoxLayout(gb_1);
  group->setSpacing(10);
  group->addWidget(st_1);
  group->addWidget(rb_1);
  group->addLayout(collections);
  group->addWidget(rb_3);
  group->addWidget(rb_4);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cb_1);
  buttons->addWidget(cb_2);
  buttons->addStretch(1);
  buttons->addWidget(cb_3);
  auto* layout = new QHBoxLayout(c);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(14);
  layout->addWidget(gb_1, 1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  QWidget::setTabOrder(cb_1, cb_2);
  QWidget::setTabOrder(cb_2, ddlb_1);
  QWidget::setTabOrder(ddlb_1, cb_3);
  set_default_button(cb_1);

  for (rt::RadioButton* rb : {rb_1, rb_2, rb_3, rb_4}) {
    rb->clicked = [this, rb] { choose(rb); };
  }
  cb_1->clicked = [this] {
    cb_1->ancestor_clicked();
    save();
  };
  cb_3->clicked = [this] {
    cb_3->ancestor_clicked();
    // This dialog looks for the help file beside the program, not in [main] workdir.
    htmlhelpa(static_cast<long>(handle()), help_file(gs_workdir), hh_display_topic,
              topic::customset);
  };
}

void w_customset::open() {
  f_centerwin(this);
  if (sqlca) {
    rt::Cursor cur_cpzl(*sqlca, "SELECT DISTINCT hbp.cpzl FROM hbp");
    cur_cpzl.open();
    while (more_rows(*sqlca)) {
      const auto row = cur_cpzl.fetch();
      if (more_rows(*sqlca) && row && !row->empty()) ddlb_1->add_item(rt::as_string((*row)[0]));
    }
    cur_cpzl.close();
  }
  ddlb_1->set_text(ddlb_1->item_text(1));
}

void w_customset::choose(rt::RadioButton* chosen) {
  for (rt::RadioButton* rb : {rb_1, rb_2, rb_3, rb_4}) rb->set_checked(rb == chosen);
  ddlb_1->setEnabled(chosen == rb_2);
  if (chosen == rb_2) ddlb_1->setFocus();
}

void w_customset::save() {
  if (rb_1->checked()) ini_write(ini::whuizong, "");
  if (rb_2->checked()) {
    const std::string category = ddlb_1->text();
    ini_write(ini::whuizong, category);
    ini_write(ini::whbpcpzl, category);
    ini_write(ini::wsjhqfxcpzl, category);
  }
  if (rb_3->checked()) ini_write(ini::whuizong, "储蓄存款统计");
  if (rb_4->checked()) ini_write(ini::whuizong, "证券统计");
  close();
}

/*
 * Runs a modal dialog with four exclusive choices and stores the chosen one in the ini file. The
 * static registration lets open_window create it by class name. create() builds and wires the
 * controls, and open() then fills the category list from the database, so wiring is done before
 * any choice can be clicked. Nothing is written until cb_1 is clicked, which also closes the
 * window.
 */
#include "settings/w_customset.h"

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

// 100 means that no row is left and -1 that the statement failed; either one ends the reading
// loop.
bool more_rows(const rt::Transaction& t) {
  return t.SQLCode != 100 && t.SQLCode != -1;
}

}  // namespace

w_customset::w_customset() : rt::Window("w_customset", rt::WindowKind::Response) {}

void w_customset::create() {
  setupUi(client());
  set_title("用户喜好设置");
  set_default_button(cb_1);
  wire();
}

void w_customset::wire() {
  for (rt::RadioButton* rb : {rb_1, rb_2, rb_3, rb_4}) rb->clicked = [this, rb] { rb_clicked(rb); };
  cb_1->clicked = [this] { cb_1_clicked(); };
  cb_3->clicked = [this] { cb_3_clicked(); };
}

void w_customset::open() {
  f_centerwin(this);
  if (sqlca) {
    rt::Cursor cur_cpzl(*sqlca, "SELECT DISTINCT hbp.cpzl FROM hbp");
    cur_cpzl.open();
    while (more_rows(*sqlca)) {
      const auto row = cur_cpzl.fetch();
      // The status is tested again because the fetch itself may have met the end or an error;
      // without this the last pass could add an item for a row that was not read.
      if (more_rows(*sqlca) && row && !row->empty()) ddlb_1->add_item(rt::as_string((*row)[0]));
    }
    cur_cpzl.close();
  }
  ddlb_1->set_text(ddlb_1->item_text(1));
}

void w_customset::rb_clicked(rt::RadioButton* chosen) {
  // Sets all four buttons, so exactly the chosen one is marked. The category list is usable only
  // with rb_2, the one choice that reads it.
  for (rt::RadioButton* rb : {rb_1, rb_2, rb_3, rb_4}) rb->set_checked(rb == chosen);
  ddlb_1->setEnabled(chosen == rb_2);
  if (chosen == rb_2) ddlb_1->setFocus();
}

void w_customset::cb_1_clicked() {
  cb_1->ancestor_clicked();
  if (rb_1->checked()) ini_write(ini::whuizong, "");
  if (rb_2->checked()) {
    const std::string category = ddlb_1->text();
    // The category goes to three keys, while the other choices write whuizong alone and leave the
    // last category in the other two.
    ini_write(ini::whuizong, category);
    ini_write(ini::whbpcpzl, category);
    ini_write(ini::wsjhqfxcpzl, category);
  }
  if (rb_3->checked()) ini_write(ini::whuizong, "储蓄存款统计");
  if (rb_4->checked()) ini_write(ini::whuizong, "证券统计");
  close();
}

void w_customset::cb_3_clicked() {
  cb_3->ancestor_clicked();
  // This dialog looks for the help file beside the program, not in [main] workdir.
  htmlhelpa(static_cast<long>(handle()), help_file(gs_workdir), hh_display_topic, topic::customset);
}

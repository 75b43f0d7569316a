/*
 * Shows the program's options on a modal tabbed dialog and writes them back to the ini file. The
 * table from settings() pairs keys with controls, and open(), the blank check and the save loop
 * all go through it, so an option added there is loaded, checked and stored alike. cb_3 applies,
 * while cb_1 applies and then closes. The main window's timer is stopped while the dialog opens
 * and is started again from the stored interval after a successful apply and on closing.
 */
#include "settings/w_option.h"

#include <memory>

#include "common/globals.h"
#include "outside/f_centerwin.h"
#include "outside/f_msgbox.h"
#include "runtime/core/text.h"
#include "runtime/ui/application.h"
#include "runtime/ui/frame_window.h"
#include "runtime/ui/services.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_option", [] { return std::make_unique<w_option>(); });
  return true;
}();

constexpr const char* kTitle = "选项设置";

// Gives nullptr when w_main is not open, so each caller tests the result.
rt::Window* frame() {
  return rt::find_open_window("w_main");
}

// The cast also accepts a null frame() and then gives nullptr.
rt::FrameWindow* frame_window() {
  return dynamic_cast<rt::FrameWindow*>(frame());
}

// A stored value that is no item of its list shows the key's default item, so that Apply
// writes a value the list offers.
void show_in_list(rt::DropDownList* list, const IniKey& key, const std::string& value) {
  list->set_text(value);
  // An index below 0 means that the text matched no item.
  if (list->currentIndex() < 0) list->set_text(key.def);
}

}  // namespace

w_option::w_option() : rt::Window("w_option", rt::WindowKind::Response) {}

// Each entry has either an edit field or a list, and the code using the table relies on one of
// them being set. The false on the picformat entry turns off trimming, so spaces in that format
// are stored as shown.
std::vector<w_option::Setting> w_option::settings() const {
  return {
      {ini::brno, sle_1},           {ini::termno, sle_2},
      {ini::checker, sle_5},        {ini::picformat, nullptr, ddlb_1, false},
      {ini::pbjx, sle_3},           {ini::lxsl, sle_4},
      {ini::zztq, sle_6},           {ini::gsdd, sle_7},
      {ini::gstq, sle_8},           {ini::jkqx, sle_9},
      {ini::jktq, sle_10},          {ini::backup, sle_12},
      {ini::xgzq, nullptr, ddlb_2}, {ini::gpouttax, nullptr, ddlb_3},
  };
}

void w_option::create() {
  setupUi(client());
  set_title(kTitle);
  widget()->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  sle_12->set_display_only(true);
  wire();
  // Comes after setupUi and wire, so page constructors find their controls in place, and tab
  // events start only from here.
  tab_1->construct_pages();
}

void w_option::wire() {
  cb_1->clicked = [this] { cb_1_clicked(); };
  cb_3->clicked = [this] { cb_3_clicked(); };
  cb_4->clicked = [this] { cb_4_clicked(); };
  cb_5->clicked = [this] { cb_5_clicked(); };
  ddlb_3->selectionchanged = [this](int index) { ddlb_3_selectionchanged(index); };
}

void w_option::open() {
  f_centerwin(this);
  // Keeps the main window's timer event from running behind the dialog; close_event starts the
  // timer again, also when nothing was applied.
  if (rt::Window* f = frame()) f->start_timer(0);
  const bool button_text = ini_read(ini::toolbartxt) == "1";
  rb_1->set_checked(button_text);
  rb_2->set_checked(!button_text);
  const rt::FrameWindow* f = frame_window();
  // The toolbar choice comes from the main window's present state, not from the ini file; without
  // a main window it shows as hidden.
  const bool toolbar = f && f->toolbar_visible();
  rb_3->set_checked(toolbar);
  rb_4->set_checked(!toolbar);
  for (const Setting& s : settings()) {
    std::string value = ini_read(s.key);
    // The interest day has no visible field: an empty stored value would refuse every Apply
    // with nothing the user could do about it.
    if (s.edit == sle_3 && rt::trim(value).empty()) value = s.key.def;
    if (s.edit) s.edit->set_text(value);
    if (s.list) show_in_list(s.list, s.key, value);
  }
  // Disables both buttons that save, so the options can be viewed but not applied.
  if (gi_qx > 0) {
    cb_1->setEnabled(false);
    cb_3->setEnabled(false);
  }
  st_19->hide();
  sle_11->hide();
  cb_4->hide();
  show_taxation_note();
  tab_1->select_tab(1);
}

void w_option::close_event() {
  start_frame_timer_from_file();
}

bool w_option::cb_3_clicked() {
  // The button text is saved and shown before any check, and stays when a check refuses.
  const bool button_text = rb_1->checked();
  ini_write(ini::toolbartxt, button_text ? "1" : "0");
  rt::application().set_toolbar_text(button_text);

  // All edit fields are checked before the first setting is written, so a refusal leaves the
  // settings in the table as they were stored. Lists are not checked for blanks.
  for (const Setting& s : settings()) {
    if (s.edit && rt::trim(s.edit->text()).empty()) {
      f_dbmsgbox(kTitle, "E00100", "s");
      return false;
    }
  }
  const int interval = rt::to_integer(sle_5->text());
  // Accepts 1 to 65 inclusive. Text that is no number converts to 0 and is refused here as well.
  if (interval > 65 || interval < 1) {
    f_dbmsgbox(kTitle, "E00136", "s");
    return false;
  }
  // Pads a single character to two, so "7" becomes "07". This must come before the loop below,
  // which reads the field again to store it.
  if (rt::len_bytes(sle_9->text()) == 1) sle_9->set_text("0" + sle_9->text());

  for (const Setting& s : settings()) {
    const std::string shown = s.edit ? s.edit->text() : s.list->text();
    ini_write(s.key, s.trim ? rt::trim(shown) : shown);
    // The global copy is updated along with the file, so code that reads gs_picformat gets the new
    // format without reading the ini file.
    if (s.list == ddlb_1) gs_picformat = shown;
  }
  if (rt::FrameWindow* f = frame_window()) f->set_toolbar_visible(rb_3->checked());
  // Reads the interval just written, so the call has to follow the save loop.
  start_frame_timer_from_file();
  return true;
}

void w_option::cb_1_clicked() {
  cb_1->ancestor_clicked();
  // Closes whatever Apply decided: a refused entry is lost, as the message said.
  cb_3->fire_clicked();
  cb_2->fire_clicked();
}

void w_option::cb_5_clicked() {
  cb_5->ancestor_clicked();
  std::string path, file;
  // Any result but 1 leaves the field as it was. The dialog does not ask about replacing a file,
  // since the path only serves to derive the backup name.
  if (rt::get_file_save_name("设置备份目录", path, file, "DOC", "理财数据文件(qovi.mdb),qovi.mdb",
                             rt::ReplacePrompt::DontAsk) != 1)
    return;
  std::string chosen = rt::trim(path) + ".bak";
  const size_t mdb = chosen.find(".mdb");
  // Takes out the four characters of the extension: "D:\data\qovi.mdb" first becomes
  // "D:\data\qovi.mdb.bak" and then "D:\data\qovi.bak". A path without ".mdb" just gets ".bak" at
  // its end.
  if (mdb != std::string::npos) chosen.erase(mdb, 4);
  sle_12->set_text(chosen);
}

void w_option::cb_4_clicked() {
  std::string path, file;
  if (rt::get_file_open_name("选择股票软件", path, file, "DOC",
                             "exe 文件(*.exe),*.exe,所有文件(*.*),*.*") != 1)
    return;
  sle_11->set_text(rt::trim(path));
}

void w_option::ddlb_3_selectionchanged(int index) {
  ddlb_3->ancestor_selectionchanged(index);
  show_taxation_note();
}

void w_option::show_taxation_note() {
  // Any text other than "否", an empty one included, shows the two-way note.
  st_23->set_text(ddlb_3->text() == "否" ? "(单向征税)" : "(双向征税)");
}

void w_option::start_frame_timer_from_file() {
  // A stored interval that is no number gives 0, which leaves the timer stopped.
  if (rt::Window* f = frame()) f->start_timer(rt::to_integer(ini_read(ini::checker)));
}

#pragma once

#include <string>
#include <vector>

#include "common/ini_keys.h"
#include "runtime/ui/window.h"
#include "ui_w_option.h"

namespace rt {
class FrameWindow;
}

// The options dialog: shows the settings of "hb.ini" on three pages, checks them, writes them
// back and applies the toolbar and the memo-check interval to the frame at once.
// The controls and their layout are in w_option.ui; this class holds the events.
class w_option : public rt::Window, public Ui::w_option {
  Q_OBJECT

 public:
  w_option();

  void create() override;
  void open() override;
  void close_event() override;

  // One stored setting and the control that shows it, in the order the dialog fills,
  // checks and writes them.
  struct Setting {
    const IniKey& key;
    rt::SingleLineEdit* edit = nullptr;  // a required field, written trimmed
    rt::DropDownList* list = nullptr;    // a list, written as shown (trimmed when trim)
    bool trim = true;
  };
  std::vector<Setting> settings() const;

 private:
  void wire();
  // Apply: false when a check refused the entries.
  bool cb_3_clicked();
  void cb_1_clicked();
  void cb_5_clicked();
  void cb_4_clicked();
  void ddlb_3_selectionchanged(int index);
  void show_taxation_note();
  void start_frame_timer_from_file();
};

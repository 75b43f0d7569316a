#pragma once

#include <string>

#include "runtime/ui/window.h"
#include "ui_w_restone.h"

// Puts a backup file in place of the live database: a safety copy of the live file first,
// then the restore copy, then the program ends so that it starts again on the restored data.
// The controls and their layout are in w_restone.ui; this class holds the events.
class w_restone : public rt::Window, public Ui::w_restone {
  Q_OBJECT

 public:
  w_restone();

  void create() override;
  void open() override;

  // The window's local external function: CopyFileA. 0 on failure.
  unsigned long copyfile(std::string& lpexistingfilename, std::string& lpnewfilename,
                         unsigned long bfailifexists);

 private:
  void wire();
  void cb_3_clicked();
  void sle_1_modified();
  void cb_1_clicked();
};

#pragma once

#include "runtime/ui/window.h"
#include "ui_w_bwltx.h"

// The memo reminder: lists the memos of bwlmx that are due today, by itself.
// The controls and their layout are in w_bwltx.ui; this class holds the events.
class w_bwltx : public rt::Window, public Ui::w_bwltx {
  Q_OBJECT

 public:
  w_bwltx();

  void create() override;
  void open() override;

  // Reads the due memos into the list again; the number listed.
  int retrieve();

 private:
  void wire();
  void cb_1_clicked();
};

#pragma once

#include "runtime/ui/window.h"
#include "ui_w_topic.h"

// The daily tip: shows what d_topic reads from the database.
// The controls and their layout are in w_topic.ui; this class holds the events.
class w_topic : public rt::Window, public Ui::w_topic {
  Q_OBJECT

 public:
  w_topic();

  void create() override;
  void open() override;

 private:
  void wire();
  int dw_1_dberror();
};

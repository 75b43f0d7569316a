#pragma once

#include "runtime/ui/window.h"
#include "ui_w_calendar.h"

// The date picker: a frame around the calendar, which hands the picked date back itself.
// The controls and their layout are in w_calendar.ui; this class holds the events.
class w_calendar : public rt::Window, public Ui::w_calendar {
  Q_OBJECT

 public:
  w_calendar();

  void create() override;
  void open() override;

  // Where the window stands when it opens, in layout units.
  static constexpr int kDesignX = 1243;
  static constexpr int kDesignY = 508;

 private:
  void wire();
  void cb_1_clicked();
};

#pragma once

#include "runtime/ui/window.h"
#include "ui_w_popup2.h"

// The frame's status strip: ready text, user name, date and time with weekday and greeting.
// The controls and their layout are in w_popup2.ui; this class holds the events.
class w_popup2 : public rt::Window, public Ui::w_popup2 {
  Q_OBJECT

 public:
  w_popup2();

  void create() override;
  void open() override;
  void resize_event(int sizetype, int new_width, int new_height) override;
  void timer() override;

  // The fit to the frame, in 16-bit layout units: the window frame_width - 20 wide at the
  // frame's X, the bar frame_width - 30 wide at the window's X + 20.
  struct Fit {
    short width;
    short bar_width;
    short x;
    short bar_x;
  };
  static Fit fit_to_frame(short frame_width, short frame_x);
};

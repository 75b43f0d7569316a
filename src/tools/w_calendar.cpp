#include "tools/w_calendar.h"

#include <memory>

#include "runtime/core/clock.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_calendar", [] { return std::make_unique<w_calendar>(); });
  return true;
}();

}  // namespace

w_calendar::w_calendar() : rt::Window("w_calendar", rt::WindowKind::Response) {}

void w_calendar::create() {
  setupUi(client());
  set_title("日期选择");
  set_cancel_button(cb_1);
  move(kDesignX, kDesignY);
  wire();
}

void w_calendar::wire() {
  cb_1->clicked = [this] { cb_1_clicked(); };
}

void w_calendar::open() {
  uo_1->init_cal(rt::Clock::today());
  uo_1->set_date_format("yyyy-mm-dd");
  uo_1->dw_cal->setFocus();
}

void w_calendar::cb_1_clicked() {
  close();
}

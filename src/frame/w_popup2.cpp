#include "frame/w_popup2.h"

#include <QFont>
#include <QIcon>

#include "common/globals.h"
#include "frame/status_text.h"
#include "runtime/ui/geometry.h"
#include "runtime/ui/status_bar.h"
#include "runtime/ui/window_registry.h"

namespace {
const bool registered = [] {
  rt::register_window("w_popup2", [] { return std::make_unique<w_popup2>(); });
  return true;
}();

// The bar's own saved font, not the 9 points of the window's settings for the control.
QFont strip_font() {
  QFont f;
  f.setFamilies({"宋体", "SimSun", "WenQuanYi Micro Hei"});
  f.setPointSizeF(8.25);
  f.setWeight(QFont::Normal);
  return f;
}
}  // namespace

w_popup2::w_popup2() : rt::Window("w_popup2", rt::WindowKind::Popup) {}

void w_popup2::create() {
  setupUi(client());
  resize(2674, 72);
  // The panels and the bar's own font are settings of the control, not of the form.
  ole_1->set_font(strip_font());
  ole_1->add_panel(200, "就绪");
  ole_1->add_panel(200, "用户名：", QIcon(":/qovi/icons/face02.ico"));
  ole_1->add_panel(250, "", QIcon(":/qovi/icons/clock.ico"));
}

void w_popup2::open() {
  start_timer(1);
}

w_popup2::Fit w_popup2::fit_to_frame(short frame_width, short frame_x) {
  Fit f{};
  f.width = static_cast<short>(frame_width - 20);
  f.bar_width = static_cast<short>(frame_width - 30);
  f.x = frame_x;
  f.bar_x = static_cast<short>(f.x + 20);
  return f;
}

void w_popup2::resize_event(int, int, int) {
  rt::Window* frame = rt::find_open_window("w_main");
  if (!frame || !ole_1) return;
  const Fit f = fit_to_frame(static_cast<short>(frame->width()), static_cast<short>(frame->x()));
  set_width(f.width);
  rt::set_uwidth(ole_1, f.bar_width);
  set_x(f.x);
  rt::set_ux(ole_1, f.bar_x);
}

void w_popup2::timer() {
  ole_1->set_panel_text(1, "就绪");
  ole_1->set_panel_text(2, "用户名：" + gs_username);
  ole_1->set_panel_text(3, clock_panel_text());
}

#include "frame/w_popup.h"

#include <QFont>

#include "common/globals.h"
#include "frame/status_text.h"
#include "runtime/ui/geometry.h"
#include "runtime/ui/line.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/window_registry.h"

namespace {
const bool registered = [] {
  rt::register_window("w_popup", [] { return std::make_unique<w_popup>(); });
  return true;
}();

rt::SingleLineEdit* strip_edit(QWidget* parent, const std::string& name, const std::string& text,
                               const std::string& accessible) {
  auto* e = new rt::SingleLineEdit(parent, name);
  e->set_text(text);
  e->set_accessible(accessible);
  e->set_display_only(true);
  e->set_no_auto_hscroll(true);
  e->setFrame(false);
  e->setCursor(Qt::ArrowCursor);
  QFont f;
  f.setFamilies({"宋体", "SimSun", "WenQuanYi Micro Hei"});
  f.setPointSize(8);
  e->setFont(f);
  return e;
}

rt::Line* separator(QWidget* parent, const std::string& name, const QColor& colour) {
  auto* l = new rt::Line(parent, name);
  l->set_color(colour);
  l->set_thickness(1);
  return l;
}
}  // namespace

w_popup::w_popup() : rt::Window("w_popup", rt::WindowKind::Popup) {}

void w_popup::create() {
  resize(1760, 40);
  widget()->setCursor(Qt::ArrowCursor);
  const QColor white(255, 255, 255), grey(128, 128, 128);
  // Etched separators: a white line beside a grey one, before and after the user name.
  ln_3 = separator(client(), "ln_3", grey);
  rt::set_ugeometry(ln_3, 5, 4, 5, 32);
  ln_4 = separator(client(), "ln_4", white);
  rt::set_ugeometry(ln_4, 10, 4, 5, 32);
  sle_1 = strip_edit(client(), "sle_1", "用户名：", "用户名");
  rt::set_ugeometry(sle_1, 23, 4, 700, 32);
  ln_2 = separator(client(), "ln_2", grey);
  rt::set_ugeometry(ln_2, 731, 4, 5, 32);
  ln_1 = separator(client(), "ln_1", white);
  rt::set_ugeometry(ln_1, 736, 4, 5, 32);
  sle_time = strip_edit(client(), "sle_time", "", "日期时间");
  rt::set_ugeometry(sle_time, 750, 4, 1000, 32);
  // Hidden and disabled until an opener says otherwise.
  set_visible(false);
  set_enabled(false);
}

void w_popup::open() {
  set_visible(false);
  start_timer(1);
}

void w_popup::timer() {
  sle_1->set_text("用户名：" + gs_username);
  sle_time->set_text(clock_panel_text());
}

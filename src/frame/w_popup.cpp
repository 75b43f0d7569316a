#include "frame/w_popup.h"

#include <QColor>
#include <utility>

#include "common/globals.h"
#include "frame/status_text.h"
#include "runtime/ui/line.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/window_registry.h"

namespace {
const bool registered = [] {
  rt::register_window("w_popup", [] { return std::make_unique<w_popup>(); });
  return true;
}();

}  // namespace

w_popup::w_popup() : rt::Window("w_popup", rt::WindowKind::Popup) {}

void w_popup::create() {
  setupUi(client());
  resize(1760, 40);
  widget()->setCursor(Qt::ArrowCursor);
  // Etched separators: a white line beside a grey one, before and after the user name.
  const QColor white(255, 255, 255), grey(128, 128, 128);
  for (auto [line, colour] : {std::pair{ln_1, white}, {ln_2, grey}, {ln_3, grey}, {ln_4, white}}) {
    line->set_color(colour);
    line->set_thickness(1);
  }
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

#include "frame/w_exit.h"

#include "common/ini_keys.h"
#include "outside/f_centerwin.h"
#include "runtime/ui/progress_bar.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window_registry.h"

namespace {
const bool registered = [] {
  rt::register_window("w_exit", [] { return std::make_unique<w_exit>(); });
  return true;
}();
}  // namespace

w_exit::w_exit() : rt::Window("w_exit", rt::WindowKind::Main) {}

void w_exit::create() {
  setupUi(client());
  // Title bar with minimize and maximize boxes but no control menu, hence no close box.
  widget()->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                           Qt::WindowMinMaxButtonsHint);
  set_title("退出系统");
  resize(1449, 720);
  // The bar's own position and step are no form properties.
  hpb_1->set_step(1);
  hpb_1->set_position(1);
}

void w_exit::open() {
  f_centerwin(this);
  st_1->set_text("正在备份，请稍候...");
  start_timer(kTickSeconds);
  const bool failed = rt::message().string_parm == kBackupFailedParm;
  st_2->set_text((failed ? "备份失败：" : "") + ini_read(ini::backup));
}

void w_exit::timer() {
  hpb_1->set_position(static_cast<unsigned short>(hpb_1->position() + 10));
  // The assigned count, not the drawn one: 101 on the tenth tick.
  if (hpb_1->position() > 100) {
    start_timer(0);
    close();
  }
}

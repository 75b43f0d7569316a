#include "frame/w_exit.h"

#include <QFont>

#include "common/ini_keys.h"
#include "outside/f_centerwin.h"
#include "runtime/ui/geometry.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/progress_bar.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window_registry.h"

namespace {
const bool registered = [] {
  rt::register_window("w_exit", [] { return std::make_unique<w_exit>(); });
  return true;
}();

QFont cjk_font(const char* face, int points) {
  QFont f;
  f.setFamilies({face, "WenQuanYi Micro Hei"});
  f.setPointSize(points);
  return f;
}
}  // namespace

w_exit::w_exit() : rt::Window("w_exit", rt::WindowKind::Main) {}

void w_exit::create() {
  // Title bar with minimize and maximize boxes but no control menu, hence no close box.
  widget()->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                           Qt::WindowMinMaxButtonsHint);
  set_title("退出系统");
  resize(1449, 720);

  gb_1 = new rt::GroupBox(client(), "gb_1");
  gb_1->setFont(cjk_font("Tahoma", 9));
  gb_1->setAccessibleName("备份");
  rt::set_ugeometry(gb_1, 37, 16, 1371, 560);

  st_1 = new rt::StaticText(client(), "st_1");
  st_1->set_text("none");
  st_1->setFont(cjk_font("宋体", 9));
  rt::set_ugeometry(st_1, 110, 112, 1225, 80);

  hpb_1 = new rt::ProgressBar(client(), "hpb_1");
  hpb_1->setAccessibleName("备份进度");
  hpb_1->set_range(0, 100);
  hpb_1->set_step(1);
  hpb_1->set_position(1);
  rt::set_ugeometry(hpb_1, 110, 232, 1225, 64);

  st_2 = new rt::StaticText(client(), "st_2");
  st_2->set_text("none");
  st_2->setFont(cjk_font("宋体", 9));
  st_2->setWordWrap(true);
  rt::set_ugeometry(st_2, 110, 340, 1225, 160);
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

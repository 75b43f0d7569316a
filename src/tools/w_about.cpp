#include "tools/w_about.h"

#include <QStyle>
#include <memory>

#include "common/globals.h"
#include "outside/f_centerwin.h"
#include "runtime/core/clock.h"
#include "runtime/core/text.h"
#include "runtime/core/windows_program.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_about", [] { return std::make_unique<w_about>(); });
  return true;
}();

constexpr const char* kLogo = ":/qovi/pictures/about_logo.png";
constexpr const char* kCorner = ":/qovi/pictures/about_corner.gif";

}  // namespace

w_about::w_about() : rt::Window("w_about", rt::WindowKind::Response) {}

void w_about::create() {
  setupUi(client());
  set_title("关于");
  widget()->setWindowIcon(widget()->style()->standardIcon(QStyle::SP_MessageBoxInformation));
  phl_1->set_picture_name(kLogo);
  phl_1->set_original_size(true);
  p_1->set_picture_name(kCorner);
  p_1->set_original_size(true);
  set_cancel_button(cb_2);
  wire();
}

void w_about::wire() {
  st_10->clicked = [this] { st_10_clicked(); };
  cb_1->clicked = [this] { cb_1_clicked(); };
  cb_2->clicked = [this] { cb_2_clicked(); };
  phl_1->mousemove = [this](int, int, int) { relay(phl_1); };
  st_9->mousemove = [this](int, int, int) { relay(st_9); };
  st_1->mousemove = [this](int, int, int) { relay(st_1); };
  for (uo_commandbutton* cb : {cb_1, cb_2})
    cb->mousemove = [this, cb](int flags, int x, int y) { cb_mousemove(cb, flags, x, y); };
}

void w_about::open() {
  f_centerwin(this);
  set_title("关于" + gs_appname);
  set_default_button(cb_2);
  st_1->set_text(gs_appname);
  st_2->set_text(rt::format_datetime(QDateTime(rt::Clock::today(), QTime(0, 0)), "yyyy-mm-dd"));
  shl_1->set_text(gs_url1);
  shl_1->url = gs_url1;
  shl_2->url = gs_url1 + "thanks.html";
  shl_3->set_text(gs_url2);
  shl_3->url = gs_url2;
  st_10->set_text(gs_email);
  phl_1->url = gs_url1;
  tooltip.addtool(cb_1, "显示本机系统信息", 0);
  tooltip.addtool(cb_2, "关闭这个窗口", 0);
  tooltip.addtool(st_1, "软件名称和版本号", 0);
  st_7->hide();
  st_8->hide();
  st_9->hide();
}

void w_about::st_10_clicked() {
  rt::open_window("w_email");
}

void w_about::cb_2_clicked() {
  cb_2->ancestor_clicked();
  close();
}

// Nothing shows when the tool or wine is not there.
void w_about::cb_1_clicked() {
  cb_1->ancestor_clicked();
  rt::run_windows_program(kSystemInformation, true);
}

void w_about::relay(QWidget* control) {
  tooltip.relaymsg(control);
}

void w_about::cb_mousemove(uo_commandbutton* cb, int flags, int x, int y) {
  cb->ancestor_mousemove(flags, x, y);
  relay(cb);
}

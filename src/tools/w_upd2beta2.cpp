#include "tools/w_upd2beta2.h"

#include "app/db_password.h"
#include "common/globals.h"
#include "outside/f_centerwin.h"
#include "runtime/core/pipeline_transfer.h"
#include "runtime/core/text.h"
#include "runtime/ui/services.h"
#include "runtime/ui/window_registry.h"

namespace {
const bool registered = [] {
  rt::register_window("w_upd2beta2", [] { return std::make_unique<w_upd2beta2>(); });
  return true;
}();
}  // namespace

w_upd2beta2::w_upd2beta2() : rt::Window("w_upd2beta2", rt::WindowKind::Response) {}

w_upd2beta2::~w_upd2beta2() = default;

void w_upd2beta2::create() {
  setupUi(client());
  // Title bar and control menu, no minimize or maximize box; the form's size is fixed.
  widget()->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
  set_title(kTitle);
  wire();
}

void w_upd2beta2::wire() {
  lb_1->selectionchanged = [this](int index) { lb_1_selectionchanged(index); };
  cb_1->clicked = [this] { cb_1_clicked(); };
  cb_2->clicked = [this] { cb_2_clicked(); };
  cb_3->clicked = [this] { cb_3_clicked(); };
}

void w_upd2beta2::open() {
  f_centerwin(this);
  lb_1->select_item(1);
  // Runs after open, when u_pipe exists.
  post([this] { lb_1_selectionchanged(1); });

  source = std::make_unique<rt::Transaction>();
  source->DBMS = "ODBC";
  source->AutoCommit = false;
  source->DBParm =
      "ConnectString='DSN=hbupd;UID=admin;PWD=" + database_password() + "',PBCatalogOwner='admin'";
  // Not tested: a source that cannot be reached shows through the result of Start.
  source->connect();

  u_pipe = std::make_unique<u_pipeline>();
  u_pipe->ist_read = st_read;
  u_pipe->ist_written = st_written;
  u_pipe->ist_error = st_error;
}

void w_upd2beta2::lb_1_selectionchanged(int) {
  if (!u_pipe) return;
  const std::string item = rt::trim(lb_1->text(lb_1->selected_index()));
  u_pipe->DataObject = item == "邮票公司资料" ? "pipe_ypgs" : "pipe_hbphtr";
}

void w_upd2beta2::cb_1_clicked() {
  cb_1->ancestor_clicked();
  cb_1->setEnabled(false);
  cb_2->setEnabled(true);
  dw_1->reset();
  const int result = u_pipe->Start(*source, *sqlca, *dw_1);
  if (release_after_stop_) {
    // The window was closed without asking while the rows moved.
    release();
    return;
  }
  if (result == rt::pipe_result::table_exists)
    rt::messagebox(kTitle, "需要升级的内容已经存在!", rt::Icon::StopSign);
  else if (result == rt::pipe_result::table_missing)
    rt::messagebox(kTitle, "需要升级的原始内容不存在。升级失败!", rt::Icon::StopSign);
  else if (result == rt::pipe_result::done)
    rt::messagebox(kTitle, "升级成功!");
  cb_1->setEnabled(true);
  cb_2->setEnabled(false);
  if (close_after_stop_) {
    close_after_stop_ = false;
    close();
  }
}

void w_upd2beta2::cb_2_clicked() {
  cb_2->ancestor_clicked();
  cb_2->setEnabled(false);
  cb_1->setEnabled(true);
  if (u_pipe->Cancel() == 1)
    rt::messagebox(kTitle, "升级进程已被成功停止!");
  else
    rt::messagebox(kTitle, "升级进程停止失败!", rt::Icon::StopSign);
}

void w_upd2beta2::cb_3_clicked() {
  cb_3->ancestor_clicked();
  if (u_pipe->Repair(*sqlca) != 1) rt::messagebox(kTitle, "修复数据时出错!", rt::Icon::StopSign);
}

bool w_upd2beta2::closequery() {
  if (u_pipe && u_pipe->running()) {
    u_pipe->Cancel();
    close_after_stop_ = true;
    return false;
  }
  return true;
}

void w_upd2beta2::close_event() {
  if (u_pipe && u_pipe->running()) {
    // A close that does not ask (the program ends): the pipeline object outlives its transfer.
    u_pipe->Cancel();
    release_after_stop_ = true;
    return;
  }
  release();
}

void w_upd2beta2::release() {
  if (source) source->disconnect();
  source.reset();
  u_pipe.reset();
}

/*
 * Shows the users in the data window dw_1 and sends edits and deletions to the database in one go.
 * Changes gather in dw_1 until cb_1_clicked() updates and then commits or rolls back; closequery()
 * uses that same handler when unsaved changes are found on closing. The picture's transparency is
 * a separate strand: its helper is created by a posted call after open(), redrawn after paint
 * events of the client area, and released on closing.
 */
#include "users/w_upd_qx.h"

#include <QEvent>
#include <QFile>
#include <QIcon>

#include "common/globals.h"
#include "outside/f_centerwin.h"
#include "outside/f_msgbox.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/services.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_upd_qx", [] { return std::make_unique<w_upd_qx>(); });
  return true;
}();

constexpr const char* kIcon = ":/qovi/icons/Alarm3.ico";
constexpr const char* kPicture = ":/qovi/bitmaps/021.bmp";
// Red, green and blue at 255 each, one byte per channel: 255 + 65280 + 16711680 = 16777215.
constexpr long kWhite = 255 + 256 * 255 + 65536 * 255;
constexpr int kYes = 1;
constexpr int kNo = 2;

}  // namespace

w_upd_qx::w_upd_qx() : rt::Window("w_upd_qx", rt::WindowKind::Response) {}

void w_upd_qx::create() {
  setupUi(client());
  set_title("修改/删除用户");
  if (QFile::exists(kIcon)) widget()->setWindowIcon(QIcon(kIcon));
  p_1->set_picture_name(kPicture);
  p_1->set_original_size(true);
  p_1->setCursor(Qt::PointingHandCursor);
  dw_1->set_dataobject("d_operator");
  wire();
}

void w_upd_qx::wire() {
  cb_1->clicked = [this] { cb_1_clicked(); };
  cb_2->clicked = [this] { cb_2_clicked(); };
  cb_4->clicked = [this] { cb_4_clicked(); };
  // Paint events go to the client widget, not to this object, so they have to be picked up with a
  // filter.
  client()->installEventFilter(this);
}

void w_upd_qx::open() {
  set_redraw(false);
  f_centerwin(this);
  post([this] { ue_postopen(); });
  if (gi_qx > 0) {
    cb_1->setEnabled(false);
    cb_2->setEnabled(false);
    cb_4->setEnabled(false);
  }
  // The transaction has to be set before retrieve(), which reads through it.
  dw_1->set_trans_object(sqlca);
  dw_1->retrieve({gs_username});
  set_redraw(true);
}

void w_upd_qx::ue_postopen() {
  iuo_transparent = std::make_unique<nvo_transparent>();
  iuo_transparent->of_createtransparent(p_1, kWhite);
}

void w_upd_qx::ue_paint(unsigned long /*hdc*/) {
  // There is no helper before ue_postopen() has run or after close_event(). The posted call tests
  // again because the window may have been closed in between.
  if (!iuo_transparent) return;
  post([this] {
    if (iuo_transparent) iuo_transparent->ue_paint();
  });
}

bool w_upd_qx::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client() && event->type() == QEvent::Paint) ue_paint(0);
  // The event is passed on, not consumed; otherwise the client area would not be painted.
  return rt::Window::eventFilter(watched, event);
}

bool w_upd_qx::closequery() {
  if (gi_qx != 0) return true;
  // Deleted and changed rows both count: one deletion and two edits give 3, so the question is
  // asked.
  if (dw_1->deleted_count() + dw_1->modified_count() <= 0) return true;
  const int answer = rt::messagebox(gs_appname, "用户信息已经改变。\n\n是否保存更改?",
                                    rt::Icon::Exclamation, rt::Buttons::YesNoCancel, kYes);
  if (answer == kYes) {
    cb_1->fire_clicked();
    // A failed save keeps the window, so the changes are not lost with it.
    return dw_1->deleted_count() + dw_1->modified_count() <= 0;
  }
  // No closes and drops the changes; Cancel, or any other answer, keeps the window open.
  return answer == kNo;
}

void w_upd_qx::close_event() {
  iuo_transparent.reset();
}

void w_upd_qx::cb_1_clicked() {
  if (dw_1->update() == 1) {
    if (sqlca) sqlca->commit();
    f_msgbox("恭喜", "E00082", "in");
    return;
  }
  if (sqlca) sqlca->rollback();
  f_dbmsgbox("错误", "E00080", "s");
}

void w_upd_qx::cb_2_clicked() {
  cb_2->ancestor_clicked();
  if (rt::messagebox(gs_appname, "确实要删除被选中的用户吗?", rt::Icon::Question,
                     rt::Buttons::YesNo, kYes) != kYes)
    return;
  // Row 0 stands for the current row. It leaves only the list here; the database follows when
  // cb_1_clicked() updates, which is why closequery() counts deleted rows.
  dw_1->delete_row(0);
}

// The add-user dialog opens even when the list stayed open; the list does not come back.
void w_upd_qx::cb_4_clicked() {
  cb_4->ancestor_clicked();
  close();
  rt::open_window("w_add_user");
}

/*
 * Lists the memos due today in a table. create builds the controls and connects the button; open
 * centres the window and calls retrieve, which runs the statement from memo_check and adds one
 * table row for each memo.
 */
#include "outside/w_bwltx.h"

#include <QTableWidget>

#include "common/globals.h"
#include "outside/f_centerwin.h"
#include "outside/memo_check.h"
#include "runtime/core/clock.h"
#include "runtime/core/cursor.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/window_registry.h"

namespace {
const bool registered = [] {
  rt::register_window("w_bwltx", [] { return std::make_unique<w_bwltx>(); });
  return true;
}();
}  // namespace

w_bwltx::w_bwltx() : rt::Window("w_bwltx", rt::WindowKind::Main) {}

void w_bwltx::create() {
  setupUi(client());
  set_title("备忘录提醒");
  resize(2400, 1200);
  set_cancel_button(cb_1);
  wire();
}

void w_bwltx::wire() {
  cb_1->clicked = [this] { cb_1_clicked(); };
}

void w_bwltx::cb_1_clicked() {
  close();
}

void w_bwltx::open() {
  f_centerwin(this);
  retrieve();
}

int w_bwltx::retrieve() {
  dw_1->setRowCount(0);
  // Without a database connection the list stays empty.
  if (!sqlca) return 0;
  // The bound moment is today at 00:00, so a memo dated the 10th at 00:00 with tql 3 is listed
  // from the 7th on.
  const QDateTime today(rt::Clock::today(), QTime(0, 0));
  rt::Cursor cur(*sqlca, due_memo_select("tql, title, content", "tdate"));
  cur.open({due_memo_parm(today)});
  while (std::optional<rt::Row> row = cur.fetch()) {
    // The memo date comes ahead of the three columns asked for, which makes four.
    if (row->size() < 4) break;
    const int r = dw_1->rowCount();
    dw_1->insertRow(r);
    const QDate when = memo_date((*row)[0]);
    // A date that cannot be parsed is shown as the database returned it.
    const QString date = when.isValid() ? when.toString("yyyy-MM-dd")
                                        : QString::fromStdString(rt::as_string((*row)[0]));
    dw_1->setItem(r, 0, new QTableWidgetItem(date));
    dw_1->setItem(r, 1, new QTableWidgetItem(QString::number(rt::as_long((*row)[1]))));
    dw_1->setItem(r, 2, new QTableWidgetItem(QString::fromStdString(rt::as_string((*row)[2]))));
    dw_1->setItem(r, 3, new QTableWidgetItem(QString::fromStdString(rt::as_string((*row)[3]))));
  }
  cur.close();
  dw_1->resizeColumnsToContents();
  return dw_1->rowCount();
}

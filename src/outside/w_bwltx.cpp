#include "outside/w_bwltx.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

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
  set_title("备忘录提醒");
  resize(2400, 1200);
  auto* layout = new QVBoxLayout(client());

  dw_1 = new QTableWidget(0, 4, client());
  dw_1->setObjectName("dw_1");
  dw_1->setAccessibleName("到期的备忘");
  dw_1->setHorizontalHeaderLabels({"日期", "提前天数", "标题", "内容"});
  dw_1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dw_1->setSelectionBehavior(QAbstractItemView::SelectRows);
  dw_1->verticalHeader()->setVisible(false);
  dw_1->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(dw_1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cb_1 = new rt::CommandButton(client(), "cb_1");
  cb_1->set_text("关闭(&C)");
  cb_1->clicked = [this] { close(); };
  buttons->addWidget(cb_1);
  layout->addLayout(buttons);
  set_cancel_button(cb_1);
}

void w_bwltx::open() {
  f_centerwin(this);
  retrieve();
}

int w_bwltx::retrieve() {
  dw_1->setRowCount(0);
  if (!sqlca) return 0;
  const QDateTime today(rt::Clock::today(), QTime(0, 0));
  rt::Cursor cur(*sqlca, due_memo_select("tql, title, content", "tdate"));
  cur.open({due_memo_parm(today)});
  while (std::optional<rt::Row> row = cur.fetch()) {
    if (row->size() < 4) break;
    const int r = dw_1->rowCount();
    dw_1->insertRow(r);
    const QDate when = memo_date((*row)[0]);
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

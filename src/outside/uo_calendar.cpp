/*
 * Fills a six-week grid with the days of one month and turns the current cell back into a date.
 * show_month is the one place that sets year_ and month_ and refills the grid; init_cal, both edit
 * fields and the month list go through it. Double-click, Enter and pb_ok meet in pick, which
 * closes the holding window with the formatted date. init_cal has to come first, as year_ and
 * month_ start at 0.
 */
#include "outside/uo_calendar.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <algorithm>

#include "runtime/core/data_object.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"

namespace {

// Six rows cover the longest case: 31 days starting on a Saturday put 1 day in row 1, 28 in rows 2
// to 5 and the last 2 in row 6.
constexpr int kWeeks = 6;
constexpr int kDays = 7;

// The grid's rows are filled by the calendar itself: six weeks from Sunday to Saturday.
rt::DataObjectDef day_grid() {
  // Column names come from the number of columns so far: d1 for Sunday up to d7 for Saturday.
  rt::DataObjectDef def{.name = "d_calendar"};
  for (const char* day : {"日", "一", "二", "三", "四", "五", "六"})
    def.columns.push_back({.name = std::string("d") + std::to_string(def.columns.size() + 1),
                           .type = rt::ColumnType::Long,
                           .updatable = false,
                           .edit = rt::EditStyle::DisplayOnly,
                           .header = day,
                           .width = 137});
  return def;
}

// Sunday is column 1.
int column_of(const QDate& d) {
  // Qt numbers Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7.
  return d.dayOfWeek() % 7 + 1;
}

}  // namespace

uo_calendar::uo_calendar(QWidget* parent, const std::string& name) : rt::UserObject(parent, name) {
  setupUi(this);
  em_month->set_mask("##");
  em_year->set_mask("####");
  dw_cal->set_dataobject(day_grid());
  dw_cal->set_read_only(true);
  wire();
}

void uo_calendar::wire() {
  em_month->modified = [this] { em_month_modified(); };
  em_year->modified = [this] { em_year_modified(); };
  pb_ddlb->clicked = [this] { pb_ddlb_clicked(); };
  pb_ok->clicked = [this] { pb_ok_clicked(); };
  dw_cal->doubleclicked = [this](long row, int col) { dw_cal_doubleclicked(row, col); };
  dw_cal->ue_enter = [this] { dw_cal_ue_enter(); };
}

int uo_calendar::init_cal(const QDate& date) {
  if (!date.isValid()) return -1;
  show_month(date.year(), date.month(), date.day());
  return 1;
}

int uo_calendar::set_date_format(const std::string& format) {
  if (format.empty()) return -1;
  format_ = format;
  return 1;
}

QDate uo_calendar::current_date() const {
  const QModelIndex at = dw_cal->currentIndex();
  if (!at.isValid()) return {};
  // Model indexes count from 0, the DataWindow's rows and columns from 1.
  const rt::Value day = dw_cal->get_item(at.row() + 1, at.column() + 1);
  if (rt::is_null(day)) return {};
  return QDate(year_, month_, static_cast<int>(rt::as_long(day)));
}

void uo_calendar::show_month(int year, int month, int day) {
  year_ = year;
  month_ = month;
  const QDate first(year, month, 1);
  // Keeps the day inside the new month: 31 carried over to a month of 30 days becomes 30.
  day = std::clamp(day, 1, first.daysInMonth());
  em_month->set_text(QString::number(month).rightJustified(2, '0').toStdString());
  em_year->set_text(std::to_string(year));

  dw_cal->reset();
  for (int r = 0; r < kWeeks; ++r) dw_cal->insert_row(0);
  long row = 1;
  for (int d = 1; d <= first.daysInMonth(); ++d) {
    const QDate date(year, month, d);
    const int col = column_of(date);
    // The test d > 1 keeps a month that begins on a Sunday in row 1; each later Sunday starts a
    // new row.
    if (d > 1 && col == 1) ++row;
    dw_cal->set_item(row, col, static_cast<long long>(d));
    if (d == day) dw_cal->setCurrentIndex(dw_cal->model()->index(row - 1, col - 1));
  }
  dw_cal->reset_update();
}

int uo_calendar::shown_day() const {
  // Callers pass the result as an argument to show_month, so the old grid is read before it is
  // emptied.
  const QDate shown = current_date();
  return shown.isValid() ? shown.day() : 1;
}

// A month or year that does not exist puts the shown one back.
void uo_calendar::em_month_modified() {
  const int month = rt::to_integer(em_month->text());
  show_month(year_, month >= 1 && month <= 12 ? month : month_, shown_day());
}

void uo_calendar::em_year_modified() {
  // A short entry such as 98 is not completed to a four-digit year; the shown year comes back.
  const int year = rt::to_integer(em_year->text());
  show_month(year >= 1000 && year <= 9999 ? year : year_, month_, shown_day());
}

// The twelve months drop down under the button.
void uo_calendar::pb_ddlb_clicked() {
  // popup returns at once, so the menu cannot be a local object; it deletes itself on closing and
  // does not pile up under the calendar.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (int m = 1; m <= 12; ++m) {
    QAction* a = menu->addAction(QString::number(m) + QStringLiteral("月"));
    a->setCheckable(true);
    a->setChecked(m == month_);
    connect(a, &QAction::triggered, this, [this, m] {
      show_month(year_, m, shown_day());
      dw_cal->setFocus();
    });
  }
  menu->popup(pb_ddlb->mapToGlobal(QPoint(0, pb_ddlb->height())));
}

void uo_calendar::pb_ok_clicked() {
  pick();
}

void uo_calendar::dw_cal_doubleclicked(long row, int) {
  if (row > 0) pick();
}

void uo_calendar::dw_cal_ue_enter() {
  pick();
}

void uo_calendar::pick() {
  const QDate date = current_date();
  // With no current cell, or one without a day, the window stays open.
  if (!date.isValid()) return;
  if (rt::Window* w = rt::Window::of(this))
    w->close_with_return(rt::format_datetime(QDateTime(date, QTime(0, 0)), format_));
}

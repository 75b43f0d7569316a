#pragma once

#include <QDate>
#include <string>

#include "runtime/ui/user_object.h"
#include "ui_uo_calendar.h"

// The calendar: month and year fields, a month list and a grid of the month's days. A day
// picked (double-click, Enter or pb_ok) closes the window that holds the calendar and hands
// the date, in the format set, back to its opener as the window's return value.
// The controls and their layout are in uo_calendar.ui.
class uo_calendar : public rt::UserObject, public Ui::uo_calendar {
  Q_OBJECT

 public:
  explicit uo_calendar(QWidget* parent = nullptr, const std::string& name = {});

  // Shows the month of date with its day current. 1, or -1 for an invalid date.
  int init_cal(const QDate& date);
  // The runtime's date format of the picked date ("yyyy-mm-dd"). 1, or -1 for "".
  int set_date_format(const std::string& format);
  const std::string& date_format() const { return format_; }

  // The day of the current cell; invalid on a cell without a day.
  QDate current_date() const;

 private:
  void wire();
  void show_month(int year, int month, int day);
  int shown_day() const;  // the current cell's day, else 1
  void em_month_modified();
  void em_year_modified();
  void pb_ddlb_clicked();
  void pb_ok_clicked();
  void dw_cal_doubleclicked(long row, int col);
  void dw_cal_ue_enter();
  void pick();

  std::string format_ = "yyyy-mm-dd";
  int year_ = 0;
  int month_ = 0;
};

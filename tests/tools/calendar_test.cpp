/*
 * Drives the date picker by mouse, keyboard, typed month and year, and month list, and checks the
 * text it hands back. The clock stands at 9 March 2024, so the place of each day in the grid is
 * known. Steps run inside the modal picker and have to close it themselves; run() then passes on
 * the result of open_for_return(), whose returned flag tells a picked day from a cancelled picker.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <functional>
#include <string>

#include "hbforms.h"
#include "runtime/core/clock.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_registry.h"
#include "support/modal_driver.h"
#include "support/screenshot.h"
#include "tools/w_calendar.h"

namespace {

// A Saturday; March 2024 begins on a Friday.
const QDateTime kNow(QDate(2024, 3, 9), QTime(10, 0));

// The screen size and the clock are set before each opening, since the position and the first day
// shown are compared with exact values.
class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hbforms::load();
    rt::set_screen_size_override(1024, 768);
    rt::Clock::set_fixed(kNow);
  }

  // Opens the picker for its return value, running step inside it.
  static rt::ReturnValue run(const std::function<void(w_calendar&)>& step) {
    ModalDriver driver;
    driver.then_window("w_calendar", [&](QWidget* modal) {
      modal->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
      step(static_cast<w_calendar&>(*rt::Window::of(modal)));
      // A picker left open is a failure, but it is closed all the same so that open_for_return()
      // can come back and the test can end.
      if (rt::Window* w = rt::find_open_window("w_calendar")) {
        ADD_FAILURE() << "the picker is still open";
        w->close();
      }
    });
    const rt::ReturnValue r = rt::open_for_return("w_calendar");
    EXPECT_EQ(driver.remaining(), 0);
    return r;
  }

  // The grid cell (1-based) that holds day d.
  static QModelIndex cell_of(w_calendar& w, int d) {
    // Items are counted from 1 and model indexes from 0, hence the two subtractions: the 9th lies
    // in row 2, column 7 and gives index(1, 6). A day the month lacks gives an invalid index,
    // which tests use to show that it is absent.
    rt::DataWindow* dw = w.uo_1->dw_cal;
    for (long r = 1; r <= dw->row_count(); ++r)
      for (int c = 1; c <= 7; ++c)
        if (rt::as_long(dw->get_item(r, c)) == d) return dw->model()->index(r - 1, c - 1);
    return {};
  }

  // visualRect() is in viewport coordinates, so clicks at this point must go to
  // dw_cal->viewport().
  static QPoint centre_of(w_calendar& w, const QModelIndex& i) {
    return w.uo_1->dw_cal->visualRect(i).center();
  }
};

}  // namespace

TEST_F(CalendarTest, OpensAtItsDesignPositionOnTodayAndEscClosesWithoutResult) {
  const rt::ReturnValue r = run([&](w_calendar& w) {
    EXPECT_EQ(w.title(), "日期选择");
    // The design position is kept in layout units and has to be converted before it can be
    // compared with pixels.
    EXPECT_EQ(w.widget()->pos(), QPoint(rt::units_x_to_pixels(w_calendar::kDesignX),
                                        rt::units_y_to_pixels(w_calendar::kDesignY)));
    EXPECT_EQ(w.uo_1->em_year->text(), "2024");
    EXPECT_EQ(w.uo_1->em_month->text(), "03");
    EXPECT_EQ(w.uo_1->current_date(), QDate(2024, 3, 9));
    EXPECT_EQ(w.uo_1->date_format(), "yyyy-mm-dd");
    // Friday the 1st in the first week, Saturday the 9th at the end of the second.
    EXPECT_EQ(cell_of(w, 1), w.uo_1->dw_cal->model()->index(0, 5));
    // Weeks run from Sunday to Saturday: the 1st has column index 5, the 2nd ends the first row
    // and the 9th ends the second.
    EXPECT_EQ(w.uo_1->dw_cal->currentIndex(), w.uo_1->dw_cal->model()->index(1, 6));
    EXPECT_EQ(w.cancel_button(), w.cb_1);
    EXPECT_EQ(w.cb_1->text(), "Esc");
    // The Esc button lies at the bottom edge, below the calendar.
    EXPECT_GE(w.cb_1->y(), w.uo_1->geometry().bottom());
    save_screenshot(w.widget(), "w_calendar");
    // Sent to the grid, not to the button, so Esc has to work from where the keyboard focus
    // normally is.
    QTest::keyClick(w.uo_1->dw_cal, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.returned);
}

// A null format keeps the picker's own yyyy-mm-dd.
struct PickCase {
  const char* label;
  int day;
  const char* how;  // "double-click", "enter", "pb_ok"
  const char* format;
  const char* returned;
};

// The days include the first and the last of the month, and day 5 shows that a one-digit day is
// padded: "20240305".
const PickCase kPicks[] = {
    {"double_click", 15, "double-click", nullptr, "2024-03-15"},
    {"enter", 1, "enter", nullptr, "2024-03-01"},
    {"ok_button", 31, "pb_ok", nullptr, "2024-03-31"},
    {"format_set", 5, "enter", "yyyymmdd", "20240305"},
};

TEST_F(CalendarTest, APickedDayClosesThePickerAndIsItsReturnValue) {
  for (const PickCase& c : kPicks) {
    SCOPED_TRACE(c.label);
    const rt::ReturnValue r = run([&](w_calendar& w) {
      // The format changes while the picker is open, so it has to be applied when the day is
      // picked.
      if (c.format) w.uo_1->set_date_format(c.format);
      rt::DataWindow* dw = w.uo_1->dw_cal;
      const QModelIndex at = cell_of(w, c.day);
      ASSERT_TRUE(at.isValid());
      // Made a std::string so that == compares the text and not the pointers.
      const std::string how = c.how;
      if (how == "double-click") {
        QTest::mouseClick(dw->viewport(), Qt::LeftButton, {}, centre_of(w, at));
        QTest::mouseDClick(dw->viewport(), Qt::LeftButton, {}, centre_of(w, at));
      } else {
        dw->setCurrentIndex(at);
        if (how == "enter")
          QTest::keyClick(dw, Qt::Key_Return);
        else
          QTest::mouseClick(w.uo_1->pb_ok, Qt::LeftButton);
      }
    });
    EXPECT_TRUE(r.returned);
    EXPECT_EQ(r.string_parm, c.returned);
    // The same text is also left in the message object, besides the value returned.
    EXPECT_EQ(rt::message().string_parm, c.returned);
  }
}

// From the 9th, Up leads to the 2nd and Left to the 1st; one more Left lands on the empty Thursday
// cell before it. There Enter and the OK button must both leave the picker open, and Right goes
// back to the 1st, which is then returned.
TEST_F(CalendarTest, ArrowKeysMoveTheDayAndACellWithoutADayPicksNothing) {
  const rt::ReturnValue r = run([&](w_calendar& w) {
    rt::DataWindow* dw = w.uo_1->dw_cal;
    dw->setFocus();
    QTest::keyClick(dw, Qt::Key_Up);  // a week back
    EXPECT_EQ(w.uo_1->current_date(), QDate(2024, 3, 2));
    QTest::keyClick(dw, Qt::Key_Left);  // Friday the 1st
    QTest::keyClick(dw, Qt::Key_Left);  // before the month
    EXPECT_FALSE(w.uo_1->current_date().isValid());
    QTest::keyClick(dw, Qt::Key_Return);
    QTest::mouseClick(w.uo_1->pb_ok, Qt::LeftButton);
    EXPECT_TRUE(w.is_open());
    QTest::keyClick(dw, Qt::Key_Right);
    QTest::keyClick(dw, Qt::Key_Return);
  });
  EXPECT_EQ(r.string_parm, "2024-03-01");
}

TEST_F(CalendarTest, TypedMonthAndYearShowThatMonthKeepingTheDayWhereItExists) {
  const rt::ReturnValue r = run([&](w_calendar& w) {
    uo_calendar* cal = w.uo_1;
    cal->dw_cal->setCurrentIndex(cell_of(w, 31));
    // Selecting everything first makes the typed digits replace the old ones, and Enter makes the
    // field take them over.
    const auto retype = [](rt::EditMask* em, const char* text) {
      em->setFocus();
      em->selectAll();
      QTest::keyClicks(em, text);
      QTest::keyClick(em, Qt::Key_Return);
    };
    retype(cal->em_month, "02");
    EXPECT_EQ(cal->current_date(), QDate(2024, 2, 29));  // no 31st in February
    EXPECT_FALSE(cell_of(w, 30).isValid());
    retype(cal->em_year, "2023");
    // The 29th of the leap year does not exist in 2023, so the day drops once more, to the 28th.
    EXPECT_EQ(cal->current_date(), QDate(2023, 2, 28));
    retype(cal->em_month, "13");  // no such month: the month stays
    EXPECT_EQ(cal->em_month->text(), "02");
    EXPECT_EQ(cal->current_date(), QDate(2023, 2, 28));
    QTest::mouseClick(cal->pb_ok, Qt::LeftButton);
  });
  EXPECT_EQ(r.string_parm, "2023-02-28");
}

TEST_F(CalendarTest, TheMonthListShowsTheMonthChosenInIt) {
  const rt::ReturnValue r = run([&](w_calendar& w) {
    QTest::mouseClick(w.uo_1->pb_ddlb, Qt::LeftButton);
    // The click returns with the list still showing, so it can be fetched as the active popup.
    auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->actions().size(), 12);
    EXPECT_TRUE(list->actions()[2]->isChecked());  // March, the month shown
    // Actions count from 0, so index 10 is November; the 9th exists there and is kept.
    list->actions()[10]->trigger();
    // trigger() does not close a menu, and an open popup would stay in the way of the keys meant
    // for the grid.
    list->close();
    EXPECT_EQ(w.uo_1->em_month->text(), "11");
    EXPECT_EQ(w.uo_1->current_date(), QDate(2024, 11, 9));
    QTest::keyClick(w.uo_1->dw_cal, Qt::Key_Return);
  });
  EXPECT_EQ(r.string_parm, "2024-11-09");
}

/*
 * These tests open the status strip and its hidden twin without the main frame, set the clock and
 * the user name, and call the timer by hand. The panel texts are built from the clock and
 * gs_username at each tick; before the first tick the design texts stand. The rules for greeting,
 * weekday and 16-bit size are also called directly, for values that a clock or a frame wouldn't
 * give.
 */
#include <QLabel>

#include "common/globals.h"
#include "frame/status_text.h"
#include "frame/w_popup.h"
#include "frame/w_popup2.h"
#include "frame_fixture.h"
#include "runtime/core/clock.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/status_bar.h"
#include "runtime/ui/window_registry.h"

namespace {

class PopupStatus : public testing::Test {
 protected:
  // The fixture doesn't derive from FrameTest but borrows its static shut_down. The user name is
  // global and would otherwise show up in the next test's panel.
  void TearDown() override {
    FrameTest::shut_down();
    gs_username.clear();
  }
};

w_popup2* open_strip() {
  return static_cast<w_popup2*>(rt::open_window("w_popup2"));
}

TEST_F(PopupStatus, DesignTextsAndIconsUntilTheFirstTick) {
  w_popup2* w = open_strip();
  ASSERT_NE(w, nullptr);
  EXPECT_DOUBLE_EQ(w->timer_interval(), 1.0);
  ASSERT_EQ(w->ole_1->panel_count(), 3);
  EXPECT_EQ(w->ole_1->panel_text(1), "就绪");
  EXPECT_EQ(w->ole_1->panel_text(2), "用户名：");
  EXPECT_EQ(w->ole_1->panel_text(3), "");
  EXPECT_EQ(w->ole_1->panel_width(1), 200);
  EXPECT_EQ(w->ole_1->panel_width(2), 200);
  EXPECT_EQ(w->ole_1->panel_width(3), 250);
  for (int i = 1; i <= 3; ++i) {
    const QFont font = w->ole_1->panel_label(i)->font();
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25) << i;
    EXPECT_EQ(font.weight(), QFont::Normal) << i;
  }
  auto icon = [&](int i) {
    // The icon labels are found by object name, "panel2_icon" for panel 2; a missing label and an
    // empty picture both count as no icon.
    auto* l = w->ole_1->findChild<QLabel*>(QString("panel%1_icon").arg(i));
    return l && !l->pixmap().isNull();
  };
  EXPECT_FALSE(icon(1));
  EXPECT_TRUE(icon(2));  // face02.ico
  EXPECT_TRUE(icon(3));  // clock.ico
}

TEST_F(PopupStatus, TickWritesReadyUserAndClockText) {
  w_popup2* w = open_strip();
  ASSERT_NE(w, nullptr);
  // A Friday before six in the morning, with one-digit hour to show the leading zero.
  rt::Clock::set_fixed(QDateTime(QDate(2026, 12, 18), QTime(3, 26, 36)));
  w->timer();
  EXPECT_EQ(w->ole_1->panel_text(1), "就绪");
  EXPECT_EQ(w->ole_1->panel_text(2), "用户名：");
  EXPECT_EQ(w->ole_1->panel_text(3), "2026-12-18 03:26:36 星期五 凌晨好!");
  gs_username = "anna";
  w->timer();
  EXPECT_EQ(w->ole_1->panel_text(2), "用户名：anna");
}

TEST_F(PopupStatus, GreetingAtTheBoundaryHours) {
  // Only the hour decides, and each greeting starts on the full hour: 05:59:59 still gives 凌晨好!,
  // while 06:00:00 gives 早上好!.
  struct Case {
    int h, m, s;
    const char* greeting;
  } cases[] = {
      {5, 59, 59, "凌晨好!"}, {6, 0, 0, "早上好!"},  {8, 59, 0, "早上好!"},  {9, 0, 0, "上午好!"},
      {11, 59, 0, "上午好!"}, {12, 0, 0, "中午好!"}, {13, 59, 0, "中午好!"}, {14, 0, 0, "下午好!"},
      {17, 59, 0, "下午好!"}, {18, 0, 0, "傍晚好!"}, {18, 59, 0, "傍晚好!"}, {19, 0, 0, "晚上好!"},
      {23, 59, 0, "晚上好!"}, {0, 0, 0, "凌晨好!"},
  };
  w_popup2* w = open_strip();
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    rt::Clock::set_fixed(QDateTime(QDate(2026, 12, 16), QTime(c.h, c.m, c.s)));
    w->timer();
    const std::string text = w->ole_1->panel_text(3);
    const std::string tail = std::string(" 星期三 ") + c.greeting;
    // Only the end is compared, since date and time differ from case to case; 2026-12-16 is a
    // Wednesday.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  }
  // The hour is passed as text, and one outside the day gives an empty greeting.
  EXPECT_EQ(greeting_for_hour("24"), "");
}

TEST_F(PopupStatus, WeekdayNames) {
  // 2026-12-20 is a Sunday.
  const char* names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  for (int i = 0; i < 7; ++i) {
    rt::Clock::set_fixed(QDateTime(QDate(2026, 12, 20).addDays(i), QTime(10, 0, 0)));
    EXPECT_NE(clock_panel_text().find(names[i]), std::string::npos) << clock_panel_text();
    // Numbers run from 1 for Sunday to 7 for Saturday, so offset 6 (2026-12-26) is 7; 0 and 8 give
    // an empty name.
    EXPECT_EQ(weekday_name(i + 1), names[i]);
  }
  EXPECT_EQ(weekday_name(0), "");
  EXPECT_EQ(weekday_name(8), "");
}

TEST_F(PopupStatus, FitToTheFrameIn16BitUnits) {
  // The strip is 20 units narrower than the frame, its bar 10 less again, and the bar starts 20
  // right of the strip. Nothing is clamped: a frame width of 10 gives -10 and -20. In the last
  // case 32760 + 20 = 32780 exceeds 32767 and becomes 32780 - 65536 = -32756.
  struct Case {
    short frame_width, frame_x;
    short width, bar_width, x, bar_x;
  } cases[] = {
      {800, 12, 780, 770, 12, 32},
      {800, -18, 780, 770, -18, 2},
      {10, 0, -10, -20, 0, 20},
      {32767, 32760, 32747, 32737, 32760, -32756},  // wraps as the 16-bit arithmetic does
  };
  for (const Case& c : cases) {
    const w_popup2::Fit f = w_popup2::fit_to_frame(c.frame_width, c.frame_x);
    EXPECT_EQ(f.width, c.width) << c.frame_width << " at " << c.frame_x;
    EXPECT_EQ(f.bar_width, c.bar_width);
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.bar_x, c.bar_x);
  }
}

TEST_F(PopupStatus, TwinStaysHiddenAndDisabledWhileItsEditsTick) {
  auto* w = static_cast<w_popup*>(rt::open_window("w_popup"));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->visible());
  EXPECT_FALSE(w->widget()->isEnabled());
  EXPECT_DOUBLE_EQ(w->timer_interval(), 1.0);
  EXPECT_EQ(w->sle_1->text(), "用户名：");
  EXPECT_EQ(w->sle_time->text(), "");
  gs_username = "anna";
  rt::Clock::set_fixed(QDateTime(QDate(2026, 12, 19), QTime(18, 30, 5)));
  // The twin must keep its edits up to date although it is never shown.
  w->timer();
  EXPECT_EQ(w->sle_1->text(), "用户名：anna");
  EXPECT_EQ(w->sle_time->text(), "2026-12-19 18:30:05 星期六 傍晚好!");
  EXPECT_FALSE(w->visible());
  for (const char* line : {"ln_1", "ln_2", "ln_3", "ln_4"})
    EXPECT_NE(w->widget()->findChild<QWidget*>(line), nullptr) << line;
}

}  // namespace

/*
 * The tests put memos into bwlmx, fix the clock and call the frame's timer by hand to see whether
 * the reminder window opens and what it lists. A memo is due from tql days before tdate, and a tql
 * of 0 asks for no notice. The last test leaves the frame out and checks that the query behind the
 * timer uses its index.
 */
#include <QTableWidget>

#include "common/globals.h"
#include "frame/w_main.h"
#include "frame_fixture.h"
#include "outside/memo_check.h"
#include "outside/w_bwltx.h"
#include "runtime/core/clock.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/window_registry.h"

namespace {

using MainMemo = FrameTest;

// An afternoon hour tells a comparison with midnight from one with the current time: a notice that
// starts today at 08:00 has passed by the clock but still doesn't remind.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 0, 0));

// A failing ASSERT in here returns only from this helper, and the calling test goes on.
void add_memo(const std::string& tdate, long long tql) {
  sqlca->execute("INSERT INTO bwlmx (tdate, tql, title, content) VALUES (?, ?, ?, ?)",
                 {tdate, tql, std::string("交水费"), std::string("记得去银行")});
  ASSERT_NE(sqlca->SQLCode, -1) << sqlca->SQLErrText;
  ASSERT_EQ(sqlca->commit(), 0);
}

TEST_F(MainMemo, TimerOpensTheReminderOnlyForADueMemo) {
  make_folder();
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  rt::Clock::set_fixed(kNow);
  // The notice starts at tdate less tql days: 2026-03-13 less 3 is 2026-03-10, which is today,
  // while 2026-03-14 less 3 is tomorrow. Dates with a zone count in UTC, so 2026-03-13 02:00 at
  // +08:00 is 2026-03-12 18:00 and less 3 days falls on 2026-03-09.
  struct Case {
    const char* tdate;
    long long tql;
    bool reminds;
  } cases[] = {
      {"2026-03-13 00:00:00", 3, true},   // notice starts today
      {"2026-03-14 00:00:00", 3, false},  // starts tomorrow
      {"2026-03-11 08:00:00", 1, false},  // starts today at 08:00, after the check's midnight
      {"2026-03-01", 5, true},            // long due, date written without a time
      {"2026-03-10 00:00:00", 0, false},  // no notice wanted
      {"2025-01-01 00:00:00", 0, false},
      {"1900-01-05 00:00:00", 10, false},  // due, but dated in 1900
      {"1899-12-31 00:00:00", 1, false},
      // Written as SQLite reads dates too: each is due, and reminds.
      {"2026-03-12T08:00", 3, true},            // "T" separator, no seconds
      {"2026-03-13 02:00:00+08:00", 3, true},   // zone suffix: 2026-03-12 18:00 UTC
      {"2026-03-12T00:00:00.000Z", 2, true},    // fractions and "Z"
      {"2461111.5", 2, true},                   // the day number of 2026-03-12
      {"2026-03-14 09:00:00+08:00", 3, false},  // 2026-03-14 01:00 UTC: not yet
  };
  for (const Case& c : cases) {
    // Each case must be alone in the table, as a due memo left from the case before would open the
    // reminder for this one too.
    exec("DELETE FROM bwlmx");
    add_memo(c.tdate, c.tql);
    frame->timer();
    rt::Window* reminder = rt::find_open_window("w_bwltx");
    EXPECT_EQ(reminder != nullptr, c.reminds) << c.tdate << " tql " << c.tql;
    if (reminder) {
      EXPECT_EQ(reminder->title(), "备忘录提醒");
      EXPECT_EQ(static_cast<w_bwltx*>(reminder)->dw_1->rowCount(), 1);
      // Left open, this window would be found again in the next case and read as a reminder.
      reminder->close();
    }
  }
}

TEST_F(MainMemo, ReminderComesBackAtEveryTickWhileTheMemoIsDue) {
  make_folder();
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  rt::Clock::set_fixed(kNow);
  // Only this memo is due: 2026-03-12 less 2 days is today. The next starts on 2026-03-19, and the
  // third has a tql of 0, so the list has one row.
  add_memo("2026-03-12 00:00:00", 2);
  add_memo("2026-03-20 00:00:00", 1);
  add_memo("2026-02-01 00:00:00", 0);

  frame->timer();
  auto* reminder = static_cast<w_bwltx*>(rt::find_open_window("w_bwltx"));
  ASSERT_NE(reminder, nullptr);
  EXPECT_EQ(reminder->dw_1->rowCount(), 1);
  EXPECT_EQ(reminder->dw_1->item(0, 0)->text(), "2026-03-12");
  EXPECT_EQ(reminder->dw_1->item(0, 1)->text(), "2");
  EXPECT_EQ(reminder->dw_1->item(0, 2)->text(), "交水费");

  frame->timer();  // still open: brought forward, not opened twice
  EXPECT_EQ(rt::find_open_window("w_bwltx"), reminder);
  // The button closes the window but doesn't settle the memo, so the next tick opens the reminder
  // again.
  reminder->cb_1->click();
  EXPECT_EQ(rt::find_open_window("w_bwltx"), nullptr);

  frame->timer();
  EXPECT_NE(rt::find_open_window("w_bwltx"), nullptr);
  rt::find_open_window("w_bwltx")->close();

  exec("UPDATE bwlmx SET tql = 0");
  frame->timer();
  EXPECT_EQ(rt::find_open_window("w_bwltx"), nullptr);
}

TEST_F(MainMemo, AStrayOldMemoDoesNotHideAMemoDueNow) {
  make_folder();
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  rt::Clock::set_fixed(kNow);
  // Neither of the two old memos would open the reminder alone, yet they must not keep the memo of
  // 2026-03-11 from doing so.
  add_memo("1899-12-30 00:00:00", 1);
  add_memo("2026-03-11 00:00:00", 1);
  add_memo("1900-01-01 00:00:00", 5);
  frame->timer();
  auto* reminder = static_cast<w_bwltx*>(rt::find_open_window("w_bwltx"));
  ASSERT_NE(reminder, nullptr);
  EXPECT_EQ(reminder->dw_1->rowCount(), 3);  // the list shows every due memo
}

TEST_F(MainMemo, ConditionReadsTheDueIndex) {
  make_folder();
  // SQLite answers with the columns id, parent, notused and detail, so index 3 below is the text
  // that names the index in use.
  std::optional<rt::Row> plan = sqlca->select_into(
      "EXPLAIN QUERY PLAN " + latest_due_memo_select("tql"), {due_memo_parm(kNow)});
  ASSERT_TRUE(plan.has_value()) << sqlca->SQLErrText;
  ASSERT_GE(plan->size(), 4u);
  EXPECT_NE(rt::as_string((*plan)[3]).find("bwlmx_due"), std::string::npos)
      << rt::as_string((*plan)[3]);
}

}  // namespace

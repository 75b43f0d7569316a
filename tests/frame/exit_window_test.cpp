#include <QPointer>

#include "frame/w_exit.h"
#include "frame_fixture.h"
#include "runtime/ui/progress_bar.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window_registry.h"
#include "support/screenshot.h"

namespace {

using ExitWindow = FrameTest;

TEST_F(ExitWindow, ShowsTheBackupAndClosesOnTheTenthTick) {
  make_folder({{"main", "backup", "/home/anna/备份/qovi.bak"}});
  QPointer<w_exit> w = static_cast<w_exit*>(rt::open_window("w_exit"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->title(), "退出系统");
  EXPECT_EQ(w->st_1->text(), "正在备份，请稍候...");
  EXPECT_EQ(w->st_2->text(), "/home/anna/备份/qovi.bak");
  EXPECT_EQ(w->hpb_1->position(), 1);
  EXPECT_EQ(w->hpb_1->minimum(), 0);
  EXPECT_EQ(w->hpb_1->maximum(), 100);
  // Ten ticks of 50 ms: the window stays half a second after the backup.
  EXPECT_DOUBLE_EQ(w->timer_interval(), 0.05);
  // No control menu, so no close box; minimize and maximize stay.
  const Qt::WindowFlags flags = w->widget()->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
  // Centred on the fixture's 800 x 600 screen.
  const QRect on_screen = w->widget()->frameGeometry();
  EXPECT_NEAR(on_screen.center().x(), 400, 1);
  EXPECT_NEAR(on_screen.center().y(), 300, 1);
  // Not owned by the frame: a window of its own.
  EXPECT_EQ(w->widget()->parentWidget(), nullptr);
  EXPECT_FALSE(save_screenshot(w->widget(), "w_exit").empty());

  for (int tick = 1; tick <= 9; ++tick) {
    w->timer();
    EXPECT_EQ(w->hpb_1->position(), 1 + 10 * tick);
    ASSERT_TRUE(w->is_open()) << "closed after tick " << tick;
  }
  w->timer();
  ASSERT_TRUE(w);  // deleted only once the event loop runs
  EXPECT_EQ(w->hpb_1->position(), 101);
  EXPECT_FALSE(w->is_open());
  EXPECT_DOUBLE_EQ(w->timer_interval(), 0.0);
  EXPECT_EQ(rt::find_open_window("w_exit"), nullptr);
}

TEST_F(ExitWindow, EmptyBackupKeyGivesAnEmptySecondLine) {
  make_folder();
  auto* w = static_cast<w_exit*>(rt::open_window("w_exit"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->st_2->text(), "");
}

}  // namespace

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include "frame/w_main.h"
#include "frame_fixture.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window_registry.h"

namespace {

using MainMenuExit = FrameTest;

// The frame's destroy releases its menu: choosing 系统 → 退出系统 must leave Qt's menu code
// nothing freed to return into (the sanitizer build and valgrind see it when it does).
TEST_F(MainMenuExit, ChoosingExitFromTheMenuClosesTheFrameAndReleasesItsMenuAfterwards) {
  const struct {
    const char* label;
    void (*choose)(QMenu* drop_down, QAction* exit_item);
  } cases[] = {
      {"mnemonic key", [](QMenu* m, QAction*) { QTest::keyClick(m, Qt::Key_X); }},
      {"arrow keys and Enter",
       [](QMenu* m, QAction* a) {
         for (int i = 0; i < 5 && m->activeAction() != a; ++i) QTest::keyClick(m, Qt::Key_Down);
         ASSERT_EQ(m->activeAction(), a);
         QTest::keyClick(m, Qt::Key_Return);
       }},
      {"mouse",
       [](QMenu* m, QAction* a) {
         const QPoint at = m->actionGeometry(a).center();
         QTest::mouseMove(m, at);
         QTest::mouseClick(m, Qt::LeftButton, {}, at);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    make_folder();
    QPointer<w_main> frame = open_frame();
    ASSERT_NE(frame, nullptr);
    rt::Menu* system = frame->menu()->item("m_system");
    ASSERT_NE(system, nullptr);
    QPointer<QMenu> drop_down = system->submenu();
    QPointer<QAction> exit_item = system->item("m_exit")->action();
    ASSERT_TRUE(exit_item->isEnabled());

    frame->widget()->activateWindow();
    QMenuBar* bar = frame->widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    bar->setActiveAction(system->action());
    ASSERT_TRUE(QTest::qWaitFor([&] { return drop_down && drop_down->isVisible(); }, 5000));
    c.choose(drop_down, exit_item);

    EXPECT_EQ(rt::find_open_window("w_main"), nullptr);
    EXPECT_NE(rt::find_open_window("w_exit"), nullptr);
    // Released once the menu's own handling has returned to the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame && !drop_down && !exit_item; }, 5000))
        << bool(frame) << bool(drop_down) << bool(exit_item);
    shut_down();
  }
}

}  // namespace

/*
 * Checks how windows are opened by class name, found again, closed and destroyed, and how response
 * windows block their opener and hand back a value. Most tests register a ProbeWindow that logs
 * its events, open it and compare the log. Because opening a response window returns only after it
 * has closed, the steps that act on it are set up beforehand, as an open hook or as ModalDriver
 * steps that run inside its event loop.
 */
#include "runtime/ui/window_registry.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "probe_window.h"
#include "support/modal_driver.h"

using rt::WindowKind;

TEST(WindowRegistry, ResponseWindowBlocksUntilClosedAndHookRunsInsideItsLoop) {
  std::vector<std::string> log;
  register_probe("w_resp", WindowKind::Response, &log);
  // The hook has to close the window itself; open_window below does not return before that.
  rt::set_open_hook("w_resp", [&](rt::Window& w) {
    log.push_back("hook");
    EXPECT_EQ(QApplication::activeModalWidget(), w.widget());
    EXPECT_TRUE(w.visible());
    w.close();
  });
  // The driver has no steps here and only ends the wait if the hook fails to close the window,
  // hence allow_unused.
  ModalDriver guard(5);
  guard.allow_unused();
  rt::Window* r = rt::open_window("w_resp");
  log.push_back("returned");
  // A response window is already closed when the call returns, so there is no window to hand back.
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"w_resp.create", "w_resp.open", "hook",
                                           "w_resp.closequery", "w_resp.close", "returned"}));
  EXPECT_EQ(rt::find_open_window("w_resp"), nullptr);
}

TEST(WindowRegistry, ModalDriverStepsThroughNestedResponseWindows) {
  std::vector<std::string> log;
  register_probe("w_outer", WindowKind::Response, &log);
  register_probe("w_inner", WindowKind::Response, &log);
  ModalDriver driver(5);
  // The first step is still running when the second starts: it opens w_inner, whose loop runs the
  // second step, and goes on only once w_inner has closed.
  driver
      .then_window("w_outer",
                   [&](QWidget*) {
                     rt::open_window("w_inner");  // blocks inside the outer loop
                     log.push_back("inner returned");
                     rt::find_open_window("w_outer")->close();
                   })
      .then_window("w_inner", [&](QWidget* m) { rt::Window::of(m)->close(); });
  EXPECT_EQ(rt::open_window("w_outer"), nullptr);
  EXPECT_EQ(driver.remaining(), 0);
  EXPECT_FALSE(driver.watchdog_fired());
  EXPECT_EQ(log.back(), "w_outer.close");
  EXPECT_NE(std::find(log.begin(), log.end(), "inner returned"), log.end());
}

TEST(WindowRegistry, OpeningAnOpenClassActivatesTheSameWindow) {
  int made = 0;
  std::vector<std::string> log;
  // The setup runs once for each instance made, so it counts constructions rather than calls of
  // open_window.
  register_probe("w_one", WindowKind::Main, &log, [&](ProbeWindow&) { ++made; });
  rt::Window* a = rt::open_window("w_one");
  ASSERT_NE(a, nullptr);
  rt::Window* b = rt::open_window("w_one");
  EXPECT_EQ(a, b);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "w_one.open"), 1);
  EXPECT_EQ(rt::open_windows().size(), 1u);
  EXPECT_NE(a->handle(), 0u);
  EXPECT_EQ(rt::Window::from_handle(a->handle()), a);
  a->close();
}

TEST(WindowRegistry, StringParmIsSetBeforeCreateAndOpen) {
  std::string in_create, in_open;
  // Both events copy the parameter while they run, which shows that it is in place before create
  // and not merely by the time the call returns.
  register_probe("w_parm", WindowKind::Main, nullptr, [&](ProbeWindow& w) {
    w.on_create = [&](ProbeWindow&) { in_create = rt::message().string_parm; };
    w.on_open = [&](ProbeWindow&) { in_open = rt::message().string_parm; };
  });
  rt::Window* w = rt::open_window_with_parm("w_parm", "备份文件");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(in_create, "备份文件");
  EXPECT_EQ(in_open, "备份文件");
  w->close();
}

TEST(WindowRegistry, UnknownClassOpensNothing) {
  EXPECT_EQ(rt::open_window("w_nope"), nullptr);
}

TEST(WindowRegistry, ClosequeryFalseKeepsTheWindowOpenAgainstCloseAndTitleBar) {
  std::vector<std::string> log;
  register_probe("w_keep", WindowKind::Main, &log);
  auto* w = static_cast<ProbeWindow*>(rt::open_window("w_keep"));
  ASSERT_NE(w, nullptr);
  // Becomes null when the window is destroyed, so the test can tell a closed window from a deleted
  // one.
  QPointer<rt::Window> alive(w);
  w->allow_close = false;
  w->close();
  w->widget()->close();  // the title bar's close button
  QCoreApplication::sendPostedEvents();
  // Outside a running event loop, deferred deletes are carried out only when their type is named.
  // Without this line a wrongly scheduled delete would go unnoticed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(alive);
  EXPECT_TRUE(w->is_open());
  EXPECT_TRUE(w->visible());
  EXPECT_EQ(std::count(log.begin(), log.end(), "w_keep.close"), 0);
  w->allow_close = true;
  w->widget()->close();
  // The window may be gone already or merely closed at this point; both are accepted.
  EXPECT_FALSE(alive && alive->is_open());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);  // destroyed after close
}

TEST(WindowRegistry, HaltCloseRunsCloseEventsNewestFirstAndStopsLaterOpens) {
  std::vector<std::string> log;
  register_probe("w_frame", WindowKind::Main, &log);
  register_probe("w_second", WindowKind::Main, &log);
  register_probe("w_modal", WindowKind::Response, &log);
  ASSERT_NE(rt::open_window("w_frame"), nullptr);
  ASSERT_NE(rt::open_window("w_second"), nullptr);
  // The frame would refuse an ordinary close. halt_close must close it all the same, without
  // asking.
  static_cast<ProbeWindow*>(rt::find_open_window("w_frame"))->allow_close = false;
  bool after_halt_open = true;
  rt::set_open_hook("w_modal", [&](rt::Window&) {
    rt::halt_close();
    // The halt has begun, so this open has to give null even though the class is registered.
    after_halt_open = rt::open_window("w_second") != nullptr;
  });
  rt::open_window("w_modal");  // returns once halt_close has ended its loop
  EXPECT_TRUE(rt::halted());
  EXPECT_FALSE(after_halt_open);
  EXPECT_TRUE(rt::open_windows().empty());
  std::vector<std::string> closes;
  for (auto& e : log)
    if (e.ends_with(".close") || e.ends_with(".closequery")) closes.push_back(e);
  // No closequery entry may appear, and the windows close in the reverse of their opening order:
  // w_modal, w_second, w_frame.
  EXPECT_EQ(closes, (std::vector<std::string>{"w_modal.close", "w_second.close", "w_frame.close"}));
  EXPECT_EQ(rt::open_window("w_frame"), nullptr);
}

TEST(WindowRegistry, PopupIsAFramelessToolWindowOwnedByItsOpener) {
  register_probe("w_owner", WindowKind::Main, nullptr);
  register_probe("w_pop", WindowKind::Popup, nullptr);
  rt::Window* owner = rt::open_window("w_owner");
  rt::Window* pop = rt::open_window("w_pop");
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->widget()->parentWidget(), owner->widget());
  EXPECT_TRUE(pop->widget()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(pop->widget()->windowType(), Qt::Tool);
  // Having a parent would normally embed a widget; the tool type keeps it a window of its own.
  EXPECT_TRUE(pop->widget()->isWindow());
  pop->close();
  owner->close();
}

TEST(WindowRegistry, PopupClosesWithItsOwnerAndStopsTicking) {
  std::vector<std::string> log;
  register_probe("w_owner", WindowKind::Main, &log);
  register_probe("w_pop", WindowKind::Popup, &log, [](ProbeWindow& w) {
    // The interval is in seconds, so 0.01 is the same 10 milliseconds as the witness timer below.
    w.on_open = [](ProbeWindow& self) { self.start_timer(0.01); };
  });
  rt::Window* owner = rt::open_window("w_owner");
  QPointer<rt::Window> pop = rt::open_window("w_pop");
  ASSERT_TRUE(pop);
  // No events run between opening the pop-up and closing its owner, so the log must hold no tick
  // at all.
  owner->close();
  EXPECT_EQ(rt::find_open_window("w_pop"), nullptr);
  // A tick of a pop-up left behind would run on dead widgets while these five pass.
  int witness = 0;
  QTimer running;
  QObject::connect(&running, &QTimer::timeout, [&] { ++witness; });
  running.start(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return witness == 5; }));
  EXPECT_FALSE(pop);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "w_pop.close") != log.end());
  EXPECT_TRUE(std::find(log.begin(), log.end(), "w_pop.timer") == log.end());
}

TEST(ModalDriver, WatchdogClosesAForgottenModalWindowAndFailsTheTest) {
  register_probe("w_stuck", WindowKind::Response, nullptr);
  // The macro catches the failure the watchdog reports and demands exactly one, containing this
  // text. The driver lives in the inner block, so its destructor also runs while failures are
  // being caught.
  EXPECT_NONFATAL_FAILURE(
      {
        ModalDriver d(1);
        rt::open_window("w_stuck");
      },
      "watchdog fired");
  EXPECT_EQ(rt::find_open_window("w_stuck"), nullptr);
}

TEST(WindowRegistry, ResponseWindowHandsItsReturnValueToItsOpener) {
  std::vector<std::string> log;
  register_probe("w_pick", WindowKind::Response, &log);
  register_probe("w_inner_pick", WindowKind::Response, &log);
  ModalDriver driver(5);
  // The steps are used in order over three openings of w_pick. The first opening uses two of them,
  // because its step opens w_inner_pick before it closes.
  driver
      .then_window("w_pick",
                   [&](QWidget* m) {
                     // A nested window's value must not leak into the outer one's.
                     EXPECT_EQ(rt::open_for_return("w_inner_pick").string_parm, "inner");
                     rt::Window::of(m)->close_with_return(std::string("2024-03-09"));
                   })
      .then_window("w_inner_pick",
                   [&](QWidget* m) { rt::Window::of(m)->close_with_return(std::string("inner")); })
      .then_window("w_pick", [&](QWidget* m) { rt::Window::of(m)->close_with_return(7.5); })
      .then_window("w_pick", [&](QWidget* m) { rt::Window::of(m)->close(); });

  const rt::ReturnValue text = rt::open_for_return("w_pick");
  EXPECT_TRUE(text.returned);
  EXPECT_EQ(text.string_parm, "2024-03-09");
  // The value is also left in the shared message, where the opener can read it after the call.
  EXPECT_EQ(rt::message().string_parm, "2024-03-09");

  const rt::ReturnValue number = rt::open_for_return("w_pick");
  EXPECT_TRUE(number.returned);
  EXPECT_DOUBLE_EQ(number.double_parm, 7.5);
  EXPECT_DOUBLE_EQ(rt::message().double_parm, 7.5);

  EXPECT_FALSE(rt::open_for_return("w_pick").returned);  // closed without a value
  EXPECT_EQ(driver.remaining(), 0);
}

TEST(WindowRegistry, RefusedCloseWithReturnKeepsTheWindowAndGivesNothing) {
  std::vector<std::string> log;
  register_probe("w_keep", WindowKind::Response, &log,
                 [](ProbeWindow& w) { w.allow_close = false; });
  ModalDriver driver(5);
  driver.then_window("w_keep", [&](QWidget* m) {
    auto* w = static_cast<ProbeWindow*>(rt::Window::of(m));
    // closequery refuses here, so the value x must be dropped. The plain close that follows
    // succeeds, and the opener must then see no value.
    w->close_with_return(std::string("x"));
    EXPECT_TRUE(w->is_open());
    w->allow_close = true;
    w->close();
  });
  EXPECT_FALSE(rt::open_for_return("w_keep").returned);
  EXPECT_EQ(driver.remaining(), 0);
}

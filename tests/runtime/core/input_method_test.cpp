/*
 * Runs the fcitx5 controller and the session-wide switch against a fake fcitx5 on a private D-Bus
 * daemon. State 2 reads as active and 1 as inactive, while -1 means that no state could be had.
 * The session switch works through fcitx5 while that is on the bus and through the program's own
 * switch otherwise, so the tests start the fake, take it away and freeze it.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QThread>
#include <functional>

#include "runtime/core/fcitx5_controller.h"
#include "runtime/core/session_input_method.h"
#include "support/private_session_bus.h"

using testing_support::FakeFcitx5;
using testing_support::PrivateSessionBus;

namespace {

// The bus daemon sees a client go away on its own time.
bool eventually(const std::function<bool()>& condition) {
  // Ten seconds is the upper bound; the wait ends at the first check that succeeds.
  QDeadlineTimer deadline(10000);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

class InputMethodTest : public ::testing::Test {
 protected:
  PrivateSessionBus bus;

  void SetUp() override { ASSERT_TRUE(bus.started()) << "dbus-daemon did not start"; }
};

TEST_F(InputMethodTest, ControllerReadsAndSwitchesTheStateOfFcitx5) {
  FakeFcitx5 fcitx5(bus, 1);
  ASSERT_TRUE(fcitx5.ready());
  rt::Fcitx5Controller controller(bus.connection());
  EXPECT_TRUE(controller.running());
  EXPECT_EQ(controller.state(), 1);
  EXPECT_FALSE(controller.is_active());
  EXPECT_TRUE(controller.set_active(true));
  EXPECT_EQ(controller.state(), 2);
  EXPECT_TRUE(controller.is_active());
  EXPECT_TRUE(controller.set_active(false));
  EXPECT_EQ(controller.state(), 1);
}

TEST_F(InputMethodTest, SessionSwitchFollowsFcitx5AsItComesAndGoes) {
  rt::SessionInputMethod session(bus.connection());
  rt::Fcitx5Controller observer(bus.connection());

  // Nothing on the bus: the program's own switch holds the state.
  EXPECT_FALSE(session.is_active());
  EXPECT_TRUE(session.set_active(true));
  EXPECT_TRUE(session.is_active());
  // Left off here, while fcitx5 is left on below, so the final check can tell which of the two
  // answers.
  EXPECT_TRUE(session.set_active(false));

  {
    FakeFcitx5 fcitx5(bus, 2);  // started with its input method on
    ASSERT_TRUE(fcitx5.ready());
    EXPECT_TRUE(session.is_active());
    EXPECT_TRUE(session.set_active(false));
    EXPECT_EQ(observer.state(), 1);  // switched in fcitx5, not in the program
    EXPECT_TRUE(session.set_active(true));
    EXPECT_EQ(observer.state(), 2);
  }
  ASSERT_TRUE(eventually([&] { return !observer.running(); }));
  EXPECT_FALSE(session.is_active());  // back on the in-process switch, which is off
}

TEST_F(InputMethodTest, ControllerThatDoesNotAnswerCountsAsOffAndFailsTheSwitch) {
  FakeFcitx5 fcitx5(bus, 2);
  ASSERT_TRUE(fcitx5.ready());
  rt::Fcitx5Controller controller(bus.connection());
  ASSERT_TRUE(controller.running());
  ::kill(static_cast<pid_t>(fcitx5.pid()), SIGSTOP);
  // SIGSTOP freezes the fake without closing its connection: its name stays on the bus, but calls
  // get no reply.
  EXPECT_EQ(controller.state(), -1);
  EXPECT_FALSE(controller.is_active());
  // Switching off must fail too, although is_active() already says off: success needs an answer.
  EXPECT_FALSE(controller.set_active(false));
  ::kill(static_cast<pid_t>(fcitx5.pid()), SIGCONT);
}

TEST(InputMethodWithoutBus, DisconnectedControllerIsNotRunning) {
  rt::Fcitx5Controller controller(QDBusConnection("not-connected"));
  EXPECT_FALSE(controller.running());
  EXPECT_EQ(controller.state(), -1);
  EXPECT_FALSE(controller.set_active(true));
}

}  // namespace

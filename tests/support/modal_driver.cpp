/*
 * Operates modal windows from timers, since the call that opens one blocks the test. A poll timer
 * hands each newly seen modal window to the oldest queued step. If the steps take too long, a
 * watchdog records a failure, drops the remaining steps and starts a third timer that keeps
 * closing modal windows, so that the blocked calls can return.
 */
#include "modal_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <limits>

#include "runtime/ui/window.h"
#include "test_runtime.h"

namespace testing_support {

void dismiss_modal(QWidget* modal) {
  if (!modal) return;
  // The widget comparison limits force_close to the window's own widget; other dialogs go on to
  // the branch below.
  if (rt::Window* w = rt::Window::of(modal); w && w->widget() == modal) {
    force_close(w);
    return;
  }
  if (auto* d = qobject_cast<QDialog*>(modal)) {
    d->reject();
    // An overridden reject may leave the dialog open, and done(0) then ends it.
    if (d->isVisible()) d->done(0);
    return;
  }
  modal->close();
}

ModalDriver::ModalDriver(int watchdog_seconds) {
  poll_timer_.setInterval(5);
  connect(&poll_timer_, &QTimer::timeout, this, [this] { poll(); });
  poll_timer_.start();
  watchdog_.setSingleShot(true);
  connect(&watchdog_, &QTimer::timeout, this, [this] {
    fired_ = true;
    ADD_FAILURE() << "modal driver: watchdog fired with " << steps_.size()
                  << " step(s) left; closing the modal windows";
    steps_.clear();
    kill_modals();
    killer_.start();
  });
  watchdog_.start(watchdog_seconds * 1000);
  killer_.setInterval(100);
  connect(&killer_, &QTimer::timeout, this, [this] { kill_modals(); });
}

ModalDriver::~ModalDriver() {
  poll_timer_.stop();
  watchdog_.stop();
  killer_.stop();
  if (!steps_.empty() && !allow_unused_ && !fired_)
    ADD_FAILURE() << "modal driver: " << steps_.size() << " expected modal window(s) never came";
}

ModalDriver& ModalDriver::then(Step step) {
  steps_.push_back({"", std::move(step)});
  return *this;
}

ModalDriver& ModalDriver::then_window(const std::string& object_name, Step step) {
  steps_.push_back({object_name, std::move(step)});
  return *this;
}

void ModalDriver::poll() {
  if (steps_.empty()) return;
  QWidget* modal = QApplication::activeModalWidget();
  // last_ stops one window from using up a second step while it stays open.
  if (!modal || modal == last_ || !modal->isVisible()) return;
  // Arm the next step before this one acts.
  last_ = modal;
  Entry e = std::move(steps_.front());
  steps_.pop_front();
  QPointer<QWidget> target(modal);
  // Run from a zero timer so that poll returns first: a step may open another modal window and
  // block, and polling must go on to serve it.
  QTimer::singleShot(0, modal, [target, e] {
    if (!target) return;
    if (!e.expect.empty() && target->objectName().toStdString() != e.expect) {
      ADD_FAILURE() << "modal driver: expected window " << e.expect << ", got "
                    << target->objectName().toStdString() << " \""
                    << target->windowTitle().toStdString() << "\"";
      dismiss_modal(target);
      return;
    }
    e.step(target);
  });
}

void ModalDriver::kill_modals() {
  // The limit ends the loop if a window refuses to close; killer_ tries again 100 ms later.
  for (int i = 0; i < 20; ++i) {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) break;
    dismiss_modal(m);
    QCoreApplication::processEvents();
  }
}

bool ModalDriver::wait_done() {
  // The watchdog ends the wait when the steps never run.
  (void)QTest::qWaitFor([this] { return steps_.empty() || fired_; },
                        std::numeric_limits<int>::max());
  return !fired_;
}

}  // namespace testing_support

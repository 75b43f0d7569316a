#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

namespace testing_support {

// Drives modal windows: one step per expected modal window, in order. Each step runs (queued,
// inside that window's event loop) once a new modal widget is active; the next step is armed
// before the current one acts, so a step may open the next modal window itself. A watchdog
// closes every modal window still open after the timeout and fails the test instead of
// letting it hang. Steps never reached fail the test when the driver goes away.
class ModalDriver : public QObject {
  Q_OBJECT

 public:
  using Step = std::function<void(QWidget* modal)>;

  explicit ModalDriver(int watchdog_seconds = 10);
  ~ModalDriver() override;

  ModalDriver& then(Step step);
  // The step expects a window whose objectName (the class name, or a QMessageBox's title
  // check by the step) is given; a different modal window fails the test and is closed.
  ModalDriver& then_window(const std::string& object_name, Step step);

  int remaining() const { return static_cast<int>(steps_.size()); }
  bool watchdog_fired() const { return fired_; }
  // Runs the event loop until every step has run (or the watchdog fired).
  bool wait_done();
  // No failure for steps that were not reached.
  void allow_unused() { allow_unused_ = true; }

 private:
  struct Entry {
    std::string expect;
    Step step;
  };
  void poll();
  void kill_modals();

  std::deque<Entry> steps_;
  QPointer<QWidget> last_;
  QTimer poll_timer_;
  QTimer watchdog_;
  QTimer killer_;
  bool fired_ = false;
  bool allow_unused_ = false;
};

// Closes a modal widget the way a person would give up on it: Esc on a dialog, a forced close
// for a runtime window.
void dismiss_modal(QWidget* modal);

}  // namespace testing_support

using testing_support::ModalDriver;

#pragma once

#include "runtime/ui/window.h"
#include "ui_w_exit.h"

// The last window of a run: shows the backup file and a short progress animation, then
// closes itself on the tenth tick. A backup that failed is said so on the second line. Not owned by
// the frame, so it outlives it.
// The controls and their layout are in w_exit.ui; this class holds the events.
class w_exit : public rt::Window, public Ui::w_exit {
  Q_OBJECT

 public:
  w_exit();

  // The message parameter with which the frame opens the window when its backup failed.
  static constexpr const char* kBackupFailedParm = "backup failed";

  // One fixed tick; ten of them make the window's life. Short enough that the exit does not
  // keep the user waiting once the backup is made, long enough to see the ten steps.
  static constexpr double kTickSeconds = 0.05;

  void create() override;
  void open() override;
  void timer() override;
};

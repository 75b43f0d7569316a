#pragma once

#include "runtime/ui/window.h"

namespace rt {
class GroupBox;
class StaticText;
class ProgressBar;
}  // namespace rt

// The last window of a run: shows the backup file and a short progress animation, then
// closes itself on the tenth tick. A backup that failed is said so on the second line. Not owned by
// the frame, so it outlives it.
class w_exit : public rt::Window {
  Q_OBJECT

 public:
  w_exit();

  // The message parameter with which the frame opens the window when its backup failed.
  static constexpr const char* kBackupFailedParm = "backup failed";

  // One fixed tick; ten of them make the window's life.
  static constexpr double kTickSeconds = 0.15;

  void create() override;
  void open() override;
  void timer() override;

  rt::GroupBox* gb_1 = nullptr;
  rt::StaticText* st_1 = nullptr;
  rt::ProgressBar* hpb_1 = nullptr;
  rt::StaticText* st_2 = nullptr;
};

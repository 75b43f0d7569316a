/*
 * Stores the assigned position apart from the value the bar draws.
 */
#include "runtime/ui/progress_bar.h"

#include <algorithm>

#include "runtime/ui/control_support.h"

namespace rt {

ProgressBar::ProgressBar(QWidget* parent, const std::string& name) : QProgressBar(parent) {
  name_control(this, name);
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

void ProgressBar::set_position(unsigned short p) {
  position_ = p;
  setValue(std::clamp(static_cast<int>(p), minimum(), maximum()));
}

void ProgressBar::set_range(int min, int max) {
  setRange(min, max);
  // Starts from the stored position, not the drawn value: position 150 draws as 100 in the range 0
  // to 100, and as 150 once the range grows to 200.
  setValue(std::clamp(static_cast<int>(position_), minimum(), maximum()));
}

void ProgressBar::step_it() {
  set_position(static_cast<unsigned short>(position_ + step_));
}

}  // namespace rt

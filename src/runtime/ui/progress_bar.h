#pragma once

#include <QProgressBar>
#include <string>

namespace rt {

// Keeps the assigned position even beyond the range; the bar draws it clamped.
class ProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit ProgressBar(QWidget* parent = nullptr, const std::string& name = {});

  unsigned short position() const { return position_; }
  void set_position(unsigned short p);
  void set_range(int min, int max);
  void set_step(int step) { step_ = step; }
  int step() const { return step_; }
  void step_it();

 private:
  unsigned short position_ = 0;
  int step_ = 10;
};

}  // namespace rt

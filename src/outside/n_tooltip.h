#pragma once

#include <string>

class QWidget;

// The second hover-tip object; shows its tips on its own (Qt's tool tips).
class n_tooltip {
 public:
  n_tooltip() = default;

  int addtool(QWidget* control, const std::string& text, int flag);
  int relaymsg(QWidget* control);
};

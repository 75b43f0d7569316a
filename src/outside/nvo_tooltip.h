#pragma once

#include <string>

class QWidget;

// Hover tips. Qt shows a widget's tool tip by itself, so addtool is all that matters;
// relaymsg is accepted and harmless.
class nvo_tooltip {
 public:
  nvo_tooltip() = default;

  // Registers text as the control's tip. 1, or -1 for a null control.
  int addtool(QWidget* control, const std::string& text, int flag);
  int relaymsg(QWidget* control);
};

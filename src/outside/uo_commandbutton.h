#pragma once

#include <string>

#include "runtime/ui/command_button.h"

class QWidget;

// The program's command button. Its ancestor scripts do nothing, so the windows' own scripts
// decide everything; clicked returns without closing the window.
class uo_commandbutton : public rt::CommandButton {
  Q_OBJECT

 public:
  explicit uo_commandbutton(QWidget* parent = nullptr, const std::string& name = {});
};

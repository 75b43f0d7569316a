#pragma once

#include "outside/uo_commandbutton.h"

// Help button, caption "帮助(&H)". The ancestor's clicked does nothing: each window shows
// its own topic after it.
class uo_cb_help : public uo_commandbutton {
  Q_OBJECT

 public:
  explicit uo_cb_help(QWidget* parent = nullptr, const std::string& name = {});
};

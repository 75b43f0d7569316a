#pragma once

#include "outside/uo_commandbutton.h"

// Exit button, caption "退出(&X)": clicked closes the window that holds it.
class uo_cb_exit : public uo_commandbutton {
  Q_OBJECT

 public:
  explicit uo_cb_exit(QWidget* parent = nullptr, const std::string& name = {});

  void ancestor_clicked() override;
};

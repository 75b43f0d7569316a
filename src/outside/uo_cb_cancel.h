#pragma once

#include "outside/uo_commandbutton.h"

// Cancel button, caption "取消": clicked closes the window that holds it (closequery and
// close run).
class uo_cb_cancel : public uo_commandbutton {
  Q_OBJECT

 public:
  explicit uo_cb_cancel(QWidget* parent = nullptr, const std::string& name = {});

  void ancestor_clicked() override;
};

#pragma once

#include <string>

#include "runtime/ui/single_line_edit.h"

// The program's single-line edit. Its ancestor scripts do nothing the windows rely on.
class uo_sle : public rt::SingleLineEdit {
  Q_OBJECT

 public:
  explicit uo_sle(QWidget* parent = nullptr, const std::string& name = {});
};

#pragma once

#include "runtime/ui/window.h"

namespace rt {
class SingleLineEdit;
class Line;
}  // namespace rt

// A one-line form of the status strip: user name and date-time text. Hidden and disabled
// as designed; nothing in the program opens it.
class w_popup : public rt::Window {
  Q_OBJECT

 public:
  w_popup();

  void create() override;
  void open() override;
  void timer() override;

  rt::SingleLineEdit* sle_1 = nullptr;
  rt::SingleLineEdit* sle_time = nullptr;
  rt::Line* ln_1 = nullptr;
  rt::Line* ln_2 = nullptr;
  rt::Line* ln_3 = nullptr;
  rt::Line* ln_4 = nullptr;
};

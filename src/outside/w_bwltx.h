#pragma once

#include "runtime/ui/window.h"

class QTableWidget;

namespace rt {
class CommandButton;
}

// The memo reminder: lists the memos of bwlmx that are due today, by itself.
class w_bwltx : public rt::Window {
  Q_OBJECT

 public:
  w_bwltx();

  void create() override;
  void open() override;

  // Reads the due memos into the list again; the number listed.
  int retrieve();

  QTableWidget* dw_1 = nullptr;
  rt::CommandButton* cb_1 = nullptr;
};

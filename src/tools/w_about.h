#pragma once

#include "outside/nvo_tooltip.h"
#include "runtime/ui/window.h"
#include "ui_w_about.h"

// The about box: name, version, release date, author, today's date, the maker's pages and
// support address; writes a feedback mail or starts the System Information tool.
// The controls and their layout are in w_about.ui; this class holds the events.
class w_about : public rt::Window, public Ui::w_about {
  Q_OBJECT

 public:
  w_about();

  void create() override;
  void open() override;

  nvo_tooltip tooltip;

  // The System Information tool, at its fixed Windows path.
  static constexpr const char* kSystemInformation =
      "C:\\Program Files\\Common Files\\Microsoft Shared\\MSINFO\\MSINFO32.EXE";

 private:
  void wire();
  void st_10_clicked();
  void cb_1_clicked();
  void cb_2_clicked();
  void relay(QWidget* control);
  void cb_mousemove(uo_commandbutton* cb, int flags, int x, int y);
};

#pragma once

#include <memory>

#include "outside/nvo_transparent.h"
#include "runtime/ui/window.h"
#include "ui_w_upd_qx.h"

// The list of the program's users: an administrator edits, deletes and saves them, or moves
// on to adding one; an operator only looks.
// The controls and their layout are in w_upd_qx.ui; this class holds the events.
class w_upd_qx : public rt::Window, public Ui::w_upd_qx {
  Q_OBJECT

 public:
  w_upd_qx();

  void create() override;
  void open() override;
  bool closequery() override;
  void close_event() override;

  void ue_postopen();
  void ue_paint(unsigned long hdc);

  std::unique_ptr<nvo_transparent> iuo_transparent;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void wire();
  void cb_1_clicked();
  void cb_2_clicked();
  void cb_4_clicked();
};

#pragma once

#include <memory>

#include "outside/u_pipeline.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/window.h"
#include "ui_w_upd2beta2.h"

// Copies content from the upgrade data source hbupd into the program's database through a
// pipeline, with the counts as it goes, Stop, and Repair of the rows the database refused.
// The controls and their layout are in w_upd2beta2.ui; this class holds the events.
class w_upd2beta2 : public rt::Window, public Ui::w_upd2beta2 {
  Q_OBJECT

 public:
  w_upd2beta2();
  ~w_upd2beta2() override;

  static constexpr const char* kTitle = "从 Beta 1 版升级到 Beta 2 版";

  void create() override;
  void open() override;
  bool closequery() override;
  void close_event() override;

  std::unique_ptr<u_pipeline> u_pipe;
  std::unique_ptr<rt::Transaction> source;

 private:
  void wire();
  void lb_1_selectionchanged(int index);
  void cb_1_clicked();
  void cb_2_clicked();
  void cb_3_clicked();
  // Disconnects and lets go of the source, then of the pipeline object.
  void release();

  // Closing while a transfer runs stops it; the window closes once Start has returned.
  bool close_after_stop_ = false;
  bool release_after_stop_ = false;
};

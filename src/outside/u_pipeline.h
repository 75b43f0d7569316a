#pragma once

#include <QPointer>

#include "runtime/core/pipeline.h"

namespace rt {
class DataWindow;
class StaticText;
class Transaction;
}  // namespace rt

// The pipeline object of the data upgrade: shows the rows read, written and in error in the
// three labels it is given, and keeps the refused rows in an error DataWindow.
class u_pipeline : public rt::Pipeline {
  Q_OBJECT

 public:
  u_pipeline();

  QPointer<rt::StaticText> ist_read;
  QPointer<rt::StaticText> ist_written;
  QPointer<rt::StaticText> ist_error;

  using rt::Pipeline::Start;
  // The error DataWindow shows the refused rows; its cells can be edited for Repair.
  int Start(rt::Transaction& source, rt::Transaction& destination, rt::DataWindow& errors);
  // Takes the cell being edited in the error DataWindow first.
  int Repair(rt::Transaction& destination);

  void pipemeter() override;

 private:
  QPointer<rt::DataWindow> errors_;
};

/*
 * Ties a pipeline run to its window: Start hands the base class the store behind the error grid,
 * pipemeter copies the row counts to the labels, and Repair reuses the grid that Start remembered.
 */
#include "outside/u_pipeline.h"

#include <string>

#include "runtime/ui/data_window.h"
#include "runtime/ui/static_text.h"

u_pipeline::u_pipeline() = default;

int u_pipeline::Start(rt::Transaction& source, rt::Transaction& destination,
                      rt::DataWindow& errors) {
  errors_ = &errors;
  // Through the control, so that the grid lays its columns out for the new data object.
  if (!running()) {
    if (const rt::PipelineDef* def = rt::find_pipeline(DataObject))
      errors.set_dataobject(error_store_def(*def));
  }
  return rt::Pipeline::Start(source, destination, errors.store());
}

int u_pipeline::Repair(rt::Transaction& destination) {
  // A cell edit that is not accepted stops the repair with -1 before the base class runs.
  if (errors_ && !running() && errors_->accept_text() != 1) return -1;
  return rt::Pipeline::Repair(destination);
}

void u_pipeline::pipemeter() {
  if (ist_read) ist_read->set_text(std::to_string(RowsRead));
  if (ist_written) ist_written->set_text(std::to_string(RowsWritten));
  if (ist_error) ist_error->set_text(std::to_string(RowsInError));
}

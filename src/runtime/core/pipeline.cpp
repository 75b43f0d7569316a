/*
 * Runs a named pipeline between two transactions and lets refused rows be corrected and sent
 * again. Start fills the error store through ErrorSink while PipelineTransfer moves the rows, and
 * it keeps the definition and the store for Repair. Repair writes the store's rows in one
 * transaction with a savepoint around each. Handlers and process_input can call back into the
 * object during a transfer, which is why running_ and cancel_requested_ exist.
 */
#include "runtime/core/pipeline.h"

#include <QCoreApplication>
#include <algorithm>

#include "runtime/core/block_writer.h"
#include "runtime/core/data_store.h"
#include "runtime/core/odbc_calls.h"
#include "runtime/core/row_block.h"
#include "runtime/core/transaction.h"

namespace rt {
namespace {

// One trace shared by all pipelines, empty until set_event_trace is called.
Pipeline::EventTrace& event_trace() {
  static Pipeline::EventTrace trace;
  return trace;
}

}  // namespace

// The error store shows the reason first, then the destination's columns as text, so that a
// value of the wrong type can be shown and corrected as it came.
DataObjectDef Pipeline::error_store_def(const PipelineDef& def) {
  DataObjectDef d;
  d.name = def.name + "_errors";
  DataColumn reason;
  reason.name = Pipeline::kErrorColumn;
  reason.header = "出错原因";
  reason.updatable = false;
  reason.edit = EditStyle::DisplayOnly;
  reason.width = 1100;  // the database's message is long; the view scrolls
  d.columns.push_back(reason);
  for (const PipeColumn& c : def.columns) {
    DataColumn col;
    col.name = c.name;
    col.header = c.header.empty() ? c.name : c.header;
    d.columns.push_back(col);
  }
  return d;
}

// Connects a running transfer to its Pipeline: refused rows go into the error store, and each tick
// publishes the counters, lets input through and passes on a cancel request.
class Pipeline::ErrorSink : public PipelineTransfer::Sink {
 public:
  ErrorSink(Pipeline& p, PipeCounters& counters, DataStore& errors)
      : p_(p), counters_(counters), errors_(&errors) {}

  void refused(const Row& values, const std::string& message) override {
    if (!errors_) return;
    const long row = errors_->insert_row(0);
    errors_->set_item(row, 1, message);
    // Column 1 holds the reason, so values[0] goes to column 2.
    for (size_t c = 0; c < values.size(); ++c)
      errors_->set_item(row, static_cast<int>(c) + 2, values[c]);
  }

  bool tick() override {
    p_.show_counters(counters_);
    if (p_.process_input) p_.process_input();
    // Read after process_input, so a Cancel() made while events were handled takes effect on this
    // same tick.
    return !p_.cancel_requested_;
  }

  void restarted() override {
    // Rows refused before the restart are dropped, so that they are not listed twice.
    if (errors_) errors_->reset();
  }

 private:
  Pipeline& p_;
  PipeCounters& counters_;
  // Turns null if the store is deleted while process_input handles events. Later refusals are then
  // skipped.
  QPointer<DataStore> errors_;
};

Pipeline::Pipeline(std::string dataobject) : DataObject(std::move(dataobject)) {
  process_input = [] {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  };
}

Pipeline::~Pipeline() = default;

void Pipeline::set_event_trace(EventTrace trace) {
  event_trace() = std::move(trace);
}

// Calls the handler that belongs to the name and then the trace, so a trace sees the state the
// handler left. An unknown name returns -1 and is not traced.
int Pipeline::trigger_event(const std::string& name) {
  if (name == "constructor")
    constructor();
  else if (name == "destructor")
    destructor();
  else if (name == "pipestart")
    pipestart();
  else if (name == "pipemeter")
    pipemeter();
  else if (name == "pipeend")
    pipeend();
  else
    return -1;
  if (event_trace()) event_trace()(*this, name);
  return 1;
}

void Pipeline::show_counters(const PipeCounters& c) {
  RowsRead = c.read;
  RowsWritten = c.written;
  RowsInError = c.error;
  trigger_event("pipemeter");
}

int Pipeline::Start(Transaction& source, Transaction& destination, DataStore& errors) {
  if (running_) return pipe_result::busy;
  const PipelineDef* def = find_pipeline(DataObject);
  if (!def) {
    error_text_ = "No pipeline definition named " + DataObject;
    return pipe_result::no_definition;
  }
  // A copy, because Repair needs the definition after this call has returned.
  last_def_ = *def;
  errors.reset();
  errors.set_dataobject(error_store_def(last_def_));
  errors_ = &errors;
  // From here until the transfer returns, Start and Repair answer busy, even when called from an
  // event handler, and Cancel is accepted.
  running_ = true;
  cancel_requested_ = false;
  PipeCounters counters;
  show_counters(counters);
  trigger_event("pipestart");
  ErrorSink sink(*this, counters, errors);
  PipelineTransfer transfer(last_def_, counters, sink);
  const int result = transfer.run(source, destination);
  error_text_ = transfer.error_text();
  // Cleared before the last two events, so a pipeend handler may already call Repair or Start.
  running_ = false;
  show_counters(counters);
  trigger_event("pipeend");
  return result;
}

int Pipeline::Cancel() {
  if (!running_) return -1;
  cancel_requested_ = true;
  return 1;
}

int Pipeline::Repair(Transaction& destination) {
  if (running_) return pipe_result::busy;
  error_text_.clear();
  if (!errors_ || errors_->row_count() == 0) return pipe_result::done;
  if (!destination.is_connected()) {
    error_text_ = "Transaction not connected";
    return pipe_result::not_connected;
  }
  DataStore& store = *errors_;
  const int columns = static_cast<int>(last_def_.columns.size());
  // The store must still have the layout of error_store_def, the reason and then one column for
  // each destination column, as the column numbers below rely on it.
  if (store.column_count() != columns + 1) return pipe_result::no_definition;

  // Each column gets room for its longest value plus one, and at least 32: a longest text of 40
  // characters gives 41, one of 5 stays at 32. Corrected values can be longer than the ones first
  // refused.
  std::vector<size_t> widths(static_cast<size_t>(columns), 32);
  for (long r = 1; r <= store.row_count(); ++r)
    for (int c = 0; c < columns; ++c)
      widths[static_cast<size_t>(c)] =
          std::max(widths[static_cast<size_t>(c)], as_string(store.get_item(r, c + 2)).size() + 1);
  RowBlock row(widths, 1);

  const bool autocommit = destination.AutoCommit;
  // All rows share one transaction, which the savepoints need and which lets fail undo the whole
  // run. Both ways out put the caller's setting back.
  destination.AutoCommit = false;
  auto fail = [&](const std::string& text) {
    error_text_ = text;
    destination.rollback();
    destination.AutoCommit = autocommit;
    return pipe_result::destination_failed;
  };
  if (!destination.ready()) return fail(destination.SQLErrText);
  auto* dst = static_cast<SQLHDBC>(destination.native_connection());
  BlockWriter writer(dst, last_def_);
  if (!writer.prepare(row)) return fail(writer.error().message);

  std::vector<long> written;
  std::vector<std::pair<long, std::string>> reasons;
  OdbcError e;
  for (long r = 1; r <= store.row_count(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const Value v = store.get_item(r, c + 2);
      if (is_null(v))
        row.set_null(0, c);
      else
        row.set_text(0, c, as_string(v));
    }
    // A row whose numbers do not pass is refused here without reaching the database, so it needs
    // no savepoint.
    std::string reason = PipelineTransfer::check_numbers(last_def_, row, 0);
    if (reason.empty()) {
      if (!exec_direct(dst, "SAVEPOINT qovi_pipe_row", e)) return fail(e.message);
      if (writer.write_row(row, 0)) {
        if (!exec_direct(dst, "RELEASE SAVEPOINT qovi_pipe_row", e)) return fail(e.message);
        written.push_back(r);
        continue;
      }
      const OdbcError refusal = writer.error();
      // Undoes only this row and keeps those written before it. ROLLBACK TO leaves the savepoint
      // in place, so it is released as well.
      if (!exec_direct(dst, "ROLLBACK TO SAVEPOINT qovi_pipe_row", e) ||
          !exec_direct(dst, "RELEASE SAVEPOINT qovi_pipe_row", e))
        return fail(e.message);
      // An error that is not about this row ends the repair: everything is rolled back and the
      // store keeps its rows.
      if (!is_row_refusal(refusal)) return fail(refusal.message);
      reason = refusal.message;
    }
    reasons.emplace_back(r, reason);
  }
  if (destination.commit() != 0) return fail(destination.SQLErrText);
  destination.AutoCommit = autocommit;

  // Only now that the rows are committed do they leave the store.
  for (const auto& [r, reason] : reasons) store.set_item(r, 1, reason);
  // Goes from the last row to the first, since a discard moves later rows up. With rows 2 and 5
  // written, discarding 2 first would turn row 5 into row 4. The reasons are set before this for
  // the same cause.
  for (auto it = written.rbegin(); it != written.rend(); ++it) store.rows_discard(*it, *it);
  // Repaired rows are added to the count from Start, while RowsInError becomes the number of rows
  // still waiting.
  RowsWritten += static_cast<long>(written.size());
  RowsInError = store.row_count();
  trigger_event("pipemeter");
  if (!reasons.empty()) error_text_ = reasons.front().second;
  return reasons.empty() ? pipe_result::done : rows_refused;
}

}  // namespace rt

#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "runtime/core/data_object.h"
#include "runtime/core/pipeline_def.h"
#include "runtime/core/pipeline_transfer.h"

namespace rt {

class DataStore;
class Transaction;

// The pipeline object: runs the definition named by DataObject from a source to a destination
// transaction, counting rows as it goes and keeping the refused rows in an error store, where
// they can be corrected and written again by Repair.
class Pipeline : public QObject {
  Q_OBJECT

 public:
  explicit Pipeline(std::string dataobject = {});
  ~Pipeline() override;

  std::string DataObject;
  long RowsRead = 0;
  long RowsWritten = 0;
  long RowsInError = 0;

  // Results in pipe_result. Input is processed between blocks (process_input), so Cancel can
  // be called while Start runs. The error store is emptied and given the destination's
  // columns after a first column with the database's reason (kErrorColumn).
  int Start(Transaction& source, Transaction& destination, DataStore& errors);
  // 1: the running transfer stops at the next block; -1 nothing is running.
  int Cancel();
  // Writes the rows of the last Start's error store to the destination in one transaction:
  // rows written leave the store, refused ones stay with their new reason.
  // 1 all written (or none to write), -7 some refused again, -5, -6, -9 as for Start.
  int Repair(Transaction& destination);

  bool running() const { return running_; }
  // The database's message behind the last failure ("" after success).
  const std::string& error_text() const { return error_text_; }

  // Events. The meter runs whenever the counters change while rows move.
  virtual void pipestart() {}
  virtual void pipemeter() {}
  virtual void pipeend() {}
  virtual void constructor() {}
  virtual void destructor() {}
  // Runs an event by name ("constructor", "destructor", "pipestart", "pipemeter", "pipeend"):
  // 1, or -1 for a name the object does not have.
  int trigger_event(const std::string& name);

  // Lets the user interface take input; by default Qt's event processing.
  std::function<void()> process_input;

  // Tests: told of every event triggered by name on any pipeline object.
  using EventTrace = std::function<void(const Pipeline&, const std::string& event)>;
  static void set_event_trace(EventTrace trace);

  // The error store's data object for a definition.
  static DataObjectDef error_store_def(const PipelineDef& def);
  static constexpr const char* kErrorColumn = "pipe_errtext";
  static constexpr int rows_refused = -7;

 private:
  class ErrorSink;
  void show_counters(const PipeCounters& c);

  bool running_ = false;
  bool cancel_requested_ = false;
  std::string error_text_;
  PipelineDef last_def_;
  QPointer<DataStore> errors_;
};

}  // namespace rt

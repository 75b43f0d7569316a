#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "runtime/core/pipeline_def.h"
#include "runtime/core/sql_value.h"

namespace rt {

class Transaction;
class RowBlock;
class BlockWriter;

// Results of a transfer (and of the pipeline object's Start).
namespace pipe_result {
inline constexpr int done = 1;
inline constexpr int no_definition = -1;
inline constexpr int cancelled = -2;
inline constexpr int table_exists = -3;
inline constexpr int table_missing = -4;
inline constexpr int not_connected = -5;
inline constexpr int busy = -6;
inline constexpr int source_failed = -8;
inline constexpr int destination_failed = -9;
inline constexpr int error_limit = -10;
}  // namespace pipe_result

struct PipeCounters {
  long read = 0;
  long written = 0;
  long error = 0;
};

// One run of a definition from a source to a destination, as one transaction on the
// destination: committed when every row has been read, rolled back otherwise, so a
// destination table that the run created is gone again. Rows the destination refuses are
// handed to `refused` and the run goes on, up to the definition's error limit.
class PipelineTransfer {
 public:
  // What the run reports while it goes.
  class Sink {
   public:
    virtual ~Sink() = default;
    // A refused row: its values (text or NULL, in the definition's column order) and why.
    virtual void refused(const Row& values, const std::string& message) = 0;
    // Between blocks, at most every kTickMs while rows move: the counters changed. false
    // stops the run (cancelled).
    virtual bool tick() = 0;
    // The run starts over (with wider cells): the rows refused so far are void.
    virtual void restarted() = 0;
  };

  static constexpr int kTickMs = 40;

  PipelineTransfer(const PipelineDef& def, PipeCounters& counters, Sink& sink);

  int run(Transaction& source, Transaction& destination);
  // Why the last run failed (the database's message), "" after success.
  const std::string& error_text() const { return error_text_; }

  // Checks and normalises the numeric cells of a row in place (blank becomes NULL):
  // "" when the row may be sent, else the reason it cannot.
  static std::string check_numbers(const PipelineDef& def, RowBlock& block, int row);
  // The cells' widths for a source whose driver describes these sizes.
  static std::vector<size_t> initial_widths(const std::vector<size_t>& described);
  // Rows per block for cells of these widths.
  static int rows_per_block(const std::vector<size_t>& widths, int columns);

 private:
  int transfer(SQLHDBC source, SQLHDBC destination, std::vector<size_t>& widths, bool& restart);
  int write_rows(SQLHDBC destination, RowBlock& block, BlockWriter& writer, int rows);
  int refuse(RowBlock& block, int row, const std::string& message);
  bool savepoint(SQLHDBC destination, const char* sql);
  bool tick_due();

  const PipelineDef& def_;
  PipeCounters& counters_;
  Sink& sink_;
  std::string error_text_;
  long long last_tick_ms_ = 0;
};

}  // namespace rt

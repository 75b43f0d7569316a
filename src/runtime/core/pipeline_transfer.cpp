/*
 * Copies the result of one SELECT into a destination table over ODBC, a block at a time. run
 * checks the tables, sets the commit modes and calls transfer, which lets a BlockReader fill a
 * RowBlock and passes each block to write_rows. That tries a full block in one statement and goes
 * row by row when it cannot, while refuse hands bad rows to the sink. If a value does not fit its
 * cell, transfer asks for a restart, and run rolls back and repeats with wider cells. The caller
 * owns the definition, counters and sink, which must outlive this object.
 */
#include "runtime/core/pipeline_transfer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>

#include "runtime/core/block_reader.h"
#include "runtime/core/block_writer.h"
#include "runtime/core/odbc_calls.h"
#include "runtime/core/row_block.h"
#include "runtime/core/transaction.h"

namespace rt {
namespace {

// Cells start this wide; a longer value makes the run start over with wider cells. Wider
// cells cost on every row, since the driver pads each bound cell to its full width.
constexpr size_t kDefaultCellBytes = 1024;
constexpr size_t kMinCellBytes = 32;
// Blocks stay below the variable limit of older SQLite builds and a few megabytes.
constexpr int kMaxBlockRows = 100;
constexpr int kMaxStatementValues = 999;
constexpr size_t kBlockBudgetBytes = 8u << 20;

long long now_ms() {
  using namespace std::chrono;
  // The steady clock keeps the tick interval right when the system time is changed.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A decimal number as a person writes it: optional sign, digits, point, exponent.
bool parse_number(std::string_view s, double& out) {
  // std::from_chars takes no leading plus sign, so it is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // from_chars also reads words such as inf and nan. The first character keeps those out, and
  // isfinite below catches -inf.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '-' ||
                     s.front() == '.'))
    return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  // The whole text must be used up: 12abc stops at the a and fails. 1e999 fails as out of range.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

PipelineTransfer::PipelineTransfer(const PipelineDef& def, PipeCounters& counters, Sink& sink)
    : def_(def), counters_(counters), sink_(sink) {}

std::vector<size_t> PipelineTransfer::initial_widths(const std::vector<size_t>& described) {
  std::vector<size_t> widths;
  for (size_t s : described) {
    // A size of 0 or above the default gets the default. Sizes of 10, 200 and 5000 give widths of
    // 33, 201 and 1025, the extra byte being for the terminating zero.
    const size_t w =
        (s == 0 || s > kDefaultCellBytes) ? kDefaultCellBytes : std::max(s, kMinCellBytes);
    widths.push_back(w + 1);
  }
  return widths;
}

int PipelineTransfer::rows_per_block(const std::vector<size_t>& widths, int columns) {
  size_t row = sizeof(SQLLEN) * widths.size();
  for (size_t w : widths) row += w;
  const int by_values = kMaxStatementValues / std::max(columns, 1);
  const int by_memory = static_cast<int>(std::min<size_t>(kBlockBudgetBytes / row, kMaxBlockRows));
  // The tightest limit wins: 12 columns allow 999 / 12 = 83 rows, while 5 columns would allow 199
  // and are held to 100. A row larger than the memory budget still gets a block of one.
  return std::max(1, std::min({kMaxBlockRows, by_values, by_memory}));
}

std::string PipelineTransfer::check_numbers(const PipelineDef& def, RowBlock& block, int row) {
  for (int c = 0; c < block.column_count(); ++c) {
    const PipeColumn& col = def.columns[static_cast<size_t>(c)];
    if (col.type == PipeColumnType::Text || block.is_null(row, c)) continue;
    // A copy, because set_text and set_null change the cell while the trimmed view and the message
    // still need its text.
    const std::string original(block.text(row, c));
    const std::string_view t = trimmed(original);
    if (t.empty()) {
      block.set_null(row, c);
      continue;
    }
    double d = 0;
    if (!parse_number(t, d)) return "列 " + col.name + " 的值“" + original + "”不是数字";
    if (col.type == PipeColumnType::Integer) {
      // The bound keeps the cast to long long below in range, as its largest value is about
      // 9.22e18.
      if (d != std::floor(d) || std::fabs(d) >= 9.2e18)
        return "列 " + col.name + " 的值“" + original + "”不是整数";
      long long whole = 0;
      // Plain digits stay as written, so large integers do not lose precision through the double.
      // Other spellings are rewritten: 1e3 stops at the e and becomes 1000, and +5 becomes 5.
      auto r = std::from_chars(t.data(), t.data() + t.size(), whole);
      if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        block.set_text(row, c, std::to_string(static_cast<long long>(d)));
      else if (t.size() != original.size())
        block.set_text(row, c, t);
    } else if (t.size() != original.size()) {
      block.set_text(row, c, t);
    }
  }
  return {};
}

bool PipelineTransfer::tick_due() {
  const long long now = now_ms();
  // run starts the interval, so a transfer that ends within kTickMs never ticks.
  if (now - last_tick_ms_ < kTickMs) return false;
  last_tick_ms_ = now;
  return true;
}

bool PipelineTransfer::savepoint(SQLHDBC destination, const char* sql) {
  OdbcError e;
  if (exec_direct(destination, sql, e)) return true;
  error_text_ = e.message;
  return false;
}

int PipelineTransfer::refuse(RowBlock& block, int row, const std::string& message) {
  // Cells that stay unset in the row stand for NULL, which keeps NULL apart from empty text.
  Row values(static_cast<size_t>(block.column_count()));
  for (int c = 0; c < block.column_count(); ++c) {
    if (!block.is_null(row, c)) values[static_cast<size_t>(c)] = std::string(block.text(row, c));
  }
  ++counters_.error;
  sink_.refused(values, message);
  // The row that reaches the limit is counted and handed to the sink before the run stops: with a
  // limit of 100, the 100th refusal ends it.
  if (def_.max_errors > 0 && counters_.error >= def_.max_errors) {
    error_text_ = message;
    return pipe_result::error_limit;
  }
  return pipe_result::done;
}

int PipelineTransfer::write_rows(SQLHDBC destination, RowBlock& block, BlockWriter& writer,
                                 int rows) {
  std::vector<std::string> bad(static_cast<size_t>(rows));
  bool any_bad = false;
  for (int r = 0; r < rows; ++r) {
    // Every row is checked before anything is sent, since one bad number rules out the block
    // statement. The check also normalises the cells that are then written.
    bad[static_cast<size_t>(r)] = check_numbers(def_, block, r);
    any_bad = any_bad || !bad[static_cast<size_t>(r)].empty();
  }
  // A savepoint around each statement that may be refused keeps a refusal from spoiling the
  // transaction on databases that abort it at the first error.
  if (rows == block.capacity() && rows > 1 && !any_bad) {
    if (!savepoint(destination, "SAVEPOINT qovi_pipe_block"))
      return pipe_result::destination_failed;
    if (writer.write_block()) {
      if (!savepoint(destination, "RELEASE SAVEPOINT qovi_pipe_block"))
        return pipe_result::destination_failed;
      counters_.written += rows;
      return pipe_result::done;
    }
    const OdbcError failure = writer.error();
    // ROLLBACK TO undoes the work but leaves the savepoint open, so it is released as well.
    // Otherwise savepoints would pile up over the run.
    if (!savepoint(destination, "ROLLBACK TO SAVEPOINT qovi_pipe_block") ||
        !savepoint(destination, "RELEASE SAVEPOINT qovi_pipe_block"))
      return pipe_result::destination_failed;
    // Only a refusal of the data is worth retrying row by row; any other failure ends the run.
    if (!is_row_refusal(failure)) {
      error_text_ = failure.message;
      return pipe_result::destination_failed;
    }
  }
  // Row by row, to find the refused ones and the database's reason for each.
  for (int r = 0; r < rows; ++r) {
    int rc = pipe_result::done;
    if (!bad[static_cast<size_t>(r)].empty()) {
      // Rows that failed the number check are refused here without being sent, in their place
      // among the others, so the sink gets refusals in source order.
      rc = refuse(block, r, bad[static_cast<size_t>(r)]);
    } else {
      if (!savepoint(destination, "SAVEPOINT qovi_pipe_row"))
        return pipe_result::destination_failed;
      if (writer.write_row(block, r)) {
        if (!savepoint(destination, "RELEASE SAVEPOINT qovi_pipe_row"))
          return pipe_result::destination_failed;
        ++counters_.written;
        continue;
      }
      const OdbcError failure = writer.error();
      if (!savepoint(destination, "ROLLBACK TO SAVEPOINT qovi_pipe_row") ||
          !savepoint(destination, "RELEASE SAVEPOINT qovi_pipe_row"))
        return pipe_result::destination_failed;
      if (!is_row_refusal(failure)) {
        error_text_ = failure.message;
        return pipe_result::destination_failed;
      }
      rc = refuse(block, r, failure.message);
    }
    if (rc != pipe_result::done) return rc;
  }
  return pipe_result::done;
}

int PipelineTransfer::transfer(SQLHDBC source, SQLHDBC destination, std::vector<size_t>& widths,
                               bool& restart) {
  OdbcError e;
  // The table is created before the writer prepares its INSERT, which names it. This happens
  // inside the destination's transaction, so a rollback removes the table too.
  if (def_.option == PipeOption::Create && !exec_direct(destination, create_table_sql(def_), e)) {
    error_text_ = e.message;
    return pipe_result::destination_failed;
  }
  BlockReader reader(source);
  if (!reader.open(def_.source_select)) {
    error_text_ = reader.error().message;
    return pipe_result::source_failed;
  }
  const int columns = static_cast<int>(def_.columns.size());
  // Columns are matched by position alone, so a differing count would put values under the wrong
  // names.
  if (reader.column_count() != columns) {
    error_text_ = "The source gives " + std::to_string(reader.column_count()) +
                  " columns, the destination takes " + std::to_string(columns);
    return pipe_result::source_failed;
  }
  // Empty only on the first pass; after a restart the widened cells are kept.
  if (widths.empty()) widths = initial_widths(reader.described_sizes());
  RowBlock block(widths, rows_per_block(widths, columns));
  if (!reader.bind(block)) {
    error_text_ = reader.error().message;
    return pipe_result::source_failed;
  }
  BlockWriter writer(destination, def_);
  if (!writer.prepare(block)) {
    error_text_ = writer.error().message;
    return pipe_result::destination_failed;
  }
  for (;;) {
    const long n = reader.fetch();
    if (n < 0) {
      error_text_ = reader.error().message;
      return pipe_result::source_failed;
    }
    if (n == 0) break;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < columns; ++c) {
        if (!block.truncated(r, c)) continue;
        const SQLLEN full = *block.indicator(r, c);
        // The indicator holds the value's full length, or SQL_NO_TOTAL when the driver cannot
        // tell. One cut value of 3000 bytes in a 1025-byte cell gives max(2050, 3001) = 3001; with
        // an unknown length the width just doubles.
        const size_t need = full == SQL_NO_TOTAL ? 0 : static_cast<size_t>(full) + 1;
        widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)] * 2, need);
        restart = true;
      }
    }
    // Tested after the whole block is scanned, so one restart widens every column cut in it, and
    // before writing, so no shortened value reaches the destination.
    if (restart) return pipe_result::done;
    counters_.read += n;
    const int rc = write_rows(destination, block, writer, static_cast<int>(n));
    if (rc != pipe_result::done) return rc;
    // The sink is asked only after a block is fully written, so a cancel takes effect between
    // blocks.
    if (tick_due() && !sink_.tick()) return pipe_result::cancelled;
  }
  return pipe_result::done;
}

int PipelineTransfer::run(Transaction& source, Transaction& destination) {
  error_text_.clear();
  counters_ = {};
  last_tick_ms_ = now_ms();
  if (!source.is_connected() || !destination.is_connected()) {
    error_text_ = "Transaction not connected";
    return pipe_result::not_connected;
  }
  auto* src = static_cast<SQLHDBC>(source.native_connection());
  auto* dst = static_cast<SQLHDBC>(destination.native_connection());
  OdbcError e;
  const int have_source = table_exists(src, def_.source_table, e);
  if (have_source < 0) {
    error_text_ = e.message;
    return pipe_result::source_failed;
  }
  // This result and table_exists leave the error text empty, since no database message lies behind
  // them.
  if (have_source == 0) return pipe_result::table_missing;
  const int have_destination = table_exists(dst, def_.destination_table, e);
  if (have_destination < 0) {
    error_text_ = e.message;
    return pipe_result::destination_failed;
  }
  if (have_destination == 1 && def_.option == PipeOption::Create) return pipe_result::table_exists;
  if (have_destination == 0 && def_.option == PipeOption::Append) {
    error_text_ = "The destination table " + def_.destination_table + " does not exist";
    return pipe_result::destination_failed;
  }

  // The source is read outside a transaction of its own: the SQLite driver streams a result
  // only then, and otherwise loads the whole table before the first row. Switching it on
  // ends the source's open transaction, as ODBC defines.
  const bool source_autocommit = source.AutoCommit;
  // From here on each way out must put back the AutoCommit flags it has changed.
  source.AutoCommit = true;
  if (!source.ready()) {
    error_text_ = source.SQLErrText;
    source.AutoCommit = source_autocommit;
    return pipe_result::source_failed;
  }
  // The whole run is one transaction on the destination, whatever its AutoCommit says.
  const bool autocommit = destination.AutoCommit;
  destination.AutoCommit = false;
  if (!destination.ready()) {
    error_text_ = destination.SQLErrText;
    destination.AutoCommit = autocommit;
    source.AutoCommit = source_autocommit;
    return pipe_result::destination_failed;
  }
  std::vector<size_t> widths;
  int result = pipe_result::done;
  for (;;) {
    bool restart = false;
    result = transfer(src, dst, widths, restart);
    if (!restart) break;
    // Removes the rows and any table the pass created, so that the next pass can create it again.
    // The counters and the sink's refused rows start afresh with it.
    destination.rollback();
    counters_ = {};
    sink_.restarted();
  }
  // A run counts as done only once the commit succeeds; a failed commit is treated like any other
  // destination failure and rolled back.
  if (result == pipe_result::done && destination.commit() != 0) {
    error_text_ = destination.SQLErrText;
    result = pipe_result::destination_failed;
  }
  if (result != pipe_result::done) {
    destination.rollback();
    counters_.written = 0;  // nothing of this run stays in the destination
  }
  // Restored only after the commit or rollback, so that the transaction is already over when the
  // mode changes.
  destination.AutoCommit = autocommit;
  source.AutoCommit = source_autocommit;
  return result;
}

}  // namespace rt

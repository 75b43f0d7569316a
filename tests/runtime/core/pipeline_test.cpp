/*
 * Copies rows between two SQLite files through the ODBC pipeline and checks the result code, the
 * counters, the error store and the destination table. The fixture connects both sides and
 * registers a definition by name; a test then fills the source, calls start() and queries the
 * destination. Refused rows land in errors_, where they can be corrected and sent again with
 * Repair. While rows move, the pipeline calls process_input, which lets a test cancel or call back
 * into it in mid-transfer.
 */
#include "runtime/core/pipeline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/data_store.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/transaction.h"
#include "support/odbc_sandbox.h"

using rt::Pipeline;
namespace result = rt::pipe_result;

namespace {

// The source has no key and no NOT NULL, so it accepts the duplicates and missing names that the
// destination must refuse.
constexpr const char* kItems =
    "CREATE TABLE items (code TEXT, name TEXT, price REAL, qty INTEGER, note TEXT)";

// The destination is stricter than the source: code is the key and name may not be null.
// Registering a changed copy under the same name replaces the earlier definition, which several
// tests rely on.
rt::PipelineDef items_def(rt::PipeOption option = rt::PipeOption::Create, long max_errors = 100) {
  rt::PipelineDef d;
  d.name = "pipe_test_items";
  d.source_table = "items";
  d.source_select = "SELECT code, name, price, qty, note FROM items";
  d.destination_table = "items_copy";
  auto column = [](const char* name, rt::PipeColumnType type, bool key, bool nullable) {
    rt::PipeColumn c;
    c.name = name;
    c.type = type;
    c.key = key;
    c.nullable = nullable;
    return c;
  };
  using T = rt::PipeColumnType;
  d.columns = {column("code", T::Text, true, false), column("name", T::Text, false, false),
               column("price", T::Real, false, true), column("qty", T::Integer, false, true),
               column("note", T::Text, false, true)};
  d.option = option;
  d.max_errors = max_errors;
  return d;
}

// A source and a destination SQLite file, each behind its own user data source.
class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(rt::create_sqlite_database(sandbox_.path() + "/src.db", kItems, &error)) << error;
    ASSERT_TRUE(rt::create_sqlite_database(sandbox_.path() + "/dst.db", "", &error)) << error;
    ASSERT_TRUE(rt::register_user_dsn("pipe_src", sandbox_.path() + "/src.db"));
    ASSERT_TRUE(rt::register_user_dsn("pipe_dst", sandbox_.path() + "/dst.db"));
    for (auto [t, dsn] : {std::pair{&source_, "pipe_src"}, std::pair{&destination_, "pipe_dst"}}) {
      t->DBMS = "ODBC";
      t->DBParm = std::string("ConnectString='DSN=") + dsn + "'";
      t->AutoCommit = false;
      ASSERT_EQ(t->connect(), 0) << t->SQLErrText;
    }
    rt::register_pipeline(items_def());
    pipe_.DataObject = "pipe_test_items";
    // Runs inside Start, on the caller's stack, so a hook in on_tick_ sees the pipeline while it
    // is busy.
    pipe_.process_input = [this] {
      ++ticks_;
      if (on_tick_) on_tick_();
    };
  }

  void source_sql(const std::string& sql, const rt::Params& params = {}) {
    source_.execute(sql, params);
    // Only negative codes are failures; a DELETE on a still empty table may pass.
    ASSERT_GE(source_.SQLCode, 0) << source_.SQLErrText;
    ASSERT_EQ(source_.commit(), 0);
  }

  // n rows: code Cn, name "item n", price n/4, qty n, note "note n".
  void fill_source(long n) {
    // The recursive query counts from 1 to n, so row 77 becomes C77 with price 77 * 0.25 = 19.25.
    // It yields row 1 even for n = 0.
    source_sql(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ?) "
        "INSERT INTO items SELECT 'C' || i, 'item ' || i, i * 0.25, i, 'note ' || i FROM c",
        {static_cast<long long>(n)});
  }

  void add_row(const rt::Params& values) {
    source_sql("INSERT INTO items VALUES (?, ?, ?, ?, ?)", values);
  }

  long long scalar(const std::string& sql) {
    auto row = destination_.select_into(sql);
    // Ends the read transaction that the query opened, since AutoCommit is off and the next
    // transfer needs this connection free. A missing row gives -1, which no COUNT returns.
    destination_.commit();
    return row ? rt::as_long((*row)[0]) : -1;
  }

  bool destination_has_table() {
    return scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'items_copy'") == 1;
  }

  int start() { return pipe_.Start(source_, destination_, errors_); }

  std::string error_reason(long row) {
    return errors_.get_item_string(row, Pipeline::kErrorColumn);
  }

  // Declared first and so destroyed last: the transactions go before the sandbox that holds their
  // files.
  OdbcSandbox sandbox_;
  rt::Transaction source_, destination_;
  rt::DataStore errors_;
  Pipeline pipe_;
  int ticks_ = 0;
  std::function<void()> on_tick_;
};

TEST_F(PipelineTest, CopiesEveryRowAndCountsThem) {
  fill_source(1234);  // not a whole number of blocks
  // The name looks like a number but sits in a text column, so its blanks must survive, while the
  // padded price and qty must arrive as a real and an integer.
  add_row({std::string("X1"), std::string("  12.50 "), std::string(" 7.5 "), std::string("3"),
           rt::Value{}});
  ASSERT_EQ(start(), result::done) << pipe_.error_text();
  EXPECT_EQ(pipe_.RowsRead, 1235);
  EXPECT_EQ(pipe_.RowsWritten, 1235);
  EXPECT_EQ(pipe_.RowsInError, 0);
  EXPECT_EQ(errors_.row_count(), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy"), 1235);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy WHERE code = 'C77' AND name = 'item 77' AND "
                   "price = 19.25 AND qty = 77 AND note = 'note 77'"),
            1);
  // Numbers arrive as numbers; text stays as it was, blanks and all.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy WHERE code = 'X1' AND name = '  12.50 ' AND "
                   "typeof(price) = 'real' AND price = 7.5 AND typeof(qty) = 'integer' AND "
                   "note IS NULL"),
            1);
  // Committed: another connection sees the rows.
  rt::Transaction other;
  other.DBParm = destination_.DBParm;
  ASSERT_EQ(other.connect(), 0);
  auto n = other.select_into("SELECT COUNT(*) FROM items_copy");
  ASSERT_TRUE(n);
  EXPECT_EQ(rt::as_long((*n)[0]), 1235);
}

// Compiling a multi-row INSERT costs about as much as running it, so it is done once.
TEST_F(PipelineTest, TheDestinationCompilesEachInsertOnce) {
  const std::string trace = sandbox_.path() + "/dst-trace.sql";  // the driver's own trace
  // The trace file is part of the connect string, so it takes effect only with a new connection.
  destination_.disconnect();
  destination_.DBParm = "ConnectString='DSN=pipe_dst;TraceFile=" + trace + "'";
  ASSERT_EQ(destination_.connect(), 0) << destination_.SQLErrText;
  fill_source(1234);  // full blocks and single rows
  ASSERT_EQ(start(), result::done) << pipe_.error_text();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy"), 1234);
  // Disconnecting ends the trace before it is read.
  destination_.disconnect();

  std::ifstream in(trace);
  ASSERT_TRUE(in) << trace;
  int inserts_compiled = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("-- sqlite3_prepare", 0) == 0 && line.find("INSERT INTO") != std::string::npos)
      ++inserts_compiled;
  EXPECT_EQ(inserts_compiled, 2) << "one statement for a block, one for a single row";
}

TEST_F(PipelineTest, ResultsBeforeAnyRowMoves) {
  fill_source(3);
  ASSERT_EQ(start(), result::done);
  // The first run left items_copy behind, and the create option will not write into it; the count
  // below shows its three rows untouched.
  EXPECT_EQ(start(), result::table_exists) << "the create option needs a new table";
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy"), 3);

  pipe_.DataObject = "pipe_nowhere";
  EXPECT_EQ(start(), result::no_definition);

  rt::PipelineDef missing = items_def();
  missing.name = "pipe_test_missing";
  missing.source_table = "no_such_items";
  // A destination name not yet in use, so that the missing source table is the only thing wrong.
  missing.destination_table = "other_copy";
  rt::register_pipeline(missing);
  pipe_.DataObject = "pipe_test_missing";
  EXPECT_EQ(start(), result::table_missing);

  pipe_.DataObject = "pipe_test_items";
  source_.disconnect();
  // items_copy still exists, yet the answer is not table_exists: the connection is looked at
  // first.
  EXPECT_EQ(start(), result::not_connected);
}

TEST_F(PipelineTest, RefusedRowsGoToTheErrorStoreAndTheRestIsWritten) {
  fill_source(250);
  add_row({std::string("C10"), std::string("dup"), 1.0, 1LL, rt::Value{}});  // key taken
  add_row({std::string("N1"), rt::Value{}, 1.0, 1LL, rt::Value{}});          // no name
  add_row({std::string("T1"), std::string("bad price"), std::string("abc"), 1LL, rt::Value{}});
  add_row({std::string("T2"), std::string("half"), 1.0, std::string("2.5"), rt::Value{}});
  ASSERT_EQ(start(), result::done) << pipe_.error_text();
  // 250 good rows plus the 4 added ones are read; the 4 are refused one by one without taking
  // their neighbours along.
  EXPECT_EQ(pipe_.RowsRead, 254);
  EXPECT_EQ(pipe_.RowsWritten, 250);
  EXPECT_EQ(pipe_.RowsInError, 4);
  ASSERT_EQ(errors_.row_count(), 4);
  // The reason is the first column of the error store, ahead of the copied ones; columns and rows
  // count from 1.
  EXPECT_EQ(errors_.column_index(Pipeline::kErrorColumn), 1);
  EXPECT_EQ(errors_.get_item_string(1, "code"), "C10");
  EXPECT_NE(error_reason(1).find("UNIQUE"), std::string::npos) << error_reason(1);
  EXPECT_EQ(errors_.get_item_string(2, "code"), "N1");
  EXPECT_TRUE(rt::is_null(errors_.get_item(2, "name")));
  EXPECT_NE(error_reason(2).find("NOT NULL"), std::string::npos) << error_reason(2);
  // The error store keeps the value as it was read, not a converted or emptied one, so it can be
  // shown and corrected.
  EXPECT_EQ(errors_.get_item_string(3, "price"), "abc");
  EXPECT_EQ(error_reason(3), "列 price 的值“abc”不是数字");
  EXPECT_EQ(error_reason(4), "列 qty 的值“2.5”不是整数");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy"), 250);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy WHERE name = 'dup'"), 0);
}

TEST_F(PipelineTest, RepairWritesCorrectedRowsAndKeepsTheOthers) {
  fill_source(5);
  add_row({std::string("C1"), std::string("dup"), 1.0, 1LL, rt::Value{}});
  add_row({std::string("N1"), rt::Value{}, 1.0, 1LL, rt::Value{}});
  add_row({std::string("T1"), std::string("bad"), std::string("abc"), 1LL, rt::Value{}});
  ASSERT_EQ(start(), result::done);
  ASSERT_EQ(errors_.row_count(), 3);

  // Correct two of them; the duplicate stays as it is.
  errors_.set_item(2, "name", std::string("named now"));
  errors_.set_item(3, "price", std::string("2.75"));
  EXPECT_EQ(pipe_.Repair(destination_), Pipeline::rows_refused);
  ASSERT_EQ(errors_.row_count(), 1);
  EXPECT_EQ(errors_.get_item_string(1, "code"), "C1");
  EXPECT_NE(error_reason(1).find("UNIQUE"), std::string::npos);
  // The counters carry on from Start: 5 rows written there plus 2 repaired make 7, and the
  // duplicate is the one still in error.
  EXPECT_EQ(pipe_.RowsWritten, 7);
  EXPECT_EQ(pipe_.RowsInError, 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy WHERE code = 'N1' AND name = 'named now'"), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy WHERE code = 'T1' AND price = 2.75"), 1);

  errors_.set_item(1, "code", std::string("C1b"));
  EXPECT_EQ(pipe_.Repair(destination_), result::done);
  EXPECT_EQ(errors_.row_count(), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy"), 8);
  EXPECT_EQ(pipe_.Repair(destination_), result::done) << "nothing left to repair";
}

TEST_F(PipelineTest, RepairBeforeAnyTransferHasNothingToDo) {
  EXPECT_EQ(pipe_.Repair(destination_), result::done);
}

TEST_F(PipelineTest, StoppedTransfersLeaveTheDestinationAsItWas) {
  struct Case {
    const char* name;
    long max_errors;
    bool cancel;
    int expected;
  };
  // With a limit of 3, the third of the five duplicates ends the run, so the error store holds 3
  // rows. The other case cancels at the first tick, long before the 60005 rows are through.
  for (const Case& c : {Case{"error limit", 3, false, result::error_limit},
                        Case{"cancel", 0, true, result::cancelled}}) {
    SCOPED_TRACE(c.name);
    source_sql("DELETE FROM items");
    fill_source(60000);
    for (int i = 0; i < 5; ++i)
      add_row(
          {std::string("C") + std::to_string(i + 1), std::string("dup"), 1.0, 1LL, rt::Value{}});
    rt::register_pipeline(items_def(rt::PipeOption::Create, c.max_errors));
    if (c.cancel) on_tick_ = [this] { EXPECT_EQ(pipe_.Cancel(), 1); };
    EXPECT_EQ(start(), c.expected);
    on_tick_ = nullptr;
    EXPECT_FALSE(pipe_.running());
    // Rows written before the stop do not count, as the rollback takes them out again.
    EXPECT_EQ(pipe_.RowsWritten, 0);
    EXPECT_FALSE(destination_has_table()) << "the created table is rolled back";
    if (c.cancel) {
      EXPECT_GT(pipe_.RowsRead, 0);
      EXPECT_LT(pipe_.RowsRead, 60005);
    } else {
      EXPECT_EQ(errors_.row_count(), 3);
    }
  }
  // Nothing stands in the way of the next run.
  rt::register_pipeline(items_def());
  // The source still holds the five duplicates, but they stay below the default limit of 100, so
  // the run completes with the 60000 good rows.
  EXPECT_EQ(start(), result::done);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy"), 60000);
  EXPECT_EQ(pipe_.Cancel(), -1) << "nothing runs";
}

TEST_F(PipelineTest, InputIsProcessedAndCountersShownWhileRowsMove) {
  fill_source(100000);
  std::vector<long> seen;
  on_tick_ = [&] {
    seen.push_back(pipe_.RowsRead);
    // A nested call is turned away with busy and must not disturb the outer transfer, which still
    // ends with done below.
    EXPECT_EQ(pipe_.Start(source_, destination_, errors_), result::busy);
    EXPECT_EQ(pipe_.Repair(destination_), result::busy);
  };
  ASSERT_EQ(start(), result::done);
  // Two ticks at least, or the check for rising counters would prove nothing.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen.front(), 0);
  EXPECT_LE(seen.back(), 100000);
}

TEST_F(PipelineTest, LongValuesArriveWhole) {
  const std::string long_note(5000, 'n');
  const std::string long_qty(3000, 'q');
  add_row({std::string("L1"), std::string("long"), 1.0, 1LL, long_note});
  // Text that is no integer, so the row is refused and its full 3000 characters must reach the
  // error store.
  add_row({std::string("L2"), std::string("long qty"), 1.0, long_qty, rt::Value{}});
  fill_source(300);
  ASSERT_EQ(start(), result::done) << pipe_.error_text();
  EXPECT_EQ(pipe_.RowsRead, 302);
  // The 300 filled rows and L1 are written; L2 is the one refused.
  EXPECT_EQ(pipe_.RowsWritten, 301);
  EXPECT_EQ(scalar("SELECT length(note) FROM items_copy WHERE code = 'L1'"), 5000);
  ASSERT_EQ(errors_.row_count(), 1);
  EXPECT_EQ(errors_.get_item_string(1, "qty"), long_qty);
}

TEST_F(PipelineTest, AppendAddsToTheExistingTableInAnyAutoCommitMode) {
  // With AutoCommit on, the pipeline still has to run as one transaction and give the caller's
  // setting back afterwards.
  destination_.AutoCommit = true;
  destination_.execute_immediate(
      "CREATE TABLE items_copy (code TEXT PRIMARY KEY, name TEXT NOT NULL, price REAL, qty "
      "INTEGER, note TEXT)");
  destination_.execute_immediate("INSERT INTO items_copy VALUES ('old', 'kept', 1, 1, NULL)");
  rt::register_pipeline(items_def(rt::PipeOption::Append));
  fill_source(10);
  ASSERT_EQ(start(), result::done);
  EXPECT_TRUE(destination_.AutoCommit);
  // The row that was there before plus the 10 appended ones.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy"), 11);

  rt::register_pipeline(items_def(rt::PipeOption::Append));
  source_sql("DELETE FROM items");
  fill_source(100000);
  // Renames C1 to NC1 and so on, as C1 to C10 are already in the destination and would be refused
  // as duplicates.
  source_sql("UPDATE items SET code = 'N' || code");
  on_tick_ = [this] { pipe_.Cancel(); };
  ASSERT_EQ(start(), result::cancelled);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM items_copy"), 11) << "one transaction, rolled back";
}

}  // namespace

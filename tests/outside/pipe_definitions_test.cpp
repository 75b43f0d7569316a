/*
 * Tests the two pipeline definitions pipe_ypgs and pipe_hbphtr by running them between real SQLite
 * files. The fixture fills the source upd.db with good and bad rows, leaves the destination
 * qovi.mdb empty and connects a transaction to each. Start then creates the destination table,
 * copies the rows that its constraints accept and puts the others into errors_. The tests compare
 * the created columns, the row counts and the refused rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/pipe_hbphtr.h"
#include "outside/pipe_ypgs.h"
#include "runtime/core/data_store.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/pipeline.h"
#include "runtime/core/transaction.h"
#include "support/odbc_sandbox.h"

namespace {

// The upgrade database as an older release left it: the tables without their constraints.
constexpr const char* kUpgradeSchema =
    "CREATE TABLE ypgs (gsdm TEXT, gsmc TEXT, dz TEXT, dh TEXT, wz TEXT, bz TEXT);"
    "INSERT INTO ypgs VALUES ('G1', '中国集邮总公司', '北京', '010-1', 'www.g1', NULL);"
    "INSERT INTO ypgs VALUES ('G2', '上海邮票公司', NULL, NULL, NULL, '老客户');"
    "INSERT INTO ypgs VALUES ('G1', '重复的代码', NULL, NULL, NULL, NULL);"
    "INSERT INTO ypgs VALUES ('G3', NULL, NULL, NULL, NULL, NULL);"
    "INSERT INTO ypgs VALUES (NULL, '没有代码', NULL, NULL, NULL, NULL);"
    "CREATE TABLE hbphtr (bh TEXT, mc TEXT, jg REAL, rq TEXT, bz TEXT);"
    "INSERT INTO hbphtr VALUES ('P1', '猴票', 12000, '2024-01-02', NULL);"
    "INSERT INTO hbphtr VALUES ('P1', '猴票', 12500.5, '2024-02-02', '涨');"
    "INSERT INTO hbphtr VALUES ('P1', '猴票', 1, '2024-02-02', '同一天');"
    "INSERT INTO hbphtr VALUES ('P2', '梅兰芳', NULL, '2024-01-02', NULL);"
    "INSERT INTO hbphtr VALUES ('P3', '无日期', 3, NULL, NULL);"
    "INSERT INTO hbphtr VALUES ('P4', '价格不对', 'abc', '2024-01-02', NULL);";

class PipeDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(rt::create_sqlite_database(sandbox_.path() + "/upd.db", kUpgradeSchema, &error))
        << error;
    // No schema here: the destination has no tables, so whatever column_names finds later was made
    // by the pipeline.
    ASSERT_TRUE(rt::create_sqlite_database(sandbox_.path() + "/qovi.mdb", "", &error)) << error;
    source_.DBParm = "ConnectString='Driver=SQLite3;Database=" + sandbox_.path() + "/upd.db'";
    destination_.DBParm =
        "ConnectString='Driver=SQLite3;Database=" + sandbox_.path() + "/qovi.mdb'";
    ASSERT_EQ(source_.connect(), 0);
    ASSERT_EQ(destination_.connect(), 0);
  }

  // Describes each column of a destination table as name:type:notnull:pk. For example, rq:TEXT:1:2
  // is a text column that refuses NULL and is the second part of the primary key. A table that
  // does not exist gives an empty list.
  std::vector<std::string> column_names(const std::string& table) {
    std::vector<std::string> names;
    for (int i = 0;; ++i) {
      // Fetches a single row per query and moves the offset on by one; the first offset without a
      // row ends the loop.
      auto row = destination_.select_into(
          "SELECT name || ':' || type || ':' || \"notnull\" || ':' || pk FROM pragma_table_info(?) "
          "LIMIT 1 OFFSET ?",
          {table, static_cast<long long>(i)});
      if (!row) break;
      names.push_back(rt::as_string((*row)[0]));
    }
    return names;
  }

  // Declared before the transactions and so destroyed after them, as their database files lie in
  // its folder.
  OdbcSandbox sandbox_;
  rt::Transaction source_, destination_;
  rt::DataStore errors_;
  rt::Pipeline pipe_;
};

TEST_F(PipeDefinitionsTest, StampCompaniesMakeTheirTableAndRefuseWhatBreaksIt) {
  pipe_.DataObject = "pipe_ypgs";
  ASSERT_EQ(pipe_.Start(source_, destination_, errors_), rt::pipe_result::done);
  EXPECT_EQ(column_names("ypgs"),
            (std::vector<std::string>{"gsdm:TEXT:1:1", "gsmc:TEXT:1:0", "dz:TEXT:0:0",
                                      "dh:TEXT:0:0", "wz:TEXT:0:0", "bz:TEXT:0:0"}));
  EXPECT_EQ(pipe_.RowsRead, 5);
  // Of the five rows, the first G1 and G2 go in. The second G1 repeats the key, G3 has no name and
  // the last row has no code, which leaves three in errors_, in the order they were read.
  EXPECT_EQ(pipe_.RowsWritten, 2);
  ASSERT_EQ(errors_.row_count(), 3);
  EXPECT_EQ(errors_.get_item_string(1, "gsmc"), "重复的代码");
  EXPECT_EQ(errors_.get_item_string(2, "gsdm"), "G3");
  EXPECT_EQ(errors_.get_item_string(3, "gsmc"), "没有代码");
  // gsdm is the first column of the pipe but the second of the error store, so piped columns are
  // one place further on there.
  EXPECT_EQ(errors_.column(2)->header, "公司代码");
}

TEST_F(PipeDefinitionsTest, MarketPricesKeyOnItemAndDate) {
  pipe_.DataObject = "pipe_hbphtr";
  ASSERT_EQ(pipe_.Start(source_, destination_, errors_), rt::pipe_result::done);
  EXPECT_EQ(column_names("hbphtr"),
            (std::vector<std::string>{"bh:TEXT:1:1", "mc:TEXT:1:0", "jg:REAL:0:0", "rq:TEXT:1:2",
                                      "bz:TEXT:0:0"}));
  // Written are P1 for January, the first P1 for 2024-02-02 and P2, whose missing price is
  // allowed. Refused are the second P1 for that day, P3 without a date and P4 with a price that is
  // no number.
  EXPECT_EQ(pipe_.RowsWritten, 3);
  ASSERT_EQ(errors_.row_count(), 3);
  EXPECT_EQ(errors_.get_item_string(1, "bz"), "同一天");
  EXPECT_EQ(errors_.get_item_string(2, "mc"), "无日期");
  // The refused price keeps its original text, although the destination column is REAL.
  EXPECT_EQ(errors_.get_item_string(3, "jg"), "abc");
  auto price =
      destination_.select_into("SELECT jg FROM hbphtr WHERE bh = 'P1' AND rq = '2024-02-02'");
  ASSERT_TRUE(price);
  // Two source rows share this item and date, with prices 12500.5 and 1. The first one read
  // stands, and the later one does not overwrite it.
  EXPECT_DOUBLE_EQ(rt::as_double((*price)[0]), 12500.5);
}

}  // namespace

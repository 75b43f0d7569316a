/*
 * Exercises rt::Cursor on the person table, from opening with host values through fetching to
 * closing. Each step reports through the SQLCode of the Transaction the cursor was built on: 0 for
 * success, 100 after the last row, -1 for an error. The fixture connects and inserts four rows
 * before each test. Other tests check that a closed cursor no longer blocks writers and that a
 * cursor copes with its transaction being disconnected or destroyed first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/cursor.h"
#include "sql_test_database.h"

using rt::Cursor;
using rt::Transaction;

namespace {

class SqlCursorTest : public SqlTestDatabase {
 protected:
  void SetUp() override {
    // The base has to run first: it creates the database and fills in t_, which connect() needs.
    SqlTestDatabase::SetUp();
    connect();
    insert(1, "甲");
    insert(2, "乙");
    insert(3, "丙");
    insert(4, "丁");
  }
};

TEST_F(SqlCursorTest, OpenFetchLoopClose) {
  Cursor c(t_, "SELECT id, name FROM person WHERE id >= ? ORDER BY id");
  c.open({2LL});
  ASSERT_EQ(t_.SQLCode, 0) << t_.SQLErrText;
  std::vector<std::string> names;
  while (auto row = c.fetch()) {
    EXPECT_EQ(t_.SQLCode, 0);
    names.push_back(rt::as_string((*row)[1]));
  }
  EXPECT_EQ(t_.SQLCode, 100);
  EXPECT_EQ((std::vector<std::string>{"乙", "丙", "丁"}), names);
  EXPECT_FALSE(c.fetch());  // stays at the end
  EXPECT_EQ(t_.SQLCode, 100);
  c.close();
  EXPECT_EQ(t_.SQLCode, 0);

  // Reopened with another host value.
  c.open({4LL});
  auto row = c.fetch();
  ASSERT_TRUE(row);
  EXPECT_EQ(rt::as_long((*row)[0]), 4);
}

TEST_F(SqlCursorTest, EmptyResultAndErrors) {
  Cursor none(t_, "SELECT id FROM person WHERE id > ?");
  none.open({100LL});
  EXPECT_EQ(t_.SQLCode, 0);
  EXPECT_FALSE(none.fetch());
  EXPECT_EQ(t_.SQLCode, 100);

  // Fetching without open is an error, -1, and not the 100 that means no more rows.
  Cursor unopened(t_, "SELECT id FROM person");
  EXPECT_FALSE(unopened.fetch());
  EXPECT_EQ(t_.SQLCode, -1);

  Cursor bad(t_, "SELECT id FROM nowhere");
  bad.open();
  EXPECT_EQ(t_.SQLCode, -1);
  EXPECT_FALSE(t_.SQLState.empty());
  // A fetch after a failed open must keep reporting -1, so a fetch loop cannot take the failure
  // for an empty result.
  EXPECT_FALSE(bad.fetch());
  EXPECT_EQ(t_.SQLCode, -1);

  Transaction offline;
  Cursor off(offline, "SELECT 1");
  off.open();
  EXPECT_EQ(offline.SQLCode, -1);
  EXPECT_EQ(offline.SQLErrText, "Transaction not connected");
}

TEST_F(SqlCursorTest, HalfReadCursorClosedFreesTheDatabase) {
  {
    // One row of four is read, so the SELECT is unfinished and SQLite keeps a read lock that would
    // stop the DELETE from the second connection.
    Cursor c(t_, "SELECT id FROM person ORDER BY id");
    c.open();
    ASSERT_TRUE(c.fetch());
    // Leaving the scope closes the cursor.
  }
  Transaction other;
  configure(other);
  ASSERT_EQ(other.connect(), 0);
  other.execute("DELETE FROM person WHERE id = ?", {1LL});
  EXPECT_EQ(other.SQLCode, 0) << other.SQLErrText;

  // Same check with an explicit close(): this cursor object is still alive when the other
  // connection deletes.
  Cursor c(t_, "SELECT id FROM person ORDER BY id");
  c.open();
  ASSERT_TRUE(c.fetch());
  c.close();
  other.execute("DELETE FROM person WHERE id = ?", {2LL});
  EXPECT_EQ(other.SQLCode, 0) << other.SQLErrText;
}

TEST_F(SqlCursorTest, OpenCursorSurvivesDisconnectAndTransactionEnd) {
  // With AutoCommit off, disconnect() has to deal with both an open cursor and an open
  // transaction.
  t_.AutoCommit = false;
  auto c = std::make_unique<Cursor>(t_, "SELECT id FROM person");
  c->open();
  ASSERT_TRUE(c->fetch());
  EXPECT_EQ(t_.disconnect(), 0) << t_.SQLErrText;
  EXPECT_FALSE(c->is_open());
  EXPECT_FALSE(c->fetch());

  // Held by pointers so the test can destroy the transaction before its cursor, the reverse of
  // what scoping would do.
  auto t2 = std::make_unique<Transaction>();
  configure(*t2);
  ASSERT_EQ(t2->connect(), 0);
  auto c2 = std::make_unique<Cursor>(*t2, "SELECT id FROM person");
  c2->open();
  t2.reset();  // the transaction goes first
  c2.reset();  // must not touch it
}

}  // namespace

// The inserted rows leave amount, rate and born NULL, so the types must come from the column
// declarations: NUMERIC(12,2) gives Real and TIMESTAMP gives DateTime.
TEST_F(SqlCursorTest, ColumnNamesAndTypes) {
  Cursor c(t_, "SELECT id, name AS who, amount, rate, born FROM person");
  EXPECT_TRUE(c.columns().empty());  // closed
  c.open();
  const auto cols = c.columns();
  ASSERT_EQ(cols.size(), 5u);
  const std::vector<std::pair<std::string, rt::ResultType>> expected = {
      {"id", rt::ResultType::Integer},
      {"who", rt::ResultType::Text},
      {"amount", rt::ResultType::Real},
      {"rate", rt::ResultType::Real},
      {"born", rt::ResultType::DateTime}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cols[i].name, expected[i].first) << i;
    EXPECT_EQ(cols[i].type, expected[i].second) << cols[i].name;
  }
  // The declared length of VARCHAR(40), kept although the column is renamed to who.
  EXPECT_EQ(cols[1].size, 40);
}

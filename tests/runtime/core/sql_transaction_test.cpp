/*
 * Tests rt::Transaction against a real SQLite data source: connecting, running statements with
 * bound values, reading single rows, and ending transactions. Results are read from the object's
 * fields, where SQLCode is 0 for success, 100 when no row was found or changed and -1 for an
 * error, with SQLNRows, SQLState and SQLErrText giving the details. Most tests call connect()
 * first; some set AutoCommit or DBParm before it. Tests about locks and committed data open a
 * second Transaction on the same file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "runtime/core/profile.h"
#include "runtime/core/sql_value.h"
#include "runtime/core/transaction.h"
#include "sql_test_database.h"

using rt::Transaction;
using rt::Value;

namespace {

class SqlTransactionTest : public SqlTestDatabase {};

// The key is found in any case and at any position, and its value may stand in single quotes,
// double quotes or none. The quote inside it's does not end the value, while an unquoted value
// stops at the comma: ConnectString=DSN=b,Other='1' gives DSN=b. Without the key the result is
// empty.
TEST(SqlTransactionConnectString, ReadFromDBParm) {
  struct Case {
    std::string dbparm, expected;
  } cases[] = {
      {"ConnectString='DSN=qovi;UID=admin;PWD=x',PBCatalogOwner='admin'",
       "DSN=qovi;UID=admin;PWD=x"},
      {"PBCatalogOwner='admin', connectstring = \"DSN=a\"", "DSN=a"},
      {"ConnectString='DSN=a;PWD=it's'", "DSN=a;PWD=it's"},
      {"ConnectString=DSN=b,Other='1'", "DSN=b"},
      {"PBCatalogOwner='admin'", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    Transaction t;
    t.DBParm = c.dbparm;
    EXPECT_EQ(t.connect_string(), c.expected) << c.dbparm;
  }
}

TEST_F(SqlTransactionTest, ConnectsToRegisteredDsnAndDisconnects) {
  ASSERT_EQ(t_.connect(), 0) << t_.SQLErrText;
  EXPECT_TRUE(t_.is_connected());
  EXPECT_EQ(t_.SQLCode, 0);
  EXPECT_EQ(t_.disconnect(), 0) << t_.SQLErrText;
  EXPECT_FALSE(t_.is_connected());
  // And again on the same object.
  EXPECT_EQ(t_.connect(), 0) << t_.SQLErrText;
}

TEST_F(SqlTransactionTest, WrongDsnFailsWithTextAndNoPassword) {
  t_.DBParm = std::string("ConnectString='DSN=nosuch;UID=admin;PWD=") + kPassword + "'";
  EXPECT_EQ(t_.connect(), -1);
  EXPECT_EQ(t_.SQLCode, -1);
  EXPECT_FALSE(t_.is_connected());
  // IM002 is the ODBC state for a data source name that cannot be found. It must appear both in
  // the message and in SQLState.
  EXPECT_NE(t_.SQLErrText.find("SQLSTATE = IM002"), std::string::npos) << t_.SQLErrText;
  EXPECT_EQ(t_.SQLState, "IM002");
  EXPECT_EQ(t_.SQLErrText.find(kPassword), std::string::npos);

  // With no ConnectString there is nothing to connect to; this must also fail with a message.
  t_.DBParm = "PBCatalogOwner='admin'";
  EXPECT_EQ(t_.connect(), -1);
  EXPECT_FALSE(t_.SQLErrText.empty());
}

TEST_F(SqlTransactionTest, NotConnectedGivesMinusOne) {
  // Checks the fields after each call, since not every method returns a code: select_into reports
  // failure by an empty result, and the execute calls are judged by the fields alone.
  auto expect_not_connected = [&](const char* what) {
    EXPECT_EQ(t_.SQLCode, -1) << what;
    EXPECT_EQ(t_.SQLErrText, "Transaction not connected") << what;
  };
  EXPECT_EQ(t_.commit(), -1);
  expect_not_connected("commit");
  EXPECT_EQ(t_.rollback(), -1);
  expect_not_connected("rollback");
  EXPECT_EQ(t_.disconnect(), -1);
  expect_not_connected("disconnect");
  t_.execute_immediate("DELETE FROM person");
  expect_not_connected("execute_immediate");
  t_.execute("DELETE FROM person WHERE id = ?", {1LL});
  expect_not_connected("execute");
  EXPECT_FALSE(t_.select_into("SELECT 1", {}).has_value());
  expect_not_connected("select_into");
}

TEST_F(SqlTransactionTest, BoundValuesRoundTripUnchanged) {
  connect();
  // Pasted into the SQL text, the quote would end the literal and the rest would run as DROP
  // TABLE. Bound as a parameter it stays data, and the final count of 2 shows the table is still
  // there.
  const std::string tricky = "O'Brien'); DROP TABLE person; --";
  const std::string chinese = "张三的账本";
  t_.execute("INSERT INTO person (id, name, amount, rate, born) VALUES (?, ?, ?, ?, ?)",
             {1LL, chinese, 12.5, 0.25, std::string("2024-02-29 13:45:01")});
  ASSERT_EQ(t_.SQLCode, 0) << t_.SQLErrText;
  EXPECT_EQ(t_.SQLNRows, 1);
  // std::monostate binds as NULL and comes back as a null value in the second select.
  t_.execute("INSERT INTO person (id, name, amount) VALUES (?, ?, ?)",
             {2LL, tricky, std::monostate{}});
  ASSERT_EQ(t_.SQLCode, 0) << t_.SQLErrText;

  auto row = t_.select_into("SELECT name, amount, rate, born, id FROM person WHERE id = ?", {1LL});
  ASSERT_TRUE(row) << t_.SQLErrText;
  EXPECT_EQ(rt::as_string((*row)[0]), chinese);
  // std::get throws when the variant holds another type, so this also checks that NUMERIC arrives
  // as a double.
  EXPECT_DOUBLE_EQ(std::get<double>((*row)[1]), 12.5);
  EXPECT_DOUBLE_EQ(std::get<double>((*row)[2]), 0.25);
  // The first 19 characters are the date and time to the second; anything after them, such as a
  // fraction, is ignored.
  EXPECT_EQ(rt::as_string((*row)[3]).substr(0, 19), "2024-02-29 13:45:01");
  EXPECT_EQ(std::get<long long>((*row)[4]), 1);

  row = t_.select_into("SELECT name, amount FROM person WHERE name = ?", {tricky});
  ASSERT_TRUE(row) << t_.SQLErrText;
  EXPECT_EQ(rt::as_string((*row)[0]), tricky);
  EXPECT_TRUE(rt::is_null((*row)[1]));
  EXPECT_EQ(count(), 2);
}

TEST_F(SqlTransactionTest, SelectIntoCodes) {
  connect();
  insert(1, "a");
  insert(2, "b");
  auto row = t_.select_into("SELECT name, amount FROM person WHERE id = ?", {2LL});
  ASSERT_TRUE(row);
  EXPECT_EQ(t_.SQLCode, 0);
  EXPECT_EQ(t_.SQLNRows, 1);
  EXPECT_EQ(rt::as_string((*row)[0]), "b");
  EXPECT_TRUE(rt::is_null((*row)[1]));  // the NULL indicator

  // No matching row is not an error: the result is empty and SQLCode is 100, not -1.
  EXPECT_FALSE(t_.select_into("SELECT name FROM person WHERE id = ?", {99LL}));
  EXPECT_EQ(t_.SQLCode, 100);
  EXPECT_EQ(t_.SQLNRows, 0);

  // Several rows: the first one, and the rest of the read must not hold the table.
  row = t_.select_into("SELECT id FROM person ORDER BY id", {});
  ASSERT_TRUE(row);
  EXPECT_EQ(rt::as_long((*row)[0]), 1);
  t_.execute_immediate("DROP TABLE person");
  EXPECT_EQ(t_.SQLCode, 0) << t_.SQLErrText;
}

// An UPDATE or DELETE that runs but touches no row gives 100, like a select without a result.
// SQLNRows holds the number of rows changed.
TEST_F(SqlTransactionTest, ChangeMatchingNoRowIsNotFound) {
  connect();
  insert(1, "a");
  insert(2, "a");
  struct Case {
    std::string sql;
    rt::Params params;
    long code, rows;
  } cases[] = {
      {"UPDATE person SET name = ? WHERE id = ?", {std::string("x"), 42LL}, 100, 0},
      {"DELETE FROM person WHERE id = ?", {42LL}, 100, 0},
      {"UPDATE person SET amount = ? WHERE name = ?", {3.5, std::string("a")}, 0, 2},
      {"DELETE FROM person WHERE id = ?", {1LL}, 0, 1},
  };
  // The cases share one table and run in order. The third expects two rows named a, which holds
  // only because the first two change nothing.
  for (const auto& c : cases) {
    t_.execute(c.sql, c.params);
    EXPECT_EQ(t_.SQLCode, c.code) << c.sql << " " << t_.SQLErrText;
    EXPECT_EQ(t_.SQLNRows, c.rows) << c.sql;
  }
  t_.execute_immediate("DELETE FROM person WHERE id = 42");
  EXPECT_EQ(t_.SQLCode, 100);
  EXPECT_EQ(t_.SQLNRows, 0);
  // Creating a table affects no rows either, but must give 0: the 100 is for changes to data.
  t_.execute_immediate("CREATE TABLE extra (k INTEGER)");
  EXPECT_EQ(t_.SQLCode, 0) << t_.SQLErrText;
}

TEST_F(SqlTransactionTest, ErrorsCarrySqlStateAndLeaveConnectionUsable) {
  connect();
  // A syntax error, then a missing table in a query and in an insert. All of them are followed by
  // more work on the same connection, which must still function.
  const char* bad[] = {"SELEKT * FROM person", "SELECT * FROM missing_table",
                       "INSERT INTO missing_table VALUES (1)"};
  for (const char* sql : bad) {
    t_.execute_immediate(sql);
    EXPECT_EQ(t_.SQLCode, -1) << sql;
    EXPECT_FALSE(t_.SQLState.empty()) << sql;
    EXPECT_NE(t_.SQLErrText.find("SQLSTATE = " + t_.SQLState), std::string::npos) << t_.SQLErrText;
    EXPECT_EQ(t_.SQLErrText.find(kPassword), std::string::npos);
  }
  EXPECT_FALSE(t_.select_into("SELECT nope FROM person", {}));
  EXPECT_EQ(t_.SQLCode, -1);
  EXPECT_NE(t_.SQLErrText.find("nope"), std::string::npos) << t_.SQLErrText;
  // Duplicate key.
  insert(1, "a");
  // id is the primary key, so the second row with id 1 is refused. The count then finds one row,
  // and that successful select sets SQLCode back to 0.
  t_.execute("INSERT INTO person (id, name) VALUES (?, ?)", {1LL, std::string("b")});
  EXPECT_EQ(t_.SQLCode, -1);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(t_.SQLCode, 0);
}

TEST_F(SqlTransactionTest, ManualCommitAndRollback) {
  t_.AutoCommit = false;
  connect();
  insert(1, "undone");
  // The connection sees its own row before it is committed; the rollback below removes it.
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(t_.rollback(), 0) << t_.SQLErrText;
  EXPECT_EQ(count(), 0);

  insert(2, "kept");
  EXPECT_EQ(t_.commit(), 0) << t_.SQLErrText;
  // Nothing is pending right after the commit, yet rollback must succeed and leave the committed
  // row.
  EXPECT_EQ(t_.rollback(), 0);
  EXPECT_EQ(count(), 1);

  // Another connection sees the committed row.
  Transaction other;
  configure(other);
  // The count() above may have left a read transaction open on t_; in SQLite that does not keep
  // another connection from reading.
  ASSERT_EQ(other.connect(), 0) << other.SQLErrText;
  auto row = other.select_into("SELECT name FROM person", {});
  ASSERT_TRUE(row);
  EXPECT_EQ(rt::as_string((*row)[0]), "kept");
}

TEST_F(SqlTransactionTest, AutoCommitChangedWhileConnectedAppliesToNextStatement) {
  connect();  // AutoCommit true
  // The flag is a plain field changed after connect(), so it has to be looked at again when the
  // next statement runs.
  t_.AutoCommit = false;
  insert(1, "x");
  EXPECT_EQ(t_.rollback(), 0);
  EXPECT_EQ(count(), 0);
  // With the flag off, row 1 was undone. Back on, row 2 is committed at once, so the rollback that
  // follows has nothing to undo and one row remains.
  t_.AutoCommit = true;
  insert(2, "y");
  EXPECT_EQ(t_.rollback(), 0);
  EXPECT_EQ(count(), 1);
}

// ODBC refuses to disconnect while a transaction is open, so disconnect() must end it first. It
// does so by committing: the row is there after reconnecting. The second disconnect covers a
// transaction that has only read.
TEST_F(SqlTransactionTest, DisconnectAfterSelectWithAutoCommitOffCommitsPendingWork) {
  t_.AutoCommit = false;
  connect();
  insert(1, "pending");
  EXPECT_EQ(count(), 1);  // a SELECT opens a transaction too
  EXPECT_EQ(t_.disconnect(), 0) << t_.SQLErrText;
  EXPECT_FALSE(t_.is_connected());

  connect();
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(t_.disconnect(), 0) << t_.SQLErrText;
}

TEST_F(SqlTransactionTest, MissingDatabaseFileFailsAndIsNotCreated) {
  const std::string missing = sandbox_.path() + "/missing.db";
  // Points the same data source name at a path with no file; t_ needs no change because its
  // connect string names only the source.
  ASSERT_TRUE(rt::register_user_dsn("qovi", missing));
  EXPECT_EQ(t_.connect(), -1);
  EXPECT_FALSE(t_.SQLErrText.empty());
  EXPECT_FALSE(t_.is_connected());
  // SQLite by default creates a database file that does not exist, which would turn a wrong path
  // into an empty database.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(SqlTransactionTest, BusyDatabaseFailsInsteadOfWaiting) {
  // A shorter timeout than the program's keeps the wait short; the check stays the same.
  ASSERT_EQ(rt::set_profile_string(sandbox_.odbc_ini(), "qovi", "Timeout", "500"), 1);
  Transaction holder;
  configure(holder);
  holder.AutoCommit = false;
  ASSERT_EQ(holder.connect(), 0) << holder.SQLErrText;
  // With AutoCommit off this insert stays uncommitted, and SQLite allows one writer at a time, so
  // holder blocks the insert on t_ until its rollback.
  holder.execute("INSERT INTO person (id, name) VALUES (?, ?)", {1LL, std::string("lock")});
  ASSERT_EQ(holder.SQLCode, 0) << holder.SQLErrText;  // holds the write lock now

  connect();
  const auto start = std::chrono::steady_clock::now();
  t_.execute("INSERT INTO person (id, name) VALUES (?, ?)", {2LL, std::string("blocked")});
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(t_.SQLCode, -1);
  EXPECT_FALSE(t_.SQLErrText.empty());
  // The data source's short timeout applies, not the driver's 100 s default.
  EXPECT_LT(waited, std::chrono::seconds(30));

  // Once the lock is gone, t_ must be able to write on the same connection; insert() checks
  // SQLCode itself.
  EXPECT_EQ(holder.rollback(), 0);
  insert(3, "free again");
}

}  // namespace

/*
 * Exercises the data store against a real SQLite table: retrieving rows, editing them in memory
 * with row and column flags, and sending the edits back. The fixture retrieves three rows before a
 * test starts, and triggers write changes to a log table, so that a test can compare what reached
 * the database with what the buffers claim. An update leaves its transaction open, and the tests
 * commit or roll back themselves. After a failed update, snapshots prove that buffers and flags
 * are as they were, which is what makes a retry possible.
 */
#include "runtime/core/data_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/cursor.h"
#include "sql_test_database.h"

using rt::Buffer;
using rt::DataStore;
using rt::RowStatus;
using rt::Value;

namespace {

// The key id is marked not updatable, yet an insert still carries it, as the tests with new rows
// show. The where rule decides which values read earlier join the key in the condition of an
// UPDATE.
rt::DataObjectDef person_def(rt::WhereRule where = rt::WhereRule::KeyAndModified) {
  rt::DataObjectDef d;
  d.name = "d_person";
  d.select = "SELECT id, name, amount, rate, born FROM person WHERE name <> ? ORDER BY id";
  d.update_table = "person";
  d.where = where;
  d.columns = {
      {.name = "id", .type = rt::ColumnType::Long, .key = true, .updatable = false},
      {.name = "name", .type = rt::ColumnType::String, .limit_bytes = 40},
      {.name = "amount", .type = rt::ColumnType::Double},
      {.name = "rate", .type = rt::ColumnType::Double},
      {.name = "born", .type = rt::ColumnType::DateTime},
  };
  return d;
}

// Holds the arguments of one dberror call, so a test can check the message, statement and row
// afterwards.
struct DbError {
  long code;
  std::string text;
  std::string sql;
  long row;
};

class DataStoreTest : public SqlTestDatabase {
 protected:
  void SetUp() override {
    SqlTestDatabase::SetUp();
    connect();
    for (auto [id, name] : std::vector<std::pair<long long, std::string>>{
             {1, "甲"}, {2, "O'Brien 100%"}, {3, "丙"}, {4, "me"}})
      insert(id, name);
    // Every change to person is logged in order, to see the statements the update sent.
    t_.execute_immediate(
        "CREATE TABLE log (seq INTEGER PRIMARY KEY AUTOINCREMENT, what TEXT);"
        "CREATE TRIGGER log_d AFTER DELETE ON person BEGIN INSERT INTO log (what) VALUES "
        "('delete ' || old.id); END;"
        "CREATE TRIGGER log_u AFTER UPDATE ON person BEGIN INSERT INTO log (what) VALUES "
        "('update ' || new.id); END;"
        "CREATE TRIGGER log_i AFTER INSERT ON person BEGIN INSERT INTO log (what) VALUES "
        "('insert ' || new.id); END;");
    ASSERT_EQ(t_.SQLCode, 0) << t_.SQLErrText;
    t_.execute_immediate("DELETE FROM log");
    // With AutoCommit off, the statements of an update stay in one open transaction, which a test
    // can roll back.
    t_.AutoCommit = false;
    ds_.set_trans_object(&t_);
    ds_.dberror = [this](long code, const std::string& text, const std::string& sql, long row) {
      errors_.push_back({code, text, sql, row});
      // Returning 1 marks the error as handled; 0 would pass it on to the default report.
      return 1;
    };
    // The argument excludes the row named me, so three of the four rows arrive.
    ASSERT_EQ(ds_.retrieve({std::string("me")}), 3);
    ASSERT_EQ(t_.commit(), 0);  // ends the read, so other connections may write
  }

  // Reads on the same transaction as the update, so it sees log rows not yet committed. A rollback
  // takes those log rows away too.
  std::vector<std::string> log() {
    std::vector<std::string> out;
    rt::Cursor c(t_, "SELECT what FROM log ORDER BY seq");
    c.open();
    while (auto row = c.fetch()) out.push_back(rt::as_string((*row)[0]));
    return out;
  }

  std::vector<std::string> names_in_db() {
    std::vector<std::string> out;
    rt::Cursor c(t_, "SELECT id || ':' || name FROM person ORDER BY id");
    c.open();
    while (auto row = c.fetch()) out.push_back(rt::as_string((*row)[0]));
    return out;
  }

  // Every value and flag of both buffers, to compare before and after a failed update.
  std::string snapshot() const {
    std::string s;
    for (Buffer b : {Buffer::Primary, Buffer::Delete}) {
      const long n = b == Buffer::Primary ? ds_.row_count() : ds_.deleted_count();
      for (long r = 1; r <= n; ++r) {
        // A row becomes its status number, a colon and its values, with a star after a modified
        // one: a name set to mine reads "mine*|".
        s += std::to_string(static_cast<int>(ds_.row_status(r, b))) + ":";
        for (int c = 1; c <= ds_.column_count(); ++c)
          s += rt::as_string(ds_.get_item(r, c, b)) + (ds_.column_modified(r, c, b) ? "*" : "") +
               "|";
        s += "\n";
      }
      s += "--\n";
    }
    return s;
  }

  // The four rows of the start, committed, with an empty log.
  void restore_rows() {
    // The triggers log these statements as well, so the log is emptied last, before the commit.
    t_.execute_immediate("DELETE FROM person");
    for (auto [id, name] : std::vector<std::pair<long long, std::string>>{
             {1, "甲"}, {2, "O'Brien 100%"}, {3, "丙"}, {4, "me"}})
      insert(id, name);
    t_.execute_immediate("DELETE FROM log");
    ASSERT_EQ(t_.commit(), 0) << t_.SQLErrText;
  }

  DataStore ds_{person_def()};
  std::vector<DbError> errors_;
};

TEST_F(DataStoreTest, RetrievesTypedValuesWithBoundArgument) {
  // The argument is bound: a quote in it changes nothing of the statement.
  EXPECT_EQ(ds_.retrieve({std::string("x' OR '1'='1")}), 4);
  // A retrieve replaces the rows of the one before: three now, not seven.
  ASSERT_EQ(ds_.retrieve({std::string("me")}), 3);
  EXPECT_EQ(ds_.get_item(1, "id"), Value(1LL));
  EXPECT_EQ(ds_.get_item_string(2, "name"), "O'Brien 100%");
  EXPECT_EQ(ds_.get_item_number(3, "id"), 3);
  EXPECT_TRUE(rt::is_null(ds_.get_item(1, "amount")));
  EXPECT_EQ(ds_.column_index("rate"), 4);
  // Columns count from 1, which leaves 0 free to mean that no column has the name.
  EXPECT_EQ(ds_.column_index("nope"), 0);
  // A row or column out of range reads as null, so a null alone does not prove that the cell
  // exists.
  EXPECT_TRUE(rt::is_null(ds_.get_item(9, 1)));
  EXPECT_TRUE(rt::is_null(ds_.get_item(1, 9)));
  EXPECT_EQ(ds_.row_status(1), RowStatus::NotModified);
  EXPECT_EQ(t_.SQLCode, 0);

  t_.execute_immediate("DROP TABLE person");
  // A failed retrieve returns -1, leaves the store without rows and reports a single error through
  // the hook.
  EXPECT_EQ(ds_.retrieve({std::string("me")}), -1);
  EXPECT_EQ(ds_.row_count(), 0);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].text.find("person"), std::string::npos) << errors_[0].text;
}

TEST_F(DataStoreTest, SetItemConvertsToTheColumnType) {
  struct Case {
    const char* column;
    Value in;
    int result;
    Value stored;
  };
  // The cases run in order on the same row, so a rejected value must leave what the case before
  // stored: "12,5" returns -1 and amount stays 7.0. Likewise 2023-02-29, a day that does not
  // exist, leaves the leap day of 2024 in place.
  const std::vector<Case> cases = {
      {"amount", std::string(" 12.5 "), 1, 12.5},
      {"amount", 7LL, 1, 7.0},
      {"amount", std::string("12,5"), -1, 7.0},
      {"rate", std::string("abc"), -1, Value{}},
      {"name", 42LL, 1, std::string("42")},
      {"name", std::monostate{}, 1, Value{}},
      {"born", std::string("2024-02-29"), 1, std::string("2024-02-29 00:00:00")},
      {"born", std::string("2023-02-29"), -1, std::string("2024-02-29 00:00:00")},
      {"born", std::string("2024-03-01 08:09:10"), 1, std::string("2024-03-01 08:09:10")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ds_.set_item(1, c.column, c.in), c.result) << c.column << " " << rt::as_string(c.in);
    EXPECT_EQ(ds_.get_item(1, c.column), c.stored) << c.column << " " << rt::as_string(c.in);
  }
  // Rows and columns both start at 1, so 0 is refused with -1.
  EXPECT_EQ(ds_.set_item(0, 1, 1LL), -1);
  EXPECT_EQ(ds_.set_item(1, 0, 1LL), -1);
}

TEST_F(DataStoreTest, StatusAndCounts) {
  EXPECT_EQ(ds_.modified_count(), 0);
  ds_.set_item(1, "name", std::string("甲乙"));
  EXPECT_EQ(ds_.row_status(1), RowStatus::DataModified);
  EXPECT_TRUE(ds_.column_modified(1, 2));
  EXPECT_FALSE(ds_.column_modified(1, 3));

  // Position 0 appends, so the new row becomes number 4 after the three retrieved ones.
  const long added = ds_.insert_row(0);
  EXPECT_EQ(added, 4);
  EXPECT_EQ(ds_.row_status(added), RowStatus::New);
  EXPECT_EQ(ds_.modified_count(), 1);  // a new row nobody filled in is not a change
  // The first value set turns New into NewModified. Together with the edited row 1 that makes two
  // changes.
  ds_.set_item(added, "id", 10LL);
  EXPECT_EQ(ds_.row_status(added), RowStatus::NewModified);
  EXPECT_EQ(ds_.modified_count(), 2);
  EXPECT_EQ(ds_.insert_row(1), 1);  // before the first row
  // The blank row pushed id 1 down to row 2.
  EXPECT_EQ(ds_.get_item_number(2, "id"), 1);
  EXPECT_EQ(ds_.insert_row(99), -1);

  // A deleted new row is gone; a deleted retrieved row waits in the delete buffer.
  EXPECT_EQ(ds_.delete_row(1), 1);
  EXPECT_EQ(ds_.deleted_count(), 0);
  // With the blank row gone, id 1 is row 1 again, and this delete takes it along with its edited
  // name.
  EXPECT_EQ(ds_.delete_row(1), 1);
  EXPECT_EQ(ds_.deleted_count(), 1);
  EXPECT_EQ(ds_.get_item(1, "name", Buffer::Delete), Value(std::string("甲乙")));
  EXPECT_EQ(ds_.row_status(1, Buffer::Delete), RowStatus::DataModified);
  // Only the filled new row counts here. The deleted row keeps its DataModified status but
  // modified_count leaves the delete buffer out.
  EXPECT_EQ(ds_.modified_count(), 1);
  EXPECT_EQ(ds_.delete_row(0), -1);
  EXPECT_EQ(ds_.row_count(), 3);

  // Discarded rows leave without any statement later.
  EXPECT_EQ(ds_.rows_discard(1, 1, Buffer::Delete), 1);
  EXPECT_EQ(ds_.deleted_count(), 0);

  ds_.delete_row(1);
  // Accepts the present state without sending anything: the delete buffer is emptied and the
  // remaining rows become NotModified, even the new row with id 10 that the database does not
  // have.
  EXPECT_EQ(ds_.reset_update(), 1);
  EXPECT_EQ(ds_.deleted_count(), 0);
  EXPECT_EQ(ds_.modified_count(), 0);
  EXPECT_EQ(ds_.row_status(ds_.row_count()), RowStatus::NotModified);
  EXPECT_EQ(ds_.reset(), 1);
  EXPECT_EQ(ds_.row_count(), 0);
  EXPECT_TRUE(log().empty());
}

TEST_F(DataStoreTest, UpdateSendsDeletesThenUpdatesThenInsertsWithoutCommitting) {
  // Row 1 goes and comes back under the same key: only deleting first lets the insert pass.
  ds_.delete_row(1);
  // After the delete, row 1 is id 2. The quotes and the percent sign check that such a value
  // passes through the statement unharmed.
  ds_.set_item(1, "name", std::string("O'Neil 50% \"q\""));
  const long added = ds_.insert_row(0);
  ds_.set_item(added, "id", 1LL);
  ds_.set_item(added, "name", std::string("新甲"));
  ds_.insert_row(0);  // left empty: not inserted

  ASSERT_EQ(ds_.update(), 1) << (errors_.empty() ? "" : errors_[0].text);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(log(), (std::vector<std::string>{"delete 1", "update 2", "insert 1"}));
  EXPECT_EQ(ds_.deleted_count(), 0);
  EXPECT_EQ(ds_.modified_count(), 0);
  // The rows are now ids 2, 3, the new 1 and the empty one, so row 3 is the one just inserted.
  EXPECT_EQ(ds_.row_status(3), RowStatus::NotModified);

  // Nothing was committed: the caller decides.
  ASSERT_EQ(t_.rollback(), 0);
  EXPECT_EQ(names_in_db(), (std::vector<std::string>{"1:甲", "2:O'Brien 100%", "3:丙", "4:me"}));

  // With nothing to do the update succeeds without a statement.
  ds_.retrieve({std::string("me")});
  ASSERT_EQ(ds_.update(), 1);
  // The rollback also removed the log rows of the first update, so an entry found here could only
  // come from the second.
  EXPECT_TRUE(log().empty());
}

TEST_F(DataStoreTest, UpdateKeepsFlagsWhenAsked) {
  ds_.set_item(2, "rate", 1.5);
  // False as the second argument keeps the flags after a successful update. The caller then has to
  // call reset_update, or the same changes count as pending again.
  ASSERT_EQ(ds_.update(true, false), 1);
  EXPECT_EQ(ds_.modified_count(), 1);
  ds_.reset_update();
  EXPECT_EQ(ds_.modified_count(), 0);
}

// A row another program changed or deleted since the retrieve matches nothing: the update
// stops there, and every buffer and flag stays as it was, so nothing of it is lost.
TEST_F(DataStoreTest, RowChangedMeanwhileFailsTheUpdate) {
  struct Case {
    const char* name;
    rt::WhereRule where;
    const char* other;  // what the other program does first
    bool fails;
  };
  // The edit to id 3 changes only its name. KeyAndModified compares the id and the old name, so a
  // foreign change to rate goes unnoticed; KeyAndUpdatable compares rate too and fails. Key
  // compares the id alone and overwrites the other program's name.
  const std::vector<Case> cases = {
      {"name changed", rt::WhereRule::KeyAndModified, "UPDATE person SET name = 'x' WHERE id = 3",
       true},
      {"row deleted", rt::WhereRule::KeyAndModified, "DELETE FROM person WHERE id = 3", true},
      {"other column, key and modified", rt::WhereRule::KeyAndModified,
       "UPDATE person SET rate = 9 WHERE id = 3", false},
      {"other column, key and updatable", rt::WhereRule::KeyAndUpdatable,
       "UPDATE person SET rate = 9 WHERE id = 3", true},
      {"name changed, key only", rt::WhereRule::Key, "UPDATE person SET name = 'x' WHERE id = 3",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the transaction that the update of the previous case left open.
    t_.rollback();
    restore_rows();
    errors_.clear();
    // A new definition replaces the rows and the where rule; the transaction and the dberror hook
    // set in SetUp stay in force.
    ds_.set_dataobject(person_def(c.where));
    ASSERT_EQ(ds_.retrieve({std::string("me")}), 3);
    t_.commit();  // the read is over; the other connection may write
    rt::Transaction other;
    configure(other);
    ASSERT_EQ(other.connect(), 0) << other.SQLErrText;
    other.execute_immediate(c.other);
    ASSERT_EQ(other.SQLCode, 0) << other.SQLErrText;
    other.disconnect();
    // The triggers live in the database and logged the other connection's change too. Committing
    // the emptied log makes it the state that a later rollback returns to.
    t_.execute_immediate("DELETE FROM log");
    t_.commit();

    // The delete and the change to id 2 go through before id 3 fails, so the failure comes with
    // work already done in the transaction.
    ds_.delete_row(1);
    ds_.set_item(1, "amount", 3.25);               // id 2
    ds_.set_item(2, "name", std::string("mine"));  // id 3
    const std::string before = snapshot();
    const int rc = ds_.update();
    if (!c.fails) {
      EXPECT_EQ(rc, 1);
      continue;
    }
    EXPECT_EQ(rc, -1);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].text, "The row was changed or deleted by another user since it was read.");
    // The row number counts in the primary buffer after the delete: id 3 has moved up to row 2.
    EXPECT_EQ(errors_[0].row, 2);
    // Finding the text at position 0 is a test for how the statement begins; further conditions
    // may follow.
    EXPECT_EQ(errors_[0].sql.rfind("UPDATE person SET name = ? WHERE id = ?", 0), 0u)
        << errors_[0].sql;
    EXPECT_EQ(snapshot(), before);
    t_.rollback();
    EXPECT_EQ(log(), std::vector<std::string>{}) << "nothing half-written after the rollback";
  }
}

TEST_F(DataStoreTest, FailedUpdateCanBeRetriedOnceTheCauseIsGone) {
  // Another program takes key 7 first; the insert fails after the delete and the update ran.
  rt::Transaction other;
  configure(other);
  ASSERT_EQ(other.connect(), 0) << other.SQLErrText;
  other.execute("INSERT INTO person (id, name) VALUES (?, ?)", {7LL, std::string("theirs")});
  ASSERT_EQ(other.SQLCode, 0) << other.SQLErrText;

  ds_.delete_row(3);
  ds_.set_item(1, "name", std::string("mine"));
  const long added = ds_.insert_row(0);
  ds_.set_item(added, "id", 7LL);
  ds_.set_item(added, "name", std::string("new"));
  const std::string before = snapshot();
  EXPECT_EQ(ds_.update(), -1);
  ASSERT_EQ(errors_.size(), 1u) << "reported once";
  EXPECT_EQ(errors_[0].sql.rfind("INSERT INTO person", 0), 0u);
  // With one of three rows deleted, the appended row is number 3, and the error names that row and
  // not its key 7.
  EXPECT_EQ(errors_[0].row, added);
  EXPECT_NE(errors_[0].text.find("UNIQUE"), std::string::npos) << errors_[0].text;
  EXPECT_EQ(t_.SQLCode, -1);
  // The delete and the update ran in the database, but their flags must still be set. Otherwise
  // the retry after the rollback would send only the insert.
  EXPECT_EQ(snapshot(), before);
  // Undoes the half-done update and releases the write lock, without which the other connection
  // could not delete its row.
  ASSERT_EQ(t_.rollback(), 0);

  other.execute("DELETE FROM person WHERE id = ?", {7LL});
  other.disconnect();
  // Drops the entries that the other connection's insert and delete left, so the log shows the
  // retry alone.
  t_.execute_immediate("DELETE FROM log");

  ASSERT_EQ(ds_.update(), 1);
  EXPECT_EQ(log(), (std::vector<std::string>{"delete 3", "update 1", "insert 7"}));
  ASSERT_EQ(t_.commit(), 0);
  EXPECT_EQ(names_in_db(), (std::vector<std::string>{"1:mine", "2:O'Brien 100%", "4:me", "7:new"}));
}

TEST_F(DataStoreTest, DatabaseErrorGoesToTheDefaultReportUnlessTheHookTakesIt) {
  std::vector<std::string> shown;
  // The report is global and refers to the local vector, so it must be reset before the test
  // returns.
  rt::set_default_dberror_report([&](long, const std::string& text) { shown.push_back(text); });
  t_.execute_immediate("DROP TABLE person");
  ds_.dberror = nullptr;
  EXPECT_EQ(ds_.retrieve({std::string("me")}), -1);
  ds_.dberror = [](long, const std::string&, const std::string&, long) { return 0; };
  EXPECT_EQ(ds_.retrieve({std::string("me")}), -1);
  ds_.dberror = [](long, const std::string&, const std::string&, long) { return 1; };
  EXPECT_EQ(ds_.retrieve({std::string("me")}), -1);
  rt::set_default_dberror_report(nullptr);
  // The two reports come from the call without a hook and the call whose hook returned 0. The hook
  // that returned 1 kept the third back.
  EXPECT_EQ(shown.size(), 2u);

  // This store was given no transaction, so both calls return -1.
  DataStore untransacted(person_def());
  EXPECT_EQ(untransacted.retrieve(), -1);
  EXPECT_EQ(untransacted.update(), -1);
}

TEST_F(DataStoreTest, DefinitionsByNameAndCodeTables) {
  rt::DataObjectDef d = person_def();
  d.name = "d_coded";
  d.columns[3].edit = rt::EditStyle::DropDownCodeTable;
  // One entry holds text and the other a number, while rate stores doubles. The lookup must
  // therefore match by value: 0.5 finds "0.5", and the integer 2 finds 2.0.
  d.columns[3].code_table = {{"低", std::string("0.5")}, {"高", 2.0}};
  rt::register_data_object(d);
  ASSERT_NE(rt::find_data_object("d_coded"), nullptr);
  EXPECT_EQ(rt::find_data_object("d_none"), nullptr);
  // An unknown name is refused and the definition in use stays.
  EXPECT_EQ(ds_.set_dataobject("d_none"), -1);
  EXPECT_EQ(ds_.dataobject().name, "d_person");
  ASSERT_EQ(ds_.set_dataobject("d_coded"), 1);
  ds_.retrieve({std::string("me")});
  ds_.set_item(1, "rate", 0.5);
  ds_.set_item(2, "rate", 2LL);
  ds_.set_item(3, "rate", 3.0);
  EXPECT_EQ(ds_.display_text(1, 4), "低");
  EXPECT_EQ(ds_.display_text(2, 4), "高");
  // A value outside the code table shows as itself, and 3.0 as "3" without decimals. Column 4 here
  // is columns[3] above, since the store counts from 1.
  EXPECT_EQ(ds_.display_text(3, 4), "3");
  EXPECT_EQ(ds_.display_text(1, 2), "甲");
}

}  // namespace

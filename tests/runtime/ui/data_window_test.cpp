/*
 * Tests the data grid from end to end: rows come from a real test database, are edited with
 * simulated keys and clicks, and are written back. The fixture fills a table, binds it to a
 * DataWindow and retrieves, so a test begins with row 1 current and no editor open. Typed text
 * stays in the cell's editor until it is accepted; a refused value keeps the editor open and
 * blocks both leaving the cell and updating. Message boxes normally go to a recording dialog
 * service, whose list the tests read and clear. The DataWindow's calls count rows and columns from
 * 1, the Qt model beneath from 0.
 */
#include "runtime/ui/data_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "runtime/core/sql_test_database.h"
#include "runtime/ui/application.h"
#include "runtime/ui/services.h"
#include "support/modal_driver.h"
#include "support/test_runtime.h"
#include "support/type_text.h"

using testing_support::dialogs;
using testing_support::dismiss_modal;

namespace {

// Describes four columns, one for each behaviour the tests need: a display-only key, a text with a
// byte limit, a number, and a code table that shows words for stored numbers. Fields left out keep
// their defaults, so name and amount are typed into as plain text.
rt::DataObjectDef people_def() {
  rt::DataObjectDef d;
  d.name = "d_people";
  d.select = "SELECT id, name, amount, rate FROM person ORDER BY id";
  d.update_table = "person";
  d.columns = {
      {.name = "id",
       .type = rt::ColumnType::Long,
       .key = true,
       .updatable = false,
       .edit = rt::EditStyle::DisplayOnly,
       .header = "编号"},
      {.name = "name", .header = "姓名", .limit_bytes = 6},
      {.name = "amount", .type = rt::ColumnType::Double, .header = "金额"},
      {.name = "rate",
       .type = rt::ColumnType::Long,
       .edit = rt::EditStyle::DropDownCodeTable,
       .code_table = {{"管理员", 0LL}, {"操作员", 2LL}},
       .header = "权限"},
  };
  return d;
}

class DataWindowTest : public SqlTestDatabase {
 protected:
  void SetUp() override {
    // The base fixture comes first, then the connection, because the inserts below need both.
    SqlTestDatabase::SetUp();
    connect();
    for (long long id = 1; id <= 60; ++id) insert(id, "n" + std::to_string(id));
    // After the two updates row 1 has rate 0 and the others have rate 2, so both entries of the
    // code table are on show.
    t_.execute_immediate("UPDATE person SET rate = 2 WHERE id > 1");
    t_.execute_immediate("UPDATE person SET rate = 0 WHERE id = 1");
    rt::application().dw_message_title = "DataBase Message";
    top_.resize(480, 320);
    dw_ = new rt::DataWindow(&top_);
    dw_->setObjectName("dw_1");
    dw_->setGeometry(0, 0, 480, 300);
    dw_->set_dataobject(people_def());
    dw_->set_trans_object(&t_);
    // Set before the retrieve, so that the focus change to row 1 which the retrieve itself causes
    // is recorded too.
    dw_->rowfocuschanged = [this](long row) { focus_rows_.push_back(row); };
    top_.show();
    top_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top_));
    // The assertions here end SetUp early, and gtest then does not run the test body, so the tests
    // can rely on 60 rows.
    ASSERT_EQ(dw_->retrieve(), 60);
    dw_->setFocus();
  }

  void TearDown() override { top_.hide(); }

  // An open editor is a child of the grid and holds its focus; when the grid itself has it, or
  // nothing does, the result is null. The tests use null as the sign that editing has ended.
  QWidget* editor() const { return dw_->focusWidget() != dw_ ? dw_->focusWidget() : nullptr; }

  // Opens the editor of a cell as a user does: the cell made current, then F2.
  QLineEdit* edit_cell(long row, int col) {
    dw_->setCurrentIndex(dw_->model()->index(static_cast<int>(row - 1), col - 1));
    QTest::keyClick(dw_, Qt::Key_F2);
    // Null when no line edit opened. The EXPECT only records that failure, so callers assert the
    // pointer before using it.
    auto* line = qobject_cast<QLineEdit*>(editor());
    EXPECT_NE(line, nullptr);
    return line;
  }

  // Relative to the viewport, so clicks made with it must be sent to dw_->viewport(). The cell has
  // to be scrolled into view for the point to lie inside it.
  QPoint cell_center(long row, int col) const {
    return dw_->visualRect(dw_->model()->index(static_cast<int>(row - 1), col - 1)).center();
  }

  // Owns dw_ as its child. The DataWindow keeps the address of t_, which is inherited and
  // therefore outlives this member.
  QWidget top_;
  rt::DataWindow* dw_ = nullptr;
  std::vector<long> focus_rows_;
};

TEST_F(DataWindowTest, ShowsRowsHeadersAndCodeTableDisplayToScreenReaders) {
  EXPECT_EQ(dw_->get_row(), 1);  // the first row is current after a retrieve
  EXPECT_EQ(focus_rows_, std::vector<long>{1});
  EXPECT_TRUE(dw_->selectionModel()->isRowSelected(0, {}));
  EXPECT_EQ(dw_->model()->headerData(1, Qt::Horizontal).toString(), "姓名");
  EXPECT_EQ(dw_->model()->index(0, 3).data().toString(), "管理员");
  // Row 2 holds the number 2, and the model gives the display text; the accessible cell below must
  // read the same.
  EXPECT_EQ(dw_->model()->index(1, 3).data().toString(), "操作员");
  EXPECT_FALSE(dw_->model()->flags(dw_->model()->index(0, 0)) & Qt::ItemIsEditable);

  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(dw_);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Table);
  QAccessibleTableInterface* table = a->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 60);
  EXPECT_EQ(table->columnCount(), 4);
  ASSERT_NE(table->cellAt(1, 3), nullptr);
  EXPECT_EQ(table->cellAt(1, 3)->text(QAccessible::Name), "操作员");
  QAccessibleInterface* header = table->cellAt(0, 1)->tableCellInterface()->columnHeaderCells()[0];
  EXPECT_EQ(header->text(QAccessible::Name), "姓名");
}

TEST_F(DataWindowTest, KeyboardMovesTheCurrentRow) {
  struct Step {
    Qt::Key key;
    long row;
    int column;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
  };
  // Starts at row 1, column 2. The steps run one after another, each from where the last one
  // ended, so changing one shifts the expectations after it.
  dw_->setCurrentIndex(dw_->model()->index(0, 1));
  const std::vector<Step> steps = {
      {Qt::Key_Down, 2, 2},
      {Qt::Key_Up, 1, 2},
      {Qt::Key_Up, 1, 2},
      {Qt::Key_Tab, 1, 3},
      {Qt::Key_Tab, 1, 4},
      {Qt::Key_Tab, 2, 2},  // the display-only key column is passed over
      {Qt::Key_Backtab, 1, 4},
      {Qt::Key_PageDown, 0, 4},
      {Qt::Key_End, 60, 4, Qt::ControlModifier},
      {Qt::Key_Home, 1, 1, Qt::ControlModifier},
  };
  for (const Step& s : steps) {
    const long before = dw_->get_row();
    QTest::keyClick(dw_, s.key, s.mods);
    SCOPED_TRACE(QKeySequence(s.key | s.mods).toString().toStdString());
    // Row 0 stands for a page move, whose length depends on row height and window size; only a
    // distance of more than five rows is demanded.
    if (s.row == 0) {
      EXPECT_GT(dw_->get_row(), before + 5);  // a page further
    } else {
      EXPECT_EQ(dw_->get_row(), s.row);
    }
    EXPECT_EQ(dw_->get_column(), s.column);
    // The row selection has to follow the current cell on each step, even where the row stays the
    // same.
    EXPECT_TRUE(dw_->selectionModel()->isRowSelected(static_cast<int>(dw_->get_row() - 1), {}));
  }
  EXPECT_EQ(focus_rows_.back(), 1);

  int entered = 0;
  dw_->ue_enter = [&] { ++entered; };
  QTest::keyClick(dw_, Qt::Key_Return);
  EXPECT_EQ(entered, 1);

  // Row 50 is both scrolled into view and made current, as the last check in this test relies on.
  EXPECT_EQ(dw_->scroll_to_row(50), 1);
  EXPECT_TRUE(dw_->viewport()->rect().intersects(dw_->visualRect(dw_->currentIndex())));
  // One past the last row is refused, and the current row stays where it was.
  EXPECT_EQ(dw_->set_row(61), -1);
  EXPECT_EQ(dw_->get_row(), 50);
}

TEST_F(DataWindowTest, EditorAcceptsTypedTextOnEnter) {
  QLineEdit* line = edit_cell(3, 2);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text(), "n3");
  line->selectAll();
  type_text(line, "张三");  // 4 bytes: within the 6-byte limit
  QTest::keyClick(line, Qt::Key_Return);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(dw_->get_item_string(3, "name"), "张三");
  // The new value is held in the grid as one modified row; nothing has been sent to the database
  // yet.
  EXPECT_EQ(dw_->modified_count(), 1);
  EXPECT_TRUE(dialogs().asked.empty());

  // Escape gives the old value back.
  line = edit_cell(4, 2);
  ASSERT_TRUE(line);
  type_text(line, "x");
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_EQ(dw_->get_item_string(4, "name"), "n4");
  // Still 1, from row 3: the cancelled edit does not mark row 4 as modified.
  EXPECT_EQ(dw_->modified_count(), 1);
}

TEST_F(DataWindowTest, RejectedValueKeepsTheEditorOpenAndIsReportedOnce) {
  struct Case {
    const char* name;
    int col;
    const char* typed;
  };
  const std::vector<Case> cases = {
      {"over the byte limit", 2, "张三丰x"},  // 7 bytes in a 6-byte column
      {"not a number", 3, "12,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reports pile up over the test, so the list is emptied to let the count below cover this case
    // alone.
    dialogs().asked.clear();
    QLineEdit* line = edit_cell(5, c.col);
    ASSERT_TRUE(line);
    line->selectAll();
    type_text(line, c.typed);
    // Taken from the editor and not from the table, so the checks compare with what it really
    // holds after typing.
    const std::string typed = line->text().toStdString();
    EXPECT_EQ(dw_->accept_text(), -1);
    ASSERT_EQ(dialogs().asked.size(), 1u);
    EXPECT_EQ(dialogs().asked[0].title, "DataBase Message");
    EXPECT_NE(dialogs().asked[0].text.find(typed), std::string::npos);
    EXPECT_EQ(editor(), line) << "the editor stays open with what was typed";
    EXPECT_EQ(line->text().toStdString(), typed);

    // A click on another row does not leave the rejected cell.
    QTest::mouseClick(dw_->viewport(), Qt::LeftButton, {}, cell_center(9, 2));
    EXPECT_EQ(dw_->get_row(), 5);
    EXPECT_EQ(editor(), line);
    // Nor does the update: it sends nothing.
    EXPECT_EQ(dw_->update(), -1);
    EXPECT_EQ(dw_->modified_count(), 0);

    // Escape is the way out of a refused cell. Without it the editor would stay open and the next
    // case could not open its own.
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
  }

  // itemerror may take the report over.
  dialogs().asked.clear();
  std::vector<std::string> errors;
  // Returning 1 means that the script has dealt with the error: no message is shown, but the value
  // is still refused and accept_text gives -1.
  dw_->itemerror = [&](long, int, const std::string& data) {
    errors.push_back(data);
    return 1;
  };
  QLineEdit* line = edit_cell(5, 3);
  ASSERT_TRUE(line);
  line->selectAll();
  type_text(line, "abc");
  EXPECT_EQ(dw_->accept_text(), -1);
  EXPECT_EQ(errors, std::vector<std::string>{"abc"});
  EXPECT_TRUE(dialogs().asked.empty());
  line->selectAll();
  type_text(line, "7.5");
  EXPECT_EQ(dw_->accept_text(), 1);
  EXPECT_EQ(editor(), nullptr);
  // The accepted text is stored as a number, since the column is a Double, so it is compared with
  // Value(7.5) and not with a string.
  EXPECT_EQ(dw_->get_item(5, "amount"), rt::Value(7.5));
}

// With a real message box the editor loses the focus to it: that must not report again.
TEST_F(DataWindowTest, RealMessageBoxReportsTheRejectionOnce) {
  QLineEdit* line = edit_cell(6, 3);
  ASSERT_TRUE(line);
  line->selectAll();
  type_text(line, "abc");
  // Removing the recording service brings up real message boxes, which run their own event loop
  // and take the focus from the editor.
  rt::set_dialog_service(nullptr);
  int boxes = 0;
  ModalDriver driver(5);
  driver
      .then([&](QWidget* m) {
        ++boxes;
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "DataBase Message");
        EXPECT_EQ(box->text(), "\"abc\" is not a valid value for 金额.");
        box->accept();
      })
      .then([&](QWidget* m) {
        // Runs only if a second box appears. It is counted and dismissed, so a double report fails
        // the check on boxes and does not block the test; allow_unused lets the normal run finish
        // without this step.
        ++boxes;
        dismiss_modal(m);
      })
      .allow_unused();
  QTest::keyClick(line, Qt::Key_Tab);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(editor(), line);
  EXPECT_EQ(line->text(), "abc");
  // Tab would have moved on to column 4, but the refused value holds the current cell in place.
  EXPECT_EQ(dw_->get_column(), 3);
  QTest::keyClick(line, Qt::Key_Escape);
}

TEST_F(DataWindowTest, ItemChangedCanRejectTheValue) {
  std::vector<std::string> seen;
  dw_->itemchanged = [&](long row, int col, const std::string& data) {
    seen.push_back(std::to_string(row) + ":" + std::to_string(col) + ":" + data);
    // 1 refuses the value and 0 lets it through. The script gets the typed text before it is
    // stored.
    return data == "no" ? 1 : 0;
  };
  QLineEdit* line = edit_cell(2, 2);
  ASSERT_TRUE(line);
  line->selectAll();
  type_text(line, "no");
  EXPECT_EQ(dw_->accept_text(), -1);
  EXPECT_EQ(editor(), line);
  line->selectAll();
  type_text(line, "ok");
  QTest::keyClick(line, Qt::Key_Tab);  // accepted, and on to the next column
  // One entry for each attempt shows that the script runs once per accept, also when Tab both
  // accepts and moves on.
  EXPECT_EQ(seen, (std::vector<std::string>{"2:2:no", "2:2:ok"}));
  EXPECT_EQ(dw_->get_item_string(2, "name"), "ok");
  EXPECT_EQ(dw_->get_column(), 3);
}

TEST_F(DataWindowTest, CodeTableColumnEditsThroughADropDownOfItsDisplayValues) {
  dw_->setCurrentIndex(dw_->model()->index(0, 3));
  QTest::keyClick(dw_, Qt::Key_F2);
  auto* box = qobject_cast<QComboBox*>(editor());
  ASSERT_NE(box, nullptr);
  // The list offers only the two display values, and the editor opens on the one that belongs to
  // the stored number 0.
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->currentText(), "管理员");
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(box->currentText(), "操作员");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(editor(), nullptr);
  // Choosing the second word stores its number, 2, while the cell goes on showing the word.
  EXPECT_EQ(dw_->get_item_number(1, "rate"), 2);
  EXPECT_EQ(dw_->model()->index(0, 3).data().toString(), "操作员");

  // A value outside the code table shows as it is and survives an editor left unchosen.
  dw_->set_item(2, "rate", 5LL);
  EXPECT_EQ(dw_->model()->index(1, 3).data().toString(), "5");
  dw_->setCurrentIndex(dw_->model()->index(1, 3));
  QTest::keyClick(dw_, Qt::Key_F2);
  box = qobject_cast<QComboBox*>(editor());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentIndex(), -1);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(dw_->get_item_number(2, "rate"), 5);
}

TEST_F(DataWindowTest, DeleteUpdateAndReadOnly) {
  dw_->set_row(2);
  // 0 stands for the current row, here row 2. Row 3 moves up into its place and becomes current,
  // so the id read below is 3.
  EXPECT_EQ(dw_->delete_row(0), 1);
  EXPECT_EQ(dw_->deleted_count(), 1);
  EXPECT_EQ(dw_->row_count(), 59);
  EXPECT_EQ(dw_->get_item_number(dw_->get_row(), "id"), 3);  // the next row is current

  // An editor still open is accepted by the update.
  QLineEdit* line = edit_cell(1, 2);
  ASSERT_TRUE(line);
  line->selectAll();
  type_text(line, "new");
  // With AutoCommit off the delete and the change stay in one open transaction until the commit
  // below.
  t_.AutoCommit = false;
  ASSERT_EQ(dw_->update(), 1) << t_.SQLErrText;
  ASSERT_EQ(t_.commit(), 0);
  // Neither count can be negative, so a sum of 0 means that both were cleared by the successful
  // update.
  EXPECT_EQ(dw_->deleted_count() + dw_->modified_count(), 0);
  EXPECT_EQ(count(), 59);
  // Reads the row back from the database, since the grid would show the new name even if nothing
  // had been written.
  auto row = t_.select_into("SELECT name FROM person WHERE id = 1");
  ASSERT_TRUE(row);
  EXPECT_EQ(rt::as_string((*row)[0]), "new");

  dw_->set_read_only(true);
  dw_->setCurrentIndex(dw_->model()->index(0, 1));
  QTest::keyClick(dw_, Qt::Key_F2);
  // In read-only mode F2 opens no editor, not even on the name column that was edited above.
  EXPECT_EQ(editor(), nullptr);

  dw_->reset();
  EXPECT_EQ(dw_->row_count(), 0);
  EXPECT_EQ(dw_->get_row(), 0);
  // After the reset there is no current row for 0 to stand for, so the delete fails with -1.
  EXPECT_EQ(dw_->delete_row(0), -1);
}

TEST_F(DataWindowTest, DatabaseErrorIsShownOnceTitledWithTheDataWindowMessageTitle) {
  // Dropping the table makes the next retrieve fail inside the database, with the connection
  // itself still open.
  t_.execute_immediate("DROP TABLE person");
  dialogs().asked.clear();
  EXPECT_EQ(dw_->retrieve(), -1);
  ASSERT_EQ(dialogs().asked.size(), 1u);
  EXPECT_EQ(dialogs().asked[0].title, "DataBase Message");
  EXPECT_NE(dialogs().asked[0].text.find("no such table"), std::string::npos)
      << dialogs().asked[0].text;

  // A start value the test can recognise: if it is still -2 at the end, the callback never ran.
  long code_seen = -2;
  dw_->dberror = [&](long code, const std::string&, const std::string&, long) {
    code_seen = code;
    return 1;
  };
  EXPECT_EQ(dw_->retrieve(), -1);
  // The count is still 1, from the first retrieve: a dberror script that returns 1 keeps the
  // second failure from being shown, though retrieve still gives -1.
  EXPECT_EQ(dialogs().asked.size(), 1u);
  EXPECT_NE(code_seen, -2);
}

}  // namespace

/*
 * Shows a DataStore, its own or a shared one, as an editable table. Callers count rows and columns
 * from 1, with 0 for none, while Qt's indexes start at 0. Typed text passes through accept_text()
 * and validate_and_set(), and moving to a row, clicking or updating stops when the text is
 * refused. Operations that replace the data or its columns discard an open edit instead. After a
 * model reset, after_reset() lays out the columns if needed and selects the first row.
 */
#include "runtime/ui/data_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "runtime/ui/application.h"
#include "runtime/ui/data_window_delegate.h"
#include "runtime/ui/data_window_model.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/services.h"

namespace rt {

DataWindow::DataWindow(QWidget* parent)
    : QTableView(parent), own_(std::make_unique<DataStore>()), store_(own_.get()) {
  model_ = new DataWindowModel(store_, this);
  model_resetting_ = true;  // setModel resets the view itself
  setModel(model_);
  model_resetting_ = false;
  // After the view's own handler, which setModel connected first.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
          [this] { model_resetting_ = true; });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    model_resetting_ = false;
    after_reset();
  });
  delegate_ = new DataWindowDelegate(this);
  setItemDelegate(delegate_);
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
  setWordWrap(false);
  setAlternatingRowColors(false);
  // Rows of one height: the view never measures rows it does not show.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsMovable(false);
  attach(store_);
}

DataWindow::~DataWindow() = default;

void DataWindow::attach(DataStore* s) {
  if (s != own_.get()) return;  // a shared store keeps its own error hook
  // The handler is looked up when an error occurs, so one assigned later still takes effect.
  // Without a handler the store gets 0.
  s->dberror = [this](long code, const std::string& text, const std::string& sql, long row) {
    return dberror ? dberror(code, text, sql, row) : 0;
  };
}

int DataWindow::set_dataobject(const std::string& name) {
  if (!find_data_object(name)) return -1;
  set_dataobject(*find_data_object(name));
  return 1;
}

void DataWindow::set_dataobject(const DataObjectDef& def) {
  // The editor belongs to a cell of the old definition, so it is closed, and its text dropped,
  // before the columns change.
  if (QWidget* e = open_editor()) closeEditor(e, QAbstractItemDelegate::RevertModelCache);
  // Cleared before the store changes, so that a model reset during that call already lays out the
  // new columns.
  laid_out_ = false;
  store_->set_dataobject(def);
}

DataStore& DataWindow::store() {
  return *store_;
}

const DataStore& DataWindow::store() const {
  return *store_;
}

// Null goes back to the view's own store. A shared store is not owned: only the pointer is kept,
// so it must live as long as the view uses it.
void DataWindow::share_data(DataStore* shared) {
  if (QWidget* e = open_editor()) closeEditor(e, QAbstractItemDelegate::RevertModelCache);
  store_ = shared ? shared : own_.get();
  laid_out_ = false;
  model_->set_store(store_);
  attach(store_);
}

void DataWindow::apply_layout() {
  laid_out_ = true;
  const QFontMetrics fm = horizontalHeader()->fontMetrics();
  for (int c = 1; c <= store_->column_count(); ++c) {
    const DataColumn* col = store_->column(c);
    const QString header = QString::fromStdString(col->header.empty() ? col->name : col->header);
    // A set width is in layout units. Otherwise the header decides, with a minimum: a 30 pixel
    // header gives 64, one of 100 pixels gives 124.
    const int width = col->width > 0 ? units_x_to_pixels(col->width)
                                     : std::max(64, fm.horizontalAdvance(header) + 24);
    setColumnWidth(c - 1, width);
  }
}

void DataWindow::after_reset() {
  // The layout is applied once per definition or store, so a later reset keeps widths the user has
  // changed.
  if (!laid_out_) apply_layout();
  // Forgetting the last row lets rowfocuschanged report row 1 again after a reset, even if row 1
  // was current before.
  last_row_ = 0;
  if (store_->row_count() > 0) set_row(1);
}

// Qt calls this virtual itself when the model is set or reset, and the flag tells those calls from
// a direct one. Without it, a mere refresh of the view would go on to reset the store.
void DataWindow::reset() {
  if (model_resetting_) {
    QTableView::reset();
    return;
  }
  if (QWidget* e = open_editor()) closeEditor(e, QAbstractItemDelegate::RevertModelCache);
  store_->reset();
}

int DataWindow::set_trans_object(Transaction* t) {
  return store_->set_trans_object(t);
}

long DataWindow::retrieve(const Params& args) {
  if (QWidget* e = open_editor()) closeEditor(e, QAbstractItemDelegate::RevertModelCache);
  return store_->retrieve(args);
}

long DataWindow::row_count() const {
  return store_->row_count();
}

long DataWindow::get_row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}

int DataWindow::get_column() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() + 1 : 0;
}

// Returns -1 both for a row out of range and for an open edit that was refused; the current cell
// then stays.
int DataWindow::set_row(long row) {
  if (row < 1 || row > store_->row_count()) return -1;
  if (accept_text() != 1) return -1;
  // Keeps the current column. With no current cell the column is -1, which becomes 0.
  const int col = std::max(0, currentIndex().column());
  setCurrentIndex(model_->index(static_cast<int>(row - 1), col));
  return 1;
}

int DataWindow::scroll_to_row(long row) {
  if (set_row(row) != 1) return -1;
  scrollTo(currentIndex());
  return 1;
}

Value DataWindow::get_item(long row, int col) const {
  return store_->get_item(row, col);
}

Value DataWindow::get_item(long row, const std::string& col) const {
  return store_->get_item(row, col);
}

std::string DataWindow::get_item_string(long row, const std::string& col) const {
  return store_->get_item_string(row, col);
}

long long DataWindow::get_item_number(long row, const std::string& col) const {
  return store_->get_item_number(row, col);
}

int DataWindow::set_item(long row, int col, const Value& v) {
  return store_->set_item(row, col, v);
}

int DataWindow::set_item(long row, const std::string& col, const Value& v) {
  return store_->set_item(row, col, v);
}

long DataWindow::insert_row(long before) {
  return store_->insert_row(before);
}

int DataWindow::delete_row(long row) {
  // Row 0 stands for the current row. If there is none it stays 0 and fails the range check.
  if (row == 0) row = get_row();
  if (row < 1 || row > store_->row_count()) return -1;
  // The row goes, so what was being typed into it goes too.
  if (QWidget* e = open_editor(); e && currentIndex().row() == row - 1)
    closeEditor(e, QAbstractItemDelegate::RevertModelCache);
  return store_->delete_row(row);
}

long DataWindow::deleted_count() const {
  return store_->deleted_count();
}

long DataWindow::modified_count() const {
  return store_->modified_count();
}

int DataWindow::update(bool accept, bool reset_flags) {
  // A refused edit stops the update before the store is asked to save. With accept false, text
  // still in the editor is not taken over here.
  if (accept && accept_text() != 1) return -1;
  return store_->update(accept, reset_flags);
}

int DataWindow::reset_update() {
  return store_->reset_update();
}

void DataWindow::set_read_only(bool on) {
  read_only_ = on;
  if (on) {
    if (QWidget* e = open_editor()) closeEditor(e, QAbstractItemDelegate::RevertModelCache);
  }
  model_->set_read_only(on);
}

bool DataWindow::read_only() const {
  return read_only_;
}

// Null unless a cell is being edited, so callers also use it to ask whether typed text is pending.
QWidget* DataWindow::open_editor() const {
  if (state() != EditingState) return nullptr;
  return indexWidget(currentIndex());
}

// Returns 1 when nothing is left pending, which includes having no editor and going back to the
// old value. On -1 the editor stays open with the focus.
int DataWindow::accept_text() {
  QWidget* editor = open_editor();
  if (!editor) return 1;
  // A drop-down left without a choice (the value is outside the code table) keeps the value.
  if (auto* box = qobject_cast<QComboBox*>(editor); box && box->currentIndex() < 0) {
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    return 1;
  }
  const QModelIndex at = currentIndex();
  const int r =
      validate_and_set(at.row() + 1, at.column() + 1, DataWindowDelegate::editor_text(editor));
  if (r == -1) {
    editor->setFocus();
    return -1;
  }
  closeEditor(editor,
              r == 1 ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
  return 1;
}

// Returns 1 when the value is stored or unchanged, 0 when the old value should come back, and -1
// when the editor must stay open. accept_text() acts on these three.
int DataWindow::validate_and_set(long row, int col, const std::string& text) {
  const DataColumn* c = store_->column(col);
  // Unchanged text skips validation and both events, so merely passing through a cell marks
  // nothing as modified here.
  if (!c || text == as_string(store_->get_item(row, col))) return 1;
  // Empty text in a number or date column is no value at all.
  const Value v =
      text.empty() && c->type != ColumnType::String ? Value(std::monostate{}) : Value(text);
  if (!store_->valid_item(col, v)) {
    // From itemerror, 0 shows the message and refuses, 2 stores the value anyway, 3 restores the
    // old one, and other codes refuse silently. A 2 whose store call fails also refuses silently.
    const int action = itemerror ? itemerror(row, col, text) : 0;
    if (action == 2 && store_->set_item(row, col, v) == 1) return 1;
    if (action == 3) return 0;
    if (action == 0) {
      // The message takes the focus from the editor. The flag makes editor_focus_lost() ignore
      // that, as it would otherwise validate the same text again.
      reporting_ = true;
      messagebox(application().dw_message_title,
                 "\"" + text + "\" is not a valid value for " +
                     (c->header.empty() ? c->name : c->header) + ".",
                 Icon::StopSign);
      reporting_ = false;
    }
    return -1;
  }
  if (itemchanged) {
    // Runs before the store is written, so the handler still reads the old value with get_item().
    // 1 refuses the text, 2 restores the old value, and other results let it be stored.
    const int action = itemchanged(row, col, text);
    if (action == 1) return -1;
    if (action == 2) return 0;
  }
  return store_->set_item(row, col, v) == 1 ? 1 : -1;
}

// The key reaches the table only once the edit is settled; after a refusal it is dropped and the
// cursor stays in the cell.
void DataWindow::leave_editor(QKeyEvent* key) {
  if (accept_text() != 1) return;
  keyPressEvent(key);
}

void DataWindow::editor_focus_lost() {
  if (reporting_) return;
  accept_text();
}

void DataWindow::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // With a ue_enter handler set, Enter outside an edit goes to it instead of to Qt's own key
  // handling.
  if (enter && state() != EditingState && ue_enter) {
    ue_enter();
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

void DataWindow::mousePressEvent(QMouseEvent* e) {
  // A rejected value keeps its cell: the click elsewhere does not happen.
  if (open_editor() && accept_text() != 1) {
    e->accept();
    return;
  }
  QTableView::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && clicked) {
    // Looked up after Qt has moved the current cell. A click on empty space is reported as row 0,
    // column 0.
    const QModelIndex i = indexAt(e->position().toPoint());
    clicked(i.isValid() ? i.row() + 1 : 0, i.isValid() ? i.column() + 1 : 0);
  }
}

void DataWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  QTableView::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton && doubleclicked) {
    const QModelIndex i = indexAt(e->position().toPoint());
    doubleclicked(i.isValid() ? i.row() + 1 : 0, i.isValid() ? i.column() + 1 : 0);
  }
}

void DataWindow::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  const long row = current.isValid() ? current.row() + 1 : 0;
  // Qt also calls this for moves within a row, which are filtered out here. last_row_ is set
  // before the handler runs, so a handler that moves on is compared with the new row.
  if (row != 0 && row != last_row_) {
    last_row_ = row;
    if (rowfocuschanged) rowfocuschanged(row);
  }
}

QModelIndex DataWindow::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex from = currentIndex();
  if ((action != MoveNext && action != MovePrevious) || !from.isValid())
    return QTableView::moveCursor(action, modifiers);
  // Tab goes to the next cell that can be edited, row after row; with none, cell by cell.
  const int cols = model_->columnCount();
  const long cells = static_cast<long>(model_->rowCount()) * cols;
  // Cells are numbered row by row: with 4 columns, index row 2 and column 1 give 9, and 9 / 4 and
  // 9 % 4 lead back to them.
  const long at = static_cast<long>(from.row()) * cols + from.column();
  const int step = action == MoveNext ? 1 : -1;
  // At most one row's width of cells is tried, so a large table with nothing to edit is not
  // searched through. Then, or at either end of the table, Qt's own move applies.
  for (long i = at + step, tries = 0; i >= 0 && i < cells && tries < cols; i += step, ++tries) {
    const QModelIndex next = model_->index(static_cast<int>(i / cols), static_cast<int>(i % cols));
    if (model_->flags(next) & Qt::ItemIsEditable) return next;
  }
  return QTableView::moveCursor(action, modifiers);
}

}  // namespace rt

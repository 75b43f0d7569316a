#pragma once

#include <QTableView>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/data_store.h"

namespace rt {

class DataWindowModel;
class DataWindowDelegate;

// The DataWindow control: a table view over a DataStore (its own, or one shared with it).
// Rows and columns are 1-based; the current row is shown selected.
class DataWindow : public QTableView {
  Q_OBJECT

 public:
  explicit DataWindow(QWidget* parent = nullptr);
  ~DataWindow() override;

  int set_dataobject(const std::string& name);  // 1, -1 unknown
  void set_dataobject(const DataObjectDef& def);
  DataStore& store();
  const DataStore& store() const;
  // Shows another store's rows (nullptr: back to the control's own); the caller keeps it alive.
  void share_data(DataStore* shared);

  int set_trans_object(Transaction* t);
  long retrieve(const Params& args = {});
  long row_count() const;
  long get_row() const;         // 0 when there are no rows
  int set_row(long row);        // 1, -1
  int scroll_to_row(long row);  // makes it current and visible; 1, -1
  int get_column() const;       // the current column, 0 none

  Value get_item(long row, int col) const;
  Value get_item(long row, const std::string& col) const;
  std::string get_item_string(long row, const std::string& col) const;
  long long get_item_number(long row, const std::string& col) const;
  int set_item(long row, int col, const Value& v);
  int set_item(long row, const std::string& col, const Value& v);

  long insert_row(long before);
  int delete_row(long row);  // 0: the current row
  long deleted_count() const;
  long modified_count() const;
  // accept = true runs accept_text first; its failure gives -1 with nothing sent.
  int update(bool accept = true, bool reset_flags = true);
  // Empties every buffer. (Returns nothing: the name is the view's own virtual reset, which the
  // model's reset also calls; that call only refreshes the view.)
  void reset() override;
  int reset_update();

  // Commits an open editor after validation: 1, or -1 with the editor kept open and the
  // rejection reported once (itemerror, else a message box).
  int accept_text();
  void set_read_only(bool on);
  bool read_only() const;

  // Scripts.
  std::function<void(long row)> rowfocuschanged;
  // 0 accept, 1 reject and keep the editor open, 2 reject and let the focus move on.
  std::function<int(long row, int col, const std::string& data)> itemchanged;
  // A value that failed validation: 0 the default message, 1 reject silently, 2 accept it,
  // 3 reject and let the focus move on.
  std::function<int(long row, int col, const std::string& data)> itemerror;
  std::function<void(long row, int col)> clicked;
  std::function<void(long row, int col)> doubleclicked;
  std::function<void()> ue_enter;  // Enter on a row when no editor is open
  DbErrorHook dberror;             // forwarded to the store

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  friend class DataWindowDelegate;
  QWidget* open_editor() const;
  // Validates text for the cell and stores it: 1 taken (or let go), -1 rejected and reported.
  int validate_and_set(long row, int col, const std::string& text);
  // The editor's value accepted: Tab, Page Up/Down and arrows move on, else nothing happens.
  void leave_editor(QKeyEvent* key);
  void editor_focus_lost();
  void end_edit(QWidget* editor);
  void attach(DataStore* s);
  void apply_layout();
  void after_reset();

  std::unique_ptr<DataStore> own_;
  DataStore* store_ = nullptr;
  DataWindowModel* model_ = nullptr;
  DataWindowDelegate* delegate_ = nullptr;
  bool read_only_ = false;
  long last_row_ = 0;
  bool reporting_ = false;        // a rejection message is up: focus changes commit nothing
  bool model_resetting_ = false;  // reset() is the model's, not a caller's
  bool laid_out_ = false;         // column widths taken from the definition
};

}  // namespace rt

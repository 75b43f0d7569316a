#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/data_object.h"
#include "runtime/core/sql_value.h"

namespace rt {

class Transaction;

enum class RowStatus { NotModified, DataModified, New, NewModified };
enum class Buffer { Primary, Delete };

// Database error during retrieve or update: return 1 to suppress the default report.
using DbErrorHook = std::function<int(long sqldbcode, const std::string& sqlerrtext,
                                      const std::string& sqlsyntax, long row)>;
// The report when a store's own hook is unset or returns 0. runtime_ui installs a message box
// titled with application().dw_message_title; without one nothing is shown.
using DbErrorReport = std::function<void(long sqldbcode, const std::string& sqlerrtext)>;
void set_default_dberror_report(DbErrorReport report);

// Rows of a data object in memory: the primary and delete buffers with row and column status,
// retrieved through a Transaction and written back by update(). Rows and columns are 1-based.
class DataStore : public QObject {
  Q_OBJECT

 public:
  DataStore();
  explicit DataStore(const DataObjectDef& def);
  ~DataStore() override;

  int set_dataobject(const std::string& name);  // 1, -1 unknown (the store is left as it was)
  void set_dataobject(const DataObjectDef& def);
  const DataObjectDef& dataobject() const;
  int column_count() const;
  int column_index(const std::string& name) const;  // 0 unknown
  const DataColumn* column(int col) const;          // nullptr out of range

  int set_trans_object(Transaction* t);  // 1
  Transaction* trans_object() const;

  long retrieve(const Params& args = {});  // rows, or -1
  long row_count() const;
  long deleted_count() const;
  long modified_count() const;  // rows in the primary buffer modified or new and modified

  Value get_item(long row, int col, Buffer b = Buffer::Primary) const;
  Value get_item(long row, const std::string& col, Buffer b = Buffer::Primary) const;
  std::string get_item_string(long row, const std::string& col) const;
  long long get_item_number(long row, const std::string& col) const;
  // The text a user sees: the code table's display value, else the value as text.
  std::string display_text(long row, int col) const;
  // Converts v to the column's type; -1 on a bad row or column or a value of the wrong kind.
  int set_item(long row, int col, const Value& v);
  int set_item(long row, const std::string& col, const Value& v);
  // Whether set_item would take v for the column: its type, its byte limit, its code table.
  bool valid_item(int col, const Value& v) const;

  long insert_row(long before);  // 0: at the end; returns the new row, -1
  int delete_row(long row);      // moves it to the delete buffer; 1, -1
  int rows_discard(long first, long last, Buffer b = Buffer::Primary);  // drops rows, no SQL later

  // DELETE for deleted rows, UPDATE for modified rows, INSERT for new modified rows, in the
  // caller's transaction; never commits. 1, or -1 on the first failure with every buffer and
  // flag as it was, so the caller rolls back and may try again. reset_flags = false keeps the
  // flags after success until reset_update(). accept is taken by the view (accept_text).
  int update(bool accept = true, bool reset_flags = true);
  int reset();         // all buffers emptied
  int reset_update();  // flags reset, delete buffer emptied

  RowStatus row_status(long row, Buffer b = Buffer::Primary) const;
  bool column_modified(long row, int col, Buffer b = Buffer::Primary) const;

  // The SQL of the last statement run (retrieve or update), as sent with its placeholders.
  const std::string& last_sql() const;

  DbErrorHook dberror;

 signals:
  void rows_about_to_reset();
  void rows_reset();
  void row_about_to_insert(long row);
  void row_inserted(long row);
  void row_about_to_remove(long row);
  void row_removed(long row);
  void item_changed(long row, int col);
  // Status flags changed without a value changing (update or reset_update).
  void flags_reset();

 private:
  long fetch_all(const Params& args);
  // Reports the transaction's error through dberror, else the default report; gives -1.
  int report_dberror(long row);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt

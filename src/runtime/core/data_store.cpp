/*
 * Holds rows retrieved through a Transaction, tracks edits to them and writes the changes back as
 * DELETE, UPDATE and INSERT statements. Values live by column under a record number, while the
 * primary and deleted buffers are lists of those numbers, so moving a row between buffers copies
 * no data. The first edit of a retrieved row saves its old values, which update() later passes to
 * the statement builders. Database failures go through the Transaction's status to the dberror
 * handler and then the default report. Signals are emitted around changes to the rows so that
 * views can follow.
 */
#include "runtime/core/data_store.h"

#include <sql.h>
#include <sqlext.h>

#include <unordered_map>

#include "runtime/core/column_values.h"
#include "runtime/core/gui_thread.h"
#include "runtime/core/odbc_statement.h"
#include "runtime/core/text.h"
#include "runtime/core/transaction.h"
#include "runtime/core/update_sql.h"

namespace rt {
namespace {

bool ok(SQLRETURN rc) {
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// A function-local static exists from its first use, so a report can be installed during static
// initialization too.
DbErrorReport& default_report() {
  static DbErrorReport report;
  return report;
}

// What changed in a record since the retrieve: which columns, and their values before.
struct Changes {
  // One flag per column, counted from 0, unlike the 1-based column numbers of the public methods.
  std::vector<bool> modified;
  Row original;  // empty for new rows
};

}  // namespace

void set_default_dberror_report(DbErrorReport report) {
  default_report() = std::move(report);
}

// A record number indexes status and each entry of columns, and stays the same until clear().
// Deleting row 2 of primary {0, 1, 2} leaves primary {0, 2} and deleted {1}; record 1 keeps its
// values and status in place.
struct DataStore::Impl {
  DataObjectDef def;
  Transaction* trans = nullptr;
  std::vector<ColumnValues> columns;
  std::vector<uint32_t> primary, deleted;  // record numbers in buffer order
  std::vector<RowStatus> status;           // by record
  std::unordered_map<uint32_t, Changes> changes;
  std::string last_sql;

  // Clears the data too, since records laid out for the old columns mean nothing under the new
  // ones.
  void set_def(const DataObjectDef& d) {
    def = d;
    columns.clear();
    columns.reserve(def.columns.size());
    for (const DataColumn& c : def.columns) columns.emplace_back(c.type);
    clear();
  }

  void clear() {
    for (ColumnValues& c : columns) c.clear();
    primary.clear();
    deleted.clear();
    status.clear();
    changes.clear();
  }

  const std::vector<uint32_t>& buffer(Buffer b) const {
    return b == Buffer::Primary ? primary : deleted;
  }
  std::vector<uint32_t>& buffer(Buffer b) { return b == Buffer::Primary ? primary : deleted; }

  // The record of a 1-based row, or -1.
  long record(long row, Buffer b) const {
    const auto& buf = buffer(b);
    if (row < 1 || row > static_cast<long>(buf.size())) return -1;
    return buf[static_cast<size_t>(row - 1)];
  }
  bool valid_col(int col) const { return col >= 1 && col <= static_cast<int>(def.columns.size()); }

  // Appends to each column and to status together, which keeps their indexes equal. The record
  // belongs to no buffer until the caller puts its number into one.
  uint32_t new_record() {
    for (ColumnValues& c : columns) c.append_null();
    status.push_back(RowStatus::New);
    return static_cast<uint32_t>(status.size() - 1);
  }

  Row values(uint32_t rec) const {
    Row r;
    r.reserve(columns.size());
    for (const ColumnValues& c : columns) r.push_back(c.get(rec));
    return r;
  }

  bool is_new(uint32_t rec) const {
    return status[rec] == RowStatus::New || status[rec] == RowStatus::NewModified;
  }

  // Makes the present values the new baseline: pending deletes are forgotten and saved originals
  // dropped, so the next edit takes a fresh copy.
  void reset_flags() {
    deleted.clear();
    changes.clear();
    for (uint32_t rec : primary) status[rec] = RowStatus::NotModified;
  }
};

DataStore::DataStore() : impl_(std::make_unique<Impl>()) {
  assert_gui_thread("DataStore");
}

DataStore::DataStore(const DataObjectDef& def) : DataStore() {
  impl_->set_def(def);
}

DataStore::~DataStore() = default;

int DataStore::set_dataobject(const std::string& name) {
  const DataObjectDef* def = find_data_object(name);
  if (!def) return -1;
  set_dataobject(*def);
  return 1;
}

void DataStore::set_dataobject(const DataObjectDef& def) {
  emit rows_about_to_reset();
  impl_->set_def(def);
  emit rows_reset();
}

const DataObjectDef& DataStore::dataobject() const {
  return impl_->def;
}

int DataStore::column_count() const {
  return static_cast<int>(impl_->def.columns.size());
}

// Returns 0 for an unknown name, which valid_col() refuses; reading by such a name gives NULL and
// setting by it gives -1.
int DataStore::column_index(const std::string& name) const {
  const auto& cols = impl_->def.columns;
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i].name == name) return static_cast<int>(i + 1);
  return 0;
}

const DataColumn* DataStore::column(int col) const {
  return impl_->valid_col(col) ? &impl_->def.columns[static_cast<size_t>(col - 1)] : nullptr;
}

int DataStore::set_trans_object(Transaction* t) {
  impl_->trans = t;
  return 1;
}

Transaction* DataStore::trans_object() const {
  return impl_->trans;
}

const std::string& DataStore::last_sql() const {
  return impl_->last_sql;
}

// Needs a Transaction to be set and its status filled in beforehand. A dberror handler that
// returns 1 suppresses the default report. The result is -1 in both cases, so callers can return
// it directly.
int DataStore::report_dberror(long row) {
  Transaction& t = *impl_->trans;
  if (dberror && dberror(t.SQLDBCode, t.SQLErrText, impl_->last_sql, row) == 1) return -1;
  if (default_report()) default_report()(t.SQLDBCode, t.SQLErrText);
  return -1;
}

long DataStore::retrieve(const Params& args) {
  assert_gui_thread("DataStore::retrieve");
  Transaction* t = impl_->trans;
  emit rows_about_to_reset();
  // The old rows go before the connection is checked, so a failed retrieve leaves the store empty
  // rather than showing stale rows.
  impl_->clear();
  impl_->last_sql = impl_->def.select;
  long result = -1;
  if (t && t->ready()) {
    result = fetch_all(args);
  } else if (t) {
    report_dberror(0);
  }
  // Reached on success and failure alike, so each rows_about_to_reset gets its matching signal.
  emit rows_reset();
  return result;
}

long DataStore::fetch_all(const Params& args) {
  Transaction& t = *impl_->trans;
  OdbcStatement st(static_cast<SQLHDBC>(t.native_connection()));
  if (!st.valid()) {
    t.set_diag(SQL_HANDLE_DBC, t.native_connection());
    return report_dberror(0);
  }
  SQLRETURN rc = st.execute(impl_->def.select, args);
  if (!ok(rc) && rc != SQL_NO_DATA) {
    t.set_diag(SQL_HANDLE_STMT, st.handle());
    return report_dberror(0);
  }
  // When execution reports no data there is nothing to fetch, and a count of 0 skips the loop.
  const size_t result_cols = rc == SQL_NO_DATA ? 0 : st.columns().size();
  const size_t ncols = impl_->columns.size();
  std::string text;
  bool null = false;
  while (result_cols > 0) {
    rc = st.fetch_row();
    if (rc == SQL_NO_DATA) break;
    if (!ok(rc)) {
      t.set_diag(SQL_HANDLE_STMT, st.handle());
      impl_->clear();
      return report_dberror(0);
    }
    for (size_t c = 0; c < ncols; ++c) {
      ColumnValues& values = impl_->columns[c];
      // A result narrower than the definition fills the missing columns with NULL, because each
      // column needs an entry for each record. Extra result columns are ignored.
      if (c >= result_cols) {
        values.append_null();
        continue;
      }
      rc = st.read_text(static_cast<SQLUSMALLINT>(c + 1), text, null);
      if (!ok(rc)) {
        t.set_diag(SQL_HANDLE_STMT, st.handle());
        // Columns already read for this row are dropped with the rest.
        impl_->clear();
        return report_dberror(0);
      }
      if (null)
        values.append_null();
      else
        values.append_text(text);
    }
    // Done once all columns have their value, so the record number, the last index of status,
    // matches the last entry of each column: the third row becomes record 2.
    impl_->status.push_back(RowStatus::NotModified);
    impl_->primary.push_back(static_cast<uint32_t>(impl_->status.size() - 1));
  }
  const long rows = static_cast<long>(impl_->primary.size());
  // An empty result is a success with code 100, and the method returns 0 rather than -1.
  t.set_ok(rows == 0 ? 100 : 0, rows);
  return rows;
}

long DataStore::row_count() const {
  return static_cast<long>(impl_->primary.size());
}

long DataStore::deleted_count() const {
  return static_cast<long>(impl_->deleted.size());
}

// An inserted row that was never edited has status New and is not counted; update() does not send
// it either.
long DataStore::modified_count() const {
  long n = 0;
  for (uint32_t rec : impl_->primary) {
    const RowStatus s = impl_->status[rec];
    if (s == RowStatus::DataModified || s == RowStatus::NewModified) ++n;
  }
  return n;
}

Value DataStore::get_item(long row, int col, Buffer b) const {
  const long rec = impl_->record(row, b);
  if (rec < 0 || !impl_->valid_col(col)) return std::monostate{};
  return impl_->columns[static_cast<size_t>(col - 1)].get(static_cast<uint32_t>(rec));
}

Value DataStore::get_item(long row, const std::string& col, Buffer b) const {
  return get_item(row, column_index(col), b);
}

std::string DataStore::get_item_string(long row, const std::string& col) const {
  return as_string(get_item(row, col));
}

long long DataStore::get_item_number(long row, const std::string& col) const {
  return as_long(get_item(row, col));
}

std::string DataStore::display_text(long row, int col) const {
  const Value v = get_item(row, col);
  const DataColumn* c = column(col);
  if (c && c->edit == EditStyle::DropDownCodeTable) {
    for (const CodeTableEntry& e : c->code_table) {
      Value data;
      // The table's data is converted to the column's type before comparing, so an entry written
      // as the text "1" matches the integer 1. Without a match the plain value is shown.
      if (ColumnValues::convert(c->type, e.data, data) && data == v) return e.display;
    }
  }
  return as_string(v);
}

int DataStore::set_item(long row, int col, const Value& v) {
  const long rec = impl_->record(row, Buffer::Primary);
  if (rec < 0 || !impl_->valid_col(col)) return -1;
  const auto r = static_cast<uint32_t>(rec);
  const auto c = static_cast<size_t>(col - 1);
  Value typed;
  // Conversion comes before any bookkeeping, so a refused value leaves the row and its status as
  // they were.
  if (!ColumnValues::convert(impl_->def.columns[c].type, v, typed)) return -1;
  auto [it, created] = impl_->changes.try_emplace(r);
  Changes& ch = it->second;
  if (created) {
    ch.modified.assign(impl_->columns.size(), false);
    // The copy must be taken before the new value is stored below, and only at the first edit:
    // changing 5 to 7 and then to 9 keeps 5 as the original. New rows have no retrieved values to
    // keep.
    if (!impl_->is_new(r)) ch.original = impl_->values(r);
  }
  ch.modified[c] = true;
  impl_->columns[c].set(r, typed);
  RowStatus& s = impl_->status[r];
  // is_new() reads the status being replaced, so an inserted row stays an INSERT however often it
  // is edited, and a retrieved one becomes an UPDATE.
  s = impl_->is_new(r) ? RowStatus::NewModified : RowStatus::DataModified;
  emit item_changed(row, col);
  return 1;
}

// Checks a value without storing it. The byte limit applies to the text of the converted value,
// and a drop-down column accepts only data from its code table, or NULL.
bool DataStore::valid_item(int col, const Value& v) const {
  const DataColumn* c = column(col);
  Value typed;
  if (!c || !ColumnValues::convert(c->type, v, typed)) return false;
  if (c->limit_bytes > 0 && len_bytes(as_string(typed)) > c->limit_bytes) return false;
  if (c->edit == EditStyle::DropDownCodeTable && !is_null(typed)) {
    for (const CodeTableEntry& e : c->code_table) {
      Value data;
      if (ColumnValues::convert(c->type, e.data, data) && data == typed) return true;
    }
    return false;
  }
  return true;
}

int DataStore::set_item(long row, const std::string& col, const Value& v) {
  return set_item(row, column_index(col), v);
}

long DataStore::insert_row(long before) {
  auto& p = impl_->primary;
  const long n = static_cast<long>(p.size());
  if (before < 0 || before > n + 1) return -1;
  // Both 0 and one past the end append. With 3 rows, 2 puts the new row second, 0 or 4 makes it
  // row 4, and 5 was refused above.
  const long row = (before == 0 || before == n + 1) ? n + 1 : before;
  emit row_about_to_insert(row);
  // new_record() adds to the columns and to status but not to primary, so the insert position
  // stays valid whichever argument is evaluated first.
  p.insert(p.begin() + (row - 1), impl_->new_record());
  emit row_inserted(row);
  return row;
}

int DataStore::delete_row(long row) {
  const long rec = impl_->record(row, Buffer::Primary);
  if (rec < 0) return -1;
  const auto r = static_cast<uint32_t>(rec);
  emit row_about_to_remove(row);
  impl_->primary.erase(impl_->primary.begin() + (row - 1));
  // A row never written to the database needs no DELETE: it is simply gone.
  if (impl_->is_new(r))
    impl_->changes.erase(r);
  else
    impl_->deleted.push_back(r);
  emit row_removed(row);
  return 1;
}

// Removes rows without moving them to the deleted buffer, so update() sends nothing for them.
// Discarding from the deleted buffer cancels those pending deletes.
int DataStore::rows_discard(long first, long last, Buffer b) {
  auto& buf = impl_->buffer(b);
  if (first < 1 || last < first || last > static_cast<long>(buf.size())) return -1;
  // Runs from last to first because each erase shifts the rows after it: for rows 2 to 4 it
  // removes 4, 3, 2, and the numbers still to come remain right.
  for (long row = last; row >= first; --row) {
    if (b == Buffer::Primary) emit row_about_to_remove(row);
    impl_->changes.erase(buf[static_cast<size_t>(row - 1)]);
    buf.erase(buf.begin() + (row - 1));
    if (b == Buffer::Primary) emit row_removed(row);
  }
  return 1;
}

// Sends deletes first, then updates, then inserts, so that a key freed by a deleted row can be
// used again in the same call. The first failure ends the call with -1 and leaves the flags alone,
// although earlier statements have already run. With reset_flags false a success also leaves the
// rows pending, and reset_update() can clear them later.
int DataStore::update(bool /*accept*/, bool reset_flags) {
  assert_gui_thread("DataStore::update");
  Transaction* t = impl_->trans;
  if (!t) return -1;
  const DataObjectDef& def = impl_->def;
  const bool pending = !impl_->deleted.empty() || modified_count() > 0;
  if (!pending) {
    if (reset_flags) impl_->reset_flags();
    t->set_ok(0, 0);
    return 1;
  }
  if (!t->ready()) return report_dberror(0);
  // Without a table there is nothing to write to, and without a key a WHERE clause could not
  // single out the row. The last SQL is emptied so the report does not show an unrelated
  // statement.
  if (def.update_table.empty() || !has_key(def)) {
    impl_->last_sql.clear();
    t->set_failure("HY000", 0,
                   def.update_table.empty()
                       ? "The data object " + def.name + " is not updatable."
                       : "The data object " + def.name + " has no key column.");
    return report_dberror(0);
  }
  OdbcStatement st(static_cast<SQLHDBC>(t->native_connection()));
  if (!st.valid()) {
    t->set_diag(SQL_HANDLE_DBC, t->native_connection());
    return report_dberror(0);
  }
  const std::vector<bool> none(impl_->columns.size(), false);
  long written = 0;
  // Runs one statement; a statement that matches no row means the row changed meanwhile.
  auto run = [&](const SqlStatement& s, long row) {
    // An empty statement means there is nothing to send for this row and counts as success.
    if (s.sql.empty()) return true;
    impl_->last_sql = s.sql;
    SQLRETURN rc = st.execute(s.sql, s.params);
    if (!ok(rc) && rc != SQL_NO_DATA) {
      t->set_diag(SQL_HANDLE_STMT, st.handle());
      report_dberror(row);
      return false;
    }
    const long n = rc == SQL_NO_DATA ? 0 : st.row_count();
    // Executing without an error is not enough: the WHERE clause carries the retrieved values, so
    // no affected row means a conflict. It is reported with code 100 and a message, and stops the
    // update.
    if (n <= 0) {
      t->set_ok(100, 0);
      t->SQLErrText = "The row was changed or deleted by another user since it was read.";
      if (!(dberror && dberror(t->SQLDBCode, t->SQLErrText, s.sql, row) == 1) && default_report())
        default_report()(t->SQLDBCode, t->SQLErrText);
      return false;
    }
    written += n;
    return true;
  };
  // The retrieved values are kept for changed rows only; the others are as they are now.
  auto image_of = [&](uint32_t rec, Row& current) -> RowImage {
    // Refills the caller's row, so the image is meant for the statement built right after it,
    // before the next call.
    current = impl_->values(rec);
    auto it = impl_->changes.find(rec);
    if (it == impl_->changes.end()) return RowImage{current, current, none};
    const Changes& ch = it->second;
    // Originals are empty for an inserted row, and its current values stand in for them.
    return RowImage{current, ch.original.empty() ? current : ch.original, ch.modified};
  };
  Row current;
  // The row number given to the error handlers is the position in the deleted buffer here, and in
  // the primary buffer in the two loops below.
  for (size_t i = 0; i < impl_->deleted.size(); ++i) {
    if (!run(delete_statement(def, image_of(impl_->deleted[i], current)), static_cast<long>(i + 1)))
      return -1;
  }
  for (size_t i = 0; i < impl_->primary.size(); ++i) {
    const uint32_t rec = impl_->primary[i];
    if (impl_->status[rec] != RowStatus::DataModified) continue;
    if (!run(update_statement(def, image_of(rec, current)), static_cast<long>(i + 1))) return -1;
  }
  for (size_t i = 0; i < impl_->primary.size(); ++i) {
    const uint32_t rec = impl_->primary[i];
    if (impl_->status[rec] != RowStatus::NewModified) continue;
    if (!run(insert_statement(def, image_of(rec, current)), static_cast<long>(i + 1))) return -1;
  }
  t->set_ok(0, written);
  // Reached only when all statements have succeeded; resetting earlier would lose track of rows
  // still to be written.
  if (reset_flags) {
    impl_->reset_flags();
    emit flags_reset();
  }
  return 1;
}

int DataStore::reset() {
  emit rows_about_to_reset();
  impl_->clear();
  emit rows_reset();
  return 1;
}

// Drops all pending changes without sending them: edited values stay in the rows but now count as
// unmodified, and deleted rows are forgotten.
int DataStore::reset_update() {
  impl_->reset_flags();
  emit flags_reset();
  return 1;
}

RowStatus DataStore::row_status(long row, Buffer b) const {
  const long rec = impl_->record(row, b);
  // A row number out of range answers NotModified, the same as an untouched row.
  return rec < 0 ? RowStatus::NotModified : impl_->status[static_cast<size_t>(rec)];
}

bool DataStore::column_modified(long row, int col, Buffer b) const {
  const long rec = impl_->record(row, b);
  if (rec < 0 || !impl_->valid_col(col)) return false;
  auto it = impl_->changes.find(static_cast<uint32_t>(rec));
  // No entry in changes means the row was not edited since the last retrieve or reset of the
  // flags.
  return it != impl_->changes.end() && it->second.modified[static_cast<size_t>(col - 1)];
}

}  // namespace rt

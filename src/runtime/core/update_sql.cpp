/*
 * Turns one row into a parameterised DELETE, UPDATE or INSERT for the definition's update table. A
 * row is found by its original values and written from its current ones. Each value is pushed to
 * params at the moment its '?' is added, so the order of params matches the placeholders. DELETE
 * and UPDATE share one WHERE builder and need a key column.
 */
#include "runtime/core/update_sql.h"

namespace rt {
namespace {

// A key column takes part under every rule. With KeyAndModified an updatable column that did not
// change is left out, so a change to it by someone else does not block the update.
bool in_where(const DataObjectDef& def, size_t c, const RowImage& row) {
  const DataColumn& col = def.columns[c];
  if (col.key) return true;
  switch (def.where) {
    case WhereRule::Key:
      return false;
    case WhereRule::KeyAndUpdatable:
      return col.updatable;
    case WhereRule::KeyAndModified:
      return col.updatable && row.modified[c];
  }
  return false;
}

void append_where(const DataObjectDef& def, const RowImage& row, SqlStatement& st) {
  bool first = true;
  for (size_t c = 0; c < def.columns.size(); ++c) {
    if (!in_where(def, c, row)) continue;
    st.sql += first ? " WHERE " : " AND ";
    first = false;
    st.sql += def.columns[c].update_name();
    // In SQL "= NULL" matches no row, so a null original needs IS NULL and binds nothing.
    // Originals 5 and null give "WHERE a = ? AND b IS NULL" with one parameter.
    if (is_null(row.original[c])) {
      st.sql += " IS NULL";
    } else {
      st.sql += " = ?";
      st.params.push_back(row.original[c]);
    }
  }
}

}  // namespace

bool has_key(const DataObjectDef& def) {
  for (const DataColumn& c : def.columns)
    if (c.key) return true;
  return false;
}

SqlStatement delete_statement(const DataObjectDef& def, const RowImage& row) {
  SqlStatement st;
  // Without a key the WHERE could be missing altogether and the statement would hit the whole
  // table.
  if (!has_key(def)) return st;
  st.sql = "DELETE FROM " + def.update_table;
  append_where(def, row, st);
  return st;
}

SqlStatement update_statement(const DataObjectDef& def, const RowImage& row) {
  SqlStatement st;
  if (!has_key(def)) return st;
  std::string set;
  for (size_t c = 0; c < def.columns.size(); ++c) {
    const DataColumn& col = def.columns[c];
    if (!col.updatable || !row.modified[c]) continue;
    set += set.empty() ? " SET " : ", ";
    set += col.update_name() + " = ?";
    st.params.push_back(row.current[c]);
  }
  if (set.empty()) return {};
  st.sql = "UPDATE " + def.update_table + set;
  // Has to come after the SET loop, because the WHERE parameters must follow the SET ones.
  append_where(def, row, st);
  return st;
}

SqlStatement insert_statement(const DataObjectDef& def, const RowImage& row) {
  SqlStatement st;
  std::string names, marks;
  for (size_t c = 0; c < def.columns.size(); ++c) {
    const DataColumn& col = def.columns[c];
    // A key is inserted even when it is not updatable. Unmodified columns are not named, which
    // leaves them to the database's defaults.
    if (!(col.updatable || col.key) || !row.modified[c]) continue;
    if (!names.empty()) {
      names += ", ";
      marks += ", ";
    }
    names += col.update_name();
    marks += "?";
    st.params.push_back(row.current[c]);
  }
  if (names.empty()) return {};
  st.sql = "INSERT INTO " + def.update_table + " (" + names + ") VALUES (" + marks + ")";
  return st;
}

}  // namespace rt

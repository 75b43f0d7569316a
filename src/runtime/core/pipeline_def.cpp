/*
 * Holds the registered pipeline definitions and builds the destination's SQL from them. Both
 * statement builders walk the columns in definition order, so names and '?' marks line up with the
 * source SELECT. Values are not put into the text; they are bound later.
 */
#include "runtime/core/pipeline_def.h"

#include <map>
#include <memory>

namespace rt {
namespace {

std::map<std::string, std::unique_ptr<PipelineDef>>& registry() {
  static std::map<std::string, std::unique_ptr<PipelineDef>> defs;
  return defs;
}

// Names come from the definitions, not from users; quoting keeps keywords usable as names.
std::string quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    // A quote inside a name is doubled, so a"b becomes "a""b".
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

const char* type_name(PipeColumnType t) {
  switch (t) {
    case PipeColumnType::Integer:
      return "INTEGER";
    case PipeColumnType::Real:
      return "REAL";
    case PipeColumnType::Text:
      break;
  }
  return "TEXT";
}

}  // namespace

void register_pipeline(const PipelineDef& def) {
  // Stores a copy, so the caller's definition need not outlive the call.
  registry()[def.name] = std::make_unique<PipelineDef>(def);
}

const PipelineDef* find_pipeline(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second.get();
}

std::string create_table_sql(const PipelineDef& def) {
  std::string sql = "CREATE TABLE " + quoted(def.destination_table) + " (";
  std::string key;
  for (size_t i = 0; i < def.columns.size(); ++i) {
    const PipeColumn& c = def.columns[i];
    if (i) sql += ", ";
    sql += quoted(c.name) + " " + type_name(c.type);
    // Key columns get NOT NULL even when marked nullable, because SQLite accepts NULL in most
    // primary keys otherwise.
    if (c.key || !c.nullable) sql += " NOT NULL";
    if (c.key) key += (key.empty() ? "" : ", ") + quoted(c.name);
  }
  // An integer key id and a nullable text note give ("id" INTEGER NOT NULL, "note" TEXT, PRIMARY
  // KEY ("id")). Without key columns the clause is left out.
  if (!key.empty()) sql += ", PRIMARY KEY (" + key + ")";
  return sql + ")";
}

std::string insert_sql(const PipelineDef& def, int rows, InsertForm form) {
  std::string names;
  std::string one = "(";
  for (size_t i = 0; i < def.columns.size(); ++i) {
    names += (i ? ", " : "") + quoted(def.columns[i].name);
    one += i ? ", ?" : "?";
  }
  one += ")";
  std::string values = "VALUES ";
  // Two rows of two columns give VALUES (?, ?), (?, ?).
  for (int r = 0; r < rows; ++r) values += (r ? ", " : "") + one;
  const std::string into = "INSERT INTO " + quoted(def.destination_table) + " (" + names + ")";
  if (form == InsertForm::Values) return into + " " + values;
  return "WITH \"qovi_rows\" (" + names + ") AS (" + values + ") " + into +
         " SELECT * FROM \"qovi_rows\"";
}

}  // namespace rt

#pragma once

#include <string>
#include <vector>

namespace rt {

enum class PipeColumnType { Text, Integer, Real };

struct PipeColumn {
  std::string name;  // the destination column; the source SELECT gives it in the same place
  PipeColumnType type = PipeColumnType::Text;
  bool key = false;      // part of the destination's primary key (never NULL)
  bool nullable = true;  // false: NOT NULL in the created table
  std::string header;    // caption in the error grid ("" = the name)
};

enum class PipeOption {
  Create,  // the destination table is made by the transfer; it must not exist yet
  Append,  // rows are added to the existing destination table
};

enum class PipeCommit {
  AllAtEnd,  // every row in one transaction, committed when the transfer ends
};

// A pipeline definition: where the rows come from and where they go.
struct PipelineDef {
  std::string name;           // "pipe_ypgs"
  std::string source_table;   // the table the SELECT reads; its absence is reported before reading
  std::string source_select;  // columns in the order of `columns`
  std::string destination_table;
  std::vector<PipeColumn> columns;
  PipeOption option = PipeOption::Create;
  PipeCommit commit = PipeCommit::AllAtEnd;
  long max_errors = 100;  // the transfer stops when this many rows were refused (0: no limit)
};

// Definitions registered by name; registering a name again replaces it.
void register_pipeline(const PipelineDef& def);
// nullptr when unknown. The pointer stays valid until the name is registered again.
const PipelineDef* find_pipeline(const std::string& name);

// CREATE TABLE for the destination, with the key columns NOT NULL and the primary key.
std::string create_table_sql(const PipelineDef& def);
enum class InsertForm {
  Values,    // INSERT INTO t (...) VALUES (?, ...), ...
  FromRows,  // WITH qovi_rows (...) AS (VALUES (?, ...), ...) INSERT INTO t (...) SELECT ...
};

// INSERT of `rows` rows into the destination, one '?' per column and row, in either form.
std::string insert_sql(const PipelineDef& def, int rows, InsertForm form = InsertForm::Values);

}  // namespace rt

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/core/sql_value.h"

namespace rt {

class Cursor;

// A database connection over ODBC with the runtime's transaction-object members.
// Every statement reads AutoCommit first, so changing it while connected takes effect
// with the next statement.
class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  std::string DBMS, DBParm;
  bool AutoCommit = false;
  long SQLCode = 0;
  long SQLDBCode = 0;
  std::string SQLErrText;
  std::string SQLState;
  long SQLNRows = 0;

  // Connecting a connected transaction does nothing and gives 0.
  int connect();
  // Commits pending work first, then disconnects.
  int disconnect();
  int commit();
  int rollback();
  bool is_connected() const;

  // The ConnectString='…' value out of DBParm ("" when absent).
  std::string connect_string() const;

  void execute_immediate(const std::string& sql);
  // INSERT/UPDATE/DELETE with '?' placeholders; no row matched gives SQLCode 100.
  void execute(const std::string& sql, const Params& params);
  // The first row; the statement is closed before returning.
  std::optional<Row> select_into(const std::string& sql, const Params& params = {});

  // The raw connection handle (SQLHDBC) while connected, else nullptr.
  void* native_connection() const;
  // Connected and AutoCommit applied to the connection; otherwise SQLCode -1 and false.
  // For code that runs its own statements on native_connection().
  bool ready();

 private:
  friend class Cursor;
  friend class DataStore;
  struct Impl;
  std::unique_ptr<Impl> impl_;

  void set_ok(long code, long rows);
  void set_failure(const std::string& state, long native, const std::string& text);
  // SQLCode -1 from the diagnostics of an ODBC handle (handle_type SQL_HANDLE_*).
  void set_diag(short handle_type, void* handle);
  // Commits or rolls back (completion SQL_COMMIT / SQL_ROLLBACK); 0 or -1.
  int end_transaction(short completion);
  void attach(Cursor* c);
  void detach(Cursor* c);
};

}  // namespace rt

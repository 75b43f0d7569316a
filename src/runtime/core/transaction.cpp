/*
 * Manages one ODBC connection and reports how connecting, executing and ending transactions went
 * through SQLCode, SQLDBCode, SQLState, SQLErrText and SQLNRows. connect() allocates the handles
 * and opens the connection; the statement functions and end_transaction() then pass through
 * ready(), which checks the connection and brings the driver's autocommit mode in line with
 * AutoCommit. Failures end in set_failure(), directly or through set_diag(). SQLCode is 0 on
 * success, 100 when no row was found and -1 on failure.
 */
#include "runtime/core/transaction.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "runtime/core/cursor.h"
#include "runtime/core/gui_thread.h"
#include "runtime/core/odbc_statement.h"

namespace rt {
namespace {

bool ok(SQLRETURN rc) {
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// A word that would run past the end of s does not match.
bool iequal_at(const std::string& s, size_t at, std::string_view word) {
  if (at + word.size() > s.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[at + i])) !=
        std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  }
  return true;
}

// The value of key in an ODBC connect string ("A=1;PWD={x;y};B=2"); "" when absent.
std::string connect_string_value(const std::string& cs, std::string_view key) {
  size_t i = 0;
  while (i < cs.size()) {
    while (i < cs.size() && (cs[i] == ' ' || cs[i] == ';')) ++i;
    const size_t eq = cs.find('=', i);
    if (eq == std::string::npos) break;
    std::string name = cs.substr(i, eq - i);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    size_t v = eq + 1;
    std::string value;
    // A braced value may hold semicolons: PWD={x;y};B=2 yields x;y and the scan resumes at the
    // semicolon before B. Without a closing brace the value takes the rest of the text.
    if (v < cs.size() && cs[v] == '{') {
      const size_t close = cs.find('}', v + 1);
      value = cs.substr(v + 1, close == std::string::npos ? std::string::npos : close - v - 1);
      i = close == std::string::npos ? cs.size() : cs.find(';', close);
    } else {
      const size_t semi = cs.find(';', v);
      value = cs.substr(v, semi == std::string::npos ? std::string::npos : semi - v);
      i = semi;
    }
    if (name.size() == key.size() && iequal_at(name, 0, key)) return value;
    if (i == std::string::npos) break;
  }
  return {};
}

// INSERT, UPDATE, DELETE (a row count of 0 means nothing matched); DDL has no row count.
bool changes_rows(const std::string& sql) {
  size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  return iequal_at(sql, i, "UPDATE") || iequal_at(sql, i, "DELETE") || iequal_at(sql, i, "INSERT");
}

}  // namespace

// Holds the ODBC handles and the state that must match them. connected is true only between a
// successful SQLDriverConnect and free_handles().
struct Transaction::Impl {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  bool autocommit_applied = true;  // the driver's state; ODBC connects in autocommit mode
  std::string password;            // kept only to scrub it out of driver messages
  std::set<Cursor*> cursors;

  // The connection handle goes first, since ODBC refuses to free an environment that still has
  // one. Nulling both makes a second call do nothing.
  void free_handles() {
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
    dbc = SQL_NULL_HDBC;
    env = SQL_NULL_HENV;
    connected = false;
  }

  void release_cursors() {
    // Walks a copy, because a release that leads to detach() would change the set during the loop.
    for (Cursor* c : std::set<Cursor*>(cursors)) c->release();
  }
};

Transaction::Transaction() : impl_(std::make_unique<Impl>()) {
  assert_gui_thread("Transaction");
}

Transaction::~Transaction() {
  impl_->release_cursors();
  for (Cursor* c : impl_->cursors) c->t_ = nullptr;
  impl_->cursors.clear();
  if (impl_->connected) {
    // Work not committed by the program is not kept.
    SQLEndTran(SQL_HANDLE_DBC, impl_->dbc, SQL_ROLLBACK);
    SQLDisconnect(impl_->dbc);
  }
  impl_->free_handles();
}

bool Transaction::is_connected() const {
  return impl_->connected;
}

// The handle stays owned by this object and must not be used after a successful disconnect() or
// after destruction.
void* Transaction::native_connection() const {
  return impl_->connected ? impl_->dbc : nullptr;
}

// Finds ConnectString in DBParm without regard to case. From ConnectString='DSN=a;UID=b',Other=1
// it returns DSN=a;UID=b. An unquoted value runs to the next comma, and a quoted one without its
// end quote runs to the end of the text.
std::string Transaction::connect_string() const {
  const std::string& p = DBParm;
  for (size_t i = 0; i < p.size(); ++i) {
    if (!iequal_at(p, i, "ConnectString")) continue;
    // The tail of a longer name, such as MyConnectString, does not count.
    if (i > 0 && (std::isalnum(static_cast<unsigned char>(p[i - 1])) || p[i - 1] == '_')) continue;
    size_t j = i + std::string_view("ConnectString").size();
    while (j < p.size() && p[j] == ' ') ++j;
    if (j >= p.size() || p[j] != '=') continue;
    ++j;
    while (j < p.size() && p[j] == ' ') ++j;
    if (j < p.size() && (p[j] == '\'' || p[j] == '"')) {
      const char q = p[j];
      // The value ends at the quote followed by ',' or the end, so quotes inside survive.
      for (size_t k = j + 1; k < p.size(); ++k) {
        if (p[k] != q) continue;
        size_t after = k + 1;
        while (after < p.size() && p[after] == ' ') ++after;
        if (after == p.size() || p[after] == ',') return p.substr(j + 1, k - j - 1);
      }
      return p.substr(j + 1);
    }
    const size_t comma = p.find(',', j);
    return p.substr(j, comma == std::string::npos ? std::string::npos : comma - j);
  }
  return {};
}

void Transaction::set_ok(long code, long rows) {
  SQLCode = code;
  SQLDBCode = 0;
  SQLErrText.clear();
  SQLState.clear();
  SQLNRows = rows;
}

void Transaction::set_failure(const std::string& state, long native, const std::string& text) {
  SQLCode = -1;
  SQLDBCode = native;
  SQLState = state;
  SQLErrText = text;
  SQLNRows = 0;
  const std::string& pwd = impl_->password;
  if (!pwd.empty()) {
    // The search resumes after the three stars, so a password made of stars cannot match its own
    // replacement forever.
    for (size_t at = SQLErrText.find(pwd); at != std::string::npos;
         at = SQLErrText.find(pwd, at + 3))
      SQLErrText.replace(at, pwd.size(), "***");
  }
}

// Must run before another ODBC function uses the same handle, since that call replaces the
// diagnostics. SQLState and the native code come from the first record; the texts of up to ten
// records are joined.
void Transaction::set_diag(short handle_type, void* handle) {
  std::string state, text;
  long native = 0;
  for (SQLSMALLINT rec = 1; rec <= 10; ++rec) {
    SQLCHAR st[6] = {0};
    SQLCHAR msg[SQL_MAX_MESSAGE_LENGTH + 1] = {0};
    SQLINTEGER code = 0;
    SQLSMALLINT len = 0;
    SQLRETURN rc = SQLGetDiagRec(handle_type, handle, rec, st, &code, msg, sizeof msg, &len);
    if (!ok(rc)) break;
    if (rec == 1) {
      state = reinterpret_cast<char*>(st);
      native = code;
    }
    if (!text.empty()) text += "\n";
    text += "SQLSTATE = " + std::string(reinterpret_cast<char*>(st)) + "\n" +
            std::string(reinterpret_cast<char*>(msg));
  }
  if (text.empty()) text = "Database error (no diagnostic from the driver)";
  set_failure(state, native, text);
}

// autocommit_applied changes only after the driver accepts the new mode, so a failed switch is
// tried again on the next call. AutoCommit may thus be changed while connected and takes effect at
// the next operation; turning it on commits an open transaction, as ODBC defines.
bool Transaction::ready() {
  if (!impl_->connected) {
    set_failure("08003", 0, "Transaction not connected");
    return false;
  }
  if (AutoCommit != impl_->autocommit_applied) {
    SQLRETURN rc = SQLSetConnectAttr(impl_->dbc, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(
                                         AutoCommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                     SQL_IS_UINTEGER);
    if (!ok(rc)) {
      set_diag(SQL_HANDLE_DBC, impl_->dbc);
      return false;
    }
    impl_->autocommit_applied = AutoCommit;
  }
  return true;
}

int Transaction::connect() {
  assert_gui_thread("Transaction::connect");
  if (impl_->connected) {
    set_ok(0, 0);
    return 0;
  }
  const std::string cs = connect_string();
  if (cs.empty()) {
    set_failure("08001", 0, "No ConnectString in DBParm");
    return -1;
  }
  // Stored before the driver is called, so its messages about a failed connect are scrubbed too.
  impl_->password = connect_string_value(cs, "PWD");
  if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &impl_->env))) {
    impl_->env = SQL_NULL_HENV;
    set_failure("HY001", 0, "Cannot allocate the ODBC environment");
    return -1;
  }
  // The version must be set before a connection handle is allocated, or the driver manager refuses
  // the allocation.
  SQLSetEnvAttr(impl_->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, impl_->env, &impl_->dbc))) {
    impl_->dbc = SQL_NULL_HDBC;
    set_diag(SQL_HANDLE_ENV, impl_->env);
    impl_->free_handles();
    return -1;
  }
  SQLCHAR out[1024];
  SQLSMALLINT out_len = 0;
  SQLRETURN rc = SQLDriverConnect(impl_->dbc, nullptr,
                                  reinterpret_cast<SQLCHAR*>(const_cast<char*>(cs.c_str())),
                                  SQL_NTS, out, sizeof out, &out_len, SQL_DRIVER_NOPROMPT);
  if (!ok(rc)) {
    // The diagnostics are read before free_handles(), which destroys the handle they belong to.
    set_diag(SQL_HANDLE_DBC, impl_->dbc);
    impl_->free_handles();
    return -1;
  }
  // Set before ready(), which refuses an unconnected object. The new connection starts in
  // autocommit mode, so ready() calls the driver just when AutoCommit is false.
  impl_->connected = true;
  impl_->autocommit_applied = true;
  if (!ready()) {
    const std::string state = SQLState, text = SQLErrText;
    const long native = SQLDBCode;
    SQLDisconnect(impl_->dbc);
    impl_->free_handles();
    set_failure(state, native, text);
    return -1;
  }
  set_ok(0, 0);
  return 0;
}

int Transaction::disconnect() {
  if (!impl_->connected) {
    set_failure("08003", 0, "Transaction not connected");
    return -1;
  }
  impl_->release_cursors();
  bool committed = true;
  std::string state, text;
  long native = 0;
  // Tests the mode the driver is in, not AutoCommit, which may have changed since the last
  // operation.
  if (!impl_->autocommit_applied) {
    // Pending work is kept; an open transaction would also make SQLDisconnect fail.
    if (!ok(SQLEndTran(SQL_HANDLE_DBC, impl_->dbc, SQL_COMMIT))) {
      set_diag(SQL_HANDLE_DBC, impl_->dbc);
      committed = false;
      state = SQLState;
      text = SQLErrText;
      native = SQLDBCode;
      // Ends the failed transaction so that the connection can close; the saved commit error is
      // reported afterwards.
      SQLEndTran(SQL_HANDLE_DBC, impl_->dbc, SQL_ROLLBACK);
    }
  }
  if (!ok(SQLDisconnect(impl_->dbc))) {
    set_diag(SQL_HANDLE_DBC, impl_->dbc);
    // The handles and connected stay as they were, so disconnect() can be called again.
    return -1;
  }
  impl_->free_handles();
  impl_->password.clear();
  if (!committed) {
    set_failure(state, native, text);
    return -1;
  }
  set_ok(0, 0);
  return 0;
}

int Transaction::commit() {
  return end_transaction(SQL_COMMIT);
}

int Transaction::rollback() {
  return end_transaction(SQL_ROLLBACK);
}

int Transaction::end_transaction(short completion) {
  if (!ready()) return -1;
  if (!ok(SQLEndTran(SQL_HANDLE_DBC, impl_->dbc, completion))) {
    set_diag(SQL_HANDLE_DBC, impl_->dbc);
    return -1;
  }
  set_ok(0, 0);
  return 0;
}

void Transaction::execute_immediate(const std::string& sql) {
  execute(sql, {});
}

void Transaction::execute(const std::string& sql, const Params& params) {
  if (!ready()) return;
  OdbcStatement st(impl_->dbc);
  if (!st.valid()) {
    set_diag(SQL_HANDLE_DBC, impl_->dbc);
    return;
  }
  SQLRETURN rc = st.execute(sql, params);
  // ODBC 3 reports an UPDATE or DELETE that matched no row as SQL_NO_DATA, which ok() would count
  // as a failure.
  if (rc == SQL_NO_DATA) {
    set_ok(100, 0);
    return;
  }
  if (!ok(rc)) {
    set_diag(SQL_HANDLE_STMT, st.handle());
    return;
  }
  // A negative count, which ODBC uses for unknown, becomes 0.
  const long rows = std::max(0L, st.row_count());
  // A change that matched no row is "not found", not an error.
  set_ok(rows == 0 && changes_rows(sql) ? 100 : 0, rows);
}

// Reads the first row only; further rows are dropped without an error. nullopt stands for both no
// row and failure, which SQLCode tells apart as 100 and -1.
std::optional<Row> Transaction::select_into(const std::string& sql, const Params& params) {
  if (!ready()) return std::nullopt;
  OdbcStatement st(impl_->dbc);
  if (!st.valid()) {
    set_diag(SQL_HANDLE_DBC, impl_->dbc);
    return std::nullopt;
  }
  // No row is SQLCode 100; a failure carries the statement's diagnostics.
  auto no_row = [&](SQLRETURN rc) {
    if (rc == SQL_NO_DATA) {
      set_ok(100, 0);
      return true;
    }
    if (!ok(rc)) {
      set_diag(SQL_HANDLE_STMT, st.handle());
      return true;
    }
    return false;
  };
  if (no_row(st.execute(sql, params))) return std::nullopt;
  Row row;
  if (no_row(st.fetch(row))) return std::nullopt;
  // The rest of the result is dropped here, so no read stays open on the connection.
  st.free();
  set_ok(0, 1);
  return row;
}

// The set holds plain pointers, so a cursor destroyed while this object lives must be detached
// first, or release_cursors() would use a dead one.
void Transaction::attach(Cursor* c) {
  impl_->cursors.insert(c);
}

void Transaction::detach(Cursor* c) {
  impl_->cursors.erase(c);
}

}  // namespace rt

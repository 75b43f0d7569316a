/*
 * Runs a SELECT on a Transaction's connection and hands out its rows one at a time, reporting each
 * outcome through the Transaction's status. The cursor registers itself there for its lifetime, so
 * that the Transaction can make it release its statement early. A statement object exists exactly
 * while the cursor is open, and a null t_ turns open and fetch into no-ops.
 */
#include "runtime/core/cursor.h"

#include "runtime/core/odbc_statement.h"
#include "runtime/core/transaction.h"

namespace rt {

struct Cursor::Impl {
  std::unique_ptr<OdbcStatement> stmt;
  bool at_end = false;
};

Cursor::Cursor(Transaction& t, std::string sql)
    : t_(&t), sql_(std::move(sql)), impl_(std::make_unique<Impl>()) {
  t_->attach(this);
}

Cursor::~Cursor() {
  impl_->stmt.reset();
  if (t_) t_->detach(this);
}

bool Cursor::is_open() const {
  return impl_->stmt != nullptr;
}

std::vector<ResultColumn> Cursor::columns() const {
  if (!impl_->stmt) return {};
  return impl_->stmt->columns();
}

void Cursor::release() {
  impl_->stmt.reset();
  impl_->at_end = false;
}

void Cursor::open(const Params& params) {
  if (!t_) return;
  impl_->stmt.reset();
  impl_->at_end = false;
  if (!t_->ready()) return;
  auto st = std::make_unique<OdbcStatement>(static_cast<SQLHDBC>(t_->native_connection()));
  if (!st->valid()) {
    t_->set_diag(SQL_HANDLE_DBC, t_->native_connection());
    return;
  }
  SQLRETURN rc = st->execute(sql_, params);
  // A statement without data still opens the cursor; the first fetch then reports 100.
  if (rc == SQL_NO_DATA) {
    impl_->at_end = true;
  } else if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
    // The diagnostics are read before st goes out of scope and frees its handle; the cursor stays
    // closed.
    t_->set_diag(SQL_HANDLE_STMT, st->handle());
    return;
  }
  impl_->stmt = std::move(st);
  t_->set_ok(0, 0);
}

std::optional<Row> Cursor::fetch() {
  if (!t_) return std::nullopt;
  if (!impl_->stmt) {
    t_->set_failure("24000", 0, "Cursor not open");
    return std::nullopt;
  }
  if (impl_->at_end) {
    t_->set_ok(100, 0);
    return std::nullopt;
  }
  Row row;
  SQLRETURN rc = impl_->stmt->fetch(row);
  if (rc == SQL_NO_DATA) {
    // Finished reading: let go of the read so the connection is not kept busy.
    impl_->stmt->close_cursor();
    // The statement object is kept, so the cursor still counts as open and further fetches report
    // 100, not "Cursor not open".
    impl_->at_end = true;
    t_->set_ok(100, 0);
    return std::nullopt;
  }
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
    t_->set_diag(SQL_HANDLE_STMT, impl_->stmt->handle());
    return std::nullopt;
  }
  t_->set_ok(0, 1);
  return row;
}

void Cursor::close() {
  impl_->stmt.reset();
  impl_->at_end = false;
  if (t_) t_->set_ok(0, 0);
}

}  // namespace rt

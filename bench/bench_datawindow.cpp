// The DataWindow on 100,000 rows of six columns, through the real ODBC driver on a temporary
// SQLite file, against bare ODBC loops doing the same work in the same run: the retrieve
// (SQLExecDirect, SQLFetch, SQLGetData) and an update of 10,000 modified rows (one prepared
// UPDATE run 10,000 times in one transaction). Goals: at most 1.5 x the bare loops, the
// grid's first screen within 50 ms of the retrieve's end, peak memory under 3 x the data.

#include <malloc.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/data_store.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/data_window.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRows = 100000;
// Every tenth row is modified, since kRows / kModified is 10.
constexpr int kModified = 10000;
constexpr int kRounds = 3;

// The order by id puts the row with id n at row n of the DataStore, which modify() relies on. Both
// the bare loop and the DataStore run this text.
const char* kSelect = "SELECT id, name, amount, qty, ldate, memo FROM bench ORDER BY id";

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

rt::DataObjectDef bench_def() {
  rt::DataObjectDef d;
  d.name = "d_bench";
  d.select = kSelect;
  d.update_table = "bench";
  // The columns stand in the order of kSelect, so amount is column 3, the number modify() uses.
  d.columns = {
      {.name = "id", .type = rt::ColumnType::Long, .key = true, .updatable = false},
      {.name = "name"},
      {.name = "amount", .type = rt::ColumnType::Double},
      {.name = "qty", .type = rt::ColumnType::Long},
      {.name = "ldate", .type = rt::ColumnType::DateTime},
      {.name = "memo"},
  };
  return d;
}

// Resident and peak resident memory of this process in bytes (Linux /proc).
long long status_bytes(const char* key) {
  // The key must include its colon, because the number is read right behind it. A line "VmHWM:
  // 51200 kB" gives 51200 * 1024 = 52,428,800 bytes. A key that is not found gives 0.
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::strlen(key)) * 1024;
  }
  return 0;
}

// Writing 5 sets the kernel's peak (VmHWM) back to the present resident size. Without it the peak
// of an earlier phase would hide that of the next one.
void reset_peak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

bool fill(rt::Transaction& t, long long& raw_bytes) {
  t.execute_immediate(
      "CREATE TABLE bench (id INTEGER PRIMARY KEY, name VARCHAR(40), amount DOUBLE, "
      "qty INTEGER, ldate TIMESTAMP, memo VARCHAR(80))");
  if (t.SQLCode != 0) return false;
  raw_bytes = 0;
  for (int i = 1; i <= kRows; ++i) {
    const std::string name = "用户" + std::to_string(i);
    // The remainders keep every date valid and equally long: months 02 to 09 and 01, days 10 to
    // 19, seconds 10 to 59. Row 1 gets "2024-02-11 08:30:11".
    const std::string date = "2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) +
                             " 08:30:" + std::to_string(10 + i % 50);
    const std::string memo = "备注 row " + std::to_string(i * 7) + " of the benchmark table";
    t.execute(
        "INSERT INTO bench VALUES (?, ?, ?, ?, ?, ?)",
        {static_cast<long long>(i), name, i * 1.25, static_cast<long long>(i % 97), date, memo});
    if (t.SQLCode != 0) return false;
    // The size all memory ratios are measured against: 8 bytes for each of the three numbers plus
    // the bytes of the texts. Row 1 counts 24 + 7 + 19 + 35 = 85 bytes in UTF-8.
    raw_bytes += 8 + static_cast<long long>(name.size()) + 8 + 8 +
                 static_cast<long long>(date.size() + memo.size());
  }
  return t.commit() == 0;
}

// The bare retrieve: every value fetched into plain arrays.
struct BareRows {
  std::vector<long long> id, qty;
  std::vector<double> amount;
  std::vector<std::string> name, ldate, memo;
};

bool bare_retrieve(rt::Transaction& t, BareRows& out) {
  // Drops the rows of the previous round, so each round grows its vectors from nothing.
  out = {};
  SQLHSTMT st = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(t.native_connection()), &st);
  SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kSelect)), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) return false;
  char buf[512];
  SQLLEN ind = 0;
  // Appends one text column of the current row, with NULL as an empty string. buf must be longer
  // than any value, as ind gives the full length of the value even when only part of it fits.
  auto text = [&](SQLUSMALLINT col, std::vector<std::string>& to) {
    SQLGetData(st, col, SQL_C_CHAR, buf, sizeof buf, &ind);
    to.emplace_back(ind == SQL_NULL_DATA ? "" : std::string(buf, static_cast<size_t>(ind)));
  };
  while (SQL_SUCCEEDED(SQLFetch(st))) {
    long long n = 0;
    double d = 0;
    // The columns are read in ascending order, which ODBC lets a driver insist on.
    SQLGetData(st, 1, SQL_C_SBIGINT, &n, 0, &ind);
    out.id.push_back(n);
    text(2, out.name);
    SQLGetData(st, 3, SQL_C_DOUBLE, &d, 0, &ind);
    out.amount.push_back(d);
    SQLGetData(st, 4, SQL_C_SBIGINT, &n, 0, &ind);
    out.qty.push_back(n);
    text(5, out.ldate);
    text(6, out.memo);
  }
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  // A fetch that stops early shows up here as a missing row.
  return out.id.size() == kRows;
}

// The bare update: one prepared UPDATE, run for every tenth row in one transaction.
bool bare_update(rt::Transaction& t) {
  SQLHSTMT st = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(t.native_connection()), &st);
  const char* sql = "UPDATE bench SET amount = ? WHERE id = ?";
  if (!SQL_SUCCEEDED(SQLPrepare(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS)))
    return false;
  double amount = 0;
  long long id = 0;
  SQLLEN ind = 0;
  // The parameters are bound by address: each SQLExecute reads what amount and id hold at that
  // moment. The variables must therefore live as long as the statement is executed, and the loop
  // only has to assign them.
  SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &amount, 0, &ind);
  SQLBindParameter(st, 2, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &id, 0, &ind);
  bool ok = true;
  for (int i = 0; i < kModified; ++i) {
    // Gives the ids 1, 11, 21 and so on up to 99991.
    id = 1 + i * (kRows / kModified);
    // One more than fill() stored, so every update changes its row: id 11 goes from 13.75 to
    // 14.75.
    amount = static_cast<double>(id) * 1.25 + 1;
    // After a failure the remaining executions are skipped and the function returns false.
    ok = ok && SQL_SUCCEEDED(SQLExecute(st));
  }
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return ok;
}

// Makes the same changes as bare_update, to the same rows with the same amounts, so that the two
// update times can be compared. Needs a store that has been retrieved.
void modify(rt::DataStore& ds) {
  for (int i = 0; i < kModified; ++i) {
    const long row = 1 + i * (kRows / kModified);
    ds.set_item(row, 3, static_cast<double>(row) * 1.25 + 1);
  }
}

// Time from the retrieve's end until the grid has painted its first screen.
struct PaintWatch : QObject {
  bool painted = false;
  // Notes the paint event as it arrives and returns false, so the viewport still handles it. The
  // processEvents call that delivers the event returns after the painting, which puts the painting
  // inside the measured time.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};

struct Memory {
  long long bare_peak = 0;   // process peak over the bare loop, from what it held before
  long long store_peak = 0;  // the same for the DataStore's retrieve
  long long store_heap = 0;  // heap in use by the retrieved DataStore
};

// Measures the bare loop first, in a scope of its own, so that its rows are gone before the
// DataStore is measured. Each peak is the growth over the resident size just before the retrieve.
Memory measure_memory(rt::Transaction& t) {
  Memory m;
  {
    BareRows rows;
    // Hands freed heap pages back to the system. Otherwise the retrieve could reuse pages that are
    // already resident, and its growth would look too small.
    malloc_trim(0);
    const long long before = status_bytes("VmRSS:");
    reset_peak();
    if (!bare_retrieve(t, rows)) return m;
    m.bare_peak = status_bytes("VmHWM:") - before;
  }
  t.commit();
  malloc_trim(0);
  rt::DataStore ds(bench_def());
  ds.set_trans_object(&t);
  const long long before = status_bytes("VmRSS:");
  // Adds the blocks glibc maps separately (hblkhd) to those in its heaps (uordblks), since large
  // allocations go to the former.
  const auto heap_before = static_cast<long long>(mallinfo2().uordblks + mallinfo2().hblkhd);
  reset_peak();
  if (ds.retrieve() != kRows) return m;
  m.store_peak = status_bytes("VmHWM:") - before;
  // Read while ds is alive, so it counts what the store keeps and not the buffers freed during the
  // retrieve.
  m.store_heap = static_cast<long long>(mallinfo2().uordblks + mallinfo2().hblkhd) - heap_before;
  t.commit();
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is made, which loads the platform plugin. A platform chosen by
  // the user is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (rt::sqlite_driver_name().empty()) {
    std::fprintf(stderr, "the SQLite3 ODBC driver is not installed\n");
    return 1;
  }
  // The process id keeps the folders of simultaneous runs apart.
  const fs::path dir = fs::temp_directory_path() / ("qovi-bench-dw-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "bench.db").string();
  std::string error;
  if (!rt::create_sqlite_database(file, "", &error)) {
    std::fprintf(stderr, "cannot make the database: %s\n", error.c_str());
    return 1;
  }
  rt::Transaction t;
  t.DBMS = "ODBC";
  t.DBParm = "ConnectString='Driver=" + rt::sqlite_driver_name() + ";Database=" + file + "'";
  if (t.connect() != 0) {
    std::fprintf(stderr, "cannot connect: %s\n", t.SQLErrText.c_str());
    return 1;
  }
  long long raw = 0;
  if (!fill(t, raw)) {
    std::fprintf(stderr, "cannot fill the table: %s\n", t.SQLErrText.c_str());
    return 1;
  }
  t.commit();

  // Memory first, while the heap holds nothing of earlier rounds: once as the program runs
  // (AutoCommit off, where the driver copies the whole result before the first fetch), once
  // with the driver reading row by row (StepAPI=1, AutoCommit on).
  const Memory as_program = measure_memory(t);
  rt::Transaction streaming;
  streaming.DBMS = "ODBC";
  streaming.DBParm =
      "ConnectString='Driver=" + rt::sqlite_driver_name() + ";Database=" + file + ";StepAPI=1'";
  streaming.AutoCommit = true;
  if (streaming.connect() != 0) return 1;
  const Memory row_by_row = measure_memory(streaming);
  streaming.disconnect();

  rt::DataStore ds(bench_def());
  ds.set_trans_object(&t);
  // The best round counts, as interruptions only ever make a round slower. The large start values
  // give way to the first round.
  double best_ds = 1e9, best_bare = 1e9, best_ds_upd = 1e9, best_bare_upd = 1e9;
  BareRows bare;
  for (int round = 0; round < kRounds; ++round) {
    auto s = Clock::now();
    if (!bare_retrieve(t, bare)) return 1;
    best_bare = std::min(best_bare, ms_since(s));
    t.commit();
    s = Clock::now();
    if (ds.retrieve() != kRows) return 1;
    best_ds = std::min(best_ds, ms_since(s));
    t.commit();

    // With AutoCommit off the 10,000 updates share one transaction, which the rollback below can
    // undo as a whole.
    t.AutoCommit = false;
    s = Clock::now();
    if (!bare_update(t)) return 1;
    best_bare_upd = std::min(best_bare_upd, ms_since(s));
    // Puts the old amounts back, so the DataStore's update starts from the same table. It also
    // keeps the commit out of both update times.
    t.rollback();
    // The changes are made before the clock starts; only sending them to the database is timed.
    modify(ds);
    s = Clock::now();
    if (ds.update(true, false) != 1) {
      std::fprintf(stderr, "update failed: %s\n", t.SQLErrText.c_str());
      return 1;
    }
    best_ds_upd = std::min(best_ds_upd, ms_since(s));
    t.rollback();
    ds.reset_update();
  }

  // The grid: shown, retrieved, then the time until its first screen is painted.
  rt::DataWindow dw;
  dw.resize(900, 600);
  dw.set_dataobject(bench_def());
  dw.set_trans_object(&t);
  dw.show();
  // Lets the empty grid show itself before the watch is installed, so that its first painting is
  // not taken for that of the rows.
  QApplication::processEvents();
  PaintWatch watch;
  // A scroll area paints its contents on its viewport, so the paint events arrive there and not at
  // dw.
  dw.viewport()->installEventFilter(&watch);
  auto s = Clock::now();
  if (dw.retrieve() != kRows) return 1;
  const double grid_retrieve = ms_since(s);
  s = Clock::now();
  while (!watch.painted) QApplication::processEvents();
  const double first_screen = ms_since(s);
  t.commit();
  t.disconnect();
  fs::remove_all(dir);

  const double r_ratio = best_ds / best_bare, u_ratio = best_ds_upd / best_bare_upd;
  // The goal uses the row-by-row connection, where the driver's copy of the whole result does not
  // add to the peak.
  const double m_ratio = static_cast<double>(row_by_row.store_peak) / static_cast<double>(raw);
  std::printf("retrieve %d rows x 6 columns: DataStore %8.1f ms, bare ODBC %8.1f ms, ratio %.2f\n",
              kRows, best_ds, best_bare, r_ratio);
  std::printf("update %d modified rows:     DataStore %8.1f ms, bare ODBC %8.1f ms, ratio %.2f\n",
              kModified, best_ds_upd, best_bare_upd, u_ratio);
  std::printf("grid: retrieve %.1f ms, first screen %.1f ms after the retrieve's end\n",
              grid_retrieve, first_screen);
  auto mb = [](long long b) { return static_cast<double>(b) / 1e6; };
  std::printf("memory: raw data %.1f MB; the DataStore holds %.1f MB (%.2f x)\n", mb(raw),
              mb(row_by_row.store_heap), static_cast<double>(row_by_row.store_heap) / raw);
  std::printf("  peak, driver row by row:  DataStore %.1f MB (%.2f x), bare loop %.1f MB\n",
              mb(row_by_row.store_peak), m_ratio, mb(row_by_row.bare_peak));
  std::printf(
      "  peak, AutoCommit off:     DataStore %.1f MB (%.2f x), bare loop %.1f MB "
      "(the driver's copy of the result included)\n",
      mb(as_program.store_peak), static_cast<double>(as_program.store_peak) / raw,
      mb(as_program.bare_peak));
  const bool met = r_ratio <= 1.5 && u_ratio <= 1.5 && first_screen <= 50 && m_ratio < 3;
  std::printf("goals (1.5 x, 1.5 x, 50 ms, 3 x): %s\n", met ? "met" : "MISSED");
  // Exit code 2 means a missed goal, 1 a benchmark that could not run.
  return met ? 0 : 2;
}

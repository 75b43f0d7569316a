// The frame's memo check on a table of 100,000 memos: the time of one check (open the
// cursor, fetch the first due row, close), through the real ODBC driver on a temporary
// SQLite file. Goal: under 1 ms with the due index.

#include <unistd.h>

#include <QDateTime>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "outside/memo_check.h"
#include "runtime/core/cursor.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/transaction.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMemos = 100000;
constexpr int kChecks = 500;

// Goes from this source file up to the folder above bench, so the source tree must still be where
// it was at compile time.
std::string schema_text() {
  const fs::path schema =
      fs::path(__FILE__).parent_path().parent_path() / "resources/db/schema.sql";
  std::ifstream in(schema);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Memos spread over 1990 … 2060; every fourth without notice.
void fill(rt::Transaction& t, const QDate& today, bool with_due) {
  // The generator is local and has a fixed seed, so both databases draw the same days and notice
  // periods.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> day(-12000, 12000), notice(1, 30);
  for (int i = 0; i < kMemos; ++i) {
    int offset = day(rng);
    long long tql = i % 4 == 0 ? 0 : notice(rng);
    // Without due memos every noticed memo lies beyond its notice period.
    if (!with_due && tql != 0 && offset <= tql) offset = tql + 1 + (offset < 0 ? -offset : offset);
    const QDateTime when(today.addDays(offset), QTime(0, 0));
    t.execute("INSERT INTO bwlmx (tdate, tql, title, content) VALUES (?, ?, ?, ?)",
              {when.toString("yyyy-MM-dd HH:mm:ss").toStdString(), tql, std::string("备忘"),
               std::string("内容")});
  }
  t.commit();
}

// Returns the average microseconds of one check. All checks ask for the same moment, so found
// holds the answer of the last one.
double time_checks(rt::Transaction& t, const QDateTime& moment, bool* found) {
  // As the frame's timer asks it.
  const std::string sql = latest_due_memo_select("tql");
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kChecks; ++i) {
    // A new cursor for each check, so its setup is part of the time; only the SQL text is built
    // once, outside the loop.
    rt::Cursor cur(t, sql);
    cur.open({due_memo_parm(moment)});
    *found = cur.fetch().has_value();
    cur.close();
  }
  auto us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
  return us.count() / kChecks;
}

}  // namespace

int main() {
  if (rt::sqlite_driver_name().empty()) {
    std::fprintf(stderr, "the SQLite3 ODBC driver is not installed\n");
    return 1;
  }
  const fs::path dir = fs::temp_directory_path() / ("qovi-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const QDate today = QDate::currentDate();
  // Midnight of the same day that fill() counts from, so a run that passes midnight still asks
  // about the day its memos were built around.
  const QDateTime moment(today, QTime(0, 0));
  int rc = 0;
  // Each case gets its own database file, as the index is dropped at the end of a pass.
  for (bool with_due : {false, true}) {
    const std::string file = (dir / (with_due ? "due.db" : "none.db")).string();
    std::string error;
    if (!rt::create_sqlite_database(file, schema_text(), &error)) {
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
    auto filled = std::chrono::steady_clock::now();
    fill(t, today, with_due);
    std::printf("(%d memos written in %.1f s)\n", kMemos,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - filled).count());
    bool found = false;
    const double indexed = time_checks(t, moment, &found);
    std::printf("%-22s with index: %8.1f us per check (due memo %s)\n",
                with_due ? "some memos due," : "no memo due,", indexed, found ? "found" : "none");
    // Only the time with the index decides the goal; the full scan is just printed.
    if (indexed >= 1000.0) rc = 2;
    // With AutoCommit on, the DROP INDEX takes effect by itself without a commit. The second
    // measurement then runs on the same rows without the index.
    t.AutoCommit = true;
    t.execute_immediate("DROP INDEX bwlmx_due");
    const double scanned = time_checks(t, moment, &found);
    std::printf("%-22s  full scan: %8.1f us per check (for comparison)\n", "", scanned);
    t.disconnect();
  }
  fs::remove_all(dir);
  std::printf("goal: under 1000 us per check with the index: %s\n", rc == 0 ? "met" : "MISSED");
  return rc;
}

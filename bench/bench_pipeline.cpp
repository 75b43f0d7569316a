// The pipeline engine copying a five-column table of 100,000 and 1,000,000 rows from one
// SQLite file to another through the real ODBC driver, against
//   (a) the SQLite library alone, row by row in one transaction (prepared SELECT and INSERT),
//   (b) the sqlite3 shell's ATTACH + INSERT … SELECT.
// Each copy runs in a child process of its own, so that its peak memory is its own.
// Goal: at least 0.5 × (a), with input processed and the counters shown at least every
// 100 ms, and a peak memory that does not grow with the row count.
//
// The source is opened with StepAPI=1 (as the README registers hbupd), so the driver reads
// rows as they are fetched instead of loading the whole result at once.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_pipeline_sqlite.h"
#include "runtime/core/data_store.h"
#include "runtime/core/pipeline.h"
#include "runtime/core/transaction.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreate =
    "CREATE TABLE t (id INTEGER NOT NULL, code TEXT NOT NULL, name TEXT, price REAL, day TEXT, "
    "PRIMARY KEY (id))";
constexpr const char* kSelect = "SELECT id, code, name, price, day FROM t";
constexpr const char* kInsert = "INSERT INTO t (id, code, name, price, day) VALUES (?, ?, ?, ?, ?)";

struct Measure {
  double seconds = 0;
  long rows = 0;
  long peak_kb = 0;
  double max_gap_ms = 0;  // the longest time without input processed while rows move
  double end_ms = 0;      // from the last input to the end (the commit)
  long meters = 0;        // counter updates (pipeline only)
};

double now_s() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs fn in a child; the child writes a Measure back through a pipe.
Measure in_child(const std::function<Measure()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Measure m = fn();
    if (write(fds[1], &m, sizeof m) != sizeof m) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Measure m;
  if (read(fds[0], &m, sizeof m) != sizeof m) m.rows = -1;
  close(fds[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  m.peak_kb = ru.ru_maxrss;
  return m;
}

void make_source(const std::string& file, long rows) {
  fs::remove(file);
  const std::string sql = std::string(kCreate) +
                          "; WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE "
                          "i < " +
                          std::to_string(rows) +
                          ") INSERT INTO t SELECT i, 'C' || i, '品名 ' || i || ' of the item', i * "
                          "0.25, date('2020-01-01', '+' || (i % 1500) || ' days') FROM c;";
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("sqlite3", "sqlite3", file.c_str(), sql.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "cannot make the source with the sqlite3 shell\n");
    std::exit(1);
  }
}

Measure through_pipeline(const std::string& src, const std::string& dst) {
  int argc = 1;
  char name[] = "bench_pipeline";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  rt::PipelineDef def;
  def.name = "pipe_bench";
  def.source_table = "t";
  def.source_select = kSelect;
  def.destination_table = "t";
  auto column = [](const char* n, rt::PipeColumnType type, bool key, bool nullable) {
    rt::PipeColumn c;
    c.name = n;
    c.type = type;
    c.key = key;
    c.nullable = nullable;
    return c;
  };
  using T = rt::PipeColumnType;
  def.columns = {column("id", T::Integer, true, false), column("code", T::Text, false, false),
                 column("name", T::Text, false, true), column("price", T::Real, false, true),
                 column("day", T::Text, false, true)};
  rt::register_pipeline(def);

  rt::Transaction source, destination;
  source.DBParm = "ConnectString='Driver=SQLite3;Database=" + src + ";StepAPI=1'";
  destination.DBParm = "ConnectString='Driver=SQLite3;Database=" + dst + "'";
  if (source.connect() != 0 || destination.connect() != 0) return {};
  rt::DataStore errors;
  rt::Pipeline pipe("pipe_bench");
  Measure m;
  double last = now_s();
  pipe.process_input = [&] {
    const double t = now_s();
    m.max_gap_ms = std::max(m.max_gap_ms, (t - last) * 1000);
    last = t;
    ++m.meters;
    QCoreApplication::processEvents();
  };
  const double start = now_s();
  last = start;
  const int rc = pipe.Start(source, destination, errors);
  m.seconds = now_s() - start;
  m.end_ms = (now_s() - last) * 1000;
  m.rows = rc == rt::pipe_result::done ? pipe.RowsWritten : -1;
  if (rc != rt::pipe_result::done)
    std::fprintf(stderr, "pipeline: %d %s\n", rc, pipe.error_text().c_str());
  return m;
}

Measure through_sqlite(const std::string& src, const std::string& dst) {
  Measure m;
  const double start = now_s();
  m.rows = sqlite_copy_rows(src.c_str(), dst.c_str(), kCreate, kSelect, kInsert);
  m.seconds = now_s() - start;
  return m;
}

Measure through_shell(const std::string& src, const std::string& dst, long rows) {
  const std::string sql =
      std::string(kCreate) + "; ATTACH '" + src + "' AS s; INSERT INTO t SELECT * FROM s.t;";
  Measure m;
  const double start = now_s();
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("sqlite3", "sqlite3", dst.c_str(), sql.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  m.seconds = now_s() - start;
  m.peak_kb = ru.ru_maxrss;
  m.rows = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? rows : -1;
  return m;
}

double rate(const Measure& m) {
  return m.rows > 0 && m.seconds > 0 ? m.rows / m.seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Row counts may be given on the command line; the default is the pair the goal names.
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {100000L, 1000000L};
  const fs::path dir =
      fs::temp_directory_path() / ("qovi-bench-pipeline-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string src = (dir / "src.db").string();
  const std::string dst = (dir / "dst.db").string();
  std::printf("%9s | %12s %12s %12s | %8s %8s | %8s %8s %8s | %7s %7s %6s\n", "rows", "pipeline/s",
              "(a) lib/s", "(b) shell/s", "p/(a)", "p/(b)", "peak p", "peak a", "peak b", "gap ms",
              "end ms", "meter");
  bool goal = true;
  for (long rows : sizes) {
    make_source(src, rows);
    fs::remove(dst);
    const Measure p = in_child([&] { return through_pipeline(src, dst); });
    fs::remove(dst);
    const Measure a = in_child([&] { return through_sqlite(src, dst); });
    fs::remove(dst);
    const Measure b = through_shell(src, dst, rows);
    fs::remove(dst);
    if (p.rows != rows || a.rows != rows || b.rows != rows) {
      std::fprintf(stderr, "a copy failed (%ld, %ld, %ld rows)\n", p.rows, a.rows, b.rows);
      return 1;
    }
    std::printf(
        "%9ld | %12.0f %12.0f %12.0f | %8.2f %8.2f | %6ldMB %6ldMB %6ldMB | %7.1f %7.1f %6ld\n",
        rows, rate(p), rate(a), rate(b), rate(p) / rate(a), rate(p) / rate(b), p.peak_kb / 1024,
        a.peak_kb / 1024, b.peak_kb / 1024, p.max_gap_ms, p.end_ms, p.meters);
    goal = goal && rate(p) >= 0.5 * rate(a) && p.max_gap_ms <= 100;
  }
  fs::remove_all(dir);
  std::printf("goal (pipeline >= 0.5 x (a), input at least every 100 ms): %s\n",
              goal ? "met" : "not met");
  return 0;
}

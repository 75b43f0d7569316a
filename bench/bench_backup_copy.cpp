// Backup copy speed: rt::copy_file_replace against /bin/cp on the same 200 MB file, and the
// exit backup (rt::backup_database: checks, shared lock, copy) against copy_file_replace on a
// 200 MB SQLite database.
// Usage: bench_backup_copy [folder] (default: $TMPDIR or /tmp)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/database_backup.h"
#include "runtime/core/file_ops.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Fills the file with random numbers from a fixed seed, so each run copies the same bytes and a
// file system that compresses gains nothing on them. Returns false when the open or a write fails.
bool make_source(const std::string& path, size_t bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::vector<char> block(1 << 20);
  std::mt19937_64 gen(7);
  for (size_t done = 0; done < bytes; done += block.size()) {
    for (size_t i = 0; i + 8 <= block.size(); i += 8) {
      uint64_t v = gen();
      std::copy_n(reinterpret_cast<const char*>(&v), 8, block.data() + i);
    }
    // The last write is cut to what remains. For 200 MB there is nothing to cut: 200 blocks of 1
    // MB fit exactly.
    size_t n = std::min(block.size(), bytes - done);
    // A short write counts as a failure; the loop does not go on from where it stopped.
    if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) {
      ::close(fd);
      return false;
    }
  }
  ::fsync(fd);
  ::close(fd);
  return true;
}

// Runs a program with one or two arguments and waits for it. A null b ends the argument list
// early, which is how time_cp hands sync a single path.
bool run(const char* prog, const char* arg0, const std::string& a, const char* b) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(prog, arg0, a.c_str(), b, static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves without flushing the stdio buffers copied from
    // the parent, and 127 makes the parent report a failure.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status, so it also counts as failed.
  bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ok) std::fprintf(stderr, "%s failed\n", arg0);
  return ok;
}

// cp alone, and cp followed by sync of the copy (the same durability as copy_file_replace).
double time_cp(const std::string& from, const std::string& to, bool then_sync) {
  // The time includes starting the process and waiting for it, and with then_sync that of a second
  // process.
  auto t0 = Clock::now();
  run("/bin/cp", "cp", from, to.c_str());
  if (then_sync) run("/bin/sync", "sync", to, nullptr);
  return seconds_since(t0);
}

double time_copy_file_replace(const std::string& from, const std::string& to) {
  auto t0 = Clock::now();
  bool ok = rt::copy_file_replace(from, to);
  // Taken before any message is printed, so that output is not part of the time.
  double s = seconds_since(t0);
  if (!ok) std::fprintf(stderr, "copy_file_replace failed\n");
  return s;
}

double time_backup_database(const std::string& from, const std::string& to) {
  auto t0 = Clock::now();
  // The last argument matches the table that make_database creates.
  rt::DatabaseBackupResult r = rt::backup_database(from, to, 2000, "data");
  double s = seconds_since(t0);
  if (r != rt::DatabaseBackupResult::Copied)
    std::fprintf(stderr, "backup_database: %s\n", rt::to_string(r));
  return s;
}

// A database of about `megabytes` MB through the sqlite3 shell: one user, the rest pictures.
bool make_database(const std::string& path, int megabytes) {
  // 256 rows of 4000 random bytes make up each megabyte. For 200 that is 51,200 rows, or
  // 204,800,000 bytes of pictures before SQLite's own overhead.
  const std::string sql =
      "CREATE TABLE data (uid varchar(20) PRIMARY KEY, data varchar(200), qx integer);"
      "INSERT INTO data VALUES ('admin', 'hash', 0);"
      "CREATE TABLE hbp (cpzl varchar(50), mc varchar(50), pic blob);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(megabytes * 256) +
      ") INSERT INTO hbp SELECT 'stamps', 'item ' || i, randomblob(4000) FROM n;";
  return run("/usr/bin/sqlite3", "sqlite3", path, sql.c_str());
}

// Takes a copy, so the caller's order stays as it was. The list must not be empty. Of three times
// it returns the second smallest; an even count would give the upper of the two middle ones.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TMPDIR");
  // The argument wins, then a TMPDIR that is set and not empty, then /tmp.
  std::string base = argc > 1 ? argv[1] : (tmp && *tmp ? tmp : "/tmp");
  std::string dir = base + "/bench_backup_copy.XXXXXX";
  // mkdtemp writes the unique name over the X's in dir itself, so the paths below must be built
  // after this call.
  if (!mkdtemp(dir.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string src = dir + "/qovi.mdb";
  const std::string dst_cp = dir + "/cp.bak";
  const std::string dst_rt = dir + "/rt.bak";
  constexpr size_t kBytes = 200u << 20;
  if (!make_source(src, kBytes)) {
    std::perror("write source");
    fs::remove_all(dir);
    return 1;
  }

  std::vector<double> cp_times, cp_sync_times, rt_times;
  for (int round = 0; round < 3; ++round) {
    // Alternate, each into a fresh target, so neither one always runs on a warmer cache.
    fs::remove(dst_cp);
    fs::remove(dst_rt);
    ::sync();
    // The sync before each timed copy writes out what earlier steps left in the cache, so their
    // disk traffic is not charged to this one.
    cp_times.push_back(time_cp(src, dst_cp, false));
    fs::remove(dst_cp);
    ::sync();
    cp_sync_times.push_back(time_cp(src, dst_cp, true));
    ::sync();
    rt_times.push_back(time_copy_file_replace(src, dst_rt));
  }
  const std::string db = dir + "/db/qovi.mdb";
  const std::string dst_db_rt = dir + "/db.rt.bak";
  const std::string dst_db_backup = dir + "/db.backup.bak";
  // SQLite creates a missing file but not a missing folder, so this must come before
  // make_database.
  fs::create_directory(dir + "/db");
  if (!make_database(db, static_cast<int>(kBytes >> 20))) {
    fs::remove_all(dir);
    return 1;
  }
  std::vector<double> db_rt_times, db_backup_times;
  for (int round = 0; round < 3; ++round) {
    fs::remove(dst_db_rt);
    fs::remove(dst_db_backup);
    ::sync();
    // Both timings copy the same database, so their ratio shows what the checks and the lock add
    // to the plain copy.
    db_rt_times.push_back(time_copy_file_replace(db, dst_db_rt));
    ::sync();
    db_backup_times.push_back(time_backup_database(db, dst_db_backup));
  }

  // Looks at the targets left by the last round and compares sizes only, not contents. The result
  // decides the exit code.
  const bool same =
      fs::file_size(dst_rt) == kBytes && fs::file_size(dst_db_backup) == fs::file_size(db);
  const double cp_s = median(cp_times), cp_sync_s = median(cp_sync_times);
  const double rt_s = median(rt_times);
  std::printf("file: %zu MB in %s\n", kBytes >> 20, dir.c_str());
  std::printf("cp:                median %.3f s\n", cp_s);
  std::printf("cp + sync:         median %.3f s\n", cp_sync_s);
  std::printf("copy_file_replace: median %.3f s (temp file, fsync, rename)\n", rt_s);
  // The goal is only printed; missing it does not change the exit code.
  std::printf("ratio to cp: %.2f (goal <= 1.10)%s\n", rt_s / cp_s, same ? "" : "  SIZE MISMATCH");
  std::printf("ratio to cp + sync: %.2f\n", rt_s / cp_sync_s);
  const double db_rt_s = median(db_rt_times), db_backup_s = median(db_backup_times);
  std::printf("database: %ju MB\n", static_cast<uintmax_t>(fs::file_size(db) >> 20));
  std::printf("copy_file_replace: median %.3f s\n", db_rt_s);
  std::printf("backup_database:   median %.3f s (header, quick_check, shared lock, copy)\n",
              db_backup_s);
  std::printf("ratio to copy_file_replace: %.2f\n", db_backup_s / db_rt_s);
  fs::remove_all(dir);
  return same ? 0 : 1;
}

/*
 * File helpers on plain POSIX calls, built around a copy that replaces its target in one step. The
 * data goes to a hidden temporary in the target's folder, is synced, and only then gets the
 * target's name, so a failure before that leaves the old file alone. Cleanup of leftovers relies
 * on the same temporary name pattern, so the two must change together.
 */
#include "runtime/core/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <memory>

namespace rt {
namespace {

// Read once per copy, at its start; a change during a copy affects only later ones.
std::atomic<long long> g_fault_after{-1};

std::string dir_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// write() may take fewer bytes than asked, so the pointer and the rest move on until nothing is
// left.
bool write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Starts writing the new range to disk while the copy goes on, so that the final fsync has
// little left to wait for.
void start_writeback(int fd, long long offset, long long n) {
  ::sync_file_range(fd, offset, n, SYNC_FILE_RANGE_WRITE);
}

// Copies the whole of in to out. limit < 0: no limit; otherwise fails once limit bytes
// have been written (the test fault).
bool copy_contents(int in, int out, long long limit) {
  long long done = 0;
  bool kernel_copy = true;
  std::unique_ptr<char[]> buf;
  constexpr size_t kChunk = 8 << 20;
  for (;;) {
    size_t want = kChunk;
    if (limit >= 0) {
      // With limit 100 a 100-byte file still succeeds, since the probe at offset 100 finds the
      // end, while a 101-byte file fails after 100 bytes.
      if (done >= limit) {
        // Only a failure if there is still something to copy.
        char probe;
        ssize_t r = ::pread(in, &probe, 1, done);
        return r == 0;
      }
      want = static_cast<size_t>(std::min<long long>(want, limit - done));
    }
    if (kernel_copy) {
      // Null offsets make the kernel use and advance both descriptors' own positions, so the next
      // round goes on where this one stopped.
      ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, want, 0);
      if (n > 0) {
        start_writeback(out, done, n);
        done += n;
        continue;
      }
      if (n == 0) return true;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP &&
          errno != EBADF)
        return false;
      kernel_copy = false;  // not supported here: plain reads and writes
      // Puts both descriptors at the bytes already copied, so the fallback can take over partway
      // without a gap or a repeat.
      if (::lseek(in, done, SEEK_SET) < 0 || ::lseek(out, done, SEEK_SET) < 0) return false;
    }
    if (!buf) buf = std::make_unique<char[]>(kChunk);
    ssize_t n = ::read(in, buf.get(), want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!write_all(out, buf.get(), static_cast<size_t>(n))) return false;
    start_writeback(out, done, n);
    done += n;
  }
}

}  // namespace

void set_copy_fault_after_bytes(long long n) {
  g_fault_after = n < 0 ? -1 : n;
}

bool copy_file_replace(const std::string& from, const std::string& to, bool fail_if_exists) {
  if (from.empty() || to.empty()) return false;
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  struct stat tst;
  if (::stat(to.c_str(), &tst) == 0) {
    if (fail_if_exists || S_ISDIR(tst.st_mode)) {
      ::close(in);
      return false;
    }
  }
  // In the target's own folder, because rename() and link() cannot cross file systems. For
  // "/a/b.db" the template is "/a/.b.db.XXXXXX".
  std::string tmpl = dir_of(to) + "/." + base_of(to) + ".XXXXXX";
  int out = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = copy_contents(in, out, g_fault_after.load());
  ok = ok && ::fchmod(out, 0600) == 0;
  // Must come before the rename: otherwise a power loss could leave the new name on data that
  // never reached the disk.
  ok = ok && ::fsync(out) == 0;
  // close() stands first so that it runs even when an earlier step failed; its own error also
  // fails the copy.
  ok = ::close(out) == 0 && ok;
  ::close(in);
  if (ok && fail_if_exists) {
    // link() refuses an existing name, so a target that appeared meanwhile is kept.
    ok = ::link(tmpl.c_str(), to.c_str()) == 0;
    ::unlink(tmpl.c_str());
  } else if (ok) {
    // Replaces the target atomically: whoever opens the name gets the whole old file or the whole
    // new one.
    ok = ::rename(tmpl.c_str(), to.c_str()) == 0;
  }
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  // Syncs the folder so that the new name itself survives a power loss. The target is already in
  // place, so a failure here does not change the result.
  int dfd = ::open(dir_of(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

int remove_stale_temporaries(const std::string& target) {
  const std::string dir = dir_of(target);
  const std::string prefix = "." + base_of(target) + ".";
  constexpr size_t kRandom = 6;  // mkostemp's XXXXXX
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // For target "b.db" the prefix ".b.db." has 6 characters, so only names of exactly 12 go on;
    // ".b.db.old" does not.
    if (name.size() != prefix.size() + kRandom || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    bool random = true;
    for (size_t i = prefix.size(); i < name.size(); ++i)
      random = random && std::isalnum(static_cast<unsigned char>(name[i]));
    struct stat st;
    const std::string path = dir + "/" + name;
    // lstat() does not follow links, so a symbolic link with a matching name is left alone.
    if (!random || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

bool create_directory(const std::string& path) {
  return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

std::string module_file_name() {
  char buf[PATH_MAX + 1];
  // readlink() adds no NUL, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

std::string join_path(std::string_view dir, std::string_view name) {
  size_t b = 0;
  while (b < name.size() && name[b] == '/') ++b;
  name.remove_prefix(b);
  if (dir.empty()) return std::string(name);
  // Stops at one character so that the root stays "/": "/" and "x" give "/x", "a//" and "/x" give
  // "a/x".
  size_t e = dir.size();
  while (e > 1 && dir[e - 1] == '/') --e;
  dir = dir.substr(0, e);
  std::string out(dir);
  if (out != "/") out += '/';
  out += name;
  return out;
}

}  // namespace rt

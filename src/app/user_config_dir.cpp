/*
 * Finds or makes the per-user settings folder and reads and writes small files there. Writing goes
 * through a temporary file that is renamed at the end, so a reader sees the old content or the
 * new, never a part.
 */
#include "app/user_config_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool make_dir(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  // An existing path is fine as long as it is a directory, which stat() checks through symbolic
  // links too.
  if (errno != EEXIST) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p: the parents of an XDG folder may not exist yet on a new account.
bool make_dirs(const std::string& path) {
  // Starting at 1 skips the root slash: /home/a/.config makes /home, then /home/a, and the whole
  // path last.
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    if (!make_dir(path.substr(0, at))) return false;
  return make_dir(path);
}

}  // namespace

std::string user_config_dir() {
  std::string base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') {
    base = x;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    return "";
  }
  if (!make_dirs(base)) return "";
  std::string dir = base + "/qovi";
  return make_dir(dir) ? dir : "";
}

bool read_private_file(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  content = s.str();
  return !in.bad();
}

bool write_private_file(const std::string& path, const std::string& content) {
  const std::string tmp = path + ".tmp";
  ::unlink(tmp.c_str());
  // O_EXCL insists on a new file, so mode 0600 applies and no older file's mode is inherited;
  // hence the unlink before it.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const char* p = content.data();
  size_t left = content.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // write() may take only part of the data; the loop goes on with the rest.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename. The call stands before "&& ok" so that it runs
  // even after a failed write, as does close().
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

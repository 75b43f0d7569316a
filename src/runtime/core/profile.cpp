#include "runtime/core/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "runtime/core/text.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

std::mutex g_write_mutex;

struct Line {
  std::string raw;  // the bytes as in the file, without the line end
  std::string eol;  // "\n", "\r\n" or "" (last line without a line end)
};

enum class Kind { Other, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  std::string name;  // section or key name (UTF-8, trimmed)
  std::string value;
};

struct IniFile {
  std::vector<Line> lines;
  bool gb18030 = false;
  std::string eol = "\n";
};

std::string_view trim_ws(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string resolve(const std::string& file) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(file), ec);
  if (ec) return file;
  // Writing through a link replaces the file it points to, not the link.
  if (fs::is_symlink(p, ec)) {
    fs::path target = fs::weakly_canonical(p, ec);
    if (!ec) p = target;
  }
  return p.string();
}

// Reads the whole file. Missing file: empty content. Other errors: nullopt.
std::optional<std::string> read_bytes(const std::string& path, bool* exists) {
  *exists = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::string();
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  *exists = true;
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

IniFile split(const std::string& bytes) {
  IniFile f;
  f.gb18030 = !is_valid_utf8(bytes);
  bool eol_known = false;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t nl = bytes.find('\n', at);
    Line l;
    if (nl == std::string::npos) {
      l.raw = bytes.substr(at);
      at = bytes.size();
    } else {
      size_t end = nl;
      if (end > at && bytes[end - 1] == '\r') {
        --end;
        l.eol = "\r\n";
      } else {
        l.eol = "\n";
      }
      l.raw = bytes.substr(at, end - at);
      at = nl + 1;
      if (!eol_known) {
        f.eol = l.eol;
        eol_known = true;
      }
    }
    f.lines.push_back(std::move(l));
  }
  return f;
}

Parsed parse(const IniFile& f, size_t index) {
  std::string text = f.gb18030 ? gb18030_to_utf8(f.lines[index].raw) : f.lines[index].raw;
  std::string_view t = text;
  if (index == 0 && t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
  t = trim_ws(t);
  Parsed p;
  if (t.empty() || t[0] == ';') return p;
  if (t[0] == '[') {
    size_t close = t.find(']');
    std::string_view name = t.substr(1, close == std::string_view::npos ? t.npos : close - 1);
    p.kind = Kind::Section;
    p.name = std::string(trim_ws(name));
    return p;
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return p;
  p.name = std::string(trim_ws(t.substr(0, eq)));
  if (p.name.empty()) return p;
  p.kind = Kind::Key;
  p.value = std::string(trim_ws(t.substr(eq + 1)));
  return p;
}

// Where a key sits: the line of its section's header and of the key itself.
struct Where {
  std::optional<size_t> section;  // first matching section header
  std::optional<size_t> key;      // first matching key in a matching section
  size_t last_in_section = 0;     // last non-blank line of that first section
};

Where locate(const IniFile& f, std::string_view section, std::string_view key) {
  Where w;
  bool inside = false;
  bool first_section = false;
  for (size_t i = 0; i < f.lines.size(); ++i) {
    Parsed p = parse(f, i);
    if (p.kind == Kind::Section) {
      inside = same_name(p.name, section);
      first_section = inside && !w.section;
      if (first_section) {
        w.section = i;
        w.last_in_section = i;
      }
      continue;
    }
    if (!inside) continue;
    if (first_section && !trim_ws(f.lines[i].raw).empty()) w.last_in_section = i;
    if (p.kind == Kind::Key && !w.key && same_name(p.name, key)) w.key = i;
  }
  return w;
}

mode_t new_file_mode() {
  static std::once_flag once;
  static mode_t mask = 022;
  std::call_once(once, [] {
    mask = ::umask(022);
    ::umask(mask);
  });
  return 0666 & ~mask;
}

bool replace_file(const std::string& path, const std::string& bytes, mode_t mode) {
  fs::path p(path);
  std::string dir = p.parent_path().string();
  if (dir.empty()) dir = ".";
  std::string tmpl = dir + "/." + p.filename().string() + ".XXXXXX";
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  const char* d = bytes.data();
  size_t left = bytes.size();
  while (ok && left > 0) {
    ssize_t n = ::write(fd, d, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    d += n;
    left -= static_cast<size_t>(n);
  }
  ok = ok && ::fchmod(fd, mode) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmpl.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

std::string profile_string(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& def) {
  bool exists = false;
  std::optional<std::string> bytes = read_bytes(resolve(file), &exists);
  if (!bytes || !exists) return def;
  IniFile f = split(*bytes);
  Where w = locate(f, trim_ws(section), trim_ws(key));
  if (!w.key) return def;
  return parse(f, *w.key).value;
}

int set_profile_string(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value) {
  std::string_view sec = trim_ws(section);
  std::string_view k = trim_ws(key);
  if (sec.empty() || k.empty() || file.empty()) return -1;
  std::lock_guard lock(g_write_mutex);
  const std::string path = resolve(file);
  bool exists = false;
  std::optional<std::string> bytes = read_bytes(path, &exists);
  if (!bytes) return -1;  // unreadable: never overwrite what could not be read
  mode_t mode = new_file_mode();
  if (exists) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  }
  IniFile f = split(*bytes);
  auto enc = [&](const std::string& s) { return f.gb18030 ? utf8_to_gb18030(s) : s; };
  const std::string entry = enc(std::string(k) + "=" + value);
  Where w = locate(f, sec, k);
  if (w.key) {
    f.lines[*w.key].raw = entry;
  } else if (w.section) {
    size_t after = w.last_in_section;
    if (f.lines[after].eol.empty()) f.lines[after].eol = f.eol;
    f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, Line{entry, f.eol});
  } else {
    if (!f.lines.empty() && f.lines.back().eol.empty()) f.lines.back().eol = f.eol;
    f.lines.push_back(Line{enc("[" + std::string(sec) + "]"), f.eol});
    f.lines.push_back(Line{entry, f.eol});
  }
  std::string out;
  out.reserve(bytes->size() + entry.size() + 64);
  for (const Line& l : f.lines) {
    out += l.raw;
    out += l.eol;
  }
  return replace_file(path, out, mode) ? 1 : -1;
}

}  // namespace rt

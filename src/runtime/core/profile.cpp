#include "runtime/core/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  std::string eol;  // "\n", "\r\n", "\r" or "" (last line without a line end)
};

enum class Kind { Other, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  std::string name;  // section or key name (UTF-8, trimmed, as spelled in the file)
  std::string value;
  bool has_value = false;  // false for a key line without "="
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

// One matching pair of double or single quotes around the whole text is dropped.
std::string_view unquote(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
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

bool has_line_break(std::string_view s) {
  return s.find_first_of("\r\n") != s.npos;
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

// Chinese text in GB18030 can happen to form valid UTF-8: 证券 is D6 A4 C8 AF, which
// decodes to a Hebrew accent and a Latin letter. Text this program writes in UTF-8 has its
// Chinese in three-byte sequences, so a valid UTF-8 file whose only non-ASCII text is
// two-byte sequences outside Latin-1, and which reads cleanly as GB18030, is GB18030.
bool looks_like_gb18030(const std::string& bytes) {
  if (!is_valid_utf8(bytes)) return true;
  bool beyond_latin1 = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) continue;
    if (c >= 0xE0) return false;  // three or four bytes: real UTF-8
    const auto next = static_cast<unsigned char>(bytes[i + 1]);
    const unsigned code = ((c & 0x1Fu) << 6) | (next & 0x3Fu);
    if (code >= 0x100) beyond_latin1 = true;
    ++i;
  }
  return beyond_latin1 && utf8_to_gb18030(gb18030_to_utf8(bytes)) == bytes;
}

IniFile split(const std::string& bytes) {
  IniFile f;
  f.gb18030 = looks_like_gb18030(bytes);
  bool eol_known = false;
  size_t at = 0;
  while (at < bytes.size()) {
    // CR LF, LF and a lone CR all end a line.
    size_t end = bytes.find_first_of("\r\n", at);
    Line l;
    if (end == std::string::npos) {
      l.raw = bytes.substr(at);
      at = bytes.size();
    } else {
      size_t next = end + 1;
      if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
      l.raw = bytes.substr(at, end - at);
      l.eol = bytes.substr(end, next - end);
      at = next;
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
    // The name runs to the last "]"; a line without one is no header.
    size_t close = t.rfind(']');
    if (close != std::string_view::npos) {
      p.kind = Kind::Section;
      p.name = std::string(trim_ws(t.substr(1, close - 1)));
      return p;
    }
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    p.kind = Kind::Key;  // a key without a value: reads as missing, a write replaces it
    p.name = std::string(t);
    return p;
  }
  p.name = std::string(trim_ws(t.substr(0, eq)));
  if (p.name.empty()) return p;
  p.kind = Kind::Key;
  p.has_value = true;
  p.value = std::string(trim_ws(t.substr(eq + 1)));
  return p;
}

// Where a key sits. Only the first section of a name counts; later ones are ignored.
struct Where {
  std::optional<size_t> section;  // first matching section header
  std::optional<size_t> key;      // first matching key in that section
  std::string key_name;           // the key as spelled in the file
  size_t last_in_section = 0;     // last non-blank line of that section
};

Where locate(const IniFile& f, std::string_view section, std::string_view key) {
  Where w;
  bool inside = false;
  for (size_t i = 0; i < f.lines.size(); ++i) {
    Parsed p = parse(f, i);
    if (p.kind == Kind::Section) {
      if (inside) break;
      inside = !w.section && same_name(p.name, section);
      if (inside) {
        w.section = i;
        w.last_in_section = i;
      }
      continue;
    }
    if (!inside) continue;
    if (!trim_ws(f.lines[i].raw).empty()) w.last_in_section = i;
    if (p.kind == Kind::Key && !w.key && same_name(p.name, key)) {
      w.key = i;
      w.key_name = p.name;
    }
  }
  return w;
}

// The settings hold the household's paths and choices: a new file is the user's alone.
constexpr mode_t kNewFileMode = 0600;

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
  std::string_view fallback = def;
  fallback = fallback.substr(0, fallback.find_last_not_of(' ') + 1);  // npos + 1 == 0
  fallback = unquote(fallback);
  bool exists = false;
  std::optional<std::string> bytes = read_bytes(resolve(file), &exists);
  if (!bytes || !exists) return std::string(fallback);
  IniFile f = split(*bytes);
  Where w = locate(f, trim_ws(section), trim_ws(key));
  if (!w.key) return std::string(fallback);
  Parsed p = parse(f, *w.key);
  if (!p.has_value) return std::string(fallback);
  return std::string(unquote(p.value));
}

int set_profile_string(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value) {
  std::string_view sec = trim_ws(section);
  std::string_view k = trim_ws(key);
  if (sec.empty() || k.empty() || file.empty()) return -1;
  // A line break would end the line early and write a key (or section) of its own.
  if (has_line_break(sec) || has_line_break(k) || has_line_break(value)) return -1;
  std::string_view v = value;
  v.remove_prefix(std::min(v.size(), v.find_first_not_of(" \t")));
  std::lock_guard lock(g_write_mutex);
  const std::string path = resolve(file);
  bool exists = false;
  std::optional<std::string> bytes = read_bytes(path, &exists);
  if (!bytes) return -1;  // unreadable: never overwrite what could not be read
  mode_t mode = kNewFileMode;
  if (exists) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    // A read-only file stays as it is, even for root, who could replace it.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return -1;
    mode = st.st_mode & 07777;
  }
  IniFile f = split(*bytes);
  auto enc = [&](const std::string& s) { return f.gb18030 ? utf8_to_gb18030(s) : s; };
  Where w = locate(f, sec, k);
  const std::string entry = enc((w.key ? w.key_name : std::string(k)) + "=" + std::string(v));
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

/*
 * Measures and slices UTF-8 text in GB18030 bytes, and converts between the two encodings through
 * iconv. The slicing functions and pos() first cut the text into pieces(), each with its UTF-8
 * range and its GB width, then count in widths while slicing the original UTF-8 bytes. The
 * converters live per thread and are reused, so convert() resets their state on each call. Number
 * parsing and date formatting stand apart and use no conversion.
 */
#include "runtime/core/text.h"

#include <iconv.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace rt {
namespace {

// One converter per direction and thread; iconv_open is far too slow to call per character.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  // A copy would close the same iconv handle twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts in; bytes that cannot be converted are copied through unchanged when
  // keep_bad is set, otherwise the conversion fails (returns false).
  bool convert(std::string_view in, std::string& out, bool keep_bad) {
    out.clear();
    // Without a converter the input comes back unchanged and marked as failed, whatever keep_bad
    // says.
    if (!ok()) {
      out.assign(in);
      return false;
    }
    // Clears the state left by an earlier call, which may have returned in the middle of its text.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[4096];
    bool clean = true;
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buf, dst - buf);
      if (r == static_cast<size_t>(-1)) {
        // A full output buffer is no error: iconv has advanced src and left, so the loop goes on
        // from there.
        if (errno == E2BIG) continue;
        clean = false;
        if (!keep_bad) return false;
        // EILSEQ or EINVAL (truncated tail): pass one byte through and resync.
        out.push_back(*src);
        ++src;
        --left;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    char* dst = buf;
    size_t room = sizeof buf;
    iconv(cd_, nullptr, nullptr, &dst, &room);
    out.append(buf, dst - buf);
    return clean;
  }

 private:
  iconv_t cd_;
};

Converter& to_gb() {
  thread_local Converter c("GB18030", "UTF-8");
  return c;
}
Converter& from_gb() {
  thread_local Converter c("UTF-8", "GB18030");
  return c;
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
size_t utf8_seq_len(std::string_view s, size_t i) {
  unsigned char c = s[i];
  if (c < 0x80) return 1;
  size_t n;
  unsigned cp;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads begin at 0xC2.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char cc = s[i + k];
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Rejects overlong forms, such as E0 80 80 for code point 0, and values past U+10FFFF; the next
  // line rejects surrogates.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return n;
}

// One character of the text: its UTF-8 byte range and its width in code-page-936 bytes.
struct Piece {
  size_t begin;
  size_t len;
  int width;
};

// An invalid byte becomes a piece of width 1, so the pieces cover the input without gaps and
// damaged text can still be sliced.
std::vector<Piece> pieces(std::string_view s) {
  std::vector<Piece> out;
  out.reserve(s.size());
  std::string tmp;
  for (size_t i = 0; i < s.size();) {
    size_t n = utf8_seq_len(s, i);
    if (n == 0) {
      out.push_back({i, 1, 1});
      ++i;
      continue;
    }
    int w = 1;
    // ASCII skips iconv; a character that cannot be converted counts its UTF-8 length.
    if (n > 1) {
      w = to_gb().convert(s.substr(i, n), tmp, false) ? static_cast<int>(tmp.size())
                                                      : static_cast<int>(n);
    }
    out.push_back({i, n, w});
    i += n;
  }
  return out;
}

// The bounds must fit T, as the result is cast after clamping. A result of 0 does not tell bad
// text from "0".
template <typename T>
T parse_clamped(std::string_view s, long long lo, long long hi) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  if (b == e) return 0;
  bool neg = false;
  if (s[b] == '+' || s[b] == '-') {
    neg = s[b] == '-';
    ++b;
  }
  if (b == e) return 0;
  long long v = 0;
  for (size_t i = b; i < e; ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    // Once v reaches LLONG_MAX / 20, further digits are checked but not added, so v cannot
    // overflow. By then it is far beyond the 16-bit and 32-bit bounds in use, and the clamp still
    // gives the right limit.
    if (v < LLONG_MAX / 20) v = v * 10 + (s[i] - '0');
  }
  if (neg) v = -v;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return static_cast<T>(v);
}

}  // namespace

int len_bytes(std::string_view utf8) {
  std::string out;
  if (to_gb().convert(utf8, out, false)) return static_cast<int>(out.size());
  return static_cast<int>(utf8.size());
}

std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string left_bytes(std::string_view s, int n) {
  if (n <= 0) return {};
  int used = 0;
  size_t end = 0;
  // Stops at the first character that would pass n: with "a中" and n = 2 the widths are 1 and 2, so
  // only "a" is kept.
  for (const Piece& p : pieces(s)) {
    if (used + p.width > n) break;
    used += p.width;
    end = p.begin + p.len;
  }
  return std::string(s.substr(0, end));
}

std::string right_bytes(std::string_view s, int n) {
  if (n <= 0) return {};
  std::vector<Piece> ps = pieces(s);
  int used = 0;
  size_t begin = s.size();
  for (auto it = ps.rbegin(); it != ps.rend(); ++it) {
    if (used + it->width > n) break;
    used += it->width;
    begin = it->begin;
  }
  return std::string(s.substr(begin));
}

std::string mid_bytes(std::string_view s, int start1, int n) {
  if (start1 < 1 || n == 0) return {};
  long long from = start1 - 1;
  // A negative n means up to the end of the text.
  long long to = n < 0 ? LLONG_MAX : from + n;
  long long at = 0;
  size_t begin = std::string_view::npos, end = 0;
  for (const Piece& p : pieces(s)) {
    long long next = at + p.width;
    // Takes the characters lying wholly inside the range. In "中ab" with start1 = 2 and n = 2 the
    // range is 1 to 3: 中 begins at 0 and is left out, "a" spans 2 to 3 and is taken.
    if (at >= from && next <= to) {
      if (begin == std::string_view::npos) begin = p.begin;
      end = p.begin + p.len;
    } else if (at >= to) {
      break;
    }
    at = next;
  }
  if (begin == std::string_view::npos) return {};
  return std::string(s.substr(begin, end - begin));
}

int pos(std::string_view haystack, std::string_view needle, int start1) {
  if (start1 < 1) start1 = 1;
  std::vector<Piece> ps = pieces(haystack);
  // Byte offset where the search starts and the widths before each character.
  long long at = 0;
  size_t from = haystack.size();
  bool found_start = false;
  for (const Piece& p : ps) {
    // A start inside a two-byte character moves on to the next character. A start past the last
    // character finds nothing, even for an empty needle.
    if (at >= start1 - 1) {
      from = p.begin;
      found_start = true;
      break;
    }
    at += p.width;
  }
  if (!found_start) return 0;
  size_t hit = haystack.find(needle, from);
  if (hit == std::string_view::npos) return 0;
  long long result = 0;
  // Turns the UTF-8 offset back into GB bytes: a hit right after one two-byte character gives 2 +
  // 1 = 3.
  for (const Piece& p : ps) {
    if (p.begin >= hit) break;
    result += p.width;
  }
  return static_cast<int>(result + 1);
}

int to_integer(std::string_view s) {
  return parse_clamped<int>(s, -32768, 32767);
}

long to_long(std::string_view s) {
  return parse_clamped<long>(s, INT_MIN, INT_MAX);
}

std::string format_datetime(const QDateTime& dt, std::string_view pattern) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  auto two = [](int v) {
    char b[16];
    snprintf(b, sizeof b, "%02d", v);
    return std::string(b);
  };
  // Matches tok at i, ignoring the case of the pattern; tok itself must be lower case.
  auto at = [&](size_t i, std::string_view tok) {
    if (i + tok.size() > pattern.size()) return false;
    for (size_t k = 0; k < tok.size(); ++k) {
      char c = pattern[i + k];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != tok[k]) return false;
    }
    return true;
  };
  std::string out;
  bool after_hour = false;  // "mm" right after an hour part means minutes
  for (size_t i = 0; i < pattern.size();) {
    if (at(i, "yyyy")) {
      char b[16];
      snprintf(b, sizeof b, "%04d", d.year());
      out += b;
      after_hour = false;
      i += 4;
    } else if (at(i, "yy")) {
      out += two(d.year() % 100);
      after_hour = false;
      i += 2;
    } else if (at(i, "mm")) {
      // In "hh:mm" the hour flag makes mm minutes; in "mm:ss" the look past colons and blanks
      // finds ss. In "yyyy-mm-dd" neither holds, so it is the month.
      size_t k = i + 2;
      while (k < pattern.size() && (pattern[k] == ':' || pattern[k] == ' ')) ++k;
      bool minutes = after_hour || at(k, "ss");
      out += two(minutes ? t.minute() : d.month());
      after_hour = false;
      i += 2;
    } else if (at(i, "dd")) {
      out += two(d.day());
      after_hour = false;
      i += 2;
    } else if (at(i, "hh")) {
      out += two(t.hour());
      after_hour = true;
      i += 2;
    } else if (at(i, "ss")) {
      out += two(t.second());
      after_hour = false;
      i += 2;
    } else {
      // Colons and blanks keep the hour flag, any other character ends it: "hh-mm" prints the
      // month.
      if (pattern[i] != ':' && pattern[i] != ' ') after_hour = false;
      out += pattern[i];
      ++i;
    }
  }
  return out;
}

int day_number(const QDate& d) {
  if (!d.isValid()) return 0;
  // Qt counts Monday as 1 and Sunday as 7: Sunday gives 7 % 7 + 1 = 1, Saturday 6 + 1 = 7.
  return d.dayOfWeek() % 7 + 1;
}

std::string utf8_to_gb18030(std::string_view utf8) {
  std::string out;
  to_gb().convert(utf8, out, true);
  return out;
}

std::string gb18030_to_utf8(std::string_view gb) {
  std::string out;
  from_gb().convert(gb, out, true);
  return out;
}

bool is_valid_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = utf8_seq_len(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace rt

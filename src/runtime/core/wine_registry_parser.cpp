/*
 * Reads Wine registry text line by line into keys and values. The first non-blank character of a
 * line decides whether it is a key, a value or a comment. A key line selects the current key and
 * the value lines after it are stored there, so the order of lines matters. Only hex data reads
 * past its own line. Text is gathered as UTF-16 units and handed out as UTF-8, and faults are
 * noted while reading goes on.
 */
#include "runtime/core/wine_registry_parser.h"

#include <optional>
#include <unordered_map>

namespace rt {
namespace {

// Only the first lines that fail are kept for the report; a hostile file may fail on every one.
constexpr size_t kMaxSkippedNoted = 20;

// Only A to Z change. Bytes of 0x80 and above pass through, so folding leaves multi-byte UTF-8
// characters whole and does not depend on the locale.
char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

void skip_blanks(std::string_view s, size_t& i) {
  while (i < s.size() && is_blank(s[i])) ++i;
}

// The lead byte tells the length and each following byte carries six bits. U+20AC falls in the
// three-byte range and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(const std::u16string& units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // Each half of a pair carries ten bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D << 10)
      // + 0x200 = 0x1F600.
      append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      append_utf8(out, 0xFFFD);
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

// The reverse of the pairing in utf16_to_utf8: 0x1F600 less 0x10000 is 0xF600, which splits into
// D83D and DE00.
void append_utf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

// Decodes one UTF-8 sequence at s[i]; an invalid byte counts as one U+FFFD.
char32_t decode_utf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The sequence would run past the end of the text. Checking here lets the loop below index s
  // without a test of its own.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Steps over the lead byte alone, so the byte that did not fit is read again by itself. In
      // C3 22 the quote still ends the string instead of being swallowed.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // The smallest code point that needs each length, indexed by extra. C0 AF would decode to 0x2F,
  // which is below 0x80 and so an overlong form; surrogates and values above 0x10FFFF are refused
  // as well.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += extra + 1;
  return cp;
}

// Reads an escaped string from s[i] up to the unescaped terminator (exclusive; i ends past
// it). Escapes: \\ \" \a \b \e \f \n \r \t \v, \xNNNN (up to four hex digits, a UTF-16 unit),
// \NNN (octal); any other escaped character stands for itself. nullopt when the terminator
// is missing.
std::optional<std::string> read_escaped(std::string_view s, size_t& i, char terminator) {
  // Held as UTF-16 because an \x escape is one unit, not one character: \xd83d\xde00 only becomes
  // a single character when the whole string is converted at the end.
  std::u16string units;
  while (i < s.size()) {
    const char c = s[i];
    if (c == terminator) {
      ++i;
      return utf16_to_utf8(units);
    }
    if (c != '\\') {
      append_utf16(units, decode_utf8(s, i));
      continue;
    }
    ++i;
    if (i >= s.size()) return std::nullopt;
    const char e = s[i++];
    switch (e) {
      case 'a':
        units += u'\a';
        break;
      case 'b':
        units += u'\b';
        break;
      case 'e':
        units += u'\x1b';
        break;
      case 'f':
        units += u'\f';
        break;
      case 'n':
        units += u'\n';
        break;
      case 'r':
        units += u'\r';
        break;
      case 't':
        units += u'\t';
        break;
      case 'v':
        units += u'\v';
        break;
      case 'x': {
        unsigned v = 0;
        int n = 0;
        // Takes as many digits as it can, up to four, so a literal hex digit right after a shorter
        // escape is read as part of it. "\x41g" is 'A' followed by 'g'.
        while (n < 4 && i < s.size() && hex_digit(s[i]) >= 0) {
          v = v * 16 + static_cast<unsigned>(hex_digit(s[i++]));
          ++n;
        }
        // With no digit after it, \x stands for a plain 'x'.
        units += n > 0 ? static_cast<char16_t>(v) : u'x';
        break;
      }
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7': {
        unsigned v = static_cast<unsigned>(e - '0');
        // At most three octal digits, so "\101" is 65, 'A', and the largest value, 0777 = 511,
        // fits one unit.
        for (int n = 1; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n)
          v = v * 8 + static_cast<unsigned>(s[i++] - '0');
        units += static_cast<char16_t>(v);
        break;
      }
      default:
        // A backslash before any other character keeps it (this is how \\ and \" read).
        --i;
        append_utf16(units, decode_utf8(s, i));
        break;
    }
  }
  return std::nullopt;
}

// Reads hexadecimal digits (at most 8) at s[i].
std::optional<unsigned> read_hex_number(std::string_view s, size_t& i) {
  unsigned v = 0;
  int n = 0;
  while (i < s.size() && hex_digit(s[i]) >= 0) {
    // Eight digits fill 32 bits; a ninth is refused rather than letting v overflow. Leading zeros
    // count too.
    if (++n > 8) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(hex_digit(s[i++]));
  }
  if (n == 0) return std::nullopt;
  return v;
}

bool is_string_type(unsigned type) {
  return type == static_cast<unsigned>(RegistryType::String) ||
         type == static_cast<unsigned>(RegistryType::ExpandString) ||
         type == static_cast<unsigned>(RegistryType::MultiString);
}

// Bytes of a hex: value held as UTF-16LE text (hex(1), hex(2), hex(7)) to UTF-8; the
// terminating NUL of a single string is dropped.
std::string utf16le_bytes_to_utf8(const std::string& bytes, unsigned type) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // The low byte comes first: 3D D8 is the unit D83D. An odd last byte has no partner and is
  // dropped.
  for (size_t k = 0; k + 1 < bytes.size(); k += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[k]) |
                                   (static_cast<unsigned char>(bytes[k + 1]) << 8));
  // In a MultiString the NULs separate and end the entries, so they stay in the data.
  if (type != static_cast<unsigned>(RegistryType::MultiString)) {
    while (!units.empty() && units.back() == u'\0') units.pop_back();
  }
  return utf16_to_utf8(units);
}

// A key under construction. The index holds places rather than pointers, because values moves its
// elements when it grows.
struct KeyBuild {
  RegistryKey key;
  std::unordered_map<std::string, size_t> value_index;  // folded name -> place in values
};

// Holds the reading position and the keys built so far. It keeps a view of the text, which must
// outlive run(), and run() is good for one call, since it uses up the position and moves the
// results out.
class Parser {
 public:
  Parser(std::string_view text, const std::string_view* only_key) : text_(text) {
    // Folded once here, so that key_line can compare it directly with each folded key name.
    if (only_key) only_key_ = folded(*only_key);
  }

  WineRegistryText run() {
    std::string_view line;
    while (next_line(line)) {
      size_t i = 0;
      skip_blanks(line, i);
      if (i >= line.size()) continue;
      const char c = line[i];
      if (c == ';' || c == '#') continue;  // comments and options (#time=, #arch=, #link)
      // Accepted only as the first line of the text; further down the same words are noted as
      // unreadable.
      if (line_no_ == 1 && line.substr(i).starts_with("WINE REGISTRY")) continue;
      if (c == '[') {
        key_line(line, i + 1);
      } else if (c == '"' || c == '@') {
        value_line(line, i);
      } else {
        skip("not a key, value or comment");
      }
    }
    WineRegistryText out;
    out.keys.reserve(keys_.size());
    for (KeyBuild& k : keys_) out.keys.push_back(std::move(k.key));
    out.skipped = std::move(skipped_);
    return out;
  }

 private:
  // Gives the next line without its "\n" or "\r\n" and counts it. A last line without a newline is
  // still returned; pos_ then ends one past the text size, which the test at the top allows for.
  bool next_line(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t nl = text_.find('\n', pos_);
    if (nl == std::string_view::npos) nl = text_.size();
    line = text_.substr(pos_, nl - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = nl + 1;
    ++line_no_;
    return true;
  }

  void skip(const char* reason) { skip_at(line_no_, reason); }
  void skip_at(int line, const char* reason) {
    if (skipped_.size() < kMaxSkippedNoted) skipped_.push_back({line, reason});
  }

  void key_line(std::string_view line, size_t i) {
    // Cleared before anything can fail. After a broken or unwanted key line, the values that
    // follow would otherwise land in the previous key.
    current_ = kNone;
    // Set even when the name turns out to be broken, so its values are not each reported as coming
    // before the first key.
    saw_key_ = true;
    auto name = read_escaped(line, i, ']');
    if (!name) {
      skip("key name without ']'");
      return;
    }
    // The rest of the line is the key's time stamp.
    std::string f = folded(*name);
    if (only_key_ && f != *only_key_) return;
    // keys_.size() is the place a new key is about to take. When the name is already known, the
    // stored place is used instead and the first spelling is kept.
    auto [it, fresh] = key_index_.try_emplace(std::move(f), keys_.size());
    if (fresh) {
      keys_.emplace_back();
      keys_.back().key.name = std::move(*name);
    }
    current_ = it->second;
  }

  void value_line(std::string_view line, size_t i) {
    // Hex data may move line_no_ on through its continuation lines; a fault is reported at the
    // line where the value began.
    const int first_line = line_no_;
    std::string name;
    if (line[i] == '@') {
      ++i;
    } else {
      ++i;
      auto n = read_escaped(line, i, '"');
      if (!n) {
        skip("value name without closing quote");
        return;
      }
      name = std::move(*n);
    }
    skip_blanks(line, i);
    if (i >= line.size() || line[i] != '=') {
      skip("value without '='");
      return;
    }
    ++i;
    skip_blanks(line, i);
    RegistryValue v;
    v.name = std::move(name);
    // Runs even when no key is current, because the continuation lines of an unwanted value still
    // have to be consumed. It also means that malformed data under a key that is not kept is
    // noted.
    const char* error = value_data(line, i, v);
    if (error) {
      skip_at(first_line, error);
      return;
    }
    if (current_ == kNone) {
      // Values of a key that is not kept are no fault; values before any key are.
      if (!saw_key_) skip("value before the first key");
      return;
    }
    store(keys_[current_], std::move(v));
  }

  // After "Path" and then "PATH" there is one value, still named "Path" and in its first place,
  // with the type and data of the second. The 0 is a placeholder that is overwritten for a new
  // name.
  static void store(KeyBuild& key, RegistryValue v) {
    auto [it, fresh] = key.value_index.try_emplace(folded(v.name), 0);
    if (fresh) {
      it->second = key.key.values.size();
      key.key.values.push_back(std::move(v));
    } else {
      RegistryValue& old = key.key.values[it->second];
      old.type = v.type;
      old.data = std::move(v.data);
    }
  }

  // Reads the data after '='. Returns an error text, or nullptr when v is filled.
  const char* value_data(std::string_view line, size_t i, RegistryValue& v) {
    if (i < line.size() && line[i] == '"') {
      ++i;
      auto s = read_escaped(line, i, '"');
      if (!s) return "string without closing quote";
      v.type = static_cast<unsigned>(RegistryType::String);
      v.data = std::move(*s);
      return nullptr;
    }
    std::string_view rest = line.substr(i);
    if (rest.starts_with("str(")) {
      i += 4;
      auto type = read_hex_number(line, i);
      // The number is hexadecimal, as in hex(N). The check covers the closing bracket, the colon
      // and the opening quote in one go, so i += 3 lands on the first character of the string.
      if (!type || line.substr(i, 3) != "):\"") return "malformed str(N): value";
      i += 3;
      auto s = read_escaped(line, i, '"');
      if (!s) return "string without closing quote";
      v.type = *type;
      v.data = std::move(*s);
      return nullptr;
    }
    if (rest.starts_with("dword:")) {
      i += 6;
      auto n = read_hex_number(line, i);
      skip_blanks(line, i);
      // Nothing but blanks may follow the digits, so a number with stray text after it is refused
      // rather than cut short.
      if (!n || i != line.size()) return "malformed dword: value";
      v.type = static_cast<unsigned>(RegistryType::Dword);
      // Lowest byte first, whatever the machine's own byte order: dword:0000001f is stored as 1F
      // 00 00 00.
      for (int k = 0; k < 4; ++k) v.data += static_cast<char>((*n >> (8 * k)) & 0xFF);
      return nullptr;
    }
    if (rest.starts_with("hex")) {
      i += 3;
      unsigned type = static_cast<unsigned>(RegistryType::Binary);
      if (i < line.size() && line[i] == '(') {
        ++i;
        auto t = read_hex_number(line, i);
        if (!t || i >= line.size() || line[i] != ')') return "malformed hex(N): value";
        ++i;
        type = *t;
      }
      if (i >= line.size() || line[i] != ':') return "malformed hex: value";
      ++i;
      std::string bytes;
      if (!hex_bytes(line, i, bytes)) return "malformed hex bytes";
      v.type = type;
      // String types written as hex end up as UTF-8, the same form the quoted notations give, so a
      // reader of data need not know which notation the file used. Other types keep their raw
      // bytes.
      v.data = is_string_type(type) ? utf16le_bytes_to_utf8(bytes, type) : std::move(bytes);
      return nullptr;
    }
    return "unknown value type";
  }

  // "01,02,ff" with an optional trailing "\" that continues on the next line. The
  // continuation lines are consumed even when the value is malformed, so they are not read
  // as values of their own.
  bool hex_bytes(std::string_view line, size_t i, std::string& bytes) {
    bool ok = true;
    for (;;) {
      bool continued = false;
      while (ok) {
        skip_blanks(line, i);
        if (i >= line.size()) break;
        if (line[i] == '\\') {
          ++i;
          skip_blanks(line, i);
          // A backslash continues the value only when nothing but blanks follows it; anywhere else
          // it makes the value malformed.
          continued = i >= line.size();
          if (!continued) ok = false;
          break;
        }
        const int hi = hex_digit(line[i]);
        const int lo = i + 1 < line.size() ? hex_digit(line[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
          ok = false;
          break;
        }
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
        skip_blanks(line, i);
        // Bytes need a comma between them, but one may be missing before a backslash or at the end
        // of the line. "01,02,\" followed by "  03" gives the three bytes 01 02 03.
        if (i < line.size() && line[i] == ',')
          ++i;
        else if (i < line.size() && line[i] != '\\')
          ok = false;
      }
      if (!ok) {
        // Drop the rest of a broken value, continuation lines included.
        while (!line.empty() && line.back() == '\\' && next_line(line)) {
        }
        return false;
      }
      if (!continued) return true;
      // The text ended right after a backslash; the bytes read so far are accepted as the value.
      if (!next_line(line)) return true;
      i = 0;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_no_ = 0;
  // Folded name of the one key to keep; when unset, every key is kept.
  std::optional<std::string> only_key_;
  std::vector<KeyBuild> keys_;
  // Folded key name to its place in keys_, which is how a key listed twice is merged into one.
  std::unordered_map<std::string, size_t> key_index_;
  // Cannot be a real place in keys_, so it marks that no key is taking values.
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t current_ = kNone;  // place in keys_ of the key whose values are being read
  bool saw_key_ = false;
  std::vector<RegistrySkippedLine> skipped_;
};

}  // namespace

bool same_registry_name(std::string_view a, std::string_view b) {
  // Folding replaces byte for byte and keeps the length, so names of different length cannot
  // match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

WineRegistryText parse_wine_registry(std::string_view text) {
  return Parser(text, nullptr).run();
}

WineRegistryText parse_wine_registry_key(std::string_view text, std::string_view key) {
  // The parser copies the name while it is being constructed, so passing the address of the
  // parameter is enough. Since repeated keys are merged, the result holds one key or none.
  return Parser(text, &key).run();
}

}  // namespace rt

/*
 * Stores one column as parallel arrays indexed by record number: a NULL flag for each record, plus
 * one array chosen by the column's type. Text from the database enters through append_text, which
 * never refuses a value, while values set later are expected to have passed the stricter convert()
 * first. Strings and dates are copied into append-only chunks and found again through slices, so a
 * record costs a small fixed entry plus its bytes. Chunk space is given back only by clear().
 */
#include "runtime/core/column_values.h"

#include <QDate>
#include <charconv>
#include <cmath>
#include <cstring>

namespace rt {
namespace {

constexpr uint32_t kChunkSize = 1u << 20;

bool parse_integer(std::string_view s, long long& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed before the
  // call.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "12.5" stops at the point and is no integer, although out
  // already holds 12 by then.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_real(std::string_view s, double& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also reads "inf" and "nan", which the finite check refuses.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// "YYYY-MM-DD hh:mm:ss" (a date alone means midnight; fractions of a second are dropped).
// Parsed by hand: a retrieve meets it on every row.
bool normalize_datetime(std::string_view s, std::string& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  // The order matters: the length test comes before the separators are indexed, and digits()
  // checks its own bounds. QDate then refuses days such as 2023-02-30.
  if (!digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
      !digits(s, 8, 2, d) || !QDate::isValid(y, mo, d))
    return false;
  if (s.size() > 10) {
    if ((s[10] != ' ' && s[10] != 'T') || !digits(s, 11, 2, h) || s.size() < 19 || s[13] != ':' ||
        !digits(s, 14, 2, mi) || s[16] != ':' || !digits(s, 17, 2, sec) || h > 23 || mi > 59 ||
        sec > 59)
      return false;
    // Past the seconds only a point may follow, and what comes after it is not looked at:
    // "2024-03-05T07:08:09.250" becomes "2024-03-05 07:08:09".
    if (s.size() > 19 && s[19] != '.') return false;
  }
  out.assign(s.substr(0, 10));
  out += s.size() > 10 ? std::string(" ").append(s.substr(11, 8)) : std::string(" 00:00:00");
  return true;
}

}  // namespace

ColumnValues::ColumnValues(ColumnType type) : type_(type) {}

void ColumnValues::clear() {
  nulls_.clear();
  integers_.clear();
  reals_.clear();
  texts_.clear();
  chunks_.clear();
  chunk_sizes_.clear();
  chunk_used_ = 0;
}

void ColumnValues::reserve(size_t n) {
  nulls_.reserve(n);
  switch (type_) {
    case ColumnType::Long:
      integers_.reserve(n);
      break;
    case ColumnType::Double:
      reals_.reserve(n);
      break;
    default:
      texts_.reserve(n);
      break;
  }
}

// Pushes a placeholder into the typed array as well, so that the record number indexes both arrays
// alike.
void ColumnValues::append_null() {
  nulls_.push_back(true);
  switch (type_) {
    case ColumnType::Long:
      integers_.push_back(0);
      break;
    case ColumnType::Double:
      reals_.push_back(0);
      break;
    default:
      texts_.push_back({});
      break;
  }
}

void ColumnValues::append_text(std::string_view text) {
  switch (type_) {
    case ColumnType::Long: {
      long long n = 0;
      double d = 0;
      // A fraction in an integer column is cut off: for "12.7" the integer parse fails at the
      // point, the real parse gives 12.7, and 12 is stored.
      if (!parse_integer(text, n) && parse_real(text, d)) n = static_cast<long long>(d);
      integers_.push_back(n);
      break;
    }
    case ColumnType::Double: {
      double d = 0;
      parse_real(text, d);
      reals_.push_back(d);
      break;
    }
    case ColumnType::DateTime: {
      std::string normal;
      // A date that cannot be normalized is kept as the database sent it, so a retrieve does not
      // lose it; convert() would refuse the same text.
      texts_.push_back(
          store_text(normalize_datetime(text, normal) ? std::string_view(normal) : text));
      break;
    }
    case ColumnType::String:
      texts_.push_back(store_text(text));
      break;
  }
  nulls_.push_back(false);
}

// Appends to the last chunk and never splits a text. With 1,048,570 bytes used, a text of 10 would
// end at 1,048,580, past the 1,048,576 available, so a new chunk starts and the last 6 bytes stay
// unused. A text longer than a normal chunk gets one of exactly its own size.
ColumnValues::Slice ColumnValues::store_text(std::string_view text) {
  if (text.empty()) return {};
  const auto length = static_cast<uint32_t>(text.size());
  if (chunks_.empty() || chunk_used_ + length > chunk_sizes_.back()) {
    const uint32_t size = std::max(kChunkSize, length);
    chunks_.push_back(std::make_unique<char[]>(size));
    chunk_sizes_.push_back(size);
    chunk_used_ = 0;
  }
  Slice s{static_cast<uint32_t>(chunks_.size() - 1), chunk_used_, length};
  std::memcpy(chunks_.back().get() + chunk_used_, text.data(), length);
  chunk_used_ += length;
  return s;
}

// The view points into a chunk, whose bytes do not move when more chunks are added; it is valid
// until clear().
std::string_view ColumnValues::text_of(const Slice& s) const {
  if (s.length == 0) return {};
  return {chunks_[s.chunk].get() + s.offset, s.length};
}

Value ColumnValues::get(uint32_t record) const {
  if (nulls_[record]) return std::monostate{};
  switch (type_) {
    case ColumnType::Long:
      return integers_[record];
    case ColumnType::Double:
      return reals_[record];
    default:
      return std::string(text_of(texts_[record]));
  }
}

void ColumnValues::set(uint32_t record, const Value& v) {
  // Set before the switch, because the text branch reads this flag to decide whether anything is
  // stored.
  nulls_[record] = rt::is_null(v);
  switch (type_) {
    case ColumnType::Long:
      integers_[record] = as_long(v);
      break;
    case ColumnType::Double:
      reals_[record] = as_double(v);
      break;
    default:
      // The new text is appended and the slice redirected; the old bytes stay in their chunk until
      // clear().
      texts_[record] = nulls_[record] ? Slice{} : store_text(as_string(v));
      break;
  }
}

// Writes out only when it returns true, so a caller can keep its previous value on a refusal. NULL
// fits every column type.
bool ColumnValues::convert(ColumnType type, const Value& v, Value& out) {
  if (rt::is_null(v)) {
    out = std::monostate{};
    return true;
  }
  const auto* text = std::get_if<std::string>(&v);
  switch (type) {
    case ColumnType::Long: {
      if (const auto* d = std::get_if<double>(&v)) {
        // NaN and infinity have no integer value; finite numbers lose their fraction, 12.9
        // becoming 12.
        if (!std::isfinite(*d)) return false;
        out = static_cast<long long>(*d);
        return true;
      }
      if (!text) {
        out = v;
        return true;
      }
      long long n = 0;
      // Stricter than append_text: the text "12.7" is refused here instead of being cut to 12.
      if (!parse_integer(*text, n)) return false;
      out = n;
      return true;
    }
    case ColumnType::Double: {
      if (const auto* n = std::get_if<long long>(&v)) {
        out = static_cast<double>(*n);
        return true;
      }
      if (!text) {
        out = v;
        return true;
      }
      double d = 0;
      if (!parse_real(*text, d)) return false;
      out = d;
      return true;
    }
    case ColumnType::DateTime: {
      if (!text) return false;
      std::string normal;
      if (!normalize_datetime(*text, normal)) return false;
      out = std::move(normal);
      return true;
    }
    case ColumnType::String:
      out = as_string(v);
      return true;
  }
  return false;
}

}  // namespace rt

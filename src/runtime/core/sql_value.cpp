/*
 * Converts a variant value to text, integer or double by testing which alternative it holds. A
 * type mismatch does not throw: NULL and unparsable text fall through to an empty string or 0, so
 * callers that must tell NULL from 0 ask is_null first.
 */
#include "runtime/core/sql_value.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace rt {

bool is_null(const Value& v) {
  return std::holds_alternative<std::monostate>(v);
}

std::string as_string(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) {
    char buf[64];
    // to_chars writes the shortest text that reads back as the same double, whatever the locale:
    // 0.1 gives "0.1". It adds no NUL, so the length comes from r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, r.ptr);
  }
  return {};
}

long long as_long(const Value& v) {
  if (const auto* i = std::get_if<long long>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) {
    return std::isfinite(*d) ? static_cast<long long>(*d) : 0;
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::string_view t = *s;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // from_chars accepts no leading plus sign, so it is dropped here.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    long long n = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole text must be consumed: "12.7" stops at the point, fails here and is read again as
    // a double below, which truncates to 12.
    if (r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty()) return n;
    double d = 0;
    auto rd = std::from_chars(t.data(), t.data() + t.size(), d);
    if (rd.ec == std::errc() && rd.ptr == t.data() + t.size() && !t.empty() && std::isfinite(d))
      return static_cast<long long>(d);
  }
  return 0;
}

double as_double(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::string_view t = *s;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size()) return d;
  }
  return 0;
}

}  // namespace rt

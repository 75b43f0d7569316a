/*
 * Composes the clock line of the status strip from the date, the weekday and a greeting that fits
 * the hour.
 */
#include "frame/status_text.h"

#include "runtime/core/clock.h"
#include "runtime/core/text.h"

std::string weekday_name(int day_number) {
  static const char* const names[] = {"星期日", "星期一", "星期二", "星期三",
                                      "星期四", "星期五", "星期六"};
  if (day_number < 1 || day_number > 7) return "";
  return names[day_number - 1];
}

std::string greeting_for_hour(const std::string& hh) {
  // Text comparisons, as the hour is a two-digit text.
  struct Range {
    const char* from;
    const char* to;
    const char* greeting;
  };
  static const Range ranges[] = {
      {"00", "05", "凌晨好!"}, {"06", "08", "早上好!"}, {"09", "11", "上午好!"},
      {"12", "13", "中午好!"}, {"14", "17", "下午好!"}, {"18", "18", "傍晚好!"},
      {"19", "23", "晚上好!"},
  };
  // Two-digit text sorts like the number: "08" falls in the second range, while "8" lies above the
  // upper bounds and gets no greeting.
  for (const Range& r : ranges)
    if (hh >= r.from && hh <= r.to) return r.greeting;
  return "";
}

std::string clock_panel_text() {
  const std::string weekday = weekday_name(rt::day_number(rt::Clock::today()));
  const std::string greeting = greeting_for_hour(rt::format_datetime(rt::Clock::now(), "hh"));
  // Weekday and greeting become part of the pattern, so format_datetime has to pass their
  // characters through unchanged.
  const std::string pattern = "yyyy-mm-dd hh:mm:ss " + weekday + " " + greeting;
  return rt::format_datetime(rt::Clock::now(), pattern);
}

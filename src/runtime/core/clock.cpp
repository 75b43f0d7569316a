/*
 * Returns the system's local time unless a fixed one has been set; one mutex guards that override
 * for both readers and writers.
 */
#include "runtime/core/clock.h"

#include <mutex>
#include <optional>

namespace rt {
namespace {
std::mutex g_mutex;
std::optional<QDateTime> g_fixed;
}  // namespace

QDateTime Clock::now() {
  std::lock_guard lock(g_mutex);
  return g_fixed ? *g_fixed : QDateTime::currentDateTime();
}

QDate Clock::today() {
  return now().date();
}

void Clock::set_fixed(const QDateTime& dt) {
  std::lock_guard lock(g_mutex);
  g_fixed = dt;
}

void Clock::reset() {
  std::lock_guard lock(g_mutex);
  g_fixed.reset();
}

}  // namespace rt

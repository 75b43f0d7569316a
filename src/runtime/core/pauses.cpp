/*
 * Either sleeps or, while recording, notes the requested time, with one mutex guarding the flag
 * and the list across threads.
 */
#include "runtime/core/pauses.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace rt {
namespace {
std::mutex g_mutex;
bool g_recording = false;
std::vector<long> g_recorded;
}  // namespace

void Pauses::sleep_ms(long ms) {
  {
    std::lock_guard lock(g_mutex);
    if (g_recording) {
      g_recorded.push_back(ms);
      return;
    }
  }
  // The lock is released by now, so a long pause does not hold up other threads.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Pauses::record() {
  std::lock_guard lock(g_mutex);
  g_recording = true;
  g_recorded.clear();
}

std::vector<long> Pauses::recorded() {
  std::lock_guard lock(g_mutex);
  return g_recorded;
}

void Pauses::reset() {
  std::lock_guard lock(g_mutex);
  g_recording = false;
  g_recorded.clear();
}

}  // namespace rt

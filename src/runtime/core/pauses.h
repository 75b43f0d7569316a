#pragma once

#include <vector>

namespace rt {

// The program's way to pause the calling thread; tests record the pauses instead of waiting.
class Pauses {
 public:
  // Blocks the calling thread for ms milliseconds (nothing for ms <= 0).
  static void sleep_ms(long ms);

  // Tests only: from record() until reset(), a pause returns at once and is kept in recorded().
  static void record();
  static std::vector<long> recorded();
  static void reset();
};

}  // namespace rt

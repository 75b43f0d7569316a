/*
 * Checks both modes of the pause helper: recorded pauses are listed without waiting, real ones
 * block and are not listed.
 */
#include "runtime/core/pauses.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(Pauses, RecordedPausesReturnAtOnceAndRealOnesBlock) {
  rt::Pauses::record();
  const auto t0 = std::chrono::steady_clock::now();
  rt::Pauses::sleep_ms(60'000);
  rt::Pauses::sleep_ms(0);
  // Half of the requested minute, so a real sleep could not pass.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
  EXPECT_EQ(rt::Pauses::recorded(), (std::vector<long>{60'000, 0}));

  rt::Pauses::reset();
  EXPECT_TRUE(rt::Pauses::recorded().empty());
  const auto t1 = std::chrono::steady_clock::now();
  rt::Pauses::sleep_ms(20);
  EXPECT_GE(std::chrono::steady_clock::now() - t1, std::chrono::milliseconds(20));
  EXPECT_TRUE(rt::Pauses::recorded().empty());
  // Turns recording back on for whatever runs next in this process.
  rt::Pauses::record();
}

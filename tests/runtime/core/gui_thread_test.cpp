/*
 * Checks which thread counts as the event-loop thread and that the debug assertion kills a process
 * using another.
 */
#include "runtime/core/gui_thread.h"

#include <gtest/gtest.h>

#include <thread>

TEST(GuiThread, OnlyTheEventLoopThreadCounts) {
  EXPECT_TRUE(rt::on_gui_thread());
  // Starts true, so only the other thread's answer can make it false.
  bool other = true;
  std::thread([&] { other = rt::on_gui_thread(); }).join();
  EXPECT_FALSE(other);
}

#ifndef QT_NO_DEBUG
TEST(GuiThreadDeathTest, DebugBuildsStopAtUseFromAnotherThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::thread([] { rt::assert_gui_thread("Transaction"); }).join(), "event-loop");
}
#endif

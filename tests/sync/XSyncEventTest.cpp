/*
 * Checks that an event, once set, satisfies every wait until it is reset, and that a wait on an
 * unset one returns false after its time. Elapsed times are compared with kPromptMilliseconds to
 * tell a wait that was woken from one that ran on. Each test builds its own event, so none depends
 * on another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "compat/MultiprocessingTestSupport.h"
#include "sync/XSyncEvent.h"

namespace {

using KRV6_AE::XSyncEvent;
using mptest::Clock;
using mptest::MillisecondsSince;

TEST(XSyncEvent, StartsUnsetAndAZeroWaitNeverBlocks) {
  XSyncEvent event(true);
  const auto start = Clock::now();
  EXPECT_FALSE(event.WaitForEvent(0));
  EXPECT_FALSE(event.WaitForEvent(-1));
  EXPECT_LT(MillisecondsSince(start), mptest::kPromptMilliseconds);
}

TEST(XSyncEvent, TheSignalStaysUntilReset) {
  XSyncEvent event(true);
  event.SetEvent();
  // The later waits show that a successful wait does not use up the signal.
  for (const int wait : {0, 10, 0}) EXPECT_TRUE(event.WaitForEvent(wait));
  event.SetEvent();  // setting a set event changes nothing
  EXPECT_TRUE(event.WaitForEvent(0));
  event.ResetEvent();
  EXPECT_FALSE(event.WaitForEvent(0));
}

TEST(XSyncEvent, AnUnsetEventTimesOutAfterTheWait) {
  XSyncEvent event(true);
  const auto start = Clock::now();
  EXPECT_FALSE(event.WaitForEvent(50));
  const long long elapsed = MillisecondsSince(start);
  EXPECT_GE(elapsed, 50);
  EXPECT_LT(elapsed, mptest::kPromptMilliseconds);
}

// Setting the event releases every waiter at once, not one per signal.
TEST(XSyncEvent, SettingWakesEveryWaiter) {
  XSyncEvent event(true);
  constexpr int kWaiters = 4;
  std::atomic<int> woken{0};
  std::atomic<int> late{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; ++i) {
    waiters.emplace_back([&] {
      const auto start = Clock::now();
      if (event.WaitForEvent(mptest::kLongWaitMilliseconds)) ++woken;
      // Counts a waiter that got its answer too slowly, even if that answer was true.
      if (MillisecondsSince(start) >= mptest::kPromptMilliseconds) ++late;
    });
  }
  // Gives the waiters time to block first. One that starts later still passes, since the event
  // stays set.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  event.SetEvent();
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(woken.load(), kWaiters);
  EXPECT_EQ(late.load(), 0);
}

// The worker pattern of the OpenGL thread: short polling waits that end when the event is set.
TEST(XSyncEvent, ShortPollingWaitsSeeASetFromAnotherThread) {
  XSyncEvent event(true);
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.SetEvent();
  });
  const auto start = Clock::now();
  // With the set coming after 20 ms, about five of these 4 ms waits time out first.
  while (!event.WaitForEvent(4)) {
    ASSERT_LT(MillisecondsSince(start), mptest::kPromptMilliseconds);
  }
  setter.join();
}

}  // namespace

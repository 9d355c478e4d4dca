/*
 * Tests critical regions: recursive entry by the holder, timed waiting, ownership, deletion and
 * mutual exclusion. Ownership belongs to a thread, so the test thread usually holds the region
 * while a second thread, often through EnterElsewhere, probes whether it is really closed. The
 * fixture creates one region per test and deletes it unless the test has done so and cleared the
 * member. Each successful entry has to be matched by an exit on the same thread before others get
 * in.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "compat/Multiprocessing.h"
#include "compat/MultiprocessingTestSupport.h"

namespace {

using mptest::Clock;
using mptest::Gate;
using mptest::MillisecondsSince;

class MPRegionTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MPCreateCriticalRegion(&mRegion), 0); }
  void TearDown() override {
    if (mRegion != nullptr) MPDeleteCriticalRegion(mRegion);
  }

  // Enters the region on another thread with the given duration and answers the status.
  OSStatus EnterElsewhere(Duration duration) {
    OSStatus status = 0;
    // The thread is joined before the function returns, so the captured locals stay valid and
    // status can be read without a lock. A successful entry is undone at once, since no other
    // thread could release it later.
    std::thread([&] {
      status = MPEnterCriticalRegion(mRegion, duration);
      if (status == 0) MPExitCriticalRegion(mRegion);
    }).join();
    return status;
  }

  MPCriticalRegionID mRegion = nullptr;
};

TEST_F(MPRegionTest, TheHolderMayEnterAgainAndEveryEntryNeedsItsExit) {
  ASSERT_EQ(MPEnterCriticalRegion(mRegion, kDurationImmediate), 0);
  ASSERT_EQ(MPEnterCriticalRegion(mRegion, kDurationForever), 0);
  EXPECT_EQ(EnterElsewhere(kDurationImmediate), kMPTimeoutErr);
  ASSERT_EQ(MPExitCriticalRegion(mRegion), 0);
  // One of two entries is still open, so the region stays closed to others.
  EXPECT_EQ(EnterElsewhere(kDurationImmediate), kMPTimeoutErr);
  ASSERT_EQ(MPExitCriticalRegion(mRegion), 0);
  EXPECT_EQ(EnterElsewhere(kDurationImmediate), 0);
  // With no entry left, the former holder is refused like any stranger.
  EXPECT_EQ(MPExitCriticalRegion(mRegion), kMPNotOwnerErr);
}

// Against a holder: immediate entry fails at once, timed entry not before its time (positive
// durations in milliseconds, negative in microseconds).
TEST_F(MPRegionTest, EntryAgainstAHolderTimesOutAfterTheDuration) {
  ASSERT_EQ(MPEnterCriticalRegion(mRegion, kDurationImmediate), 0);
  struct Case {
    Duration duration;
    long long atLeastMilliseconds;
  };
  for (const Case c :
       {Case{kDurationImmediate, 0}, Case{50, 50}, Case{30000 * kDurationMicrosecond, 30}}) {
    SCOPED_TRACE(c.duration);
    const auto start = Clock::now();
    EXPECT_EQ(EnterElsewhere(c.duration), kMPTimeoutErr);
    // Includes starting and joining the helper thread, which can only lengthen the time, so the
    // lower limit remains valid.
    const long long elapsed = MillisecondsSince(start);
    EXPECT_GE(elapsed, c.atLeastMilliseconds);
    EXPECT_LT(elapsed, mptest::kPromptMilliseconds);
  }
  EXPECT_EQ(MPExitCriticalRegion(mRegion), 0);
}

TEST_F(MPRegionTest, AWaitingEntrySucceedsAsSoonAsTheHolderLeaves) {
  for (const Duration duration : {Duration{mptest::kLongWaitMilliseconds}, kDurationForever}) {
    SCOPED_TRACE(duration);
    // Makes sure the holder is inside before the main thread tries. Without it the main thread
    // could enter first and the test would pass without any waiting.
    Gate held;
    std::thread holder([&] {
      MPEnterCriticalRegion(mRegion, kDurationForever);
      held.Open();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      MPExitCriticalRegion(mRegion);
    });
    held.Wait();
    const auto start = Clock::now();
    EXPECT_EQ(MPEnterCriticalRegion(mRegion, duration), 0);
    EXPECT_LT(MillisecondsSince(start), mptest::kPromptMilliseconds);
    EXPECT_EQ(MPExitCriticalRegion(mRegion), 0);
    holder.join();
  }
}

TEST_F(MPRegionTest, AnExitByAnotherTaskIsRefusedAndTheHolderKeepsTheRegion) {
  ASSERT_EQ(MPEnterCriticalRegion(mRegion, kDurationImmediate), 0);
  OSStatus exitElsewhere = 0;
  std::thread([&] { exitElsewhere = MPExitCriticalRegion(mRegion); }).join();
  EXPECT_EQ(exitElsewhere, kMPNotOwnerErr);
  EXPECT_EQ(EnterElsewhere(kDurationImmediate), kMPTimeoutErr);
  // Succeeds only if the refused exit did not use up the holder's single entry.
  EXPECT_EQ(MPExitCriticalRegion(mRegion), 0);
}

TEST_F(MPRegionTest, DeletingWakesWaitersWithAnErrorAndRetiresTheIdentifier) {
  // Held by this thread throughout, so the waiters cannot get in and the deletion hits a region in
  // use.
  ASSERT_EQ(MPEnterCriticalRegion(mRegion, kDurationImmediate), 0);
  std::atomic<int> deletedAnswers{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      if (MPEnterCriticalRegion(mRegion, kDurationForever) == kMPDeletedErr) ++deletedAnswers;
    });
  }
  // Lets the waiters block first; an entry attempted after the deletion would answer
  // kMPInvalidIDErr and not be counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(MPDeleteCriticalRegion(mRegion), 0);
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(deletedAnswers.load(), 3);
  // Even the thread that held the region gets an identifier error now, not an ownership error.
  EXPECT_EQ(MPExitCriticalRegion(mRegion), kMPInvalidIDErr);
  EXPECT_EQ(MPEnterCriticalRegion(mRegion, kDurationImmediate), kMPInvalidIDErr);
  EXPECT_EQ(MPDeleteCriticalRegion(mRegion), kMPInvalidIDErr);
  mRegion = nullptr;
}

// Mutual exclusion under contention: an unprotected counter comes out exact.
TEST_F(MPRegionTest, ContendingTasksNeverOverlap) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  // Deliberately not atomic: only the region protects it, and two overlapping increments could
  // lose one. The joins below make the final read valid.
  long counter = 0;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        if (MPEnterCriticalRegion(mRegion, kDurationForever) != 0) return;
        // fetch_add returns the previous value, so anything but 0 means another thread was inside
        // at the same moment.
        if (inside.fetch_add(1) != 0) overlapped = true;
        ++counter;
        inside.fetch_sub(1);
        MPExitCriticalRegion(mRegion);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(overlapped.load());
  // Four threads with 2000 rounds each must give 8000; a failed entry ends its thread early and
  // leaves the sum short.
  EXPECT_EQ(counter, long{kThreads} * kRounds);
}

TEST(MPRegion, CreationFailureLeavesANullIdentifier) {
  EXPECT_EQ(MPCreateCriticalRegion(nullptr), kMPParamErr);
  MPFailCreationsForTesting(MPResource::kCriticalRegion, 0, 1);
  // A non-null start shows that the failing call itself writes the null, which later calls then
  // refuse as an identifier.
  MPCriticalRegionID region = reinterpret_cast<MPCriticalRegionID>(1);
  EXPECT_EQ(MPCreateCriticalRegion(&region), kMPInsufficientResourcesErr);
  EXPECT_EQ(region, nullptr);
  EXPECT_EQ(MPEnterCriticalRegion(region, kDurationImmediate), kMPInvalidIDErr);
}

}  // namespace

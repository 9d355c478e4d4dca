/*
 * Tests message queues that carry three pointer-sized words per message, from simple ordering to
 * many threads at once. MPNotifyQueue appends a message and MPWaitOnQueue removes the oldest,
 * waiting up to the given duration if there is none. The fixture gives each of its tests a fresh
 * queue and deletes it at the end. Timing checks use the lower limit of the duration itself and a
 * shared upper limit for what still counts as prompt.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "compat/Multiprocessing.h"
#include "compat/MultiprocessingTestSupport.h"

namespace {

using mptest::Clock;
using mptest::MillisecondsSince;

// Packs a number into a message word; the resulting pointer is never dereferenced.
void* Word(std::intptr_t value) { return reinterpret_cast<void*>(value); }

class MPQueueTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MPCreateQueue(&mQueue), 0); }
  void TearDown() override {
    if (mQueue != nullptr) MPDeleteQueue(mQueue);
  }
  MPQueueID mQueue = nullptr;
};

// The factors 1, 10 and 100 make each word distinct, so swapped words show up as well as swapped
// messages: the second message is 2, 20, 200.
TEST_F(MPQueueTest, MessagesOfThreeWordsComeOutInOrder) {
  for (std::intptr_t i = 1; i <= 3; ++i) {
    ASSERT_EQ(MPNotifyQueue(mQueue, Word(i), Word(10 * i), Word(100 * i)), 0);
  }
  for (std::intptr_t i = 1; i <= 3; ++i) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    void* p3 = nullptr;
    ASSERT_EQ(MPWaitOnQueue(mQueue, &p1, &p2, &p3, kDurationImmediate), 0);
    EXPECT_EQ(p1, Word(i));
    EXPECT_EQ(p2, Word(10 * i));
    EXPECT_EQ(p3, Word(100 * i));
  }
  // Out-pointers may be null: the message is still taken.
  ASSERT_EQ(MPNotifyQueue(mQueue, Word(7), nullptr, nullptr), 0);
  EXPECT_EQ(MPWaitOnQueue(mQueue, nullptr, nullptr, nullptr, kDurationImmediate), 0);
  EXPECT_EQ(MPWaitOnQueue(mQueue, nullptr, nullptr, nullptr, kDurationImmediate), kMPTimeoutErr);
}

// An empty queue: an immediate wait answers at once, a timed wait not before its time, in
// milliseconds for positive durations and microseconds for negative ones.
TEST_F(MPQueueTest, EmptyQueueTimesOutAfterTheDuration) {
  struct Case {
    Duration duration;
    long long atLeastMilliseconds;
  };
  for (const Case c : {Case{kDurationImmediate, 0}, Case{50, 50},
                       Case{30000 * kDurationMicrosecond, 30}}) {
    SCOPED_TRACE(c.duration);
    const auto start = Clock::now();
    EXPECT_EQ(MPWaitOnQueue(mQueue, nullptr, nullptr, nullptr, c.duration), kMPTimeoutErr);
    const long long elapsed = MillisecondsSince(start);
    EXPECT_GE(elapsed, c.atLeastMilliseconds);
    EXPECT_LT(elapsed, mptest::kPromptMilliseconds);
  }
}

TEST_F(MPQueueTest, TimedAndEndlessWaitsReturnAsSoonAsAMessageArrives) {
  for (const Duration duration : {Duration{mptest::kLongWaitMilliseconds}, kDurationForever}) {
    SCOPED_TRACE(duration);
    std::thread poster([this] {
      // The delay lets the wait below begin on an empty queue. Were the message to come first, the
      // test would still pass, only without having blocked.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      MPNotifyQueue(mQueue, Word(5), Word(6), Word(7));
    });
    const auto start = Clock::now();
    void* p1 = nullptr;
    EXPECT_EQ(MPWaitOnQueue(mQueue, &p1, nullptr, nullptr, duration), 0);
    EXPECT_LT(MillisecondsSince(start), mptest::kPromptMilliseconds);
    EXPECT_EQ(p1, Word(5));
    poster.join();
  }
}

TEST_F(MPQueueTest, DeletingWakesEveryWaiterWithAnErrorAndRetiresTheIdentifier) {
  std::atomic<int> deletedAnswers{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      if (MPWaitOnQueue(mQueue, nullptr, nullptr, nullptr, kDurationForever) == kMPDeletedErr) {
        ++deletedAnswers;
      }
    });
  }
  // Gives the three threads time to block. One that called only after the deletion would get
  // kMPInvalidIDErr instead of kMPDeletedErr and be missing from the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(MPDeleteQueue(mQueue), 0);
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(deletedAnswers.load(), 3);

  EXPECT_EQ(MPNotifyQueue(mQueue, nullptr, nullptr, nullptr), kMPInvalidIDErr);
  EXPECT_EQ(MPWaitOnQueue(mQueue, nullptr, nullptr, nullptr, 0), kMPInvalidIDErr);
  EXPECT_EQ(MPDeleteQueue(mQueue), kMPInvalidIDErr);
  // Keeps TearDown from deleting the queue again. It is cleared only after the joins because the
  // waiters read this member.
  mQueue = nullptr;
}

TEST(MPQueue, RefusesNullAndUnknownIdentifiers) {
  EXPECT_EQ(MPCreateQueue(nullptr), kMPParamErr);
  EXPECT_EQ(MPNotifyQueue(nullptr, nullptr, nullptr, nullptr), kMPInvalidIDErr);
  EXPECT_EQ(MPWaitOnQueue(reinterpret_cast<MPQueueID>(0x7777777), nullptr, nullptr, nullptr, 0),
            kMPInvalidIDErr);
}

TEST(MPQueue, CreationFailureLeavesANullIdentifier) {
  MPFailCreationsForTesting(MPResource::kQueue, 0, 1);
  // Starts non-null so that the null seen after the failure must have been written by
  // MPCreateQueue.
  MPQueueID queue = reinterpret_cast<MPQueueID>(1);
  EXPECT_EQ(MPCreateQueue(&queue), kMPInsufficientResourcesErr);
  EXPECT_EQ(queue, nullptr);
  ASSERT_EQ(MPCreateQueue(&queue), 0);
  EXPECT_NE(queue, nullptr);
  MPDeleteQueue(queue);
}

// Many producers and consumers: every message is taken exactly once.
TEST_F(MPQueueTest, EveryMessageReachesExactlyOneConsumer) {
  // Four producers send 2000 messages each and four consumers take 2000 each, so the totals match
  // and every consumer can finish. A lost message would leave one waiting forever.
  constexpr int kThreads = 4;
  constexpr std::intptr_t kPerProducer = 2000;
  std::vector<std::atomic<int>> seen(kThreads * kPerProducer);
  std::vector<std::thread> threads;
  for (int p = 0; p < kThreads; ++p) {
    threads.emplace_back([&, p] {
      for (std::intptr_t i = 0; i < kPerProducer; ++i) {
        // Numbers are unique across producers and index seen directly: the last producer ends with
        // 3 × 2000 + 1999 = 7999, the last slot.
        MPNotifyQueue(mQueue, Word(p * kPerProducer + i), nullptr, nullptr);
      }
    });
    threads.emplace_back([&] {
      for (std::intptr_t i = 0; i < kPerProducer; ++i) {
        void* p1 = nullptr;
        // Returning early leaves slots at 0, which the check after the joins reports.
        if (MPWaitOnQueue(mQueue, &p1, nullptr, nullptr, kDurationForever) != 0) return;
        ++seen[reinterpret_cast<std::intptr_t>(p1)];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& count : seen) ASSERT_EQ(count.load(), 1);
  EXPECT_EQ(MPWaitOnQueue(mQueue, nullptr, nullptr, nullptr, kDurationImmediate), kMPTimeoutErr);
}

}  // namespace

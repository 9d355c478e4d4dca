// Contention cases every lock kind must meet: the base flag lock and the mutex.
#include <gtest/gtest.h>

#include <thread>

#include "sync/StLock.h"
#include "sync/SyncTestSupport.h"
#include "sync/XSyncMutex.h"

namespace {

using KRV6_AE::StLock;
using KRV6_AE::XSyncMutex;
using KRV6_AE::XSyncObj;
using mptest::Clock;
using mptest::MillisecondsSince;
using synctest::Holder;
using synctest::TryLockElsewhere;

template <class Lock>
class LockTest : public testing::Test {
 protected:
  Lock mLock;
};

using LockKinds = testing::Types<XSyncObj, XSyncMutex>;
TYPED_TEST_SUITE(LockTest, LockKinds);

TYPED_TEST(LockTest, TryLockOnAHeldLockFailsAtOnceAndLeavesItHeld) {
  Holder holder(this->mLock);
  ASSERT_TRUE(holder.Locked());
  for (const int wait : {0, -5}) {
    SCOPED_TRACE(wait);
    const auto start = Clock::now();
    EXPECT_FALSE(wait == 0 ? this->mLock.Lock(false) : this->mLock.LockWaitMilliSec(wait));
    EXPECT_LT(MillisecondsSince(start), mptest::kPromptMilliseconds);
    EXPECT_TRUE(this->mLock.IsLocked());
  }
  holder.Join();
  EXPECT_FALSE(this->mLock.IsLocked());
  EXPECT_TRUE(TryLockElsewhere(this->mLock));
}

// The wait is honoured: false not before it has passed, and the holder keeps its lock (the
// flag still says held, others still cannot enter, and its own unlock still frees it).
TYPED_TEST(LockTest, ATimedLockFailsAfterItsWaitWithTheHolderUndisturbed) {
  Holder holder(this->mLock);
  const auto start = Clock::now();
  EXPECT_FALSE(this->mLock.LockWaitMilliSec(50));
  EXPECT_GE(MillisecondsSince(start), 50);
  EXPECT_TRUE(this->mLock.IsLocked());
  EXPECT_FALSE(TryLockElsewhere(this->mLock));
  {
    StLock timedOut(this->mLock, 50);
    EXPECT_FALSE(timedOut.locked);
  }
  EXPECT_TRUE(this->mLock.IsLocked());
  EXPECT_FALSE(TryLockElsewhere(this->mLock));
  holder.Join();
  EXPECT_FALSE(this->mLock.IsLocked());
  EXPECT_TRUE(TryLockElsewhere(this->mLock));
}

TYPED_TEST(LockTest, AWaitingLockSucceedsOnceTheHolderReleases) {
  for (const bool forever : {true, false}) {
    SCOPED_TRACE(forever);
    Holder holder(this->mLock);
    std::thread releaser([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      holder.Release();
    });
    const auto start = Clock::now();
    EXPECT_TRUE(forever ? this->mLock.Lock(true)
                        : this->mLock.LockWaitMilliSec(mptest::kLongWaitMilliseconds));
    EXPECT_LT(MillisecondsSince(start), mptest::kPromptMilliseconds);
    this->mLock.Unlock();
    releaser.join();
  }
}

TYPED_TEST(LockTest, StLockReleasesOnlyALockItTook) {
  {
    StLock scoped(this->mLock, 0);
    ASSERT_TRUE(scoped.locked);
    EXPECT_FALSE(TryLockElsewhere(this->mLock));
  }
  EXPECT_FALSE(this->mLock.IsLocked());
  EXPECT_TRUE(TryLockElsewhere(this->mLock));
}

// Two threads hammering one lock: the plain counter it guards comes out exact.
TYPED_TEST(LockTest, LockedSectionsNeverOverlap) {
  constexpr int kRounds = 3000;
  long counter = 0;
  const auto work = [&] {
    for (int i = 0; i < kRounds; ++i) {
      StLock scoped(this->mLock, XSyncObj::kWaitForever);
      if (scoped.locked) ++counter;
    }
  };
  std::thread other(work);
  work();
  other.join();
  EXPECT_EQ(counter, 2L * kRounds);
}

}  // namespace

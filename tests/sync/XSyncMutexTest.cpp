// What only the mutex does: re-entry by its holder, refusing an unlock by others, and a
// region that could not be created.
#include <gtest/gtest.h>

#include <thread>

#include "compat/Multiprocessing.h"
#include "sync/StLock.h"
#include "sync/SyncTestSupport.h"
#include "sync/XSyncMutex.h"

namespace {

using KRV6_AE::StLock;
using KRV6_AE::XSyncMutex;
using mptest::Clock;
using mptest::MillisecondsSince;
using synctest::Holder;
using synctest::TryLockElsewhere;

TEST(XSyncMutex, TheHolderMayLockAgainAndEachLockNeedsItsUnlock) {
  XSyncMutex mutex;
  ASSERT_TRUE(mutex.Lock(false));
  {
    StLock nested(mutex, 0);
    EXPECT_TRUE(nested.locked);
    EXPECT_TRUE(mutex.Lock(true));
    mutex.Unlock();
  }
  EXPECT_TRUE(mutex.IsLocked());
  EXPECT_FALSE(TryLockElsewhere(mutex));
  mutex.Unlock();
  EXPECT_FALSE(mutex.IsLocked());
  EXPECT_TRUE(TryLockElsewhere(mutex));
}

TEST(XSyncMutex, AnUnlockFromAnotherThreadLeavesTheHolderUndisturbed) {
  XSyncMutex mutex;
  ASSERT_TRUE(mutex.Lock(false));
  std::thread([&] { mutex.Unlock(); }).join();
  EXPECT_TRUE(mutex.IsLocked());
  EXPECT_FALSE(TryLockElsewhere(mutex));
  mutex.Unlock();
  EXPECT_TRUE(TryLockElsewhere(mutex));
  // An unlock with nothing held changes nothing either.
  mutex.Unlock();
  EXPECT_FALSE(mutex.IsLocked());
  EXPECT_TRUE(mutex.Lock(false));
  mutex.Unlock();
}

TEST(XSyncMutex, AFailedRegionRefusesEveryLockAtOnce) {
  MPFailCreationsForTesting(MPResource::kCriticalRegion, 0, 1);
  XSyncMutex mutex;
  EXPECT_FALSE(mutex.IsValid());
  const auto start = Clock::now();
  EXPECT_FALSE(mutex.Lock(false));
  EXPECT_FALSE(mutex.Lock(true));
  EXPECT_FALSE(mutex.LockWaitMilliSec(50));
  EXPECT_FALSE(mutex.LockWaitMilliSec(XSyncMutex::kWaitForever));
  {
    StLock scoped(mutex, 15000);
    EXPECT_FALSE(scoped.locked);
  }
  EXPECT_LT(MillisecondsSince(start), mptest::kPromptMilliseconds);
  EXPECT_FALSE(mutex.IsLocked());
  mutex.Unlock();  // harmless
}

// Mutexes are independent: holding one does not block another.
TEST(XSyncMutex, EachMutexHasItsOwnRegion) {
  XSyncMutex first;
  XSyncMutex second;
  Holder holder(first);
  EXPECT_TRUE(second.Lock(false));
  second.Unlock();
}

}  // namespace

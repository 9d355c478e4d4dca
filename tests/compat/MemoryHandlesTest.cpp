/*
 * Exercises handles, which are pointers to a block's data pointer, through allocation, resizing,
 * locking and disposal. Nearly every step is checked through MemError, which reports the outcome
 * of the latest call on the same thread, so it has to be read before the next call replaces it.
 * Because the block may move, the tests read *h afresh after a resize and keep an old address only
 * to compare it.
 */
#include "compat/MemoryHandles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

TEST(MemoryHandles, NewHandleGivesWritableBlockOfTheRequestedSize)
{
    // Counts are compared with this starting value, so handles left alive elsewhere do not disturb
    // the test.
    const std::size_t before = MemoryHandles::LiveCount();
    Handle h = NewHandle(100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 100);
    std::memset(*h, 0x5A, 100);
    EXPECT_EQ(MemoryHandles::LiveCount(), before + 1);
    DisposeHandle(h);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(MemoryHandles::LiveCount(), before);
}

TEST(MemoryHandles, ClearAndZeroSizedHandles)
{
    Handle cleared = NewHandleClear(64);
    ASSERT_NE(cleared, nullptr);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ((*cleared)[i], 0);
    }
    Handle empty = NewHandle(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetHandleSize(empty), 0);
    DisposeHandle(cleared);
    DisposeHandle(empty);
}

TEST(MemoryHandles, NegativeSizeIsRefused)
{
    EXPECT_EQ(NewHandle(-1), nullptr);
    EXPECT_EQ(MemError(), paramErr);
    Handle h = NewHandle(8);
    // A refused resize leaves the handle alive with its old size.
    SetHandleSize(h, -5);
    EXPECT_EQ(MemError(), paramErr);
    EXPECT_EQ(GetHandleSize(h), 8);
    DisposeHandle(h);
}

TEST(MemoryHandles, ImpossibleAllocationReportsMemFull)
{
    EXPECT_EQ(NewHandle(Size(1) << 62), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
}

TEST(MemoryHandles, MisuseIsReportedWithoutTouchingMemory)
{
    Handle h = NewHandle(16);
    DisposeHandle(h);
    // Every call below on the disposed handle must be caught by the registry, not crash.
    DisposeHandle(h);
    EXPECT_EQ(MemError(), nilHandleErr);
    HLock(h);
    EXPECT_EQ(MemError(), nilHandleErr);
    HUnlock(h);
    EXPECT_EQ(MemError(), nilHandleErr);
    // Zero is also the size of a valid empty handle, so only MemError tells the two apart.
    EXPECT_EQ(GetHandleSize(h), 0);
    EXPECT_EQ(MemError(), nilHandleErr);
    SetHandleSize(h, 32);
    EXPECT_EQ(MemError(), nilHandleErr);
    EXPECT_FALSE(MemoryHandles::IsLive(h));

    DisposeHandle(nullptr);
    EXPECT_EQ(MemError(), nilHandleErr);
    // Readable memory of the right shape that NewHandle never issued: it must be refused because
    // it is unknown, not because it is null.
    char* notAHandle[1] = {nullptr};
    DisposeHandle(notAHandle);
    EXPECT_EQ(MemError(), nilHandleErr);
}

TEST(MemoryHandles, LocksAreCountedAndAnExtraUnlockIsAnError)
{
    Handle h = NewHandle(4);
    HLock(h);
    HLock(h);
    EXPECT_EQ(MemoryHandles::LockCount(h), 2);
    HUnlock(h);
    HUnlock(h);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(MemoryHandles::LockCount(h), 0);
    // The surplus unlock must leave the count at 0, not take it to −1.
    HUnlock(h);
    EXPECT_EQ(MemError(), paramErr);
    EXPECT_EQ(MemoryHandles::LockCount(h), 0);
    DisposeHandle(h);
}

TEST(MemoryHandles, LockedHandleRefusesToMoveOnGrowth)
{
    Handle h = NewHandle(32);
    std::memset(*h, 7, 32);
    HLock(h);
    char* pinned = *h;
    SetHandleSize(h, 4096);
    // Growing to 4096 would need another block, which would leave pinned dangling, so the call
    // fails and both size and address stay as they were.
    EXPECT_EQ(MemError(), memLockedErr);
    EXPECT_EQ(GetHandleSize(h), 32);
    EXPECT_EQ(*h, pinned);
    // Shrinking and growing back within the block stay in place while locked.
    SetHandleSize(h, 8);
    EXPECT_EQ(MemError(), noErr);
    SetHandleSize(h, 32);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(*h, pinned);
    HUnlock(h);
    DisposeHandle(h);
}

TEST(MemoryHandles, UnlockedGrowthMovesAndKeepsTheContents)
{
    Handle h = NewHandle(10);
    for (int i = 0; i < 10; ++i) {
        (*h)[i] = static_cast<char>(i + 1);
    }
    char* before = *h;
    SetHandleSize(h, 1000);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 1000);
    // Code that keeps a copy of *h across a growing resize would be left with the old address.
    EXPECT_NE(*h, before);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ((*h)[i], i + 1);
    }
    SetHandleSize(h, 3); // truncation keeps the head
    EXPECT_EQ(GetHandleSize(h), 3);
    EXPECT_EQ((*h)[2], 3);
    DisposeHandle(h);
}

TEST(MemoryHandles, RepeatedAppendsKeepEveryByte)
{
    Handle h = NewHandle(0);
    // Growing by one byte at a time puts every earlier byte at risk in each move. The factor 31 is
    // odd, so the stored pattern runs through all 256 byte values before repeating, and shifted
    // contents show up.
    for (int i = 0; i < 5000; ++i) {
        SetHandleSize(h, i + 1);
        ASSERT_EQ(MemError(), noErr);
        (*h)[i] = static_cast<char>(i * 31);
    }
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ((*h)[i], static_cast<char>(i * 31));
    }
    DisposeHandle(h);
}

TEST(MemoryHandles, MemErrorBelongsToTheCallingThread)
{
    NewHandle(-1);
    ASSERT_EQ(MemError(), paramErr);
    // Starts as an error so that noErr can only come from the worker's own MemError call.
    OSErr other = paramErr;
    std::thread worker([&other] {
        Handle h = NewHandle(8);
        other = MemError();
        DisposeHandle(h);
    });
    worker.join();
    EXPECT_EQ(other, noErr);
    EXPECT_EQ(MemError(), paramErr);
}

} // namespace

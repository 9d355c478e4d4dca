/*
 * Runs the output stream over a host's handle callbacks and over the Memory Manager alone, and
 * checks what each path leaves in the caller's handle. The fixture wires counting callbacks into a
 * PF_InData, the streams under test write through mHandle, and the counters in gCalls tell which
 * path served them. A stream has to be destroyed before its handle is measured, as its end trims
 * the handle to the bytes written. The inherited teardown then disposes of that handle and checks
 * for leaks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "compat/MemoryHandles.h"
#include "HandleLeakCheck.h"
#include "platform/streams/AFXStreamOutHandle.h"

namespace {

// A host whose handle callbacks count their calls and keep their handles in the Memory
// Manager, so a test sees which path each operation took.
struct HostCalls {
  int newHandle = 0, lock = 0, unlock = 0, dispose = 0, size = 0;
};
HostCalls gCalls;

PF_Handle HostNew(uint64_t size) {
  ++gCalls.newHandle;
  return NewHandle(static_cast<Size>(size));
}
void* HostLock(PF_Handle handle) {
  ++gCalls.lock;
  HLock(handle);
  return *handle;
}
void HostUnlock(PF_Handle handle) {
  ++gCalls.unlock;
  HUnlock(handle);
}
void HostDispose(PF_Handle handle) {
  ++gCalls.dispose;
  DisposeHandle(handle);
}
uint64_t HostSize(PF_Handle handle) {
  ++gCalls.size;
  return static_cast<uint64_t>(GetHandleSize(handle));
}

class AFXOut : public HandleLeakCheck {
 protected:
  void SetUp() override {
    // The callbacks are plain functions with no context argument, so their counters are global and
    // the counts of an earlier test must be cleared here.
    gCalls = {};
    mUtils.host_new_handle = HostNew;
    mUtils.host_lock_handle = HostLock;
    mUtils.host_unlock_handle = HostUnlock;
    mUtils.host_dispose_handle = HostDispose;
    mUtils.host_get_handle_size = HostSize;
    mInData.utils = &mUtils;
  }
  PF_UtilCallbacks mUtils{};
  PF_InData mInData{};
};

TEST_F(AFXOut, HostCallbacksGrowByReplacementAndEndExact) {
  {
    AFXStreamOutHandle<BigEndian> out(&mInData, &mHandle, 4);
    ASSERT_NE(mHandle, nullptr);
    PF_Handle first = mHandle;
    out << int32_t{0x01020304} << int16_t{0x0506};
    EXPECT_EQ(out.GetError(), 0);
    EXPECT_NE(mHandle, first);  // replaced, and the old one disposed of
    EXPECT_FALSE(MemoryHandles::IsLive(first));
    // Four bytes fill the first capacity of 4, and the next two need one more increment: 4 + 4 =
    // 8.
    EXPECT_EQ(out.GetCapacity(), 8);
  }
  ASSERT_EQ(GetHandleSize(mHandle), 6);
  const uint8_t expected[] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(std::memcmp(*mHandle, expected, 6), 0);
  EXPECT_GE(gCalls.newHandle, 3);  // the first, one growth, the exact one at the end
  // The counts differ by one because the last handle outlives the stream and belongs to the
  // caller.
  EXPECT_EQ(gCalls.dispose, gCalls.newHandle - 1);
  EXPECT_EQ(gCalls.lock, gCalls.unlock);
}

TEST_F(AFXOut, WithoutHostCallbacksTheMemoryManagerServes) {
  mInData.utils = nullptr;
  {
    AFXStreamOutHandle<BigEndian> out(&mInData, &mHandle, 8192);
    EXPECT_EQ(out.Write("abcdefghij", 10), 0);
  }
  EXPECT_EQ(GetHandleSize(mHandle), 10);
  EXPECT_EQ(gCalls.newHandle, 0);
}

TEST_F(AFXOut, ReadIsNotImplementedAndBadCountsAreRefused) {
  AFXStreamOutHandle<BigEndian> out(&mInData, &mHandle, 8);
  ASSERT_EQ(out.Write("abcd", 4), 0);
  char sink[4] = {};
  EXPECT_EQ(out.Read(sink, 4), kUnimplementedErr);
  EXPECT_EQ(out.Reserve(100), 0);
  EXPECT_EQ(out.Skip(-5), kPositionBeforeStartErr);
  // 4 + INT64_MAX does not fit in an int64_t, so this is a parameter error and not a failed
  // growth.
  EXPECT_EQ(out.Skip(INT64_MAX), kParamErr);
  EXPECT_EQ(out.Write("x", int64_t{1} << 50), kMemFullErr);
  int64_t position = -1;
  out.GetPosition(&position);
  // Reserve succeeded without moving the position, and the refused calls left it after the 4 bytes
  // written.
  EXPECT_EQ(position, 4);
}

}  // namespace

/*
 * Writes into a handle that grows as needed, and reads such handles back through the matching
 * input stream. The output stream creates the handle in the caller's variable, keeps spare
 * capacity while it lives and cuts the handle to the written size when it is destroyed. Tests that
 * compare the final bytes or size therefore close the stream's scope first, while tests of
 * capacity and position look at the living stream. The fixture's teardown requires the handle to
 * be unlocked by then and disposes of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compat/MemoryHandles.h"
#include "HandleLeakCheck.h"
#include "platform/streams/StreamInHandle.h"
#include "platform/streams/StreamOutHandle.h"

namespace {

using BigOut = StreamOutHandle<BigEndian>;

// Takes the length from the handle itself, so it returns spare capacity too if a stream is still
// writing to the handle.
std::vector<uint8_t> BytesOf(Handle handle) {
  const auto* begin = reinterpret_cast<const uint8_t*>(*handle);
  return std::vector<uint8_t>(begin, begin + GetHandleSize(handle));
}

int64_t PositionOf(const Stream& stream) {
  int64_t position = -1;
  stream.GetPosition(&position);
  return position;
}

using OutHandle = HandleLeakCheck;

TEST_F(OutHandle, TypedWritesStoreBigEndianBytes) {
  {
    BigOut out(&mHandle, 8192);
    out << int32_t{1} << 1.0f << int16_t{258} << uint16_t{0xFFFE} << uint32_t{0x01020304}
        << Float80FromDouble(44100.0);
    EXPECT_EQ(out.GetError(), 0);
  }
  const std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0x01, 0x3F, 0x80, 0x00, 0x00, 0x01, 0x02,
                                         0xFF, 0xFE, 0x01, 0x02, 0x03, 0x04, 0x40, 0x0E, 0xAC, 0x44,
                                         0, 0, 0, 0, 0, 0};
  EXPECT_EQ(BytesOf(mHandle), expected);
  // And back through a handle stream.
  StreamInHandle<BigEndian> in(mHandle);
  int32_t one = 0;
  float real = 0;
  int16_t s = 0;
  in >> one >> real >> s;
  EXPECT_EQ(one, 1);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(s, 258);
  // The input stream holds one lock for as long as it lives. Its destructor must release it, as
  // the fixture expects a count of 0 in its teardown.
  EXPECT_EQ(MemoryHandles::LockCount(mHandle), 1);
}

TEST_F(OutHandle, TenBytesLeaveAHandleOfTenBytes) {
  {
    BigOut out(&mHandle, 8192);
    ASSERT_NE(mHandle, nullptr);
    // The first allocation is one whole increment, even though no byte has been written.
    EXPECT_EQ(out.GetCapacity(), 8192);
    EXPECT_EQ(out.Write("0123456789", 10), 0);
  }
  EXPECT_EQ(GetHandleSize(mHandle), 10);
}

TEST_F(OutHandle, GrowthIsOneIncrementOrExactlyWhatIsNeeded) {
  BigOut out(&mHandle, 16);
  const std::vector<uint8_t> bytes(100, 7);
  ASSERT_EQ(out.Write(bytes.data(), 16), 0);
  EXPECT_EQ(out.GetCapacity(), 16);
  ASSERT_EQ(out.Write(bytes.data(), 4), 0);  // n at most the increment: capacity + increment
  EXPECT_EQ(out.GetCapacity(), 32);
  // 20 + 12 = 32 fills the capacity exactly and must not trigger a growth.
  ASSERT_EQ(out.Write(bytes.data(), 12), 0);
  // The position is 32, so the new capacity is 32 + 50 = 82, with no increment added on top.
  ASSERT_EQ(out.Write(bytes.data(), 50), 0);  // more than the increment: exactly position + n
  EXPECT_EQ(out.GetCapacity(), 82);
  EXPECT_EQ(out.Reserve(0), 0);  // Reserve always resizes
  // Reserve(0) still adds one increment of 16: 82 + 16 = 98.
  EXPECT_EQ(out.GetCapacity(), 98);
}

TEST_F(OutHandle, ReadingAnOutputStreamChangesNothing) {
  BigOut out(&mHandle, 8);
  ASSERT_EQ(out.Write("abcd", 4), 0);
  char sink[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(out.Read(sink, 4), kIOErr);
  int32_t value = 5;
  out >> value;
  EXPECT_EQ(out.GetError(), kIOErr);
  EXPECT_EQ(sink[0], 'x');
  EXPECT_EQ(PositionOf(out), 4);
}

// Skips and positions never leave the handle: not before its start, not by wrapping around.
TEST_F(OutHandle, SkipAndPositionStayInsideTheHandle) {
  BigOut out(&mHandle, 8);
  ASSERT_EQ(out.Write("abcdef", 6), 0);
  struct Case {
    int64_t count;
    int32_t result;
    int64_t position;
  };
  const Case cases[] = {
      {-7, kPositionBeforeStartErr, 6},
      {INT64_MIN, kPositionBeforeStartErr, 6},
      {INT64_MAX, kParamErr, 6},
      {-6, 0, 0},
      {2, 0, 8},    // within the capacity
      {20, 0, 26},  // grows
  };
  for (const Case& c : cases) {
    // Position 6 is within the capacity from the first case on, so each case starts from the same
    // place.
    ASSERT_EQ(out.SetPosition(6), 0);
    // The last case needs 6 + 20 = 26 bytes; 20 is more than the increment of 8, so the capacity
    // becomes exactly 26. INT64_MAX gives kParamErr here because the end of an output stream is no
    // limit, only the range of the sum is.
    EXPECT_EQ(out.Skip(c.count), c.result) << c.count;
    EXPECT_EQ(PositionOf(out), c.position) << c.count;
  }
  EXPECT_EQ(out.SetPosition(-1), kPositionBeforeStartErr);
  // Unlike Skip, SetPosition does not grow the handle: one past the capacity is refused.
  EXPECT_EQ(out.SetPosition(out.GetCapacity() + 1), kEndOfDataErr);
  EXPECT_EQ(out.Write("x", -1), kParamErr);
  ASSERT_EQ(out.SetPosition(1), 0);
  ASSERT_EQ(out.Write("Z", 1), 0);
  // Writing inside the existing data replaces it in place. The handle is dereferenced afresh,
  // since a growth may have moved the block.
  EXPECT_EQ((*mHandle)[1], 'Z');
}

TEST_F(OutHandle, AGrowthThatFailsWritesNothing) {
  BigOut out(&mHandle, 8);
  ASSERT_EQ(out.Write("abc", 3), 0);
  // The count is never read from: the growth is refused first.
  EXPECT_EQ(out.Write("abc", int64_t{1} << 50), kMemFullErr);
  EXPECT_EQ(PositionOf(out), 3);
  // Skipping past the capacity goes through the same growth as writing, so it fails in the same
  // way and stays put.
  EXPECT_EQ(out.Skip(int64_t{1} << 50), kMemFullErr);
  EXPECT_EQ(out.Reserve(int64_t{1} << 50), kMemFullErr);
  EXPECT_EQ(PositionOf(out), 3);
}

TEST(InHandle, NullOrDeadHandlesAreEmptyStreams) {
  StreamInHandle<BigEndian> none(nullptr);
  EXPECT_EQ(none.GetSize(), 0);
  Handle gone = NewHandle(4);
  DisposeHandle(gone);
  // The variable still holds the old handle value after the disposal, so the stream has to notice
  // that it is no longer live.
  StreamInHandle<BigEndian> dead(gone);
  EXPECT_EQ(dead.GetSize(), 0);
  int16_t value;
  dead >> value;
  EXPECT_EQ(dead.GetError(), kEndOfDataErr);
}

TEST(BigEndianConverter, PixelBytesReversed) {
  const BigEndian endian;
  const Pix32 pixel{1, 2, 3, 4};
  const Pix32 stored = endian.Convert(pixel);
  EXPECT_EQ(stored.alpha, 4);
  EXPECT_EQ(stored.red, 3);
  EXPECT_EQ(stored.green, 2);
  EXPECT_EQ(stored.blue, 1);
  EXPECT_TRUE(endian.Swaps());
}

}  // namespace

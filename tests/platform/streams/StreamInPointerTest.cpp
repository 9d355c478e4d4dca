/*
 * Reads typed values and raw bytes from a caller's memory block and checks the position and error
 * code after each step. Operations either succeed and move the position, or fail with a code and
 * leave it where it was. Read, Skip and SetPosition return that code directly, while the >> and <<
 * operators leave it in GetError, where the next operation overwrites it. Most tests therefore
 * check the code and the position together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/streams/StreamInPointer.h"

namespace {

using BigIn = StreamInPointer<BigEndian>;

int64_t PositionOf(const Stream& stream) {
  // -1 is no valid position, so a GetPosition that stored nothing would show up in the
  // comparisons.
  int64_t position = -1;
  stream.GetPosition(&position);
  return position;
}

TEST(StreamInPointer, TypedReadsAreBigEndian) {
  const uint8_t bytes[] = {0x00, 0x00, 0x00, 0x01, 0x3F, 0x80, 0x00, 0x00, 0x01, 0x02,
                           0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE};
  BigIn in(bytes, sizeof(bytes));
  int32_t one = 0;
  float real = 0;
  int16_t twoFiftyEight = 0;
  uint16_t unsignedShort = 0;
  uint32_t unsignedInt = 0;
  in >> one >> real >> twoFiftyEight >> unsignedShort >> unsignedInt;
  EXPECT_EQ(in.GetError(), 0);
  EXPECT_EQ(one, 1);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(twoFiftyEight, 258);
  EXPECT_EQ(unsignedShort, 0xFFFE);
  EXPECT_EQ(unsignedInt, 0xFFFFFFFEu);
  EXPECT_EQ(PositionOf(in), 16);
}

TEST(StreamInPointer, ShortReadFailsWithoutMoving) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
  BigIn in(bytes, sizeof(bytes));
  // Leaves 3 of the 7 bytes, too few for an int32_t but enough for the int16_t read at the end of
  // the test.
  ASSERT_EQ(in.Skip(4), 0);
  int32_t value = 0;
  in >> value;
  EXPECT_EQ(in.GetError(), kEndOfDataErr);
  EXPECT_EQ(PositionOf(in), 4);
  uint8_t raw[4] = {};
  EXPECT_EQ(in.Read(raw, 4), kEndOfDataErr);
  EXPECT_EQ(PositionOf(in), 4);
  // The error word is the last operation's result, not the first failure.
  int16_t small = 0;
  in >> small;
  EXPECT_EQ(in.GetError(), 0);
  EXPECT_EQ(small, 0x0506);
}

TEST(StreamInPointer, PositionsAtTheEdges) {
  const uint8_t bytes[8] = {};
  BigIn in(bytes, sizeof(bytes));
  struct Case {
    int64_t position;
    int32_t result;
  };
  const Case cases[] = {{8, 0}, {9, kEndOfDataErr}, {-1, kPositionBeforeStartErr}, {0, 0},
                        {std::numeric_limits<int64_t>::max(), kEndOfDataErr},
                        {std::numeric_limits<int64_t>::min(), kPositionBeforeStartErr}};
  for (const Case& c : cases) {
    // Each case starts from 3, so a refused move must show 3 again and not the position of the
    // case before.
    ASSERT_EQ(in.SetPosition(3), 0);
    // The position just after the last byte, 8 of 8, is valid; 9 is not.
    EXPECT_EQ(in.SetPosition(c.position), c.result) << c.position;
    EXPECT_EQ(PositionOf(in), c.result == 0 ? c.position : 3) << c.position;
  }
}

TEST(StreamInPointer, SkipChecksBothEndsWithoutOverflow) {
  const uint8_t bytes[8] = {};
  BigIn in(bytes, sizeof(bytes));
  ASSERT_EQ(in.Skip(5), 0);
  struct Case {
    int64_t count;
    int32_t result;
  };
  const Case cases[] = {{3, 0}, {4, kEndOfDataErr}, {-5, 0}, {-6, kPositionBeforeStartErr},
                        {std::numeric_limits<int64_t>::max(), kEndOfDataErr},
                        {std::numeric_limits<int64_t>::min(), kPositionBeforeStartErr}};
  for (const Case& c : cases) {
    ASSERT_EQ(in.SetPosition(5), 0);
    // From 5 in a block of 8, a skip of 3 lands on the end and 4 would reach 9; -5 lands on 0 and
    // -6 would reach -1. 5 + INT64_MAX overflows, so adding first and checking afterwards would
    // not do.
    EXPECT_EQ(in.Skip(c.count), c.result) << c.count;
    EXPECT_EQ(PositionOf(in), c.result == 0 ? 5 + c.count : 5) << c.count;
  }
}

TEST(StreamInPointer, ReadAtTheEndAndOddCounts) {
  const uint8_t bytes[3] = {9, 8, 7};
  BigIn in(bytes, sizeof(bytes));
  ASSERT_EQ(in.SetPosition(3), 0);
  uint8_t sink[4] = {1, 1, 1, 1};
  // Reading nothing succeeds even at the end, where a single byte already fails.
  EXPECT_EQ(in.Read(sink, 0), 0);
  EXPECT_EQ(in.Read(sink, 1), kEndOfDataErr);
  EXPECT_EQ(in.Read(sink, -1), kParamErr);
  ASSERT_EQ(in.SetPosition(0), 0);
  EXPECT_EQ(in.Read(sink, std::numeric_limits<int64_t>::max()), kEndOfDataErr);
  EXPECT_EQ(in.Read(sink, 3), 0);
  EXPECT_EQ(sink[0], 9);
  EXPECT_EQ(sink[2], 7);
  // The fourth byte keeps its initial 1, so a read of 3 stored exactly 3.
  EXPECT_EQ(sink[3], 1);
}

TEST(StreamInPointer, WriteChangesNothing) {
  uint8_t bytes[4] = {1, 2, 3, 4};
  BigIn in(bytes, sizeof(bytes));
  const uint8_t source[4] = {};
  EXPECT_EQ(in.Write(source, 4), kIOErr);
  in << int32_t{0};
  EXPECT_EQ(in.GetError(), kIOErr);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(PositionOf(in), 0);
  // Reserving succeeds although writing does not: the result of Reserve says nothing about whether
  // a stream can be written to.
  EXPECT_EQ(in.Reserve(100), 0);
}

TEST(StreamInPointer, NullOrNegativeBlockIsEmpty) {
  BigIn none(nullptr, 100);
  // A null block counts as empty whatever size is claimed for it, so the later skip fails instead
  // of moving into it.
  EXPECT_EQ(none.GetSize(), 0);
  EXPECT_EQ(none.Skip(1), kEndOfDataErr);
  const uint8_t bytes[1] = {};
  BigIn negative(bytes, -5);
  EXPECT_EQ(negative.GetSize(), 0);
}

TEST(StreamInPointer, Float80StoredSignAndExponentFirst) {
  // 44100 as the big-endian extended value AIFF stores.
  const uint8_t bytes[] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
  // 0x400E is 0x3FFF + 15, and the leading mantissa bytes 0xAC44 are 44100, which lies between
  // 2^15 and 2^16.
  BigIn in(bytes, sizeof(bytes));
  Float80 rate{};
  in >> rate;
  ASSERT_EQ(in.GetError(), 0);
  EXPECT_EQ(Float80ToDouble(rate), 44100.0);
  // In memory the value is held the other way round: the first byte of the stream ends up in
  // bytes[9].
  EXPECT_EQ(rate.bytes[9], 0x40);
  EXPECT_EQ(rate.bytes[8], 0x0E);
}

}  // namespace

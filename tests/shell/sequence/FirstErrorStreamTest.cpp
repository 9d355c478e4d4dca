// The stream a filter's reader and writer get: the first failure is kept although later
// operations succeed, and a probe that read past the end and went back loses nothing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/streams/StreamInPointer.h"
#include "shell/sequence/FirstErrorStream.h"

namespace {

TEST(FirstErrorStream, KeepsTheFirstFailureAcrossLaterSuccesses) {
  const std::vector<uint8_t> bytes(6, 1);
  StreamInPointer<BigEndian> inner(bytes.data(), int64_t(bytes.size()));
  FirstErrorStream stream(inner);
  int32_t word = 0;
  stream >> word;
  uint8_t rest[4];
  EXPECT_NE(stream.Read(rest, 4), 0);  // two bytes left
  int16_t tail = 0;
  stream >> tail;
  EXPECT_EQ(stream.GetError(), 0);
  EXPECT_EQ(stream.FirstError(), kEndOfDataErr);
  EXPECT_EQ(stream.SetPosition(6), 0);  // past the failure: still kept
  EXPECT_EQ(stream.FirstError(), kEndOfDataErr);
}

TEST(FirstErrorStream, AReadFailureIsForgottenWhenTheReaderGoesBackBeforeIt) {
  const std::vector<uint8_t> bytes(10, 2);
  for (const int64_t back : {int64_t(4), int64_t(2), int64_t(0)}) {
    StreamInPointer<BigEndian> inner(bytes.data(), int64_t(bytes.size()));
    FirstErrorStream stream(inner);
    ASSERT_EQ(stream.Skip(4), 0);
    uint8_t probe[18];
    EXPECT_EQ(stream.Read(probe, 18), kEndOfDataErr);
    EXPECT_EQ(stream.SetPosition(back), 0);
    EXPECT_EQ(stream.FirstError(), 0) << back;
  }
  StreamInPointer<BigEndian> inner(bytes.data(), int64_t(bytes.size()));
  FirstErrorStream stream(inner);
  ASSERT_EQ(stream.Skip(4), 0);
  uint8_t probe[18];
  EXPECT_NE(stream.Read(probe, 18), 0);
  EXPECT_EQ(stream.SetPosition(5), 0);  // after the failure: kept
  EXPECT_EQ(stream.FirstError(), kEndOfDataErr);
}

TEST(FirstErrorStream, AWriteFailureIsNeverForgotten) {
  const std::vector<uint8_t> bytes(4, 0);
  StreamInPointer<BigEndian> inner(bytes.data(), int64_t(bytes.size()));  // reads only
  FirstErrorStream stream(inner);
  EXPECT_NE(stream.Write(bytes.data(), 2), 0);
  EXPECT_EQ(stream.SetPosition(0), 0);
  EXPECT_NE(stream.FirstError(), 0);
}

}  // namespace

// One frame's track record: the 79-byte version-4 layout, the older and unknown versions, the
// unversioned 94-byte form, and what a damaged record does to the record it is read into.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tracker/MotionTrackData.h"
#include "tracker/TrackStreamSupport.h"

namespace {

using namespace trackertest;

// The 18 floats all differ from one another, so a value stored at the wrong offset or read into
// the wrong field shows up. mInRange, mPending and mTracked are set opposite to a fresh record, so
// a flag that a read skips shows up too.
MotionTrackData Sample() {
  MotionTrackData r;
  r.mDelta = {0.5f, -0.25f};
  r.mAccumulatedMotion = {1.5f, 2.5f};
  r.mPosition = {0.125f, 0.375f};
  r.mTargetTime = 3.5f;
  r.mSearchTopLeft = {0.1f, 0.2f};
  r.mSearchBottomRight = {0.3f, 0.4f};
  r.mTargetTopLeft = {0.15f, 0.25f};
  r.mTargetBottomRight = {0.35f, 0.45f};
  r.mInRange = false;
  r.mPending = false;
  r.mTracked = true;
  r.mSpareFlag = true;
  r.mLocked = true;
  r.mUserPosition = {0.6f, 0.7f};
  r.mTime = 4.25f;
  return r;
}

// Floats are compared with == because a round trip must not change a value at all. A NaN never
// equals itself, so this helper suits finite records only. The EXPECT macros carry on after a
// mismatch, so one run names each field that differs.
void ExpectSame(const MotionTrackData& a, const MotionTrackData& b) {
  const auto same = [](Vector2 p, Vector2 q) { return p.x == q.x && p.y == q.y; };
  EXPECT_TRUE(same(a.mDelta, b.mDelta));
  EXPECT_TRUE(same(a.mAccumulatedMotion, b.mAccumulatedMotion));
  EXPECT_TRUE(same(a.mPosition, b.mPosition));
  EXPECT_EQ(a.mTargetTime, b.mTargetTime);
  EXPECT_TRUE(same(a.mSearchTopLeft, b.mSearchTopLeft));
  EXPECT_TRUE(same(a.mSearchBottomRight, b.mSearchBottomRight));
  EXPECT_TRUE(same(a.mTargetTopLeft, b.mTargetTopLeft));
  EXPECT_TRUE(same(a.mTargetBottomRight, b.mTargetBottomRight));
  EXPECT_EQ(a.mInRange, b.mInRange);
  EXPECT_EQ(a.mPending, b.mPending);
  EXPECT_EQ(a.mTracked, b.mTracked);
  EXPECT_EQ(a.mSpareFlag, b.mSpareFlag);
  EXPECT_EQ(a.mLocked, b.mLocked);
  EXPECT_TRUE(same(a.mUserPosition, b.mUserPosition));
  EXPECT_EQ(a.mTime, b.mTime);
}

// Uses EXPECT because the ASSERT macros need a function that returns void. After a failed write
// the bytes collected so far still come back, so a caller that relies on the full length has to
// check it.
std::vector<uint8_t> Written(const MotionTrackData& record) {
  ByteSink sink;
  EXPECT_EQ(record.Write(sink), 0);
  return sink.bytes;
}

// A fresh record and a cleared one are not the same: construction leaves some corners at 0, while
// Clear() puts -12345.6 into mTargetBottomRight. Code that tests for the unset value has to know
// which of the two it was given.
TEST(MotionTrackData, ConstructionAndClearingGiveTheUnsetValues) {
  MotionTrackData fresh;
  EXPECT_EQ(fresh.mPosition.x, -12345.6f);
  EXPECT_EQ(fresh.mPosition.y, -12345.6f);
  EXPECT_EQ(fresh.mTime, -999.999f);
  EXPECT_EQ(fresh.mTargetTime, -999.999f);
  EXPECT_EQ(fresh.mSearchTopLeft.x, -12345.6f);
  EXPECT_EQ(fresh.mSearchBottomRight.x, 0.0f);
  EXPECT_EQ(fresh.mTargetTopLeft.x, 0.0f);
  EXPECT_TRUE(fresh.mInRange);
  EXPECT_TRUE(fresh.mPending);
  EXPECT_FALSE(fresh.mTracked);

  MotionTrackData cleared = Sample();
  cleared.Clear();
  EXPECT_EQ(cleared.mDelta.x, 0.0f);
  EXPECT_EQ(cleared.mAccumulatedMotion.y, 0.0f);
  EXPECT_EQ(cleared.mPosition.y, -12345.6f);
  EXPECT_EQ(cleared.mTargetBottomRight.x, -12345.6f);
  EXPECT_TRUE(cleared.mPending);
  EXPECT_FALSE(cleared.mTracked || cleared.mSpareFlag || cleared.mLocked);
  EXPECT_EQ(cleared.mTime, -999.999f);
  EXPECT_FALSE(cleared.mInRange);             // kept
  EXPECT_EQ(cleared.mUserPosition.x, 0.6f);  // kept
}

// The size adds up as a 2-byte version, 15 floats, 5 one-byte flags and 3 more floats: 2 + 60 + 5
// + 12 = 79. The offsets are written out as numbers so that reordering the fields in the writer
// and the reader together still fails here.
TEST(MotionTrackData, Version4Is79BytesAtFixedOffsetsAndReadsBack) {
  const MotionTrackData record = Sample();
  const std::vector<uint8_t> bytes = Written(record);
  ASSERT_EQ(bytes.size(), 79u);
  EXPECT_EQ(ShortAt(bytes, 0), 4);
  const struct {
    size_t at;
    float value;
  } floats[] = {{2, 0.5f},    {6, -0.25f},  {10, 1.5f},   {14, 2.5f},  {18, 0.125f}, {22, 0.375f},
                {26, 3.5f},   {30, 0.1f},   {34, 0.2f},   {38, 0.3f},  {42, 0.4f},   {46, 0.15f},
                {50, 0.25f},  {54, 0.35f},  {58, 0.45f},  {67, 0.6f},  {71, 0.7f},   {75, 4.25f}};
  for (const auto& f : floats) EXPECT_EQ(FloatAt(bytes, f.at), f.value) << "offset " << f.at;
  // The flags fill bytes 62 to 66, between the target corners and the user position: first
  // mInRange and mPending, then the three that Sample() sets.
  const uint8_t flags[] = {0, 0, 1, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bytes[62 + i], flags[i]) << "flag " << i;

  MotionTrackData back;
  ByteSource in(bytes.data(), int64_t(bytes.size()));
  EXPECT_EQ(back.Read(in), 0);
  EXPECT_EQ(PositionOf(in), 79);
  ExpectSame(back, record);
}

// Version 3 ends after the flags: 2 + 60 + 5 = 67. The 12 bytes of user position and time are left
// unread in the stream, and those two fields keep what the record held before the read.
TEST(MotionTrackData, Version3Reads67BytesAndKeepsUserPositionAndTime) {
  std::vector<uint8_t> bytes = Written(Sample());
  // The version is stored high byte first, so 00 04 becomes 00 03 by changing the second byte
  // alone.
  bytes[1] = 3;
  MotionTrackData before;
  before.Clear();
  // Differs both from the unset value and from the 0.6 and 0.7 still present in the bytes, so the
  // checks can tell a kept value from a reset or a read one.
  before.mUserPosition = {0.9f, 0.8f};
  MotionTrackData back = before;
  ByteSource in(bytes.data(), int64_t(bytes.size()));
  EXPECT_EQ(back.Read(in), 0);
  EXPECT_EQ(PositionOf(in), 67);
  EXPECT_EQ(back.mUserPosition.x, 0.9f);
  EXPECT_EQ(back.mUserPosition.y, 0.8f);
  EXPECT_EQ(back.mTime, -999.999f);
  EXPECT_EQ(back.mPosition.y, 0.375f);
  EXPECT_TRUE(back.mLocked);
}

// A skipped record takes 2 + 14 = 16 bytes, version included, and counts as success, so a caller
// can't tell from the result that nothing was loaded.
TEST(MotionTrackData, UnknownVersionsSkipFourteenBytesAndVersion10Nothing) {
  const struct {
    int16_t version;
    int64_t consumed;
  } cases[] = {{-1, 16}, {0, 16}, {2, 16}, {10, 2}, {11, 16}, {300, 16}};
  for (const auto& c : cases) {
    // 20 bytes in all, four more than the longest skip, so a reader that went too far would show
    // in the position instead of running into the end.
    std::vector<uint8_t> bytes = Bytes().I16(c.version).I16(7).F32(1.0f).F32(2.0f).F32(3.0f).I32(99).data;
    MotionTrackData record = Sample();
    ByteSource in(bytes.data(), int64_t(bytes.size()));
    EXPECT_EQ(record.Read(in), 0) << c.version;
    EXPECT_EQ(PositionOf(in), c.consumed) << c.version;
    ExpectSame(record, Sample());
  }
}

// Without a version the layout is fixed: 5 ignored floats (20), 15 used ones (60), 2 ignored
// floats and a byte (9), then 5 flags, which makes 94.
TEST(MotionTrackData, ObsoleteFormIs94BytesWithFlagsLast) {
  Bytes b;
  for (int i = 0; i < 5; ++i) b.F32(100.0f + float(i));  // ignored
  // Each value names its place in the list: index 4 holds 4.5, the first half of mPosition after
  // two pairs, and index 14 holds 14.5, the last corner value.
  for (int i = 0; i < 15; ++i) b.F32(float(i) + 0.5f);
  b.F32(7.0f).F32(8.0f).U8(1);  // ignored
  b.U8(0).U8(0).U8(7).U8(0).U8(0x80);
  ASSERT_EQ(b.data.size(), 94u);
  MotionTrackData record;
  ByteSource in(b.data.data(), int64_t(b.data.size()));
  EXPECT_EQ(record.ReadObsolete(in), 0);
  EXPECT_EQ(PositionOf(in), 94);
  EXPECT_EQ(record.mDelta.x, 0.5f);
  EXPECT_EQ(record.mPosition.x, 4.5f);
  EXPECT_EQ(record.mTargetTime, 6.5f);
  EXPECT_EQ(record.mTargetBottomRight.y, 14.5f);
  EXPECT_FALSE(record.mInRange);
  EXPECT_FALSE(record.mPending);
  EXPECT_TRUE(record.mTracked);  // any non-zero byte is true
  EXPECT_FALSE(record.mSpareFlag);
  EXPECT_TRUE(record.mLocked);
}

// A pair is reset as a whole: mDelta.y is NaN, so mDelta.x reads as 0 although 0.5 was a good
// value. Motions fall back to 0, positions and corners to -12345.6 and times to -999.999, and the
// read still succeeds.
TEST(MotionTrackData, NonFiniteValuesReadAsTheUnsetValueOfTheirField) {
  MotionTrackData wild = Sample();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  wild.mDelta.y = nan;
  wild.mAccumulatedMotion.x = -inf;
  wild.mPosition.x = inf;
  wild.mTargetTime = nan;
  wild.mSearchBottomRight.y = nan;
  wild.mUserPosition.y = -inf;
  wild.mTime = inf;
  const std::vector<uint8_t> bytes = Written(wild);
  MotionTrackData back;
  ByteSource in(bytes.data(), int64_t(bytes.size()));
  ASSERT_EQ(back.Read(in), 0);
  EXPECT_EQ(back.mDelta.x, 0.0f);
  EXPECT_EQ(back.mDelta.y, 0.0f);
  EXPECT_EQ(back.mAccumulatedMotion.x, 0.0f);
  EXPECT_EQ(back.mAccumulatedMotion.y, 0.0f);
  EXPECT_EQ(back.mPosition.x, -12345.6f);
  EXPECT_EQ(back.mPosition.y, -12345.6f);
  EXPECT_EQ(back.mTargetTime, -999.999f);
  // The fallback is the unset value and not what construction gives, which is 0 for this corner.
  EXPECT_EQ(back.mSearchBottomRight.x, -12345.6f);
  EXPECT_EQ(back.mUserPosition.x, -12345.6f);
  EXPECT_EQ(back.mTime, -999.999f);
  EXPECT_EQ(back.mSearchTopLeft.x, 0.1f);  // finite fields stay
}

// Tries lengths 0 to 78. Even with one byte missing the record must equal a fresh one, so the
// reader may not store any field before the last one has been read.
TEST(MotionTrackData, ARecordCutShortChangesNothingAndLeavesTheError) {
  const std::vector<uint8_t> bytes = Written(Sample());
  for (size_t size = 0; size < bytes.size(); ++size) {
    MotionTrackData record;
    ByteSource in(bytes.data(), int64_t(size));
    EXPECT_EQ(record.Read(in), kEndOfDataErr) << size;
    EXPECT_EQ(in.GetError(), kEndOfDataErr) << size;
    ExpectSame(record, MotionTrackData());
  }
}

// ByteSink(n) fails on its nth write. Each value is a write of its own, so 1 + 18 + 5 = 24 covers
// them all, and the error of the very last write must come back as well.
TEST(MotionTrackData, AWriteStopsAtItsFirstFailure) {
  for (int n = 1; n <= 24; ++n) {  // the version, 18 floats and 5 flags
    ByteSink sink(n);
    EXPECT_EQ(Sample().Write(sink), kDiskFullErr) << n;
    EXPECT_EQ(sink.GetError(), kDiskFullErr) << n;
    EXPECT_EQ(sink.writesAfterFailure, 0) << n;
  }
}

// The first argument ends up in y and the second in x. Starting from Sample() matters: mInRange
// was false and mLocked and mSpareFlag were true, so the import has to set all three.
TEST(MotionTrackData, ImportedDataSwapsToVerticalFirst) {
  MotionTrackData record = Sample();
  record.PopulateWithImportedTrackData(0.25f, 0.75f, 5, 1.5f);
  EXPECT_EQ(record.mPosition.x, 0.75f);
  EXPECT_EQ(record.mPosition.y, 0.25f);
  EXPECT_EQ(record.mTime, 1.5f);
  EXPECT_EQ(record.mTargetTime, 0.0f);
  EXPECT_TRUE(record.mTracked && record.mInRange);
  EXPECT_FALSE(record.mLocked || record.mSpareFlag);
}

}  // namespace

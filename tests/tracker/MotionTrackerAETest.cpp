// The tracker data of an instance: its version-2 record and probing reader, hostile part
// counts, the mapping of parts to records, position queries, trims and apply groups.
#include <gtest/gtest.h>

#include <chrono>

#include "shell/sequence/FirstErrorStream.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/MotionTrackerFilterLink.h"
#include "tracker/TrackStreamSupport.h"

namespace {

using namespace trackertest;

// Stands in for the filter side. The tracker data keeps the pointer and asks again on later calls,
// so a test can change a field such as fps after construction and see the effect. Tests declare
// the filter before the data so that it is destroyed after it.
struct FakeFilter : MotionTrackerFilterLink {
  int GetNumTrackerSlots() override { return slots; }
  float GetHostFPS() override { return fps; }
  bool HostRendersFields() override { return hostFields; }
  bool IsAvidHost() override { return false; }
  bool IsRenderingSecondFieldInCombustion() override { return false; }
  bool GetFieldRendering() override { return false; }
  int32_t GetTimeStep() override { return 1001; }
  uint32_t GetTimeScale() override { return scale; }
  int32_t GetLocalTimeStep() override { return localStep; }
  bool IsTrackerActive(int) override { return true; }
  int GetSubPixelChoice() override { return -1; }
  void DoTrackerDialog(int message) override { lastMessage = message; }
  // The position is the time itself, so small times that differ give positions that differ. The
  // key-framed comparison relies on this.
  Vector2 GetUserPositionAETime(int, int32_t time) override { return Vector2{float(time), 0.0f}; }

  int slots = 1;
  float fps = 30.0f;
  bool hostFields = false;
  uint32_t scale = 30000;
  int32_t localStep = 1001;
  int lastMessage = 0;
};

std::vector<uint8_t> Written(const MotionTrackerAE& data) {
  ByteSink sink;
  EXPECT_EQ(data.Write(sink), 0);
  return sink.bytes;
}

// The array must already reach the part, otherwise GetDataBlock() gives null. That ASSERT leaves
// only this helper, and the calling test goes on. Arguments are vertical first, and the time
// assumes 30 parts per second.
void Track(MotionTrackerAE& data, int tracker, int part, float v, float h) {
  MotionTrackData* record = data.GetDataBlock(tracker, part);
  ASSERT_NE(record, nullptr);
  record->mTracked = true;
  record->mPosition = {v, h};
  record->mAccumulatedMotion = {0.0f, 0.0f};
  record->mTime = float(part) / 30.0f;
  record->mTargetTime = 0.0f;
}

// A tracker without tracked parts adds no entry, so just the header remains: 2 + 5 × 4 = 22 bytes,
// ending in an entry count of 0.
TEST(MotionTrackerAE, AnUntrackedInstanceWrites22Bytes) {
  FakeFilter filter;
  MotionTrackerAE data(1, 0, &filter);
  const std::vector<uint8_t> expected = Bytes().I16(2).U32(0).I32(1).I32(0).F32(30.0f).I32(0).data;
  EXPECT_EQ(Written(data), expected);
  EXPECT_EQ(data.GetTracker(0)->mSubPixelLevel, 3);
  // The step belongs to the level: 1 / 2^3 = 0.125.
  EXPECT_EQ(data.GetTracker(0)->mSubPixelStep, 0.125f);
}

// Part 49 of the second tracker lies near the end of the 50 parts, so a reader that sized its
// arrays too small would lose it.
TEST(MotionTrackerAE, TrackedRecordsSurviveARoundTripByteForByte) {
  FakeFilter filter;
  filter.slots = 2;
  MotionTrackerAE data(2, 50, &filter);
  data.ExpandTrackerArray(50);
  Track(data, 0, 3, 0.5f, 0.25f);
  Track(data, 1, 49, 0.125f, 0.75f);
  data.AddApplyParamGroup(1, {0x30001, 0x30002});
  const std::vector<uint8_t> bytes = Written(data);

  // Made with 0 parts on purpose, so the length of 50 can come only from the bytes.
  MotionTrackerAE back(2, 0, &filter);
  ByteSource in(bytes.data(), int64_t(bytes.size()));
  EXPECT_EQ(back.Read(in), 0);
  EXPECT_EQ(PositionOf(in), int64_t(bytes.size()));
  EXPECT_EQ(back.mNumParts, 50u);
  EXPECT_EQ(back.GetDataBlock(1, 49)->mPosition.y, 0.75f);
  EXPECT_EQ(back.GetTrackerIdFromXParam(0x30001), 1);
  // Writing the copy again also compares whatever the single checks above leave out.
  EXPECT_EQ(Written(back), bytes);
}

// Each case fails the probe in one way: an unknown version, a frame rate of 0, of 200000 or NaN,
// an entry count out of range, or no bytes at all. The reader then has to return to its starting
// position and report success, because the bytes may belong to someone else.
TEST(MotionTrackerAE, BytesWithoutARecordAreNotConsumed) {
  const std::vector<uint8_t> cases[] = {
      Bytes().I16(11).U32(5).I32(1).I32(0).F32(30.0f).I32(0).data,
      Bytes().I16(2).U32(5).I32(1).I32(0).F32(0.0f).I32(0).data,
      Bytes().I16(2).U32(5).I32(1).I32(0).F32(200000.0f).I32(0).data,
      Bytes().I16(2).U32(5).I32(1).I32(0).U32(0x7fc00000).I32(0).data,
      Bytes().I16(2).U32(5).I32(1).I32(0).F32(30.0f).I32(5).data,  // entry count above 4
      Bytes().I16(2).U32(5).I32(1).I32(0).F32(30.0f).I32(-1).data,
      {},
  };
  for (const auto& bytes : cases) {
    FakeFilter filter;
    MotionTrackerAE data(1, 0, &filter);
    ByteSource in(bytes.data(), int64_t(bytes.size()));
    EXPECT_EQ(data.Read(in), 0) << bytes.size();
    EXPECT_EQ(in.GetError(), 0);
    EXPECT_EQ(PositionOf(in), 0);
  }
}

TEST(MotionTrackerAE, AProbeAtTheEndOfTheDataLeavesNoFailureBehind) {
  // The shell hands the reader a stream that keeps the first failure; the probe's failed
  // read at the very end is undone by its return to where it began.
  FakeFilter filter;
  MotionTrackerAE data(1, 0, &filter);
  const std::vector<uint8_t> shellHeaderOnly = Bytes().I32(7).data;
  ByteSource raw(shellHeaderOnly.data(), int64_t(shellHeaderOnly.size()));
  // Puts the stream exactly at its end, so the probe's very first read fails.
  ASSERT_EQ(raw.Skip(4), 0);
  FirstErrorStream stream(raw);
  EXPECT_EQ(data.Read(stream), 0);
  EXPECT_EQ(stream.FirstError(), 0);
  EXPECT_EQ(PositionOf(raw), 4);

  const std::vector<uint8_t> cut = Bytes().I32(7).I16(2).U32(5).data;  // a record cut short
  ByteSource rawCut(cut.data(), int64_t(cut.size()));
  ASSERT_EQ(rawCut.Skip(4), 0);
  FirstErrorStream cutStream(rawCut);
  // Here the version did read as 2, so the missing rest is a damaged record and the error must
  // stay, unlike the empty case above.
  EXPECT_NE(data.Read(cutStream), 0);
  EXPECT_NE(cutStream.FirstError(), 0);
}

// The loop starts at 1 because 0 bytes means no record, which is not an error. A single byte
// already is one.
TEST(MotionTrackerAE, EveryCutOfARecordIsAnError) {
  FakeFilter filter;
  MotionTrackerAE data(1, 20, &filter);
  data.ExpandTrackerArray(20);
  Track(data, 0, 7, 0.5f, 0.5f);
  const std::vector<uint8_t> bytes = Written(data);
  for (size_t size = 1; size < bytes.size(); ++size) {
    MotionTrackerAE back(1, 0, &filter);
    ByteSource in(bytes.data(), int64_t(size));
    EXPECT_NE(back.Read(in), 0) << size;
    EXPECT_NE(in.GetError(), 0) << size;
  }
}

// A first run counts the writes, so the loop covers each of them, the last included, without a
// number that must follow the format.
TEST(MotionTrackerAE, AWriteThatFailsStopsThereAndAnswersTheError) {
  FakeFilter filter;
  MotionTrackerAE data(1, 20, &filter);
  data.ExpandTrackerArray(20);
  Track(data, 0, 7, 0.5f, 0.5f);
  ByteSink counter;
  ASSERT_EQ(data.Write(counter), 0);
  for (int n = 1; n <= counter.writes; ++n) {
    ByteSink sink(n);
    EXPECT_EQ(data.Write(sink), kDiskFullErr) << n;
    EXPECT_EQ(sink.GetError(), kDiskFullErr) << n;
    EXPECT_EQ(sink.writesAfterFailure, 0) << n;
  }
}

// The header and the single entry both claim 0xFFFFFFFF. The cap is 2 × 30000 + 90 = 60090 here,
// and after SetLayerParts(100000) it is 2 × 100000 + 90 = 200090.
TEST(MotionTrackerAE, HostilePartCountsAreCappedAndQueriesEndQuickly) {
  FakeFilter filter;
  const std::vector<uint8_t> bytes = Bytes().I16(2).U32(0xFFFFFFFFu).I32(1).I32(0).F32(30.0f).I32(1).I32(0)
                                         .I16(3).I16(1).U8(1).U32(1).I16(0).U32(0xFFFFFFFFu).I32(-1).data;
  MotionTrackerAE data(1, 0, &filter);
  ByteSource in(bytes.data(), int64_t(bytes.size()));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(data.Read(in), 0);
  EXPECT_EQ(data.mNumParts, 2u * 30000u + 90u);
  EXPECT_EQ(data.GetFirstPartWithTrackerData(0), -1);
  // A part of 2^40 does not fit in 32 bits. The queries must neither shorten it nor walk down to
  // the data one part at a time, which the time limit below would catch.
  EXPECT_EQ(data.GetTrackerPositionAbsolute(0, int64_t(1) << 40).x, -12345.6f);
  EXPECT_EQ(data.GetTrackerPositionAbsoluteNoInterp(0, int64_t(1) << 40).x, 0.0f);  // missing record
  EXPECT_EQ(filter.lastMessage, 7);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);

  data.SetLayerParts(100000);
  EXPECT_EQ(data.GetRecordCap(), 200090u);
  // Even with 0 parts there is one record, since the arrays hold one more than the part count. An
  // existing but untracked record answers -12345.6, while a missing one answers 0.
  MotionTrackerAE empty(1, 0, &filter);
  EXPECT_EQ(empty.GetTrackerPositionAbsoluteNoInterp(0, 0).x, -12345.6f);  // record 0 holds nothing
}

// The data remembers the rate it was made at and scales by the host's present one: part 10 at 25
// frames per second is 10 × 30 / 25 = 12, and part 11 is 13.2.
TEST(MotionTrackerAE, PartsMapToRecordsByFieldsAndFrameRates) {
  FakeFilter filter;
  MotionTrackerAE data(1, 30, &filter);  // made at 30 frames per second
  data.ExpandTrackerArray(30);
  filter.fps = 25.0f;
  EXPECT_FLOAT_EQ(data.GetTrackerPart(10), 12.0f);
  EXPECT_FLOAT_EQ(data.GetTrackerPart(11), 13.2f);
  Track(data, 0, 13, 1.0f, 0.5f);
  Track(data, 0, 14, 2.0f, 1.5f);
  // Part 11 falls at 13.2, so records 13 and 14 are mixed 0.8 to 0.2: x = 0.8 + 0.4 = 1.2 and y =
  // 0.4 + 0.3 = 0.7.
  const Vector2 p = data.GetTrackerPositionAtPart(0, 11);
  EXPECT_NEAR(p.x, 0.8 * 1.0 + 0.2 * 2.0, 1e-5);
  EXPECT_NEAR(p.y, 0.8 * 0.5 + 0.2 * 1.5, 1e-5);

  filter.fps = 30.0f;
  filter.hostFields = true;
  EXPECT_FLOAT_EQ(data.GetTrackerPart(5), 2.5f);
  // Switched off first, so the next halving comes from mFieldRendering alone.
  filter.hostFields = false;
  data.mFieldRendering = true;
  EXPECT_FLOAT_EQ(data.GetTrackerPart(5), 2.5f);
}

TEST(MotionTrackerAE, PositionQueriesAndDataTests) {
  FakeFilter filter;
  MotionTrackerAE data(1, 20, &filter);
  data.ExpandTrackerArray(20);
  Track(data, 0, 0, 0.1f, 0.1f);
  Track(data, 0, 4, 0.4f, 0.2f);
  EXPECT_TRUE(data.ContainsSomeTrackedData());
  EXPECT_EQ(data.GetFirstPartWithTrackerData(0), 4);  // part 0 is never reported
  // An untracked part takes the nearest tracked one before it: part 9 falls back to part 4, and
  // part 3 to part 0.
  EXPECT_EQ(data.GetTrackerPositionAbsolute(0, 9).x, 0.4f);
  EXPECT_EQ(data.GetTrackerPositionAbsolute(0, 3).x, 0.1f);
  Vector2 user;
  EXPECT_TRUE(data.HasTrackerDataAtPart(0, 4, &user));
  EXPECT_FALSE(data.HasTrackerDataAtPart(0, 5, &user));
  // Part 500 lies beyond the records, and the output pointer may be null there.
  EXPECT_FALSE(data.HasTrackerDataAtPart(0, 500, nullptr));

  // The key-framed comparison works in whole time units per part: above one frame per
  // second the unit is 0 and it never finds a difference.
  EXPECT_EQ(data.GetTrackerPositionAbsoluteNoInterp(0, 4).x, 0.4f);
  // With a scale and step of 1 the unit is no longer 0. The fake's user position changes with
  // time, so the comparison finds a difference and the query answers the unset value although part
  // 4 is tracked.
  filter.scale = 1;
  filter.localStep = 1;
  EXPECT_EQ(data.GetTrackerPositionAbsoluteNoInterp(0, 4).x, -12345.6f);
}

// Growing goes to the current part plus one: 150 gives 151 parts and 152 records. A track that is
// too long is cut to twice the layer plus 90: 2 × 100 + 90 = 290. Both trackers must keep the same
// length.
TEST(MotionTrackerAE, TrackingOnTheFlyFitsTheTrackToTheLayer) {
  FakeFilter filter;
  filter.slots = 2;
  MotionTrackerAE grown(2, 100, &filter);
  grown.ExpandTrackerArray(100);
  grown.FitToLayer(150, 200);
  EXPECT_EQ(grown.mNumParts, 151u);
  EXPECT_EQ(grown.GetTracker(0)->GetNumRecords(), 152);
  EXPECT_EQ(grown.GetTracker(1)->GetNumRecords(), 152);

  MotionTrackerAE cut(2, 400, &filter);
  cut.ExpandTrackerArray(400);
  cut.FitToLayer(10, 100);
  EXPECT_EQ(cut.mNumParts, 290u);
  EXPECT_EQ(cut.GetTracker(1)->GetNumRecords(), 291);

  MotionTrackerAE far(1, 10, &filter);  // a current part beyond the cap grows to the cap only
  far.FitToLayer(4000000000u, 100);
  EXPECT_EQ(far.mNumParts, far.GetRecordCap());
}

// ExpandTrackerArray() and TrimTrackerArray() take a part count, and the record arrays follow with
// one extra entry: 151 gives 152, and 290 gives 291.
TEST(MotionTrackerAE, TrimExpandAndApplyGroups) {
  FakeFilter filter;
  filter.slots = 2;
  MotionTrackerAE data(2, 100, &filter);
  data.ExpandTrackerArray(151);
  EXPECT_EQ(data.mNumParts, 151u);
  EXPECT_EQ(data.GetTracker(1)->GetNumRecords(), 152);
  data.ExpandTrackerArray(400);
  data.TrimTrackerArray(290);
  EXPECT_EQ(data.mNumParts, 290u);
  EXPECT_EQ(data.GetTracker(0)->GetNumRecords(), 291);

  data.AddApplyParamGroup(0, {0x50001, 0x50002});
  data.AddApplyParamGroup(0, {0x50001, 0x50009});  // same X: not added again
  EXPECT_EQ(data.GetTracker(0)->mApplyGroups.size(), 2u);  // after the initial (0, 0)
  // Adding (0, 0) does not append: it drops the other groups and leaves the initial entry. That
  // entry is a placeholder, so looking up X parameter 0 finds no tracker.
  data.AddApplyParamGroup(0, {0, 0});
  ASSERT_EQ(data.GetTracker(0)->mApplyGroups.size(), 1u);
  EXPECT_EQ(data.GetTracker(0)->mApplyGroups[0], (MTParamGroup{0, 0}));
  EXPECT_EQ(data.GetTrackerIdFromXParam(0), -1);
  data.AddApplyParamGroup(5, {0x60001, 0x60002});  // no such slot
  EXPECT_EQ(data.GetTrackerIdFromXParam(0x60001), -1);
}

}  // namespace

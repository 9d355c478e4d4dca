// The tracker data in the sequence data, through the shell's setup, flatten and unflatten in
// the test host.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerHostFixture.h"

using namespace trackertest;

namespace {

// The flat form's marker and version-3 header as the test host's After Effects 13.2 gets it.
constexpr size_t kHeaderBytes = 4 + 145 - 4;
constexpr uint32_t kShellMarker = 0xBA5EBA11;

// Reads a big-endian value: the bytes 0, 0, 0, 48 give 48. The cast to uint8_t keeps a byte above
// 127 from being sign-extended where char is signed, and at() throws on a short buffer instead of
// reading past its end.
uint32_t U32At(const std::vector<char>& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t(b.at(at + i));
  return v;
}
int16_t I16At(const std::vector<char>& b, size_t at) { return int16_t((uint8_t(b.at(at)) << 8) | uint8_t(b.at(at + 1))); }
float F32At(const std::vector<char>& b, size_t at) {
  const uint32_t bits = U32At(b, at);
  float f;
  // Copies the bit pattern rather than converting the number: 0x41C00000 becomes 24.0.
  std::memcpy(&f, &bits, 4);
  return f;
}

class TrackerSequenceData : public TrackerHostTest {};

TEST_F(TrackerSequenceData, AnInstanceWithoutTrackerDataFlattensTheEmptyRecord) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  std::vector<char> flat;
  ASSERT_EQ(hosted.dispatcher.SaveSequence(&flat), 0);
  // The empty record takes 22 bytes, a 16-bit value and five 32-bit ones, and the marker after it
  // 4 more.
  ASSERT_GE(flat.size(), kHeaderBytes + 26);
  EXPECT_EQ(I16At(flat, kHeaderBytes), 2);
  EXPECT_EQ(U32At(flat, kHeaderBytes + 2), 0u);   // parts
  EXPECT_EQ(U32At(flat, kHeaderBytes + 6), 1u);
  EXPECT_EQ(U32At(flat, kHeaderBytes + 10), 0u);
  EXPECT_EQ(F32At(flat, kHeaderBytes + 14), 24.0f);  // the host's frame rate
  EXPECT_EQ(U32At(flat, kHeaderBytes + 18), 0u);  // no entries
  // Finding the marker at offset 22 shows that no tracker entries were written in between.
  EXPECT_EQ(U32At(flat, kHeaderBytes + 22), kShellMarker);
  Finish(hosted);
}

// Positions are vertical first.
void Track(MotionTrackerAE& data, int record, float vertical, float horizontal) {
  MotionTrackData* r = data.GetDataBlock(0, record);
  ASSERT_NE(r, nullptr);
  // With no accumulated motion, the position read back later is exactly the one stored here.
  r->mAccumulatedMotion = Vector2{0.0f, 0.0f};
  r->mPosition = Vector2{vertical, horizontal};
  // Differs from mPosition on purpose of the checks: a read that returned the user position
  // instead would fail them.
  r->mUserPosition = Vector2{0.5f, 0.25f};
  // Times are in seconds at 24 parts a second, so record 6 lies at 0.25.
  r->SetTime(float(record) / 24.0f);
  r->SetTargetTime(0.0f);
  r->mTracked = true;
}

TEST_F(TrackerSequenceData, TrackedRecordsSurviveFlattenAndUnflatten) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [](TrackerTableFilter& f) {
    // True creates the data if the instance has none; the later calls with false only bring back
    // what was stored.
    f.RestoreMTSequenceData(true);
    MotionTrackerAE* data = f.GetTrackerSequenceData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mNumParts, 48u);
    // The array is expanded before Track asks for its records.
    data->ExpandTrackerArray(48);
    // Tracks 16 of the 48 records and leaves gaps, so that untracked parts have to survive the
    // round trip too.
    for (int i = 0; i < 48; i += 3) Track(*data, i, 0.01f * float(i), 0.5f - 0.01f * float(i));
  });
  std::vector<char> first;
  ASSERT_EQ(hosted.dispatcher.SaveSequence(&first), 0);
  // Ends the live sequence, so the positions checked below can only come from the saved bytes.
  ASSERT_EQ(hosted.dispatcher.SequenceSetdown(), 0);
  ASSERT_EQ(hosted.dispatcher.LoadSequence(first), 0);
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
  InCall(hosted, [](TrackerTableFilter& f) {
    f.RestoreMTSequenceData(false);
    MotionTrackerAE* data = f.GetTrackerSequenceData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(f.IsTrackerDataRestored());
    EXPECT_EQ(data->mNumParts, 48u);
    for (int i = 0; i < 48; ++i) {
      const Vector2 p = data->GetTrackerPositionAtPart(0, i);
      if (i % 3 == 0) {
        EXPECT_FLOAT_EQ(p.x, 0.01f * float(i)) << i;
        EXPECT_FLOAT_EQ(p.y, 0.5f - 0.01f * float(i)) << i;
      } else {
        // The vertical value reported for a part that has no tracked position; it is a fixed
        // marker, hence the exact comparison.
        EXPECT_EQ(p.x, -12345.6f) << i;
      }
    }
  });
  std::vector<char> second;
  ASSERT_EQ(hosted.dispatcher.SaveSequence(&second), 0);
  // Saving the loaded data must reproduce the same bytes, so repeated saves do not alter a
  // project.
  EXPECT_EQ(second, first);
  Finish(hosted);
}

TEST_F(TrackerSequenceData, DataWithAnUnreadableFrameRateIsFlattenedWithTheHostsRate) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [](TrackerTableFilter& f) {
    f.RestoreMTSequenceData(true);
    MotionTrackerAE* data = f.GetTrackerSequenceData();
    data->ExpandTrackerArray(48);
    Track(*data, 4, 0.25f, 0.75f);
    data->mFrameRate = 0.0f;  // as data made without a host object would hold
  });
  std::vector<char> flat;
  ASSERT_EQ(hosted.dispatcher.SaveSequence(&flat), 0);
  // The zero rate is replaced by the host's 24 while flattening, and the position stored beside it
  // still loads below.
  EXPECT_EQ(F32At(flat, kHeaderBytes + 14), 24.0f);
  ASSERT_EQ(hosted.dispatcher.SequenceSetdown(), 0);
  ASSERT_EQ(hosted.dispatcher.LoadSequence(flat), 0);
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
  InCall(hosted, [](TrackerTableFilter& f) {
    f.RestoreMTSequenceData(false);
    ASSERT_NE(f.GetTrackerSequenceData(), nullptr);
    EXPECT_FLOAT_EQ(f.GetTrackerSequenceData()->GetTrackerPositionAtPart(0, 4).x, 0.25f);
  });
  Finish(hosted);
}

TEST_F(TrackerSequenceData, AVersionTwoFormEndingAfterItsHeaderReadsAsNoTrackerRecord) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The casts are needed because 0x94 does not fit a signed char, and a braced list rejects
  // narrowing.
  const std::vector<char> bare = {0, 0, 0, 1, 0, 2, char(0x3B), char(0x94), char(0x3B), char(0x94)};
  ASSERT_EQ(hosted.dispatcher.SequenceSetdown(), 0);
  ASSERT_EQ(hosted.dispatcher.LoadSequence(bare), 0);
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
  std::vector<char> flat;
  ASSERT_EQ(hosted.dispatcher.SaveSequence(&flat), 0);
  EXPECT_NE(flat, bare);  // not kept
  ASSERT_GE(flat.size(), kHeaderBytes + 22);
  EXPECT_EQ(I16At(flat, kHeaderBytes), 2);
  // Unlike the instance in the empty-record test, which saves 0 parts and no entries, this one
  // saves 48 parts and one tracker after the load.
  EXPECT_EQ(U32At(flat, kHeaderBytes + 2), 48u);  // the fresh tracker data of the layer
  EXPECT_EQ(U32At(flat, kHeaderBytes + 18), 1u);  // one tracker
  Finish(hosted);
}

TEST_F(TrackerSequenceData, ACutTrackerRecordIsKeptAndWrittenBackUnchanged) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [](TrackerTableFilter& f) {
    f.RestoreMTSequenceData(true);
    f.GetTrackerSequenceData()->ExpandTrackerArray(48);
    // One tracked record gives the saved form real tracker content to cut through.
    Track(*f.GetTrackerSequenceData(), 5, 0.25f, 0.75f);
  });
  std::vector<char> whole;
  ASSERT_EQ(hosted.dispatcher.SaveSequence(&whole), 0);
  // Past the probe's 18 bytes, every cut inside the tracker record leaves it short.
  for (size_t keep = kHeaderBytes + 18; keep < whole.size(); keep += 97) {
    SCOPED_TRACE(keep);
    // Each cut is taken from the whole form, not from the previous cut. With 145 header bytes the
    // lengths run 163, 260, 357 and so on.
    const std::vector<char> cut(whole.begin(), whole.begin() + long(keep));
    ASSERT_EQ(hosted.dispatcher.SequenceSetdown(), 0);
    // A short record does not make the load fail; the call still returns 0.
    ASSERT_EQ(hosted.dispatcher.LoadSequence(cut), 0);
    std::vector<char> again;
    ASSERT_EQ(hosted.dispatcher.SaveSequence(&again), 0);
    // The bytes must come back as loaded, so saving a project does not replace a record that could
    // not be read with fresh, empty data.
    EXPECT_EQ(again, cut);
  }
  Finish(hosted);
}

}  // namespace

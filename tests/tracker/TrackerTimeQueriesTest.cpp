// The tracker filter's time model through the test host: trims read from the controls, dirty
// frames, analysis gating and the key-frame point cache.
#include <gtest/gtest.h>

#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerHostFixture.h"

using namespace trackertest;

namespace {

class TrackerTimeQueries : public TrackerHostTest {};

TEST_F(TrackerTimeQueries, TrimsComeFromTheControlsInFrames) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  hosted.effect.Settings().mTotalTime = 100 * 1000;  // 1000 frames
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetFixed(hosted.IndexOf(0x40002B), 100);
  hosted.effect.Params().SetFixed(hosted.IndexOf(0x400027), 10);
  InCall(hosted, [](TrackerTableFilter& f) {
    // Trims read 0 before they are loaded; an End Tracking Frame of 0 compares unsigned and
    // gives the layer's length, while every part after 0 stays trimmed.
    EXPECT_EQ(f.GetLastTrackingPart(0), 1000u);
    EXPECT_TRUE(f.IsPartTrimmed(0, 1));
    f.InitTrimSettings();
    EXPECT_EQ(f.GetTotalTimeInParts(), 1000u);
    EXPECT_EQ(f.GetFirstTrackingPart(0), 10u);
    EXPECT_EQ(f.GetLastTrackingPart(0), 99u);
    EXPECT_FALSE(f.IsPartTrimmed(0, 100));
    EXPECT_TRUE(f.IsPartTrimmed(0, 101));
    EXPECT_TRUE(f.IsPartTrimmed(0, 9));
    EXPECT_TRUE(f.ExtrapolatesAtStart());  // Extrapolate Motion defaults to "Start and End"
    EXPECT_TRUE(f.ExtrapolatesAtEnd());
    EXPECT_TRUE(f.IsTrackerActive(0));
    EXPECT_TRUE(f.AreAllActiveTrackersTrimmed());  // the current frame 0 lies before frame 10
    EXPECT_EQ(TrackerTableFilter::ComputeTrackerRegionSize(3, 1080), 22);
    EXPECT_EQ(TrackerTableFilter::ComputeInverseTrackerRegionSize(22, 1080), 3);
  });
  // Set back to "Off" in the same call, the flags stay; a new call starts clear.
  hosted.effect.Params().SetPopup(hosted.IndexOf(0x400048), 1);
  InCall(hosted, [](TrackerTableFilter& f) {
    EXPECT_FALSE(f.ExtrapolatesAtStart());
    f.InitTrimSettings();
    EXPECT_FALSE(f.ExtrapolatesAtStart());
    EXPECT_FALSE(f.ExtrapolatesAtEnd());
  });
  Finish(hosted);
}

TEST_F(TrackerTimeQueries, FirstDirtyFrame) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));  // 48 frames
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetFixed(hosted.IndexOf(0x400027), 5);
  InCall(hosted, [](TrackerTableFilter& f) {
    f.InitTrimSettings();
    f.RestoreMTSequenceData(true);
    MotionTrackerAE& data = *f.GetTrackerSequenceData();
    EXPECT_EQ(f.GetFirstDirtyFrame(0), 5);  // nothing tracked yet
    data.ExpandTrackerArray(48);
    Vector2 keyed{};
    f.GetTrackerPointAtPart(0, 0, keyed);
    for (int i = 0; i < 48; ++i) {
      MotionTrackData* r = data.GetDataBlock(0, i);
      r->mAccumulatedMotion = Vector2{0, 0};
      r->SetTime(float(i));
      r->SetTargetTime(0.0f);
      r->mUserPosition = keyed;
    }
    EXPECT_EQ(f.GetFirstDirtyFrame(0), TrackerTableFilter::kNoDirtyFrame);
    EXPECT_EQ(f.GetFirstDirtyFrameForAnyActiveTracker(), TrackerTableFilter::kNoDirtyFrameForAnyTracker);
    // The point recorded with frame 7 is no longer the key-framed one: only the look-ahead sees it.
    data.GetDataBlock(0, 7)->mUserPosition.x += 0.001f;
    EXPECT_EQ(f.GetFirstDirtyFrame(0), TrackerTableFilter::kNoDirtyFrame);
    f.SetLookAheadCount(30);
    EXPECT_EQ(f.GetFirstDirtyFrame(0), 7);
    data.GetDataBlock(0, 7)->mUserPosition.x -= 0.001f - 0.00005f;  // within the tolerance
    EXPECT_EQ(f.GetFirstDirtyFrame(0), TrackerTableFilter::kNoDirtyFrame);
  });
  Finish(hosted);
}

TEST_F(TrackerTimeQueries, AnalysisGatingAndThePointCache) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [](TrackerTableFilter& f) {
    EXPECT_TRUE(f.NeedsAnalysis());
    Vector2 first{}, again{}, outside{};
    f.GetTrackerPointAtPart(0, 3, first);
    f.GetTrackerPointAtPart(0, 3, again);
    f.GetTrackerPointAtPart(0, 4000, outside);  // beyond the layer: read, not cached
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.y, again.y);
    EXPECT_EQ(outside.x, first.x);  // the point is not animated
    EXPECT_NE(first.x, -12345.6f);
  });
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(0x40004E), true);
  InCall(hosted, [](TrackerTableFilter& f) { EXPECT_FALSE(f.NeedsAnalysis()); });
  Finish(hosted);
}

}  // namespace

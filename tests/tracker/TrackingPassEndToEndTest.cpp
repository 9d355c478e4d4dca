// A 30-frame track of a 1920 × 1080 texture moving 1.5 px right and 0.75 px up per frame,
// with the default widths at 1:8: the records against the true motion, the driven point
// against the records, and a cancelled pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "params/KeyFrame.h"
#include "shell/render/RenderEntry.h"
#include "testhost/OwnedWorld.h"
#include "tracker/MotionTracker.h"
#include "tracker/TrackerLayers.h"
#include "tracker/TrackerPositionsSupport.h"

using namespace trackertest;

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFrames = 30;
constexpr double kRight = 1.5, kDown = -0.75;

class TrackingEndToEnd : public TrackerHostTest {
 protected:
  void SetUp() override {
    TrackerHostTest::SetUp();
    InstallRenderEntryHooks();
    TrackerTableFilter::sBypassTrackerView = true;
    TrackerTableFilter::sWithDrivenPoint = true;
  }
  static std::shared_ptr<const Picture> Texture() {
    static const auto picture = std::make_shared<const Picture>(BlurredNoise(400, 560, 2.5, 1234));
    return picture;
  }
  void Start(HostedTracker& hosted) {
    // Textured well beyond every search area of the track; flat grey elsewhere, which keeps
    // the host's rendering of each checkout cheap.
    const TexturePlacement patch{340, 700, kWidth, kHeight};
    hosted.effect.Params().BindLayer(
        0, std::make_shared<testhost::LayerSource>(MovingTextureLayer(Texture(), kRight, kDown, patch)));
    hosted.effect.Settings().mTotalTime = 100 * kFrames;
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Params().SetPoint(hosted.IndexOf(kTrackerCenterID), kWidth / 2, kHeight / 2);
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), true);
    WithPositions(hosted, [](TrackerTableFilter&, MotionTrackerAE& data) {
      data.AddApplyParamGroup(0, MTParamGroup{TrackerTableFilter::kDrivenPointID, TrackerTableFilter::kDrivenPointID + 1});
    });
  }
  void InRender(HostedTracker& hosted, int frame, const std::function<void(TrackerTableFilter&)>& f,
                PF_Err expected = 0) {
    bool ran = false;
    DuringRender() = [&](TrackerTableFilter& filter) {
      filter.InitTrimSettings();
      filter.SetLookAheadCount(30);
      filter.RestoreMTSequenceData(true);
      ASSERT_NE(filter.GetTrackerSequenceData(), nullptr);
      f(filter);
      ran = true;
    };
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.dispatcher.RenderLegacy(100 * frame, &out), expected);
    DuringRender() = nullptr;
    EXPECT_TRUE(ran);
  }
  static int Analyze(TrackerTableFilter& f, int part) {
    return f.GetTrackerSequenceData()->Analyze(ShortRect{0, 0, kHeight, kWidth}, part);
  }
};

TEST_F(TrackingEndToEnd, RecordsFollowTheTrueMotionAndDriveThePoint) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted);
  InRender(hosted, kFrames - 1, [](TrackerTableFilter& f) { EXPECT_EQ(Analyze(f, kFrames - 1), 1); });
  double worst = 0.0, total = 0.0;
  WithPositions(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    for (int n = 0; n < kFrames; ++n) {
      SCOPED_TRACE(n);
      const MotionTrackData& r = *data.GetDataBlock(0, n);
      EXPECT_TRUE(r.mTracked);
      EXPECT_FALSE(r.mPending);
      // The feature under the centre at frame 0 lies at (540 + 0.75 n up, 960 + 1.5 n right).
      const double v = r.mPosition.x * kHeight - (kHeight / 2 + kDown * n);
      const double h = r.mPosition.y * kWidth - (kWidth / 2 + kRight * n);
      const double error = std::hypot(v, h);
      worst = std::max(worst, error);
      total += error;
    }
  });
  std::printf("tracking error over %d frames: worst %.4f px, mean %.4f px\n", kFrames, worst, total / kFrames);
  EXPECT_LE(worst, 0.25);

  // Tracker Auto-Man at 100 and no offsets: the driven point lands on the record.
  for (const int frame : {0, 7, 29}) {
    InRender(hosted, frame, [&](TrackerTableFilter& f) {
      KeyFrame& k = *f.GetKeyFrame();
      f.ApplyMotionTrackers(k);
      const MotionTrackData& r = *f.GetTrackerSequenceData()->GetDataBlock(0, frame);
      EXPECT_FLOAT_EQ(k.GetParamValue(TrackerTableFilter::kDrivenPointID).Float(), r.mPosition.y) << frame;
      EXPECT_FLOAT_EQ(k.GetParamValue(TrackerTableFilter::kDrivenPointID + 1).Float(), r.mPosition.x) << frame;
    });
  }
  Finish(hosted);
}

TEST_F(TrackingEndToEnd, CancellingBetweenFramesKeepsTheFramesDone) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted);
  InRender(hosted, 5, [&](TrackerTableFilter& f) {
    // Three checks a frame (before it, at its start, after it): the seventh, before frame 2.
    hosted.host.Abort().FromCall(hosted.host.Abort().Checks() + 7);
    EXPECT_EQ(Analyze(f, 5), 3);
    hosted.host.Abort().Never();
  }, PF_Interrupt_CANCEL);  // the render reports the user's stop
  WithPositions(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    for (int n = 0; n <= 5; ++n) {
      const MotionTrackData& r = *data.GetDataBlock(0, n);
      EXPECT_EQ(r.mTracked, n < 2) << n;
      EXPECT_EQ(r.mTime != kTrackUnsetTime, n < 2) << n;
    }
  });
  Finish(hosted);
}

}  // namespace

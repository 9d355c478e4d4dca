// Tracked positions through the test host: extrapolation, one-part ranges, interpolation,
// time offsets, and the mix into the driven point in renders, smart renders and point reads.
#include <gtest/gtest.h>

#include <cmath>

#include "params/KeyFrame.h"
#include "shell/controls/PointControls.h"
#include "shell/layers/KeyFrameWithLazyCheckout.h"
#include "shell/render/RenderEntry.h"
#include "testhost/OwnedWorld.h"
#include "tracker/TrackerPositionsSupport.h"

using namespace trackertest;

namespace {

constexpr float kTolerance = 1e-5f;

// The tracked path: (vertical, horizontal) at a part.
Vector2 Path(int part) { return Vector2{0.40f + 0.02f * float(part - 10), 0.30f - 0.01f * float(part - 10)}; }

void ExpectAt(const Vector2& got, float vertical, float horizontal, const char* what) {
  EXPECT_NEAR(got.x, vertical, kTolerance) << what;
  EXPECT_NEAR(got.y, horizontal, kTolerance) << what;
}

class TrackerPositions : public TrackerHostTest {
 protected:
  // A session whose tracker holds Path over the given records.
  void Track(HostedTracker& hosted, int from, int to) {
    WithPositions(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
      for (int p = from; p <= to; ++p) TrackRecord(data, p, Path(p));
    });
  }
  void SetTrims(HostedTracker& hosted, int start, int end) {
    hosted.effect.Params().SetFixed(hosted.IndexOf(kStartFrameID), start);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kEndFrameID), end);
  }
};

TEST_F(TrackerPositions, ExtrapolateMotionContinuesOrHoldsEachEnd) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  SetTrims(hosted, 10, 20);  // parts 10 to 19
  Track(hosted, 10, 19);
  struct Case {
    int popup;  // 1-based: Off, Start, End, Start and End
    bool start, end;
  };
  for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, false, true}, Case{4, true, true}}) {
    SCOPED_TRACE(c.popup);
    hosted.effect.Params().SetPopup(hosted.IndexOf(0x400048), c.popup);
    WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
      // 0.40 at S, 0.42 at S + 1: three parts before S continue to 0.34.
      const Vector2 before = f.GetUnsmoothedTrackerPosition(0, 7);
      ExpectAt(before, c.start ? 0.40f - 0.02f * 3 : 0.40f, c.start ? 0.30f + 0.01f * 3 : 0.30f, "before");
      // Six parts after the last tracking part 19 (0.58, 0.21).
      const Vector2 after = f.GetCorrectedTrackerPosition(0, 25);
      ExpectAt(after, c.end ? 0.58f + 0.02f * 6 : 0.58f, c.end ? 0.21f - 0.01f * 6 : 0.21f, "after");
      ExpectAt(f.GetCorrectedTrackerPosition(0, 14), Path(14).x, Path(14).y, "inside");
    });
  }
  Finish(hosted);
}

TEST_F(TrackerPositions, AOnePartRangeHoldsItsPositionOnBothSides) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  SetTrims(hosted, 10, 11);  // the last tracking part is 10 = S
  Track(hosted, 10, 11);     // Extrapolate Motion stays at "Start and End"
  WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
    ASSERT_TRUE(f.ExtrapolatesAtStart() && f.ExtrapolatesAtEnd());
    for (int part : {0, 5, 30, 47}) {
      SCOPED_TRACE(part);
      ExpectAt(f.GetCorrectedTrackerPosition(0, part), Path(10).x, Path(10).y, "held");
    }
  });
  Finish(hosted);
}

TEST_F(TrackerPositions, FractionalPartsInterpolateUnlessWithinATenThousandthOfAWholePart) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Track(hosted, 0, 47);
  WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
    const Vector2 whole = f.GetInterpolatedTrackerPosition(0, 12.00005f);
    EXPECT_EQ(whole.x, Path(12).x);
    EXPECT_EQ(whole.y, Path(12).y);
    for (float t : {12.25f, 12.5f, 12.9f}) {
      const float u = t - 12.0f;
      ExpectAt(f.GetInterpolatedTrackerPosition(0, t), Path(12).x * (1 - u) + Path(13).x * u,
               Path(12).y * (1 - u) + Path(13).y * u, "between");
    }
  });
  Finish(hosted);
}

TEST_F(TrackerPositions, UseOffsetOnlyFixesThePartAtFirstFramePlusTheOffset) {
  for (const bool fields : {false, true}) {
    SCOPED_TRACE(fields);
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    if (fields) hosted.effect.Settings().mTimeStep = 50;  // fields rendered in time: parts are fields
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    SetTrims(hosted, 10, 40);
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(kUseOffsetOnlyID), true);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kTimeOffsetID), 5);
    Track(hosted, 10, 39);
    for (const int32_t time : {0, 700, 3000}) {
      hosted.dispatcher.SetTime(time);
      WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
        ASSERT_EQ(f.GetFieldMultiplier(), fields ? 2u : 1u);
        // Frame 10 is taken as part 10 and the offset counts in parts: 15, or 20 with fields.
        const Vector2 expected = f.GetCorrectedTrackerPosition(0, fields ? 20 : 15);
        if (!fields) ExpectAt(expected, Path(15).x, Path(15).y, "part 15");
        const Vector2 now = f.GetCorrectedCurrentTrackerPosition(0);
        const Vector2 then = f.GetCorrectedTrackerPositionAtTime(0, 1.5f);
        ExpectAt(now, expected.x, expected.y, "now");
        ExpectAt(then, expected.x, expected.y, "at a time");
      });
    }
    Finish(hosted);
  }
}

// The driven point, Path on every record and the apply group of tracker 1.
class DrivenPoint : public TrackerPositions {
 protected:
  void SetUp() override {
    TrackerPositions::SetUp();
    TrackerTableFilter::sWithDrivenPoint = true;
    InstallRenderEntryHooks();  // an earlier test's teardown may have cleared them
    // These tests mix the points themselves; the tracker view's own mix is tested with it.
    TrackerTableFilter::sBypassTrackerView = true;
  }
  void Prepare(HostedTracker& hosted, int from, int to) {
    hosted.effect.Params().BindLayer(
        0, std::make_shared<testhost::LayerSource>(testhost::SolidLayer(64, 48, PF_PixelFloat{1, 0.5f, 0.5f, 0.5f})));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    WithPositions(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
      data.AddApplyParamGroup(0, MTParamGroup{TrackerTableFilter::kDrivenPointID, TrackerTableFilter::kDrivenPointID + 1});
      for (int p = from; p <= to; ++p) TrackRecord(data, p, Path(p));
    });
    // The host's value of the driven point: x 0.5, y 0.25 of the 64 × 48 layer.
    hosted.effect.Params().SetPoint(hosted.IndexOf(TrackerTableFilter::kDrivenPointID), 32.0, 12.0);
    hosted.effect.Params().SetPoint(hosted.IndexOf(kTrackerCenterID), 0.2 * 64, 0.5 * 48);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kOffsetXID), 0.125);  // exact in 16.16
    hosted.effect.Params().SetFixed(hosted.IndexOf(kOffsetYID), -0.0625);
  }
  // Runs f inside the filter's Render at a time, trims loaded.
  void InRender(HostedTracker& hosted, int32_t time, bool smart, const std::function<void(TrackerTableFilter&)>& f) {
    bool ran = false;
    DuringRender() = [&](TrackerTableFilter& filter) {
      filter.InitTrimSettings();
      f(filter);
      ran = true;
    };
    testhost::OwnedWorld out;
    EXPECT_EQ(smart ? hosted.dispatcher.RenderSmart(time, &out) : hosted.dispatcher.RenderLegacy(time, &out), 0);
    DuringRender() = nullptr;
    EXPECT_TRUE(ran);
  }
  // The driven point's key-frame values before and after ApplyMotionTrackers in a render.
  struct Mixed {
    Vector2 before, after;  // (x, y) as the key frame holds them
  };
  Mixed RenderAt(HostedTracker& hosted, int32_t time, bool smart) {
    Mixed mixed;
    InRender(hosted, time, smart, [&](TrackerTableFilter& f) {
      KeyFrame& k = *f.GetKeyFrame();
      // Smart renders read a lazy key frame; the driven point must hold the host's value.
      EXPECT_EQ(dynamic_cast<KeyFrameWithLazyCheckout*>(&k) != nullptr, smart);
      const auto read = [&] {
        return Vector2{k.GetParamValue(TrackerTableFilter::kDrivenPointID).Float(),
                       k.GetParamValue(TrackerTableFilter::kDrivenPointID + 1).Float()};
      };
      mixed.before = read();
      f.ApplyMotionTrackers(k);
      mixed.after = read();
    });
    return mixed;
  }
};

TEST_F(DrivenPoint, TrackerAutoManMixesTheDrivenPointTowardTheTrackedPositionPlusOffsets) {
  for (const bool smart : {false, true}) {
    SCOPED_TRACE(smart);
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Prepare(hosted, 0, 47);
    for (const float amount : {50.0f, 0.0f, 100.0f, 150.0f}) {
      SCOPED_TRACE(amount);
      hosted.effect.Params().SetFixed(hosted.IndexOf(AEMotionTrackerFilter::kAutoManID), amount);
      const Mixed m = RenderAt(hosted, 500, smart);  // part 5
      EXPECT_NEAR(m.before.x, 0.5f, kTolerance);       // the host's value of the point
      EXPECT_NEAR(m.before.y, 0.25f, kTolerance);
      const float targetX = Path(5).y + 0.125f, targetY = Path(5).x - 0.0625f;
      EXPECT_NEAR(m.after.x, 0.5f + (targetX - 0.5f) * amount / 100.0f, kTolerance);
      EXPECT_NEAR(m.after.y, 0.25f + (targetY - 0.25f) * amount / 100.0f, kTolerance);
    }
    Finish(hosted);
  }
}

TEST_F(DrivenPoint, AGapRepeatsTheLastTrackedPositionAndNothingBeforeGivesTheKeyFramedPoint) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Prepare(hosted, 5, 9);
  WithPositions(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    for (int p = 15; p <= 47; ++p) TrackRecord(data, p, Path(p));
  });
  const Mixed gap = RenderAt(hosted, 1200, false);  // part 12 lies in the gap 10 to 14
  EXPECT_NEAR(gap.after.x, Path(9).y + 0.125f, kTolerance);
  EXPECT_NEAR(gap.after.y, Path(9).x - 0.0625f, kTolerance);
  // No tracked position at or before part 2: the Tracker Center KF default (0.2, 0.5).
  const Mixed none = RenderAt(hosted, 200, false);
  EXPECT_NEAR(none.after.x, 0.2f + 0.125f, kTolerance);
  EXPECT_NEAR(none.after.y, 0.5f - 0.0625f, kTolerance);
  Finish(hosted);
}

TEST_F(DrivenPoint, OutsideRendersApplyChangesNothingWhileApplyAtTimeStillMixes) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Prepare(hosted, 0, 47);
  WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
    KeyFrame& k = *f.GetKeyFrame();
    const float x = k.GetParamValue(TrackerTableFilter::kDrivenPointID).Float();
    const float y = k.GetParamValue(TrackerTableFilter::kDrivenPointID + 1).Float();
    f.ApplyMotionTrackers(k);
    EXPECT_EQ(k.GetParamValue(TrackerTableFilter::kDrivenPointID).Float(), x);
    EXPECT_EQ(k.GetParamValue(TrackerTableFilter::kDrivenPointID + 1).Float(), y);
    // At 0.5 s (part 12), with the current offsets and amount (100).
    f.ApplyMotionTrackersAtTime(k, 0.5f);
    EXPECT_NEAR(k.GetParamValue(TrackerTableFilter::kDrivenPointID).Float(), Path(12).y + 0.125f, kTolerance);
    EXPECT_NEAR(k.GetParamValue(TrackerTableFilter::kDrivenPointID + 1).Float(), Path(12).x - 0.0625f, kTolerance);
  });
  Finish(hosted);
}

TEST_F(DrivenPoint, EveryPointReadSeesTheTrackedValueOnlyForTheDrivenPoint) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Prepare(hosted, 0, 47);
  hosted.effect.Params().SetFixed(hosted.IndexOf(AEMotionTrackerFilter::kAutoManID), 50);
  InRender(hosted, 300, false, [&](TrackerTableFilter& f) {  // part 3
    const int driven = f.DrivenPointControl();
    const auto mixed = [](float own, float tracked) { return own + (tracked - own) * 0.5f; };
    struct Read {
      bool atTime;
      float seconds;
      int part;
    };
    for (const Read r : {Read{false, 0.0f, 3}, Read{true, 0.5f, 12}}) {
      SCOPED_TRACE(r.part);
      const float x = mixed(0.5f, Path(r.part).y + 0.125f), y = mixed(0.25f, Path(r.part).x - 0.0625f);
      float fx = 0, fy = 0;
      EXPECT_TRUE(f.GetPointFromControl(driven, &fx, &fy, r.atTime, r.seconds));
      EXPECT_NEAR(fx, x, kTolerance);
      EXPECT_NEAR(fy, y, kTolerance);
      Vector2 v{};
      EXPECT_TRUE(f.GetPointFromControl(driven, &v, r.atTime, r.seconds));
      EXPECT_NEAR(v.y, x, kTolerance);
      EXPECT_NEAR(v.x, y, kTolerance);
      FX_D_2DPoint d{};
      EXPECT_TRUE(f.GetPointFromControl(driven, &d, r.atTime, r.seconds));
      EXPECT_NEAR(d.x, x, kTolerance);
      EXPECT_NEAR(d.y, y, kTolerance);
    }
    // A point control writing itself into a key frame at a time reads through the filter.
    KeyFrame& k = *f.GetKeyFrame();
    auto* control = dynamic_cast<AEPointControl*>(f.GetControl(driven));
    ASSERT_NE(control, nullptr);
    control->SetKeyFrameParamAtTime(&k, 0.5f);
    EXPECT_NEAR(k.GetParamValue(TrackerTableFilter::kDrivenPointID).Float(), mixed(0.5f, Path(12).y + 0.125f), kTolerance);
    // The tracker's own point is not driven: the control's value.
    const long center = f.GetControlNumber(kTrackerCenterID);
    auto* tracker = dynamic_cast<AETrackerPointControl*>(f.GetControl(center));
    ASSERT_NE(tracker, nullptr);
    tracker->SetKeyFrameParamAtTime(&k, 0.5f);
    EXPECT_NEAR(k.GetParamValue(kTrackerCenterID).Float(), 0.2f, kTolerance);
    float cx = 0, cy = 0;
    f.GetPointFromControl(int(center), &cx, &cy, false, 0.0f);
    EXPECT_NEAR(cx, 0.2f, kTolerance);
    EXPECT_NEAR(cy, 0.5f, kTolerance);
  });
  Finish(hosted);
}

}  // namespace

namespace {

// Key frames of retrofitted trackers get the tracker's settings and the motion path's drawing
// values; other filters' key frames are left alone.
TEST_F(TrackerPositions, RetrofittedTrackersCopyTheirSettingsIntoTheKeyFrame) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetFixed(hosted.IndexOf(kSmoothMotionID), 7);
  struct Case {
    bool retrofitted, force, showPath;
    bool settings;  // the settings and drawing values are written
  };
  for (const Case c : {Case{false, true, true, false}, Case{true, false, false, false}, Case{true, true, false, true},
                       Case{true, false, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.retrofitted << c.force << c.showPath);
    TrackerTableFilter::sRetrofitted = c.retrofitted;
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kShowMotionPathID), c.showPath);
    WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
      KeyFrame k(f.GetHost());
      k.SetParamValue(0x400062, ParameterValue::FromInt(5));
      k.SetParamValue(kSmoothMotionID, ParameterValue::FromFloat(1.0f));
      f.StuffMotionTrackerParmsInKeyframe(&k, c.force);
      EXPECT_EQ(k.GetParamValue(AEMotionTrackerFilter::kShowMotionPathID).Int(), c.retrofitted && c.showPath ? 1 : 0);
      EXPECT_EQ(k.GetParamValue(0x400062).Bits(), c.settings ? ParameterValue::FromColour(255, 0, 220, 60).Bits() : 5u);
      EXPECT_EQ(k.GetParamValue(kSmoothMotionID).Float(), c.settings ? 7.0f : 1.0f);
      if (c.settings) {
        EXPECT_EQ(k.GetParamValue(0x40006F).Float(), 6.0f);
        EXPECT_EQ(k.GetParamValue(0x40004B).Int(), 1);
        EXPECT_EQ(k.GetParamValue(AEMotionTrackerFilter::kPathFramesID).Float(), 100.0f);  // the control's default
      }
    });
  }
  Finish(hosted);
}

}  // namespace

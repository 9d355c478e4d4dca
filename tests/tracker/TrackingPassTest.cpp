// The tracking pass through the test host: the look-ahead, anchoring to the key-framed
// centre, the second match, the channel and sub-pixel choices, field timing, host failures
// and positions from projects that would not fit the matcher's 16-bit corners.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "params/KeyFrame.h"
#include "pixelops/floatmap/Float32Map.h"
#include "shell/render/RenderEntry.h"
#include "testhost/OwnedWorld.h"
#include "tracker/MotionTracker.h"
#include "tracker/TrackerLayers.h"
#include "tracker/TrackerPositionsSupport.h"

using namespace trackertest;

namespace {

constexpr uint32_t kInputChannelID = 0x400805;
constexpr uint32_t kSubPixelID = 0x400806;

class TrackingPass : public TrackerHostTest {
 protected:
  void SetUp() override {
    TrackerHostTest::SetUp();
    InstallRenderEntryHooks();
    TrackerTableFilter::sBypassTrackerView = true;
  }
  // A session on a layer of `frames` frames at 24 per second with the tracker centre at the
  // layer's middle.
  void Start(HostedTracker& hosted, testhost::LayerSource layer, int frames) {
    mWidth = layer.mWidth;
    mHeight = layer.mHeight;
    hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(std::move(layer)));
    hosted.effect.Settings().mTotalTime = 100 * frames;
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    SetCentre(hosted, 0.5, 0.5);
    // The pass runs while tracking on the fly, which fits the records to the current part.
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), true);
    WithPositions(hosted, [](TrackerTableFilter&, MotionTrackerAE&) {});  // the instance's tracker data
  }
  // The key-framed centre (x, y normalised), static or keyed at a time.
  void SetCentre(HostedTracker& hosted, double x, double y, std::optional<int32_t> time = {}) {
    hosted.effect.Params().SetPoint(hosted.IndexOf(kTrackerCenterID), x * mWidth, y * mHeight, time);
  }
  // Analyze up to frame `part` inside a render at that frame; `before` and `after` run on the
  // filter around it.
  int Analyze(HostedTracker& hosted, int part, int lookAhead,
              const std::function<void(TrackerTableFilter&)>& before = nullptr,
              const std::function<void(TrackerTableFilter&)>& after = nullptr) {
    int result = -1;
    DuringRender() = [&](TrackerTableFilter& f) {
      f.InitTrimSettings();
      f.SetLookAheadCount(lookAhead);
      f.RestoreMTSequenceData(true);
      ASSERT_NE(f.GetTrackerSequenceData(), nullptr);
      if (before) before(f);
      result = f.GetTrackerSequenceData()->Analyze(ShortRect{0, 0, int16_t(mHeight), int16_t(mWidth)}, part);
      if (after) after(f);
    };
    testhost::OwnedWorld out;
    const PF_Err rendered = hosted.dispatcher.RenderLegacy(100 * part, &out);
    // A host that cannot give a layer reports it from the checkout, as for any other render.
    if (result != MotionTracker::kStopped) EXPECT_EQ(rendered, 0);
    DuringRender() = nullptr;
    return result;
  }
  // The records after the last command, read in an ordinary call.
  void Records(HostedTracker& hosted, const std::function<void(MotionTrackerAE&)>& f) {
    InCall(hosted, [&](TrackerTableFilter& filter) {
      filter.RestoreMTSequenceData(false);
      ASSERT_NE(filter.GetTrackerSequenceData(), nullptr);
      f(*filter.GetTrackerSequenceData());
    });
  }
  int mWidth = 0, mHeight = 0;
};

std::shared_ptr<const Picture> Noise(int rows, int columns, unsigned seed = 7) {
  return std::make_shared<const Picture>(BlurredNoise(rows, columns, 2.0, seed));
}

TEST_F(TrackingPass, TheLookAheadBoundsWhereTrackingMayStart) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, MovingTextureLayer(Noise(48, 64), 0, 0), 100);
  hosted.effect.Params().SetFixed(hosted.IndexOf(kStartFrameID), 10);  // the first dirty frame
  EXPECT_EQ(Analyze(hosted, 50, 30, nullptr,
                    [](TrackerTableFilter& f) {
                      EXPECT_EQ(f.GetTrackerMessage(), MTDialogMsg(2));
                      EXPECT_EQ(f.GetAlertFrame(), 40);
                    }),
            2);
  // Every frame tracked: nothing is dirty (9999999). With the look-ahead on that lies beyond
  // the current part; without it, only the current part is tracked.
  hosted.effect.Params().SetFixed(hosted.IndexOf(kStartFrameID), 0);
  WithPositions(hosted, [](TrackerTableFilter&, MotionTrackerAE& data) {
    for (int p = 0; p <= 100; ++p) TrackRecord(data, p, Vector2{0.5f, 0.5f});
  });
  EXPECT_EQ(Analyze(hosted, 20, 30, [](TrackerTableFilter& f) {
              EXPECT_EQ(f.GetFirstDirtyFrameForAnyActiveTracker(), TrackerTableFilter::kNoDirtyFrameForAnyTracker);
            }),
            4);
  EXPECT_EQ(Analyze(hosted, 20, 0), 1);
  Records(hosted, [](MotionTrackerAE& data) {
    for (int p = 18; p <= 22; ++p) {
      const MotionTrackData& r = *data.GetDataBlock(0, p);
      SCOPED_TRACE(p);
      EXPECT_FLOAT_EQ(r.mTime, float(p) / 24.0f);  // tracked now: the pass's time of the part
      EXPECT_EQ(r.mPending, p != 20);               // records that were not tracked keep their flag
    }
  });
  Finish(hosted);
}

TEST_F(TrackingPass, TheFirstFrameIsAnchoredAndAMovedCentreReanchors) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, MovingTextureLayer(Noise(120, 160), 0, 0), 48);  // still: no motion, no second match
  hosted.effect.Params().SetFixed(hosted.IndexOf(kStartFrameID), 3);
  // The centre holds until frame 19 and moves at frame 20.
  SetCentre(hosted, 0.5, 0.5, 0);
  SetCentre(hosted, 0.5, 0.5, 1900);
  SetCentre(hosted, 0.625, 0.375, 2000);
  ASSERT_EQ(Analyze(hosted, 25, 30), 1);
  Records(hosted, [](MotionTrackerAE& data) {
    const MotionTrackData& first = *data.GetDataBlock(0, 3);
    EXPECT_TRUE(first.mTracked);
    EXPECT_FALSE(first.mPending);
    EXPECT_FLOAT_EQ(first.mTime, 3.0f / 24.0f);
    EXPECT_EQ(first.mTargetTime, first.mTime);
    EXPECT_FLOAT_EQ(first.mPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(first.mPosition.y, 0.5f);
    for (int p = 4; p < 20; ++p) EXPECT_EQ(data.GetDataBlock(0, p)->mTargetTime, first.mTime) << p;
    const MotionTrackData& moved = *data.GetDataBlock(0, 20);
    EXPECT_FLOAT_EQ(moved.mPosition.x, 0.375f);  // vertical first
    EXPECT_FLOAT_EQ(moved.mPosition.y, 0.625f);
    EXPECT_EQ(moved.mTargetTime, moved.mTime);
    for (int p = 21; p <= 25; ++p) {
      SCOPED_TRACE(p);
      const MotionTrackData& r = *data.GetDataBlock(0, p);
      EXPECT_EQ(r.mTargetTime, moved.mTime);
      EXPECT_TRUE(r.mTracked);
      EXPECT_NEAR(r.mPosition.x, 0.375f, 1e-6f);
      EXPECT_NEAR(r.mPosition.y, 0.625f, 1e-6f);
    }
  });
  Finish(hosted);
}

TEST_F(TrackingPass, TheSecondMatchRule) {
  struct Case {
    int32_t previousPart;
    float first, second;
    bool tries, wins;
  };
  for (const Case c : {Case{0, 1.0f, 0.0f, false, true}, Case{1, 0.1f, 0.05f, true, true},
                       Case{1, 0.1f, 0.07f, true, false}, Case{5, 0.07f, 0.0f, true, true},
                       Case{5, 0.0699f, 0.0f, false, true}}) {
    EXPECT_EQ(MotionTracker::TriesSecondMatch(c.previousPart, c.first), c.tries) << c.previousPart << " " << c.first;
    EXPECT_EQ(MotionTracker::SecondMatchWins(c.first, c.second), c.wins) << c.first << " " << c.second;
  }
}

TEST_F(TrackingPass, ExtractChannelScalesEachChannelTo255InsideTheRectangle) {
  PixWorld image(4, 3);
  ASSERT_NE(image.GetBaseAddress(), nullptr);
  const float colours[3][3] = {{0.9f, 0.2f, 0.1f}, {0.3f, 0.3f, 0.3f}, {0.1f, 0.6f, 0.8f}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      Pix& p = image.Line(y).pixels[x];
      p.alpha = 1.0f;
      p.red = colours[y][0];
      p.green = colours[y][1];
      p.blue = colours[y][2];
    }
  }
  const auto saturation = [](const float* c) {
    const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    if (hi == lo) return 0.0;
    const double l = (hi + lo) / 2;
    return l <= 0.5 ? (hi - lo) / (hi + lo) : (hi - lo) / (2 - hi - lo);
  };
  const ShortRect rect{0, 1, 3, 3};  // columns 1 and 2
  for (int channel = 0; channel < 5; ++channel) {
    SCOPED_TRACE(channel);
    Float32Map map(3, 4, 0, 0u, false, false);
    MotionTracker::ExtractChannel(map, &image, InputChannel(channel), &rect);
    for (int y = 0; y < 3; ++y) {
      const float* c = colours[y];
      const double expected[] = {(77 * c[0] + 150 * c[1] + 29 * c[2]) / 256.0 * 255, saturation(c) * 255, c[0] * 255.0,
                                 c[1] * 255.0, c[2] * 255.0};
      for (int x = 0; x < 4; ++x) {
        EXPECT_NEAR(map.At(y, x), x == 1 || x == 2 ? expected[channel] : 0.0, 0.01) << y << "," << x;
      }
    }
  }
}

// Luminance stays 0.5 while saturation carries the texture.
testhost::LayerSource SaturationLayer(std::shared_ptr<const Picture> picture, double right, double down) {
  testhost::LayerSource layer = MovingTextureLayer(picture, right, down);
  layer.mPixel = [picture, right, down](int32_t time, int32_t x, int32_t y) {
    const double n = time / 100.0;
    const float k = 0.4f * (picture->Sample(y - n * down, x - n * right) / 255.0f);
    return PF_PixelFloat{1.0f, 0.5f + k, 0.5f - k * 77.0f / 150.0f, 0.5f};
  };
  return layer;
}

// Vertical and horizontal motion in pixels of record p from record 0.
Vector2 MotionInPixels(MotionTrackerAE& data, int p, int height, int width) {
  const MotionTrackData& r = *data.GetDataBlock(0, p);
  const MotionTrackData& o = *data.GetDataBlock(0, 0);
  return Vector2{(r.mPosition.x - o.mPosition.x) * float(height), (r.mPosition.y - o.mPosition.y) * float(width)};
}

TEST_F(TrackingPass, TheInputChannelChoosesWhatIsTracked) {
  struct Case {
    int popup;  // 1-based: Luminance, Saturation
    bool moves;
  };
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.popup);
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Start(hosted, SaturationLayer(Noise(240, 320, 11), 2.0, 1.0), 10);
    hosted.effect.Params().SetPopup(hosted.IndexOf(kInputChannelID), c.popup);
    ASSERT_EQ(Analyze(hosted, 4, 30), 1);
    Records(hosted, [&](MotionTrackerAE& data) {
      const Vector2 m = MotionInPixels(data, 4, mHeight, mWidth);
      EXPECT_NEAR(m.x, c.moves ? 4.0f : 0.0f, 0.3f);
      EXPECT_NEAR(m.y, c.moves ? 8.0f : 0.0f, 0.3f);
    });
    Finish(hosted);
  }
}

// With "1" no sub-pixel grid is searched: the motion stays at the integer candidates (or
// their error-weighted average, which lies within hundredths of them) and components below
// a pixel become 0. With "1:8" the quarter pixels of the footage come out.
TEST_F(TrackingPass, SubPixelAccuracyOneGivesWholePixelMotion) {
  for (const int popup : {1, 4}) {
    SCOPED_TRACE(popup);
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Start(hosted, MovingTextureLayer(Noise(240, 320, 5), 1.25, -0.625), 10);
    hosted.effect.Params().SetPopup(hosted.IndexOf(kSubPixelID), popup);
    ASSERT_EQ(Analyze(hosted, 6, 30), 1);
    Records(hosted, [&](MotionTrackerAE& data) {
      int fractional = 0;
      for (int p = 1; p <= 6; ++p) {
        SCOPED_TRACE(p);
        const MotionTrackData& r = *data.GetDataBlock(0, p);
        EXPECT_TRUE(r.mTracked);
        for (const double d : {double(r.mDelta.x) * mHeight, double(r.mDelta.y) * mWidth}) {
          if (popup == 1) {
            EXPECT_NEAR(d, std::round(d), 0.05);
            if (std::fabs(d) < 1.0) EXPECT_EQ(d, 0.0);
          }
          fractional += std::fabs(d - std::round(d)) > 0.2 ? 1 : 0;
        }
      }
      if (popup == 4) EXPECT_GT(fractional, 0);
    });
    Finish(hosted);
  }
}

TEST_F(TrackingPass, FieldsInTimeLoadTwiceThePartNumber) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  hosted.effect.Settings().mTimeStep = 50;  // fields rendered in time
  std::set<int32_t> times;
  hosted.host.SetCheckoutHook([&](testhost::Effect&, PF_ParamIndex index, int32_t time) {
    if (index == 0) times.insert(time);
  });
  Start(hosted, MovingTextureLayer(Noise(120, 160), 0, 0), 10);
  times.clear();
  ASSERT_EQ(Analyze(hosted, 3, 30), 1);
  hosted.host.SetCheckoutHook(nullptr);
  // Frames 0 to 3 load layer parts 0, 2, 4, 6 of 50 units each.
  EXPECT_EQ(times, (std::set<int32_t>{0, 100, 200, 300}));
  Finish(hosted);
}

TEST_F(TrackingPass, ALayerTheHostCannotGiveStopsThePassAndRecordsNothing) {
  struct Case {
    const char* what;
    int allowed;  // world allocations that still succeed within the frame
  };
  // Frame 2 loads the search frame, then the target frame 0, then (the first match on moving
  // noise leaving an error above 0.07) the previous frame 1.
  for (const Case c : {Case{"search", 0}, Case{"previous", 2}}) {
    SCOPED_TRACE(c.what);
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Start(hosted, MovingTextureLayer(Noise(240, 320, 3), 1.5, -0.75), 10);
    ASSERT_EQ(Analyze(hosted, 1, 30), 1);
    EXPECT_EQ(Analyze(hosted, 2, 30, [&](TrackerTableFilter&) { hosted.host.Worlds().FailAllocationAfter(c.allowed); },
                      [&](TrackerTableFilter&) { hosted.host.Worlds().FailAllocationAfter(-1); }),
              2);
    Records(hosted, [](MotionTrackerAE& data) {
      EXPECT_TRUE(data.GetDataBlock(0, 1)->mTracked);
      EXPECT_FALSE(data.GetDataBlock(0, 2)->mTracked);
      EXPECT_EQ(data.GetDataBlock(0, 2)->mTime, kTrackUnsetTime);
    });
    // The host can give it again: the frame is tracked.
    EXPECT_EQ(Analyze(hosted, 2, 30), 1);
    Records(hosted, [](MotionTrackerAE& data) { EXPECT_TRUE(data.GetDataBlock(0, 2)->mTracked); });
    Finish(hosted);
  }
}

TEST_F(TrackingPass, PositionsFromProjectsFarOutsideTheLayerAreTrackedWithoutOverflow) {
  struct Case {
    Vector2 position, delta;
  };
  for (const Case c : {Case{Vector2{1e6f, -1e6f}, Vector2{0, 0}}, Case{Vector2{0.5f, 0.5f}, Vector2{1e30f, -1e30f}},
                       Case{Vector2{-3e38f, 3e38f}, Vector2{3e38f, 3e38f}}}) {
    SCOPED_TRACE(c.position.x);
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Start(hosted, MovingTextureLayer(Noise(120, 160), 1.0, 0.5), 10);
    ASSERT_EQ(Analyze(hosted, 1, 30), 1);
    WithPositions(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
      MotionTrackData& r = *data.GetDataBlock(0, 1);
      r.mPosition = c.position;
      r.mDelta = c.delta;
    });
    EXPECT_EQ(Analyze(hosted, 2, 30), 1);
    Records(hosted, [](MotionTrackerAE& data) { EXPECT_TRUE(data.GetDataBlock(0, 2)->mTracked); });
    Finish(hosted);
  }
}

}  // namespace

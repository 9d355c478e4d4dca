// What the tracker view draws inside one call, checked pixel by pixel: the trim marks along
// the bottom strip, the contrast choice of each tracker's target box, and where the motion
// path takes its positions from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "image/PixWorld.h"
#include "shell/render/RenderEntry.h"
#include "testhost/OwnedWorld.h"
#include "tracker/TrackerHostFixture.h"
#include "tracker/TrackerLayers.h"
#include "tracker/TrackerParamIds.h"
#include "ui/OverlayColors.h"

using namespace trackertest;

namespace {

constexpr int kLayerWidth = 320, kLayerHeight = 240;

void Fill(const PixWorld& world, const PixFloat& c) {
  for (int y = 0; y < world.GetHeight(); ++y) {
    for (int x = 0; x < world.GetWidth(); ++x) world.Line(y).pixels[x] = c;
  }
}

bool Same(const PixFloat& p, const PixFloat& q) {
  return std::fabs(p.alpha - q.alpha) < 1e-6f && std::fabs(p.red - q.red) < 1e-6f &&
         std::fabs(p.green - q.green) < 1e-6f && std::fabs(p.blue - q.blue) < 1e-6f;
}

bool IsColour(const PixFloat& p, const Pix32& c) {
  return std::fabs(p.red * 255 - c.red) < 0.5f && std::fabs(p.green * 255 - c.green) < 0.5f &&
         std::fabs(p.blue * 255 - c.blue) < 0.5f;
}

class TrackerViewMarks : public TrackerHostTest {
 protected:
  void SetUp() override {
    TrackerHostTest::SetUp();
    InstallRenderEntryHooks();
  }
  // A layer of `frames` frames, one time step of 100 each.
  static void Start(HostedTracker& hosted, int frames) {
    static const auto texture = std::make_shared<const Picture>(BlurredNoise(kLayerHeight, kLayerWidth, 2.5, 7));
    hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(MovingTextureLayer(
                                            texture, 0.0, 0.0, TexturePlacement{0, 0, kLayerWidth, kLayerHeight})));
    hosted.effect.Settings().mTotalTime = 100 * frames;
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  }
  // Runs f inside the effect's Render of frame 0, where the key frame holds every parameter.
  static void InRender(HostedTracker& hosted, const std::function<void(TrackerTableFilter&)>& f) {
    bool ran = false;
    DuringRender() = [&](TrackerTableFilter& filter) {
      ran = true;
      f(filter);
    };
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.dispatcher.RenderLegacy(0, &out), 0);
    DuringRender() = nullptr;
    EXPECT_TRUE(ran);
  }
};

// The end trim mark is a 3-pixel column over the bottom rows at the trim end's frame, drawn
// only while the trim end is below the last frame (99 of 100).
TEST_F(TrackerViewMarks, TheEndTrimMarkShowsOnlyBelowTheLastFrame) {
  constexpr int kWidth = 720, kHeight = 60;
  const PixFloat white{{1, 1, 1, 1}};
  for (const int trimEnd : {50, 98, 99, 100}) {
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Start(hosted, 100);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kTrackerTrimHeads[0]), 0);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kTrackerTrimTails[0]), trimEnd);
    InCall(hosted, [&](TrackerTableFilter& f) {
      f.InitTrimSettings();
      ASSERT_EQ(f.GetLastTrackingFrame(0), trimEnd);
      PixWorld output(kWidth, kHeight);
      Fill(output, white);
      f.CompositeTrimMarks(output);
      int changed = 0, left = kWidth, right = -1, top = kHeight;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          if (Same(output.Line(y).pixels[x], white)) continue;
          ++changed;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          // Darkened toward black, never lightened or coloured.
          EXPECT_LT(output.Line(y).pixels[x].red, 1.0f);
        }
      }
      if (trimEnd < 99) {
        // Frame f of 100 across 720 columns starts at column trunc(f × 7.2).
        const int first = trimEnd * kWidth / 100;
        EXPECT_EQ(left, first) << trimEnd;
        EXPECT_EQ(right, first + 2) << trimEnd;
        EXPECT_EQ(top, kHeight - 15) << trimEnd;
        EXPECT_EQ(changed, 3 * 15) << trimEnd;
      } else {
        EXPECT_EQ(changed, 0) << trimEnd;
      }
    });
    Finish(hosted);
  }
}

// With three trackers, tracker 3's box takes its own colour set and switches to the partner
// colour at a summed difference of 120: a background 110 away from kTrackerTarget3 gets the
// partner (it would get the main colour at the two-tracker threshold of 100), one 130 away the
// main colour.
TEST_F(TrackerViewMarks, TrackerThreeOfThreeUsesItsColoursWithThreshold120) {
  const Pix32 target = kTrackerTarget3;
  struct Case {
    int difference;
    bool partner;
  };
  for (const Case c : {Case{110, true}, Case{130, false}}) {
    TrackerTableFilter::sTrackerCount = 3;
    TrackerTableFilter::sWithSecondCentre = true;
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Start(hosted, 10);
    // Trackers 1 and 2 far from tracker 3 (which the test table leaves at its description's
    // place), so only tracker 3's box lies in its window.
    hosted.effect.Params().SetPoint(hosted.IndexOf(kTrackerXParms[0]), 280, 200);
    hosted.effect.Params().SetPoint(hosted.IndexOf(kTrackerXParms[1]), 280, 120);
    hosted.effect.Params().SetPopup(hosted.IndexOf(AEMotionTrackerFilter::kViewID), 1);  // regions
    InRender(hosted, [&](TrackerTableFilter& f) {
      const Vector2 third = f.GetTrackerKFPosition(2);
      const int cx = int(std::lround(third.y * kLayerWidth)), cy = int(std::lround(third.x * kLayerHeight));
      PixWorld output(kLayerWidth, kLayerHeight);
      // The difference taken from red alone; green and blue equal the target's.
      const PixFloat background{{1, (target.red - c.difference) / 255.0f, target.green / 255.0f, target.blue / 255.0f}};
      Fill(output, background);
      f.CompositeTrackerPosition(output, 0);
      int main = 0, partner = 0, otherInWindow = 0;
      for (int y = 0; y < kLayerHeight; ++y) {
        for (int x = 0; x < kLayerWidth; ++x) {
          const PixFloat p = output.Line(y).pixels[x];
          const bool inWindow = std::abs(x - cx) <= 60 && std::abs(y - cy) <= 60;
          if (IsColour(p, kTrackerTarget3)) {
            ++main;
            EXPECT_TRUE(inWindow) << x << ',' << y;
          } else if (IsColour(p, kTrackerTarget3Alt)) {
            ++partner;
            EXPECT_TRUE(inWindow) << x << ',' << y;
          } else if (inWindow && !Same(p, background) && !IsColour(p, kTrackerSearch3) &&
                     !IsColour(p, kTrackerSearch3Alt)) {
            ++otherInWindow;
          }
        }
      }
      EXPECT_EQ(otherInWindow, 0) << c.difference;
      if (c.partner) {
        EXPECT_EQ(main, 0) << c.difference;
        EXPECT_GT(partner, 16) << c.difference;
      } else {
        EXPECT_GT(main, 16) << c.difference;
        EXPECT_EQ(partner, 0) << c.difference;
      }
    });
    Finish(hosted);
  }
}

// A frame without a tracked position still has a position: the smoothed and unsmoothed
// lookups fall back to the key-framed centre, so a motion path runs through its whole window
// instead of ending at an untracked frame.
TEST_F(TrackerViewMarks, AnUntrackedFrameTakesTheKeyFramedCentreOnThePath) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, 10);
  hosted.effect.Params().SetPoint(hosted.IndexOf(kTrackerXParms[0]), 100, 60);
  InRender(hosted, [](TrackerTableFilter& f) {
    const Vector2 centre = f.GetTrackerKFPosition(0);
    EXPECT_NEAR(centre.x, 60.0f / kLayerHeight, 1e-4);
    EXPECT_NEAR(centre.y, 100.0f / kLayerWidth, 1e-4);
    for (const int64_t part : {0, 5, 9}) {
      const Vector2 p = f.GetSmoothedTrackerPosition(0, part);
      EXPECT_EQ(p.x, centre.x) << part;
      EXPECT_EQ(p.y, centre.y) << part;
    }
  });
  Finish(hosted);
}

}  // namespace

// The tracker view through the render entry: which result a frame gets, what the view draws,
// and snapshots of views a person can look at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "shell/render/RenderEntry.h"
#include "testhost/OwnedWorld.h"
#include "testhost/PngEncoder.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerHostFixture.h"
#include "tracker/TrackerLayers.h"
#include "ui/OverlayColors.h"

using namespace trackertest;

namespace {

// Renders a hosted tracker filter through the dispatcher's legacy and smart paths and judges the
// result by its pixels and by whether the effect's own Render ran. With tracking on the fly the
// tracker's view takes the place of the effect; without it the effect runs and at most a motion
// path is added. A test binds its layer and sets the total time before Setup, sets parameters
// after it, renders, and ends with Finish. What one render tracks stays with the HostedTracker, so
// later renders and InCall blocks can read it.
constexpr int kWidth = 320, kHeight = 240, kFrames = 10;
constexpr uint32_t kTrackerCenterID = 0x400002;

// Steps by rowbytes in bytes before casting to pixels, because a host row may be longer than width
// times the pixel size. There is no bounds check or edge clamping here, unlike Picture::At, so x
// and y must lie inside the world.
PF_PixelFloat At(const testhost::OwnedWorld& out, int x, int y) {
  const PF_LayerDef& w = out.World();
  return reinterpret_cast<const PF_PixelFloat*>(static_cast<const char*>(w.data) + size_t(y) * size_t(w.rowbytes))[x];
}

// Reorders each pixel to red, green, blue, alpha for the encoder. Clamping comes before the cast
// because converting an out-of-range float to uint8_t is undefined; adding 0.5 rounds to nearest,
// so 0.5 becomes 127.5 + 0.5 = 128.
void Snapshot(const testhost::OwnedWorld& out, const std::string& name) {
  const PF_LayerDef& w = out.World();
  std::vector<uint8_t> rgba;
  for (int y = 0; y < w.height; ++y) {
    for (int x = 0; x < w.width; ++x) {
      const PF_PixelFloat p = At(out, x, y);
      for (float c : {p.red, p.green, p.blue, p.alpha}) rgba.push_back(uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f));
    }
  }
  testhost::png::WriteSnapshot(name, uint32_t(w.width), uint32_t(w.height), rgba);
}

class TrackerView : public TrackerHostTest {
 protected:
  void SetUp() override {
    TrackerHostTest::SetUp();
    InstallRenderEntryHooks();
  }
  // Built once, on the first call, from a fixed seed. The tests share the same const pixels, so
  // expected values can be sampled straight from it.
  static std::shared_ptr<const Picture> Texture() {
    static const auto picture = std::make_shared<const Picture>(BlurredNoise(kHeight, kWidth, 2.5, 49));
    return picture;
  }
  // Returns void because ASSERT_EQ can only be used in a function that does.
  void Start(HostedTracker& hosted, bool onTheFly) {
    // The content moves by 1 column and 0.5 rows per frame; at frame 4 it lies 2 rows lower, which
    // the target box test counts on.
    hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(
                                            MovingTextureLayer(Texture(), 1.0, 0.5, TexturePlacement{0, 0, kWidth, kHeight})));
    // One frame lasts 100 time units, so the layer is 1000 long. Render uses the same factor to
    // turn a frame into a time.
    hosted.effect.Settings().mTotalTime = 100 * kFrames;
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Params().SetPoint(hosted.IndexOf(kTrackerCenterID), kWidth / 2, kHeight / 2);
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), onTheFly);
  }
  // Renders a frame; whether the effect's own Render ran.
  bool Render(HostedTracker& hosted, int frame, bool smart, testhost::OwnedWorld& out, PF_Err expected = 0) {
    bool ran = false;
    // The hook holds a reference to the local ran, so it must be cleared before this function
    // returns.
    DuringRender() = [&](TrackerTableFilter&) { ran = true; };
    const int32_t time = 100 * frame;
    EXPECT_EQ(smart ? hosted.dispatcher.RenderSmart(time, &out) : hosted.dispatcher.RenderLegacy(time, &out), expected);
    DuringRender() = nullptr;
    return ran;
  }
};

TEST_F(TrackerView, WithoutTrackingOnTheFlyTheEffectRendersAlone) {
  for (const bool smart : {false, true}) {
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Start(hosted, false);
    {
      // The inner scope destroys the output world before Finish runs.
      testhost::OwnedWorld out;
      EXPECT_TRUE(Render(hosted, 3, smart, out)) << smart;
    }
    Finish(hosted);
  }
}

TEST_F(TrackerView, TrackingOnTheFlyShowsTheViewInPlaceOfTheEffect) {
  for (const bool smart : {false, true}) {
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Start(hosted, true);
    {
      testhost::OwnedWorld out;
      EXPECT_FALSE(Render(hosted, 4, smart, out)) << smart;
      // The target box of tracker 1 about the tracked centre, in its colour or its partner.
      const int32_t half = AEMotionTrackerFilter::RegionHalfSize(3, kHeight);
      int boxPixels = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          // The view picks the colour or its contrast partner by the background under the box, so
          // a pixel in either one counts.
          const PF_PixelFloat p = At(out, x, y);
          for (const Pix32& c : {kTrackerTarget1, kTrackerTarget1Alt}) {
            if (std::fabs(p.red * 255 - c.red) < 1 && std::fabs(p.green * 255 - c.green) < 1 &&
                std::fabs(p.blue * 255 - c.blue) < 1) {
              ++boxPixels;
              // The centre starts at row 120 and has moved 4 × 0.5 = 2 rows by frame 4, so the box
              // must lie about row 122, with 2 rows of slack. Only rows are checked.
              EXPECT_LE(std::abs(y - (kHeight / 2 + 2)), half + 2) << x << ',' << y;
            }
          }
        }
      }
      // A square outline one pixel thick that reaches half pixels to each side of its centre has 8
      // × half pixels, so the count must exceed a thin outline.
      EXPECT_GT(boxPixels, 8 * half);
      // Only the legacy pass writes the picture; the smart pass would use the same name.
      if (!smart) Snapshot(out, "tracker_view_regions");
    }
    InCall(hosted, [](TrackerTableFilter& f) {
      f.RestoreMTSequenceData(false);
      MotionTrackerAE* data = f.GetTrackerSequenceData();
      ASSERT_NE(data, nullptr);
      // Only frame 4 was rendered, yet frames 0 to 4 must all be tracked: the view fills in the
      // frames leading up to the one shown.
      for (int n = 0; n <= 4; ++n) EXPECT_TRUE(data->GetDataBlock(0, n)->mTracked) << n;
    });
    Finish(hosted);
  }
}

TEST_F(TrackerView, AnInterruptedTrackGivesTheHostsInterrupt) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, true);
  {
    testhost::OwnedWorld out;
    // The point of interruption is counted from the checks made so far, so those used up by Setup
    // do not matter. Nothing has been tracked yet, which leaves frame 5 several frames of work to
    // be interrupted in.
    hosted.host.Abort().FromCall(hosted.host.Abort().Checks() + 2);
    EXPECT_FALSE(Render(hosted, 5, false, out, PF_Interrupt_CANCEL));
    // Cleared before Finish, so that the teardown calls are not interrupted too.
    hosted.host.Abort().Never();
  }
  Finish(hosted);
}

TEST_F(TrackerView, TheMotionPathIsDrawnOverTheEffectWhenShown) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, true);
  {
    testhost::OwnedWorld out;
    // Rendering the last frame tracks the whole layer, giving the path below positions to run
    // through.
    Render(hosted, kFrames - 1, false, out);
  }
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), false);
  // Regions and Motion Path draws the path alone over the effect.
  hosted.effect.Params().SetPopup(hosted.IndexOf(AEMotionTrackerFilter::kViewID), 2 + 1);
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kShowMotionPathID), true);
  for (const bool smart : {false, true}) {
    testhost::OwnedWorld out;
    // The static keeps its value between renders. Resetting it to -1 makes sure that the value
    // checked below comes from this render.
    TrackerTableFilter::sViewOfLastPath = -1;
    EXPECT_TRUE(Render(hosted, 5, smart, out));
    // The popup counts from 1 and views from 0, so the value 3 set above is view 2; its path is
    // nevertheless drawn as view 1.
    EXPECT_EQ(TrackerTableFilter::sViewOfLastPath, 1) << smart;
  }
  for (const bool shown : {false, true}) {
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kShowMotionPathID), shown);
    hosted.effect.Params().SetPopup(hosted.IndexOf(AEMotionTrackerFilter::kViewID), 3 + 1);  // frame boxes
    testhost::OwnedWorld out;
    TrackerTableFilter::sViewOfLastPath = -1;
    EXPECT_TRUE(Render(hosted, 5, false, out));
    // With the path hidden the -1 set above must survive, which shows that no path was drawn at
    // all.
    EXPECT_EQ(TrackerTableFilter::sViewOfLastPath, shown ? 3 : -1);
    // The effect leaves its output as the host gave it; the path adds opaque colour.
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) drawn += At(out, x, y).alpha > 0 ? 1 : 0;
    }
    if (shown) {
      EXPECT_GT(drawn, 50);
      Snapshot(out, "tracker_motion_path_boxes");
    } else {
      EXPECT_EQ(drawn, 0);
    }
  }
  Finish(hosted);
}

// Each of the seven Views, tracking on the fly and not, after frames 0 to 5 were tracked, for a
// person to look at. Tracking on the fly always draws over the tracker's view of the source;
// without it only the path is drawn over the effect's untouched (transparent) output, and the
// effect runs.
TEST_F(TrackerView, EachViewIsDrawnWithTrackingOnAndOff) {
  constexpr int kTracked = 5;
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, true);
  // Tracks while the path is still hidden, so both passes below start from the same tracked
  // frames.
  for (int frame = 0; frame <= kTracked; ++frame) {
    testhost::OwnedWorld out;
    Render(hosted, frame, false, out);
  }
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kShowMotionPathID), true);
  for (const bool onTheFly : {true, false}) {
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), onTheFly);
    for (int view = 0; view < 7; ++view) {
      hosted.effect.Params().SetPopup(hosted.IndexOf(AEMotionTrackerFilter::kViewID), view + 1);
      testhost::OwnedWorld out;
      // Render answers whether the effect ran, which must be the opposite of tracking on the fly.
      EXPECT_EQ(Render(hosted, kTracked, false, out), !onTheFly) << view;
      int opaque = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) opaque += At(out, x, y).alpha > 0 ? 1 : 0;
      }
      if (onTheFly) {
        EXPECT_EQ(opaque, kWidth * kHeight) << view;
      } else {
        EXPECT_GT(opaque, 0) << view;
        // A path alone must cover less than a quarter of the frame, 19200 of 76800 pixels; a view
        // of the source would cover it all.
        EXPECT_LT(opaque, kWidth * kHeight / 4) << view;
      }
      Snapshot(out, "tracker_view_" + std::to_string(view) + (onTheFly ? "_tracking" : "_path"));
    }
  }
  Finish(hosted);
}

// A frame of at most 110 rows is too small to track or to show a message: the source shows,
// with the strip of marks along its bottom. (The test host hands over frames at the layer's
// size whatever the downsampling, so the insufficient-resolution message itself cannot be
// reached here.)
TEST_F(TrackerView, ATooSmallFrameShowsTheSourceWithTheStrip) {
  constexpr int kSmallWidth = 150, kSmallHeight = 110;
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  // Binds its own layer because Start fixes the size at 320 by 240. 110 rows is the largest height
  // that still counts as too small.
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(MovingTextureLayer(
                                          Texture(), 1.0, 0.5, TexturePlacement{0, 0, kSmallWidth, kSmallHeight})));
  hosted.effect.Settings().mTotalTime = 100 * kFrames;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), true);
  hosted.effect.Params().SetPopup(hosted.IndexOf(AEMotionTrackerFilter::kViewID), 1);  // regions: no path
  {
    testhost::OwnedWorld out;
    EXPECT_FALSE(Render(hosted, 0, false, out));
    ASSERT_EQ(out.World().width, kSmallWidth);
    // Leaves out the bottom 15 rows, where the strip is drawn, and compares rows 0 to 94.
    for (int y = 0; y < kSmallHeight - 15; ++y) {
      for (int x = 0; x < kSmallWidth; ++x) {
        // Frame 0 has no motion yet, so output and texture match at the same place once 0..255 is
        // scaled to 0..1. ASSERT stops at the first mismatch instead of reporting up to 14250
        // pixels.
        ASSERT_NEAR(At(out, x, y).red, Texture()->Sample(y, x) / 255.0f, 1e-6) << x << ',' << y;
      }
    }
    Snapshot(out, "tracker_source_too_small");
  }
  Finish(hosted);
}

TEST_F(TrackerView, MessagesAreKeptForTheCallAndAnswerZero) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, false);
  InCall(hosted, [](TrackerTableFilter& f) {
    EXPECT_EQ(f.DoTrackerDialog(kMTTrackerDataReset), 0);
    EXPECT_EQ(f.GetTrackerMessage(), kMTTrackerDataReset);
    EXPECT_NE(f.GetOutData()->out_flags & PF_OutFlag_FORCE_RERENDER, 0);
    // Called without an argument it stands for the exceeded look-ahead, and the new message
    // replaces the one before.
    EXPECT_EQ(f.DoTrackerDialog(), 0);
    EXPECT_EQ(f.GetTrackerMessage(), kMTLookAheadExceeded);
  });
  // A message set in another call is gone with that call's filter object.
  InCall(hosted, [](TrackerTableFilter& f) { EXPECT_EQ(f.GetTrackerMessage(), kMTNoMessage); });
  Finish(hosted);
}

// Every tracker message drawn over a dimmed texture, for a person to look at; each changes the
// frame from the plain source.
TEST_F(TrackerView, EachMessageIsDrawnOverTheDimmedSource) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, false);
  const MTDialogMsg messages[] = {kMTLookAheadExceeded, kMTTrackerDataReset, kMTInsufficientResolution,
                                  kMTCorruptTracker,    kMTMissingTrackerData, kMTSizeMismatch,
                                  kMTStartPointChanged, kMTNoActiveTrackers,   kMTOutsideTrimRange};
  bool ran = false;
  // The expectations run inside the effect's Render, on the filter object of that call.
  DuringRender() = [&](TrackerTableFilter& f) {
    ran = true;
    PixWorld source(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const float v = Texture()->Sample(y, x) / 255.0f;
        source.Line(y).pixels[x] = PixFloat{{1, v, v, v}};
      }
    }
    for (const MTDialogMsg m : messages) {
      for (const int32_t alertFrame : {-1, 12}) {
        // Only the look-ahead message is drawn both with and without an alert frame; the other
        // eight run once with -1, making ten pictures.
        if (m != kMTLookAheadExceeded && alertFrame >= 0) continue;
        PixWorld output(kWidth, kHeight);
        // Set on every pass because one filter serves the whole loop; otherwise frame 12 would
        // carry over into the next message.
        f.SetAlertFrame(alertFrame);
        f.DoTrackerDialog(m);
        f.PostRenderMessage(source, output);
        int changed = 0;
        std::vector<uint8_t> rgba;
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) {
            const PixFloat p = output.Line(y).pixels[x];
            changed += std::fabs(p.red - source.Line(y).pixels[x].red) > 1e-3f ? 1 : 0;
            for (float c : {p.red, p.green, p.blue, p.alpha}) rgba.push_back(uint8_t(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f));
          }
        }
        // More than a quarter of the pixels must differ in red, which calls for the dimming as
        // well as the lettering.
        EXPECT_GT(changed, kWidth * kHeight / 4) << int(m);
        testhost::png::WriteSnapshot("tracker_message_" + std::to_string(int(m)) + (alertFrame >= 0 ? "_frame" : ""),
                                     kWidth, kHeight, rgba);
      }
    }
  };
  {
    testhost::OwnedWorld out;
    // Calls the dispatcher directly because the fixture's Render would put its own hook in place
    // of the one set above.
    EXPECT_EQ(hosted.dispatcher.RenderLegacy(0, &out), 0);
  }
  DuringRender() = nullptr;
  // Without this check the test would pass even if the hook, and every expectation in it, never
  // ran.
  EXPECT_TRUE(ran);
  Finish(hosted);
}

TEST(TrackerViewRegions, TargetWidthTenOnA720By486OutputIsHalfSize27) {
  // The size follows the shorter side of the output, here 486, so the width of 720 has no part in
  // the result.
  EXPECT_EQ(AEMotionTrackerFilter::RegionHalfSize(10, std::min(720, 486)), 27);
}

}  // namespace

// "KRV Tiler" rendered through the host: the tracker's item 1 drives "Center", the Beat
// Reactor's "Scale" moves the vertical scale only while "Lock Scale" is on, a sound file the
// reactor cannot load leaves its warning, sixteen workers give the image of one, and zero or
// tiny scales, damaged values and images of one pixel or none render defined pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DistortHostRender.h"
#include "DistortReference.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/tiler/TilerFilter.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/SupportsAudioReactor.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace {

using namespace TilerFilterNS;
using distorttest::ExpectDefinedPixels;
using distorttest::Largest;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Setter;

// Keeps the filter's code in the test program by referring to its parameter array during static
// initialisation; the number itself is not used.
[[maybe_unused]] const size_t kLinked = sParamArray().size();
// A quiet NaN compares false with every number, so a range check written as "below the minimum or
// above the maximum" lets it through. The damaged cases below depend on that.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kW = 48, kH = 36;

class TilerRender : public filtertest::FilterHostTest {};

// The defaults let a test name just the fields it changes. Designated initialisers have to follow
// the declaration order, so moving a field here can stop the cases below from compiling.
struct Settings {
  double scaleX = 0.5, scaleY = 0.5;
  bool lock = true;
  double softness = 1;
  int flip = 0, transparency = 0;
  double blend = 0, undistort = 0;
  PF_Quality quality = PF_Quality_LO;
};

// The settings are captured by value because the returned setter can outlive the argument, which
// is often a temporary built in the call.
Setter Set(const Settings& s) {
  return [s](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = s.quality;
    h.SetSlider(kScaleXID, s.scaleX);
    h.SetSlider(kScaleYID, s.scaleY);
    h.SetCheckbox(kLockScaleID, s.lock);
    h.SetSlider(kSoftnessID, s.softness);
    h.SetPopup(kFlipID, s.flip);
    h.SetPopup(kTransparencyID, s.transparency);
    h.SetSlider(kBlendWithOriginalID, s.blend);
    h.SetSlider(distortfamily::kUndistortID, s.undistort);
  };
}

// Without a track the tracker's point is its own control's: the render is the one with
// "Center" placed there.
TEST_F(TilerRender, TheTrackersFirstItemMovesTheCentre) {
  constexpr uint32_t kTrackerPointID = 0x400002;
  // Renders once with "Center" at (x, y) and the tracker's own point fixed at (10, 30). When
  // tracked is false that point is still set but has no item chosen to act on.
  auto render = [](bool tracked, double x, double y) {
    return RenderFilter(kFilterID, distorttest::Picture(kW, kH), [&](filtertest::HostedFilter& h) {
      Set({.scaleX = 0.4})(h);
      h.effect.Params().SetPoint(h.IndexOf(kTrackerPointID), 10.0, 30.0);
      h.effect.Params().SetPoint(h.IndexOf(kCenterID), x, y);
      if (tracked) {
        // The popup is set before the change is reported, so the filter already finds item 1 when
        // it handles the call. The assertion leaves just this setter; the render itself still goes
        // on.
        h.SetPopup(AEMotionTrackerFilter::kApplyID, 1);
        ASSERT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(AEMotionTrackerFilter::kApplyID)), 0);
      }
    });
  };
  // "Center" starts at (24, 18) here, away from the tracker's (10, 30), so the match below can
  // come about only if the tracker's point replaces it.
  const Rendered tracked = render(true, 24.0, 18.0);
  ASSERT_EQ(tracked.err, 0);
  EXPECT_TRUE(distorttest::Same(tracked.pixels, render(false, 10.0, 30.0).pixels));
  // Guards the comparison above: if the picture did not depend on "Center" at all, the two renders
  // would match without the tracker doing anything.
  EXPECT_GT(Largest(tracked.pixels, render(false, 24.0, 18.0).pixels), 0.02);
}

// Silence for the first half second, then a loud tone.
testhost::LayerSource SoundLayer() {
  // The picture is a plain 8 by 8 layer, there to carry the sound. The tone is a 440 Hz sine of
  // amplitude 0.8 computed from the time alone, so each run hears the same samples.
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  layer.mAudio = [](double t, int) { return t < 0.5 ? 0.0f : float(0.8 * std::sin(2.0 * std::numbers::pi * 440.0 * t)); };
  return layer;
}

// A picture that changes down the rows only: a change of "Scale X" alone leaves the best
// quality render as it is, a change of the vertical scale does not.
testhost::LayerSource Rows() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  // Alpha stays 1 and green 0.5 while red rises and blue falls with y: row 18 of 36 has 0.5 in
  // both, row 0 has red 0 and blue 1. The time and the column are ignored.
  layer.mPixel = [](int32_t, int32_t, int32_t y) {
    return PF_PixelFloat{1.0f, float(y) / float(kH), 0.5f, 1.0f - float(y) / float(kH)};
  };
  return layer;
}

// Compares three renders for each lock state: reactor off, reactor on in the silent part, and
// reactor on in the loud part.
TEST_F(TilerRender, TheReactorsScaleMovesTheVerticalScaleOnlyWhileLocked) {
  constexpr int32_t kSecond = 2400;
  for (bool lock : {true, false}) {
    SCOPED_TRACE(lock ? "locked" : "unlocked");
    auto render = [lock](bool reactor, int32_t time) {
      return RenderFilter(kFilterID, Rows(), [&](filtertest::HostedFilter& h) {
        Set({.scaleX = 0.5, .scaleY = 0.5, .lock = lock, .quality = PF_Quality_HI})(h);
        // The sound is bound whether or not the reactor is on, so the checkbox is what separates
        // the still render from the loud one.
        h.effect.Params().BindLayer(h.IndexOf(GEN2::kBRHostSoundLayer),
                                    std::make_shared<testhost::LayerSource>(SoundLayer()));
        h.SetCheckbox(GEN2::kBREnable, reactor);
        h.SetPopup(GEN2::kBRApplyParameter, 1);  // "Scale"
        h.SetPopup(GEN2::kBRShowGraph, 1);       // no graph
        h.dispatcher.SetTime(time);
      });
    };
    const Rendered still = render(false, kSecond), loud = render(true, kSecond);
    ASSERT_EQ(loud.err, 0);
    // Time 0 lies in the silence, and the rows do not change with time, so the enabled reactor has
    // to leave the image identical to the still one.
    EXPECT_TRUE(distorttest::Same(render(true, 0).pixels, still.pixels)) << "silence";
    if (lock) {
      // Both scales start at 0.5, so a visible change down the rows means that the vertical scale
      // followed the reactor's "Scale".
      EXPECT_GT(Largest(loud.pixels, still.pixels), 0.05);
    } else {
      // A small tolerance instead of equality: the horizontal scale still moves, and averaging
      // equal columns over another width may round differently.
      EXPECT_LE(Largest(loud.pixels, still.pixels), 1e-4);
    }
  }
}

// A file the Beat Reactor cannot read leaves its warning as the frame.
TEST_F(TilerRender, AnAudioFileThatCannotBeUsedLeavesItsWarningAsTheFrame) {
  // The path is only composed, never created, and the test relies on no file of that name being in
  // the temporary directory.
  const std::string missing = (std::filesystem::temp_directory_path() / "krv-tiler-no-such-sound.aif").string();
  const Rendered got = RenderFilter(
      kFilterID, distorttest::Picture(kW, kH),
      [&](filtertest::HostedFilter& h) {
        Set({.flip = 3})(h);
        h.SetCheckbox(GEN2::kBREnable, true);
        h.SetPopup(GEN2::kBRApplyParameter, 1);
        // The file is handed over inside a host call, after the reactor has been enabled and given
        // its apply item.
        filtertest::InCall(h, [&](FilterShell& shell) {
          FileDescriptor file(missing.c_str());
          dynamic_cast<SupportsAudioReactor&>(shell).SetFileDescriptor(shell, file);
        });
      },
      testhost::HostProfile::Premiere(8, 0));
  // The render reports success: the missing file shows up in the pixels, not in the error code.
  EXPECT_EQ(got.err, 0);
  PixWorld warning(kW, kH);
  const FileDescriptor file(missing.c_str());
  // The expected frame comes from the same drawing routine, at the same size and for the same
  // path, so the test does not fix the look of the warning.
  ExternalFileManagerBase::DrawFileWarning(kQTWarningNotFound, &file, warning);
  std::vector<Pix> want;
  // Copied line by line, kW pixels each, so that any padding at the end of a row stays out of the
  // comparison.
  for (int y = 0; y < kH; ++y) want.insert(want.end(), warning.Line(y).pixels, warning.Line(y).pixels + kW);
  EXPECT_TRUE(distorttest::Same(got.pixels, want));
}

TEST_F(TilerRender, SixteenWorkersGiveTheImageOfOne) {
  // The cases differ in flip and transparency mode, and add blending, unlocked scales with more
  // softness, or undistortion.
  const Settings cases[] = {
      {.scaleX = 0.3, .flip = 3, .blend = 0.3},
      {.scaleX = 0.45, .scaleY = 0.2, .lock = false, .softness = 2, .flip = 4, .transparency = 1},
      {.scaleX = 0.25, .flip = 1, .transparency = 2, .undistort = 30},
  };
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (const Settings& c : cases) {
      SCOPED_TRACE(testing::Message() << "flip " << c.flip << " quality " << quality);
      // The shared case is const, so the quality of this pass goes into a copy.
      Settings s = c;
      s.quality = quality;
      distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
        // 97 rows do not divide evenly among sixteen workers (6 each leaves 1 over), so uneven
        // shares are covered too. The centre at (50, 40) is off the middle of the picture.
        return RenderFilter(kFilterID, distorttest::Picture(131, 97), [&](filtertest::HostedFilter& h) {
          Set(s)(h);
          h.effect.Params().SetPoint(h.IndexOf(kCenterID), 50.0, 40.0);
        });
      });
    }
}

TEST_F(TilerRender, ExtremeAndDamagedValuesRenderDefinedPixels) {
  // The field more carries changes that Settings cannot express, here the position of "Center"; it
  // is null where the settings suffice.
  const struct {
    const char* name;
    Settings s;
    std::function<void(filtertest::HostedFilter&)> more;
  } cases[] = {
      {"scales 0", {.scaleX = 0, .scaleY = 0, .lock = false, .flip = 4, .transparency = 1}, nullptr},
      {"Scale X 0 locked", {.scaleX = 0, .flip = 3, .transparency = 2}, nullptr},
      {"Scale Y 0", {.scaleX = 0.5, .scaleY = 0, .lock = false, .flip = 2}, nullptr},
      {"scales 1e-4", {.scaleX = 1e-4, .scaleY = 1e-4, .lock = false, .softness = 10, .flip = 4, .transparency = 2}, nullptr},
      {"Softness 10", {.scaleX = 0.05, .softness = 10}, nullptr},
      {"Undistort -1000", {.flip = 3, .undistort = -1000}, nullptr},
      {"Undistort 1000", {.transparency = 1, .undistort = 1000}, nullptr},
      {"Blend beyond", {.blend = 7, .undistort = 50}, nullptr},
      {"NaN sliders", {.scaleX = kNaN, .scaleY = kNaN, .lock = false, .softness = kNaN, .flip = 4, .transparency = 1,
                       .blend = kNaN, .undistort = kNaN}, nullptr},
      {"NaN centre", {.flip = 4, .transparency = 2},
       [](filtertest::HostedFilter& h) { h.effect.Params().SetPoint(h.IndexOf(kCenterID), kNaN, kNaN); }},
      {"centre far outside", {.scaleX = 0.01, .flip = 3, .transparency = 1},
       [](filtertest::HostedFilter& h) { h.effect.Params().SetPoint(h.IndexOf(kCenterID), -1e9, 3e9); }},
  };
  // Each case is tried on an ordinary image, a single pixel, a single column and an empty image.
  // The last argument turns a case's settings into a setter and ignores the image size.
  distorttest::ExpectDefinedPixelsInEveryCase(kFilterID, cases, {{41, 29}, {1, 1}, {1, 9}, {0, 0}},
                                              [](const Settings& s, int, int) { return Set(s); });
}

}  // namespace

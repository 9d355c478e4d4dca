// "KRV Ripple Pulse" rendered through the host with the pulse key-framed: the ring half a
// span after the pulse against the reference at both qualities, 216 balanced check-outs per
// frame, the flat results (a pulse never animated, "Time Span" 0, "Undistort" 100 %, the
// bump map's grey and its centre), sixteen workers as one, and damaged values, time steps
// below four units and tiny layers rendering defined pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "ChooserWeightCapture.h"
#include "DistortHostRender.h"
#include "DistortReference.h"
#include "RipplePulseReference.h"
#include "WorldLayer.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/ripplepulse/RipplePulseFilter.h"
#include "shell/render/RenderEntry.h"

namespace {

using namespace RipplePulseFilterNS;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Same;

[[maybe_unused]] const size_t kLinked = sParamArray().size();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kT0 = 2400;  // the keyed pulse rises from 0 to 1 over the frame from here
constexpr long kW = 64, kH = 48;

class RipplePulseRender : public filtertest::FilterHostTest {};

struct Settings {
  double span = 1, amp = 1, undistort = 0;
  std::optional<double> constantPulse;  // none: keyed from 0 to 1 at kT0
  bool bump = false;
  int type = kBumpAlpha;
  PF_Quality quality = PF_Quality_LO;
  int32_t time = kT0 + 1200;
  int32_t timeStep = 100;
};

distorttest::Setter Set(const Settings& s) {
  return [s](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = s.quality;
    h.effect.Settings().mTimeStep = s.timeStep;
    h.effect.Settings().mLocalTimeStep = s.timeStep;
    h.SetPopup(pixelchooser::kViewModeID, 0);
    h.SetSlider(kTimeSpanID, s.span);
    h.SetSlider(kAmplitudeID, s.amp);
    h.SetSlider(distortfamily::kUndistortID, s.undistort);
    h.SetCheckbox(kRenderBumpMapID, s.bump);
    h.SetPopup(kBumpMapTypeID, s.type);
    if (s.constantPulse) {
      h.SetSlider(kPulseID, *s.constantPulse);
    } else {
      h.effect.Params().SetFixed(h.IndexOf(kPulseID), 0.0, kT0);
      h.effect.Params().SetFixed(h.IndexOf(kPulseID), 1.0, kT0 + 100);
    }
    h.dispatcher.SetTime(s.time);
  };
}

PixWorld WorldOf(const Rendered& r) {
  PixWorld world(r.width, r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) world.Line(y).pixels[x] = r.pixels[size_t(y * r.width + x)];
  return world;
}

// Half a second after the pulse the ring lies between 45 % and 50 % of the way to the
// farthest corner, smoothed outward; nearer the centre the layer stays.
TEST_F(RipplePulseRender, TheRingHalfASpanLaterFollowsTheReference) {
  const double radius = 40.0, scale = radius * 0.125;
  const std::vector<double> table = ripplepulsetest::Smoothed(ripplepulsetest::Differenced(
      ripplepulsetest::SampledHistory({kT0 + 1200.0, 25.0, 24.0}, scale, ripplepulsetest::KeyedPulse(kT0))));
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
    SCOPED_TRACE(testing::Message() << "quality " << quality);
    const PixWorld source = quality == PF_Quality_HI ? distorttest::SmoothOpaque(kW, kH) : distorttest::Checkered(kW, kH);
    const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), Set({.quality = quality}));
    distorttest::ExpectDefinedPixels(r);
    distorttest::ExpectMatchesMapping(
        WorldOf(r), multipasstest::Read(source),
        [&](long x, long y) { return ripplepulsetest::Displaced(table, 32.0, 24.0, radius, x, y); },
        quality == PF_Quality_HI, distorttest::kAreaTolerance, "ring");
    EXPECT_FALSE(Same(r.pixels, distorttest::PixelsOf(source)));
  }
}

// Each frame checks the pulse out twice per entry of its history, on the quarter-frame grid
// and never later than the frame's next grid time; every check-out of the frame is checked in.
TEST_F(RipplePulseRender, EveryFrameChecksThePulseOut216Times) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.BindSource(distorttest::Picture(kW, kH));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Set({})(hosted);
  const int pulse = hosted.IndexOf(kPulseID);
  // Only the filter's own render counts: the shell reads the parameters of the frame first.
  static bool sInRender = false;
  SetFilterRenderObserver({[](void*) { sInRender = true; }, [](void*) { sInRender = false; }, nullptr});
  std::vector<int32_t> times;
  hosted.host.SetCheckoutHook([&](testhost::Effect&, PF_ParamIndex index, int32_t time) {
    if (sInRender) EXPECT_EQ(index, pulse);
    if (sInRender && index == pulse) times.push_back(time);
  });
  for (int32_t time : {kT0 + 1200, kT0 + 1310}) {
    SCOPED_TRACE(time);
    times.clear();
    hosted.dispatcher.SetTime(time);
    testhost::OwnedWorld out;
    ASSERT_EQ(hosted.Render(out), 0);
    out.Release();
    ASSERT_EQ(times.size(), 216u);
    for (int32_t t : times) {
      EXPECT_EQ(t % 25, 0);
      EXPECT_LE(t, time + 25);
    }
    const testhost::CommandRecord render = hosted.host.Log().Commands().back();
    EXPECT_GE(render.mCounts.mCheckouts, 216);
    EXPECT_EQ(render.mCounts.mCheckins, render.mCounts.mCheckouts);
  }
  SetFilterRenderObserver({});
  hosted.Finish();
}

TEST_F(RipplePulseRender, FlatHistoriesLeaveTheLayer) {
  const PixWorld source = distorttest::Checkered(kW, kH);
  const std::vector<Pix> sourcePixels = distorttest::PixelsOf(source);
  const struct {
    const char* name;
    Settings s;
  } cases[] = {
      {"never animated", {.constantPulse = 0.7}},
      {"Time Span 0", {.span = 0}},
      {"Undistort 100 %", {.undistort = 100}},
      {"Undistort 99.9 %", {.undistort = 99.9}},
  };
  for (const auto& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << c.name << " quality " << quality);
      Settings s = c.s;
      s.quality = quality;
      const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), Set(s));
      ASSERT_EQ(r.err, 0);
      EXPECT_TRUE(Same(r.pixels, sourcePixels));
    }
}

// A constant pulse of 1 and "Amplitude" 1: grey 0.5 + 64 / 255 everywhere but the centre,
// which is GRAY (127 of 255, also in alpha with "Luma"); "Undistort" 100 % turns it black.
TEST_F(RipplePulseRender, TheBumpMapsFlatGreyAndItsCentre) {
#if defined(KRV_BUILD_FLOAT)
  const double level = 0.5 + 64.0 / 255.0, gray = 127.0 / 255.0, tolerance = 1e-6;
#elif defined(KRV_BUILD_8BIT)
  const double level = 192, gray = 127, tolerance = 0;
#else
  const double level = 24608, gray = 16319, tolerance = 0;  // floor(127 x 32768 / 255)
#endif
  const double white = double(kBuildWhiteLevel);
  const struct {
    int type;
    double undistort, want, wantAlpha;
  } cases[] = {
      {kBumpAlpha, 0, level, level}, {kBumpLuma, 0, level, white}, {kBumpAlpha, 100, 0, 0}, {kBumpLuma, 100, 0, white}};
  for (const auto& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " undistort " << c.undistort << " quality " << quality);
      const Rendered r = RenderFilter(kFilterID, distorttest::Picture(kW, kH),
                                      Set({.undistort = c.undistort, .constantPulse = 1.0, .bump = true,
                                           .type = c.type, .quality = quality}));
      ASSERT_EQ(r.err, 0);
      ASSERT_EQ(r.pixels.size(), size_t(kW * kH));
      for (long y = 0; y < kH; ++y)
        for (long x = 0; x < kW; ++x) {
          const Pix& p = r.pixels[size_t(y * kW + x)];
          const bool centre = x == kW / 2 && y == kH / 2;
          const double want = centre ? gray : c.want, alpha = centre ? gray : c.wantAlpha;
          ASSERT_NEAR(double(p.red), want, tolerance) << x << ", " << y;
          ASSERT_NEAR(double(p.green), want, tolerance);
          ASSERT_NEAR(double(p.blue), want, tolerance);
          ASSERT_NEAR(double(p.alpha), alpha, tolerance);
        }
    }
}

// The keyed ring in the bump map is brighter inside the pulse's front and darker beyond; a
// negative amplitude reverses it.
TEST_F(RipplePulseRender, TheBumpMapShowsThePulseItself) {
  for (double amp : {1.0, -1.0}) {
    SCOPED_TRACE(amp);
    const Rendered r = RenderFilter(kFilterID, distorttest::Picture(kW, kH), Set({.amp = amp, .bump = true}));
    ASSERT_EQ(r.err, 0);
    const double mid = 0.5 * double(kBuildWhiteLevel), step = 64.0 / 255.0 * double(kBuildWhiteLevel);
    // 10 % and 70 % of the way to the corner (40 pixels) on the centre's row.
    const Pix& inside = r.pixels[size_t(24 * kW + 32 + 4)];
    const Pix& outside = r.pixels[size_t(24 * kW + 32 + 28)];
    EXPECT_NEAR(double(inside.red), mid + amp * step, kBuildWhiteLevel == 1 ? 1e-6 : 1.0);
    EXPECT_NEAR(double(outside.red), mid, kBuildWhiteLevel == 1 ? 1e-6 : 1.0);
  }
}

// Where the chooser's weight is 0 the bump map is black (alpha 0 with "Alpha") and the
// displaced layer shows its own pixel; the centre stays GRAY in the bump map.
TEST_F(RipplePulseRender, WhereTheChoosersWeightIsNothing) {
  distorttest::CaptureChooserWeights<kW, kH>();
  constexpr int kViewOn = 1, kRectangle = 1;
  const PixWorld source = distorttest::Checkered(kW, kH);
  const std::vector<Pix> sourcePixels = distorttest::PixelsOf(source);
  for (bool bump : {false, true})
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << (bump ? "bump" : "displacement") << " quality " << quality);
      Settings s{.amp = 3, .bump = bump, .quality = quality};
      if (bump) s.constantPulse = 1.0;
      const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), [&](filtertest::HostedFilter& h) {
        Set(s)(h);
        h.SetPopup(pixelchooser::kViewModeID, kViewOn);
        h.SetPopup(pixelchooser::kShapeID, kRectangle);
      });
      ASSERT_EQ(r.err, 0);
      ASSERT_EQ(distorttest::CapturedWeights().size(), r.pixels.size());
      long untouched = 0;
      for (size_t i = 0; i < r.pixels.size(); ++i) {
        if (distorttest::CapturedWeights()[i] != 0.0f || i == size_t((kH / 2) * kW + kW / 2)) continue;
        ++untouched;
        const Pix& p = r.pixels[i];
        if (bump) EXPECT_TRUE(p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0) << i;
        else EXPECT_TRUE(SamePixel(p, sourcePixels[i])) << i;
      }
      EXPECT_GT(untouched, kW * kH / 10) << "the rectangle leaves part of the layer out";
    }
}

TEST_F(RipplePulseRender, SixteenWorkersGiveTheImageOfOne) {
  for (bool bump : {false, true})
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << (bump ? "bump" : "displacement") << " quality " << quality);
      distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
        return RenderFilter(kFilterID, distorttest::Picture(131, 97), [&](filtertest::HostedFilter& h) {
          Set({.amp = 3, .undistort = 20, .bump = bump, .quality = quality})(h);
          h.effect.Params().SetPoint(h.IndexOf(kCenterID), 50.0, 40.0);
        });
      });
    }
}

// Time steps below four units leave a grid of one unit; small layers put the lookup one
// pixel farther out past the table's end.
TEST_F(RipplePulseRender, ExtremeAndDamagedValuesRenderDefinedPixels) {
  const struct {
    const char* name;
    Settings s;
    std::function<void(filtertest::HostedFilter&)> more;
  } cases[] = {
      {"Amplitude 10000", {.amp = 10000}, nullptr},
      {"Amplitude -10000", {.amp = -10000}, nullptr},
      {"bump Amplitude 10000", {.amp = 10000, .bump = true}, nullptr},
      {"bump Amplitude -10000 Luma", {.amp = -10000, .bump = true, .type = kBumpLuma}, nullptr},
      {"time step 1", {.timeStep = 1}, nullptr},
      {"time step 2", {.time = kT0 + 12, .timeStep = 2}, nullptr},
      {"time step 3 bump", {.bump = true, .timeStep = 3}, nullptr},
      {"time step 4", {.timeStep = 4}, nullptr},
      {"Time Span 10, before any key", {.span = 10, .time = 0}, nullptr},
      {"Undistort -1000", {.undistort = -1000}, nullptr},
      {"Undistort 1000 bump", {.undistort = 1000, .bump = true}, nullptr},
      {"NaN sliders", {.span = kNaN, .amp = kNaN, .undistort = kNaN}, nullptr},
      {"NaN sliders bump", {.span = kNaN, .amp = kNaN, .undistort = kNaN, .bump = true}, nullptr},
      {"NaN pulse", {.constantPulse = kNaN}, nullptr},
      {"NaN centre", {},
       [](filtertest::HostedFilter& h) { h.effect.Params().SetPoint(h.IndexOf(kCenterID), kNaN, kNaN); }},
      {"centre far outside", {.amp = 50},
       [](filtertest::HostedFilter& h) { h.effect.Params().SetPoint(h.IndexOf(kCenterID), -1e6, 3e6); }},
  };
  for (const auto& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
      for (auto [w, h] : {std::pair{41, 29}, std::pair{20, 20}, std::pair{3, 2}, std::pair{1, 1}, std::pair{0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.name << " quality " << quality << " " << w << "x" << h);
        Settings s = c.s;
        s.quality = quality;
        distorttest::ExpectDefinedPixels(
            RenderFilter(kFilterID, distorttest::Picture(w, h), [&](filtertest::HostedFilter& hosted) {
              Set(s)(hosted);
              if (c.more) c.more(hosted);
            }));
      }
}

}  // namespace

// "KRV Flo Motion" rendered through the host: the knots as the host places them, sixteen
// workers giving the image of one, and extreme or damaged values and images of one pixel or
// none rendering defined pixels. (The Beat Reactor's file warning: the render road's tests.)
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "DistortHostRender.h"
#include "DistortReference.h"
#include "FloMotionReference.h"
#include "WorldLayer.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/flomotion/FloMotionFilter.h"

namespace {

using namespace FloMotionFilterNS;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Setter;

// Refers directly to the filter's code, which is otherwise reached by kFilterID, so that a linker
// cannot drop it from a static library.
[[maybe_unused]] const size_t kLinked = sParamArray().size();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class FloMotionRender : public filtertest::FilterHostTest {};

// The defaults describe an undisplaced image: both amounts are 0. Falloff 1, wrap on, fine off and
// low quality agree with the defaults of FloSettings, which the knot test relies on when it names
// only the amounts.
struct Settings {
  double amount1 = 0, amount2 = 0, falloff = 1, undistort = 0;
  bool wrap = true, fine = false;
  int antiAlias = kAntiAliasLow;
  PF_Quality quality = PF_Quality_LO;
};

// The settings are captured by value because callers pass temporaries, which may be gone by the
// time the returned function runs.
Setter Set(const Settings& s) {
  return [s](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = s.quality;
    h.SetSlider(kKnot1AmountID, s.amount1);
    h.SetSlider(kKnot2AmountID, s.amount2);
    h.SetSlider(kFalloffID, s.falloff);
    h.SetSlider(distortfamily::kUndistortID, s.undistort);
    h.SetCheckbox(kWrapEdgesID, s.wrap);
    h.SetCheckbox(kFineControlsID, s.fine);
    h.SetPopup(kAntiAliasingID, s.antiAlias);
  };
}

// The host's knots (its points in layer pixels) reach the renderer as fractions of the layer:
// the render matches the mapping with the knots there.
TEST_F(FloMotionRender, TheKnotsAreWhereTheHostPutsThem) {
  // Knot 1 at (16, 36) becomes 16/64 = 0.25 and 36/48 = 0.75; knot 2 at (48, 12) becomes 0.75 and
  // 0.25. The sides differ and the knots lie off the default diagonal, so swapped axes, a wrong
  // divisor or ignored points would change the picture.
  constexpr long kW = 64, kH = 48;
  const PixWorld source = distorttest::Checkered(kW, kH);
  const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), [](filtertest::HostedFilter& h) {
    Set({.amount1 = 0.3, .amount2 = -0.2})(h);
    h.effect.Params().SetPoint(h.IndexOf(kKnot1ID), 16.0, 36.0);
    h.effect.Params().SetPoint(h.IndexOf(kKnot2ID), 48.0, 12.0);
  });
  ASSERT_EQ(r.err, 0);
  // The rendered pixels come as one row-major array, kW to a row, while the comparison takes a
  // PixWorld, so they are copied line by line.
  PixWorld out(kW, kH);
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) out.Line(int(y)).pixels[x] = r.pixels[size_t(y * kW + x)];
  const distorttest::FloSettings s{.amount1 = 0.3, .amount2 = -0.2, .knot1X = 0.25, .knot1Y = 0.75, .knot2X = 0.75,
                                   .knot2Y = 0.25};
  // Low quality takes the nearest pixel, so the tolerance can be 0: a decided pixel must be
  // exactly the source pixel the mapping names.
  distorttest::ExpectMatchesMapping(out, multipasstest::Read(source),
                                    [&](long x, long y) { return distorttest::FloMap(s, kW, kH, x, y); }, false, 0.0,
                                    "knots from the host");
}

TEST_F(FloMotionRender, SixteenWorkersGiveTheImageOfOne) {
  // The two cases differ in wrap, falloff and undistort as well as in the amounts, so folded and
  // unfolded points are both rendered.
  const Settings settings[] = {
      {.amount1 = 0.4, .amount2 = -0.3, .antiAlias = kAntiAliasHigh},
      {.amount1 = -0.8, .amount2 = 0.2, .falloff = 0.7, .undistort = 20, .wrap = false},
  };
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (const Settings& c : settings) {
      SCOPED_TRACE(testing::Message() << "amount " << c.amount1 << " quality " << quality);
      Settings s = c;
      s.quality = quality;
      distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
        return RenderFilter(kFilterID, distorttest::Picture(131, 97), [&](filtertest::HostedFilter& h) {
          Set(s)(h);
          // The chooser's weight by the distance from its point.
          h.SetPopup(pixelchooser::kViewModeID, 0);
        });
      });
    }
}

TEST_F(FloMotionRender, ExtremeAndDamagedValuesRenderDefinedPixels) {
  const struct {
    const char* name;
    Settings s;
    // Null where sliders and checkboxes are enough; the knot cases use it to put points in the
    // host's store.
    std::function<void(filtertest::HostedFilter&)> more;
  } cases[] = {
      {"amounts 16 and -16", {.amount1 = 16, .amount2 = -16, .antiAlias = kAntiAliasHigh}, nullptr},
      {"amounts -16 and 16, no wrap", {.amount1 = -16, .amount2 = 16, .wrap = false}, nullptr},
      {"falloff 0.001", {.amount1 = 16, .amount2 = 16, .falloff = 0.001}, nullptr},
      {"falloff 10", {.amount1 = -16, .amount2 = 16, .falloff = 10}, nullptr},
      {"undistort 1000", {.amount1 = 1, .amount2 = -1, .undistort = 1000}, nullptr},
      {"undistort -1000", {.amount1 = 1, .amount2 = -1, .undistort = -1000}, nullptr},
      {"NaN sliders", {.amount1 = kNaN, .amount2 = kNaN, .falloff = kNaN, .undistort = kNaN}, nullptr},
      {"NaN amount", {.amount1 = kNaN, .amount2 = 0.5, .wrap = false}, nullptr},
      {"NaN knots", {.amount1 = 0.5, .amount2 = 0.5},
       [](filtertest::HostedFilter& h) {
         h.effect.Params().SetPoint(h.IndexOf(kKnot1ID), kNaN, kNaN);
         // Just one coordinate is NaN here, so a check of x alone or y alone is not enough for
         // both knots.
         h.effect.Params().SetPoint(h.IndexOf(kKnot2ID), kNaN, 3.0);
       }},
      {"knots far outside", {.amount1 = 16, .amount2 = -16},
       [](filtertest::HostedFilter& h) {
         h.effect.Params().SetPoint(h.IndexOf(kKnot1ID), -1e6, 3e6);
         h.effect.Params().SetPoint(h.IndexOf(kKnot2ID), 1e7, -1e7);
       }},
  };
  // The wrap's period at low quality is the side minus one: 0 in both directions for 1 x 1, and 0
  // across but 8 down for 1 x 9. A fold dividing by it without a check would yield NaN positions.
  distorttest::ExpectDefinedPixelsInEveryCase(kFilterID, cases, {{100, 100}, {41, 29}, {1, 1}, {1, 9}, {0, 0}},
                                              [](const Settings& s, int, int) { return Set(s); });
}

// A UHD frame with the strongest knots, at both qualities.
TEST_F(FloMotionRender, AUhdFrameWithTheStrongestKnotsRendersDefinedPixels) {
  // The diagonal is about 4404 pixels, so the strength is 4404 x 40 x 16 x 1.002, about 2.8
  // million, over a falloff constant of only 2^0.01, about 1.007, at the knot. Sample points land
  // millions of pixels away, where a careless conversion to an integer column would overflow.
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
    SCOPED_TRACE(quality);
    ExpectDefinedPixels(RenderFilter(kFilterID, distorttest::Picture(3840, 2160),
                                     Set({.amount1 = 16, .amount2 = -16, .falloff = 0.001, .quality = quality})));
  }
}

}  // namespace

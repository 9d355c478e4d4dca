// "KRV Spherize" rendered through the host: radii of 0 leave the source or nothing, "Depth %"
// 0 pinches slightly by the exponent of 1 %, sixteen workers give the image of one, and
// extreme or damaged values and images of one pixel or none render defined pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DistortHostRender.h"
#include "DistortReference.h"
#include "SpherizeReference.h"
#include "WorldLayer.h"
#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/spherize/SpherizeFilter.h"

namespace {

using namespace SpherizeFilterNS;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Same;
using distorttest::Setter;

// The call into the filter's code keeps its object file in the link, even when that comes from a
// static library.
[[maybe_unused]] const size_t kLinked = sParamArray().size();
// Ordered comparisons with NaN are false, so a limit written as a plain comparison can let it
// through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class SpherizeRender : public filtertest::FilterHostTest {};

// Cases name just the fields they change, in the order declared here, because designated
// initialisers must follow it. With follows true the height decides both radii, so a case that
// means its own width turns follows off.
struct Settings {
  double width = 50, height = 50, depth = 0, undistort = 0;
  bool follows = true, clip = false;
  PF_Quality quality = PF_Quality_LO;
};

Setter Set(const Settings& s) {
  // The settings are captured by value: callers pass temporaries such as Set({.height = 90}), and
  // a reference would dangle by the time the setter runs.
  return [s](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = s.quality;
    h.SetPopup(pixelchooser::kViewModeID, 0);
    h.SetSlider(kWidthID, s.width);
    h.SetSlider(kHeightID, s.height);
    h.SetSlider(kDepthID, s.depth);
    h.SetSlider(distortfamily::kUndistortID, s.undistort);
    h.SetCheckbox(kWidthFollowsHeightID, s.follows);
    h.SetCheckbox(kClipToSphereID, s.clip);
  };
}

// With either radius 0 (with "Width follows Height", "Height" 0 zeroes both) no pixel lies
// inside the sphere, the centre one included: the source stays, or the clip leaves nothing.
// An even size puts the centre on a pixel (and "Width" 0 on its column).
TEST_F(SpherizeRender, ARadiusOfZeroLeavesTheSourceOrNothing) {
  const PixWorld source = distorttest::Checkered(40, 28);
  const std::vector<Pix> sourcePixels = distorttest::PixelsOf(source);
  const std::vector<Pix> clear(sourcePixels.size(), Pix::Transparent);
  // "Width" 0 counts only with follows off; otherwise the default height of 50 would replace it
  // and the sphere would have a size again.
  const struct {
    const char* name;
    Settings s;
  } cases[] = {
      {"Width 0", {.width = 0, .depth = 60, .follows = false}},
      {"Height 0 with Width", {.height = 0, .depth = -60, .follows = false}},
      {"Height 0 followed", {.height = 0, .depth = 100, .follows = true}},
  };
  for (const auto& c : cases)
    for (bool clip : {false, true})
      for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
        SCOPED_TRACE(testing::Message() << c.name << (clip ? " clipped" : "") << " quality " << quality);
        Settings s = c.s;
        s.clip = clip;
        s.quality = quality;
        const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), Set(s));
        ExpectDefinedPixels(r);
        // The whole image must match exactly, at high quality too, so a resampling pass that
        // altered even one value would fail here.
        EXPECT_TRUE(Same(r.pixels, clip ? clear : sourcePixels));
      }
}

// "Depth %" 0 is taken as -1 %: a pinch with k = 0.01^(1 / 2 pi) = 0.4805, not a copy.
TEST_F(SpherizeRender, DepthZeroPinchesByTheExponentOfOnePercent) {
  constexpr long kW = 64, kH = 48;
  const PixWorld source = distorttest::Checkered(kW, kH);
  const multipasstest::Image in = multipasstest::Read(source);
  // Depth keeps its default of 0 and quality its default of PF_Quality_LO, where a pixel takes one
  // source pixel unblended; that is what lets the loop below compare exact values.
  const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), Set({.height = 90}));
  ASSERT_EQ(r.err, 0);
  distorttest::SpherizeSettings s;
  s.height = 90;
  distorttest::SphereGeometry g = distorttest::SphereGeometryOf(s, kW, kH);
  EXPECT_NEAR(g.k, 0.4805, 1e-4);
  // After the check of the computed exponent, the reference goes on with the rounded figure and a
  // forced pinch, so the expected pixels rest on the stated 0.4805. The 0.02 margin around pixel
  // edges below absorbs the rounding.
  g.k = 0.4805;
  g.pinch = true;
  int moved = 0, compared = 0;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      const distorttest::SphereMapped m = distorttest::SphereMap(s, g, x, y);
      // Away from the rim, and from pixel edges where k's last digits could decide.
      if (m.undecided || (m.inside && (m.rim < 1.0 || distorttest::NearPixelEdge(m.x, m.y, 0.02)))) continue;
      // Inside the sphere the cast drops the fraction, so a position of 20.7 reads source column
      // 20; outside it the pixel is expected to keep its own place.
      const long sx = m.inside ? long(m.x) : x, sy = m.inside ? long(m.y) : y;
      // The rendered pixels lie row by row without padding: with 64 columns, pixel (3, 2) is entry
      // 2 * 64 + 3 = 131.
      const Pix& have = r.pixels[size_t(y * kW + x)];
      const multipasstest::Px& want = in.at(sx, sy);
      ++compared;
      // Pixels outside the sphere never count as moved, since their source position is their own.
      moved += sx != x || sy != y;
      EXPECT_TRUE(double(have.alpha) == want[0] && double(have.red) == want[1] && double(have.green) == want[2] &&
                  double(have.blue) == want[3])
          << "pixel (" << x << ", " << y << ") wants source (" << sx << ", " << sy << ")";
    }
  // The loop skips pixels it cannot decide; this keeps it from passing with hardly any compared.
  // Of 64 * 48 = 3072 pixels, more than 1536 must take part.
  EXPECT_GT(compared, kW * kH / 2);
  EXPECT_GT(moved, 20) << "a slight pinch, not a copy";
}

// One bulge and one pinch, so both directions of the mapping run, the first with unequal radii and
// a clip, the second with a partial undistort.
const struct {
  const char* name;
  Settings s;
} kSettings[] = {
    {"bulge, ellipse clipped", {.width = 70, .height = 40, .depth = 60, .follows = false, .clip = true}},
    {"pinch over the source", {.height = 70, .depth = -70, .undistort = 30}},
};

TEST_F(SpherizeRender, SixteenWorkersGiveTheImageOfOne) {
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (const auto& c : kSettings) {
      SCOPED_TRACE(testing::Message() << c.name << " quality " << quality);
      Settings s = c.s;
      s.quality = quality;
      distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
        // Neither 131 nor 97 divides evenly by sixteen (97 = 6 * 16 + 1), so equal shares of rows
        // or columns are impossible.
        return RenderFilter(kFilterID, distorttest::Picture(131, 97), [&](filtertest::HostedFilter& h) {
          Set(s)(h);
          // Set leaves the centre alone, so it is placed here, away from the picture's middle.
          // SetPoint takes a parameter's index, hence the lookup from the ID.
          h.effect.Params().SetPoint(h.IndexOf(kCenterID), 50.0, 40.0);
        });
      });
    }
}

TEST_F(SpherizeRender, ExtremeAndDamagedValuesRenderDefinedPixels) {
  const struct {
    const char* name;
    Settings s;
    // Holds what Settings cannot express, here the centre point; nullptr where the settings alone
    // make the case.
    std::function<void(filtertest::HostedFilter&)> more;
  } cases[] = {
      {"Depth -100", {.depth = -100}, nullptr},
      {"Depth 100", {.depth = 100}, nullptr},
      {"Depth 100 clipped, largest sphere", {.width = 1000, .height = 1000, .depth = 100, .follows = false, .clip = true}, nullptr},
      {"Width and Height 0", {.width = 0, .height = 0, .depth = -100, .follows = false}, nullptr},
      {"Undistort -1000", {.depth = 80, .undistort = -1000}, nullptr},
      {"Undistort 1000", {.depth = 80, .undistort = 1000, .clip = true}, nullptr},
      {"NaN sliders", {.width = kNaN, .height = kNaN, .depth = kNaN, .undistort = kNaN, .follows = false}, nullptr},
      {"NaN depth", {.depth = kNaN, .clip = true}, nullptr},
      {"NaN centre", {.depth = 50},
       [](filtertest::HostedFilter& h) { h.effect.Params().SetPoint(h.IndexOf(kCenterID), kNaN, kNaN); }},
      {"centre far outside", {.depth = -50, .clip = true},
       [](filtertest::HostedFilter& h) { h.effect.Params().SetPoint(h.IndexOf(kCenterID), -1e6, 3e6); }},
  };
  // The sizes cover odd and even sides, a single pixel, a single column and an empty image. The
  // setter ignores its two integers, so each case keeps the same values at each size.
  distorttest::ExpectDefinedPixelsInEveryCase(kFilterID, cases, {{41, 29}, {40, 28}, {1, 1}, {1, 9}, {0, 0}},
                                              [](const Settings& s, int, int) { return Set(s); });
}

}  // namespace

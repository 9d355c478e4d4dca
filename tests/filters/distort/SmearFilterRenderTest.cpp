// "KRV Smear" rendered through the host: the reference stroke against its mapping, settings
// that move nothing (a "Radius" of 0 among them) give the source, sixteen workers give the
// image of one, and extreme or damaged values and images of one pixel or none render defined
// pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DistortHostRender.h"
#include "DistortReference.h"
#include "SmearReference.h"
#include "WorldLayer.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/smear/SmearFilter.h"

namespace {

using namespace SmearFilterNS;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Same;
using distorttest::Setter;

// The value itself is not read here. Naming sParamArray makes the linker keep the object file that
// defines it, even when it comes from a static library.
[[maybe_unused]] const size_t kLinked = sParamArray().size();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class SmearRender : public filtertest::FilterHostTest {};

// Points are fractions of the layer, so one set of values serves every image size. On 64 x 48 the
// defaults put From at (32, 24) and To at (48, 12). Completion is a fraction with 1.0 at To, while
// undistort is on a scale where 100 cancels the smear.
struct Settings {
  double fromX = 0.5, fromY = 0.5, toX = 0.75, toY = 0.25, completion = 1.0, radius = 0.125, undistort = 0;
  PF_Quality quality = PF_Quality_LO;
};

// Points are set in layer pixels.
Setter Set(const Settings& s, int width, int height) {
  // The capture by value copies the settings, so the setter stays usable after the temporary
  // passed to Set is gone.
  return [=](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = s.quality;
    h.SetPopup(pixelchooser::kViewModeID, 0);
    // A NaN fraction stays NaN through the product, and on a 0 x 0 layer finite fractions all
    // collapse to (0, 0).
    h.effect.Params().SetPoint(h.IndexOf(kSmearFromID), s.fromX * width, s.fromY * height);
    h.effect.Params().SetPoint(h.IndexOf(kSmearToID), s.toX * width, s.toY * height);
    h.SetSlider(kCompletionID, s.completion);
    h.SetSlider(kRadiusID, s.radius);
    h.SetSlider(distortfamily::kUndistortID, s.undistort);
  };
}

TEST_F(SmearRender, TheReferenceStrokeMatchesItsMapping) {
  constexpr long kW = 64, kH = 48;
  // The host side runs on the defaults of Settings and the reference on those of SmearSettings, so
  // the two must describe the same stroke. Changing a default in one alone fails this test.
  const distorttest::SmearSettings s{.completion = 1.0};
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
    SCOPED_TRACE(quality);
    const bool best = quality == PF_Quality_HI;
    const PixWorld source = best ? distorttest::SmoothOpaque(kW, kH) : distorttest::Checkered(kW, kH);
    const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), Set({.quality = quality}, kW, kH));
    // Has to be fatal: the loop below indexes kW * kH entries of r.pixels.
    ASSERT_EQ(r.err, 0);
    PixWorld got{int(kW), int(kH)};
    // The result is packed row by row without padding, so pixel (48, 12) is entry 12 * 64 + 48 =
    // 816.
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) got.Line(int(y)).pixels[x] = r.pixels[size_t(y * kW + x)];
    const distorttest::SmearStroke k = distorttest::SmearStrokeOf(s, kW, kH);
    distorttest::ExpectMatchesMapping(got, multipasstest::Read(source),
                                      [&](long x, long y) { return distorttest::SmearMap(s, k, x, y); }, best,
                                      distorttest::kAreaTolerance, "through the host");
    // At completion 1 the head lies on To, (48, 12), and must show the pixel at From, (32, 24),
    // exactly. High quality is held only to the mapping comparison above.
    if (!best) {
      EXPECT_TRUE(SamePixel(got.Line(12).pixels[48], source.Line(24).pixels[32])) << "the head shows From";
    }
  }
}

// A "Radius" of 0 has no stroke: the source, even on the line through the head that a
// horizontal or vertical stroke runs along.
TEST_F(SmearRender, SettingsThatMoveNothingGiveTheSource) {
  const PixWorld source = distorttest::Checkered(64, 48);
  const std::vector<Pix> sourcePixels = distorttest::PixelsOf(source);
  // Each case disables the stroke in one way and leaves the rest able to move pixels: completion 0
  // keeps a wide radius, and the coincident points keep completion 2, which has no length to
  // scale.
  const struct {
    const char* name;
    Settings s;
  } cases[] = {
      {"Completion 0", {.completion = 0, .radius = 0.5}},
      {"Undistort 100", {.undistort = 100}},
      {"Radius 0, horizontal", {.fromX = 0.25, .fromY = 0.5, .toX = 0.75, .toY = 0.5, .radius = 0}},
      {"Radius 0, vertical", {.fromX = 0.5, .fromY = 0.25, .toX = 0.5, .toY = 0.75, .radius = 0}},
      {"Smear From on Smear To", {.toX = 0.5, .toY = 0.5, .completion = 2}},
  };
  for (const auto& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << c.name << " quality " << quality);
      Settings s = c.s;
      s.quality = quality;
      const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), Set(s, 64, 48));
      ExpectDefinedPixels(r);
      // Equality is exact at high quality too, so resampling that alters unmoved pixels fails
      // here.
      EXPECT_TRUE(Same(r.pixels, sourcePixels));
    }
}

TEST_F(SmearRender, SixteenWorkersGiveTheImageOfOne) {
  // One stroke runs past To and the other backwards from From. The 97 rows do not divide evenly by
  // sixteen.
  const Settings cases[] = {{.completion = 1.3, .radius = 0.2}, {.completion = -0.8, .radius = 0.1, .undistort = 30}};
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (const Settings& c : cases) {
      SCOPED_TRACE(testing::Message() << c.completion << " quality " << quality);
      Settings s = c;
      s.quality = quality;
      distorttest::ExpectSameOnOneAndSixteenWorkers(
          [&] { return RenderFilter(kFilterID, distorttest::Picture(131, 97), Set(s, 131, 97)); });
    }
}

TEST_F(SmearRender, ExtremeAndDamagedValuesRenderDefinedPixels) {
  // No expected image goes with these cases. The corner case puts To at (41, 29) on the largest
  // size, one past the last pixel both ways.
  const struct {
    const char* name;
    Settings s;
  } cases[] = {
      {"Completion 4", {.completion = 4}},
      {"Completion -4", {.completion = -4, .radius = 0.5}},
      {"Radius 4", {.radius = 4}},
      {"Radius 0", {.radius = 0}},
      {"corner points", {.fromX = 0, .fromY = 0, .toX = 1, .toY = 1, .completion = 1.5, .radius = 1}},
      {"Undistort 10000", {.undistort = 10000}},
      {"Undistort -10000", {.undistort = -10000}},
      {"NaN sliders", {.completion = kNaN, .radius = kNaN, .undistort = kNaN}},
      {"NaN radius", {.radius = kNaN}},
      {"NaN points", {.fromX = kNaN, .fromY = kNaN, .toX = kNaN, .toY = kNaN}},
  };
  // On 1 x 1 the default stroke, (0.5, 0.5) to (0.75, 0.25), is shorter than a pixel.
  distorttest::ExpectDefinedPixelsInEveryCase(kFilterID, cases, {{41, 29}, {1, 1}, {1, 9}, {0, 0}},
                                              [](const Settings& s, int w, int h) { return Set(s, w, h); });
}

}  // namespace

// The light smear setup against a direct per-pixel evaluation in double precision (float
// within 1e-6, the integer builds exact on small fixtures), with the radius and the halo's
// cross weights worked by hand and the edge cases pinned on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "LightSmearReference.h"
#include "filters/light/smear/LightSmearSetup.h"
#include "params/KeyFrame.h"

namespace {

using namespace lightsmear;
using namespace lightsmeartest;
using multipasstest::MakeWorld;
using multipasstest::Read;

// Adds a settable field aspect to the tap host, so one host type can stand for full, reduced and
// field-rendered frames.
class SmearHost : public multipasstest::TapHost {
 public:
  float fieldAspect = 1.0f;
  float GetFieldRenderingAspectY() override { return fieldAspect; }
};

// The size is that of the rendered frame in pixels, not of the layer: 320 x 240 at a denominator
// of 2 covers the same 640 x 480 layer as the full frame does.
struct Layout {
  const char* name;
  long w, h;
  unsigned downsample;  // the denominator of both ratios
  float fieldAspect;
};

constexpr Layout kFull{"full resolution", 640, 480, 1, 1.0f};
constexpr Layout kHalf{"half resolution", 320, 240, 2, 1.0f};
constexpr Layout kFields{"field rendering", 640, 240, 1, 0.5f};

void Configure(SmearHost& host, const Layout& layout) {
  host.xDen = host.yDen = layout.downsample;
  host.fieldAspect = layout.fieldAspect;
}

// Translates a layout into the reference's scales. With fields a row spans 1 / 0.5 = 2 layer
// units, and RadiusOf multiplies sy by fy again, so the aspect cancels out of the radius scale and
// it stays sqrt(1 + 1).
Frame FrameOf(const Layout& layout) {
  Frame f;
  f.sx = double(layout.downsample);
  f.sy = double(layout.downsample) / layout.fieldAspect;
  f.fy = layout.fieldAspect;
  f.downsampleX = 1.0 / double(layout.downsample);
  return f;
}

struct Result {
  PixWorld image;
  double radius;
  float haloWeight;
};

// Renders the setup alone from a hand-filled key frame and returns the image with the radius and
// halo weight. Those two are read from params only after Render has run.
Result RenderSmear(SmearHost& host, const PixWorld& source, const Settings& s) {
  KeyFrame key(&host);
  key.SetParamValue(kLightPositionXID, ParameterValue::FromFloat(float(s.x)));
  key.SetParamValue(kLightPositionYID, ParameterValue::FromFloat(float(s.y)));
  key.SetParamValue(kLightFocusID, ParameterValue::FromFloat(float(s.focus)));
  key.SetParamValue(kHaloAlphaID, ParameterValue::FromInt(s.halo ? 1 : 0));
  key.SetParamValue(kThresholdID, ParameterValue::FromFloat(float(s.threshold)));
  PixWorld dest(source.GetWidth(), source.GetHeight());
  LightSmearSetupParams params(&host, dest);
  {
    // The inner scope ends the renderer, which was handed dest, before dest is moved into the
    // result.
    LightSmearSetupRenderer renderer(&host, key, source, dest, params, host.GetFieldRenderingAspectY());
    renderer.Render();
  }
  return {std::move(dest), params.mRadius, params.mHaloBlurWeight};
}

// Smooth colours over a varying alpha, with opaque white, near-white and transparent patches.
Px Picture(long x, long y, long w, long h) {
  if (x % 17 < 3 && y % 13 < 3) return {1.0, 1.0, 1.0, 1.0};
  // Near-white in blue only: the luma is 1 - 0.114 * 0.02 = 0.9977 of white, just under a
  // threshold of 255, so these pixels must go dark while the opaque white ones stay lit.
  if (x % 17 == 5 && y % 13 < 2) return {1.0, 1.0, 1.0, 0.98};
  if (x % 23 == 7) return {0.0, 0.7, 0.2, 0.9};
  return multipasstest::Smooth(x, y, w, h);
}

// The largest channel difference; the pixel where it is first found goes to `where`.
double LargestDifference(const Image& a, const Image& b, std::string* where = nullptr) {
  double worst = 0.0;
  for (size_t i = 0; i < a.p.size(); ++i)
    for (size_t c = 0; c < 4; ++c) {
      const double d = std::fabs(a.p[i][c] - b.p[i][c]);
      // Skipping ties as well keeps `where` at the first pixel that reached the maximum; it stays
      // untouched when the images are equal.
      if (d <= worst) continue;
      worst = d;
      if (where == nullptr) continue;
      std::ostringstream text;
      text << "(" << long(i) % a.w << ", " << long(i) / a.w << ") channel " << c << ": " << a.p[i][c] << " vs "
           << b.p[i][c];
      *where = text.str();
    }
  return worst;
}

struct Case {
  const char* name;
  Settings settings;
};

// The settings are positional: light x, light y, focus, halo, threshold.
const Case kCases[] = {
    {"defaults", {}},
    {"focus 50", {0.5, 0.5, 50.0, false, 0.0}},
    {"focus 20 off centre", {0.2, 0.7, 20.0, false, 0.0}},
    {"light outside the frame", {1.4, -0.3, 30.0, false, 0.0}},
    {"threshold 128", {0.5, 0.5, 40.0, false, 128.0}},
    {"threshold 255", {0.5, 0.5, 0.0, false, 255.0}},
    {"halo", {0.5, 0.5, 0.0, true, 0.0}},
    {"halo focus 60 threshold 40", {0.3, 0.4, 60.0, true, 40.0}},
};

TEST(LightSmearSetup, MatchesTheDirectEvaluation) {
  // Large frames in float; small fixtures where the integer builds must agree exactly.
  const Layout small[] = {{"full resolution", 40, 30, 1, 1.0f}, {"half resolution", 20, 16, 2, 1.0f},
                          {"field rendering", 40, 16, 1, 0.5f}};
  const Layout large[] = {kFull, kHalf, kFields};
  for (size_t l = 0; l < 3; ++l) {
    const Layout& layout = kInteger ? small[l] : large[l];
    SmearHost host;
    Configure(host, layout);
    const PixWorld source =
        MakeWorld(layout.w, layout.h, [&](long x, long y) { return Picture(x, y, layout.w, layout.h); });
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(layout.name) + ", " + c.name);
      const Result result = RenderSmear(host, source, c.settings);
      // The reference starts from the source as stored, so both sides see the same levels after
      // the build's own rounding of the picture.
      const Image expected = LightImage(Read(source), c.settings, FrameOf(layout));
      // The tolerance is relative because the radius runs from tens of units up to about 1.4e9 at
      // focus 0.
      EXPECT_NEAR(result.radius, RadiusOf(c.settings, FrameOf(layout), double(layout.w), double(layout.h)),
                  result.radius * 1e-6);
      std::string where;
      EXPECT_LE(LargestDifference(Read(result.image), expected, &where), kInteger ? 0.0 : 1e-6) << where;
    }
  }
}

// The falloff is measured in layer units: the same radius at half resolution and with fields.
TEST(LightSmearSetup, FocusFiftyReachesTwiceItsRadiusInLayerUnits) {
  for (const Layout& layout : {kFull, kHalf, kFields}) {
    SCOPED_TRACE(layout.name);
    SmearHost host;
    Configure(host, layout);
    const PixWorld opaque = MakeWorld(layout.w, layout.h, [](long, long) { return Px{1, 1, 1, 1}; });
    const Result result = RenderSmear(host, opaque, {0.5, 0.5, 50.0, false, 0.0});
    // Focus 50 gives (100 / 50 - 1) * 0.5 * 480 = 240, times sqrt(2). At half resolution it is 120
    // * sqrt(4 + 4), and with fields the short side is 240 / 0.5 = 480 again, so all three come to
    // 339.4.
    EXPECT_NEAR(result.radius, 240.0 * std::sqrt(2.0), 1e-3);
    const Pix* centre = result.image.Line(int(layout.h / 2)).pixels;
    EXPECT_EQ(double(centre[layout.w / 2].alpha), kWhite);
    // 0.9 of the way across the middle row: 288 layer units from the light.
    const long x = layout.w / 2 + long(0.45 * double(layout.w));
    // The falloff reaches zero at twice the radius: 288 / 678.8 = 0.424, which leaves about 0.576
    // of white. At half resolution x is 144 pixels out, each worth 2 units.
    const double t = 288.0 / (2.0 * result.radius);
    EXPECT_NEAR(double(centre[x].alpha), Round((1.0 - t) * kWhite), kInteger ? 0.0 : 1e-6);
  }
}

TEST(LightSmearSetup, FocusExtremesAndThresholdWhite) {
  SmearHost host;
  const long w = 64, h = 48;
  const PixWorld source = MakeWorld(w, h, [&](long x, long y) { return Picture(x, y, w, h); });
  const Image in = Read(source);
  auto alphaAt = [](const PixWorld& image, long x, long y) { return double(image.Line(int(y)).pixels[x].alpha); };

  // Focus 0: no falloff, the layer's alpha everywhere.
  const Result none = RenderSmear(host, source, {0.5, 0.5, 0.0, false, 0.0});
  // The farthest pixel is 40 units from the light, so t is at most 40 / 2.83e9 = 1.4e-8 and 1 - t
  // rounds to exactly 1 in single precision. That is why the alphas can be compared for equality.
  EXPECT_NEAR(none.radius, 1e9 * std::sqrt(2.0), 100.0);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) ASSERT_EQ(alphaAt(none.image, x, y), in.at(x, y)[0]) << x << "," << y;

  // Focus 100: only the pixel at the light position keeps its alpha.
  const Result point = RenderSmear(host, source, {0.5, 0.5, 100.0, false, 0.0});
  // 100 / 100 - 1 is 0, so the radius sits at its lower clamp of 1e-10. A pixel one unit away
  // already has t far above 1 and goes to zero; the even frame size puts the light exactly on
  // pixel (32, 24), where t is 0.
  EXPECT_NEAR(point.radius, 1e-10 * std::sqrt(2.0), 1e-16);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x)
      ASSERT_EQ(alphaAt(point.image, x, y), x == w / 2 && y == h / 2 ? in.at(x, y)[0] : 0.0) << x << "," << y;

  // Threshold 255: only opaque white shines.
  const Result white = RenderSmear(host, source, {0.5, 0.5, 0.0, false, 255.0});
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      const Px& p = in.at(x, y);
      // A pixel goes dark when the threshold is strictly above its luma, so a luma of exactly
      // white passes. Alpha has to be white too, since the luma is taken from premultiplied
      // colours.
      const bool opaqueWhite = p[0] == kWhite && p[1] == kWhite && p[2] == kWhite && p[3] == kWhite;
      ASSERT_EQ(alphaAt(white.image, x, y), opaqueWhite ? kWhite : 0.0) << x << "," << y;
    }
}

TEST(LightSmearSetup, HaloTurnsSolidDarkAndHalfCoverBright) {
  SmearHost host;
  const long w = 32, h = 24;
  // Uniform fields, so the cross blur changes nothing.
  for (const double a : {1.0, 0.5, 0.25}) {
    SCOPED_TRACE(a);
    const PixWorld source = MakeWorld(w, h, [&](long, long) { return Px{a, 0.8, 0.4, 0.9}; });
    // Read back from the stored pixel, because an integer build cannot hold 0.5 exactly and the
    // curve must start from the level really used.
    const double level = Read(source).at(0, 0)[0] / kWhite;
    const Result result = RenderSmear(host, source, {0.5, 0.5, 50.0, true, 0.0});
    // 10 / 64 at full resolution, which leaves the centre a weight of 1 - 4 * 0.15625 = 0.375.
    EXPECT_EQ(result.haloWeight, 0.15625f);
    const Image out = Read(result.image);
    // The curve rises to 1 at half cover and falls back to 0 at full cover: alpha 0.25 gives 0.5,
    // 0.5 gives 1 and 1.0 gives 0.
    const double curve = level < 0.5 ? 2.0 * level : 1.0 - 4.0 * (level - 0.5) * (level - 0.5);
    const double t = 5.0 / (2.0 * result.radius);  // (21, 12) is five pixels from the light
    EXPECT_NEAR(out.at(21, 12)[0], Round((1.0 - t) * curve * kWhite), kInteger ? 0.0 : 1e-6);
    if (a == 1.0) {
      EXPECT_EQ(out.at(21, 12)[0], 0.0);
    }
    for (size_t c = 1; c < 4; ++c) EXPECT_LE(out.at(3, 3)[c], kWhite);
  }
  // Only the horizontal ratio changes, and the weight halves with it: 10 * 0.5 / 64 = 0.078125.
  host.xDen = 2;
  const PixWorld source = MakeWorld(w, h, [](long, long) { return Px{1, 1, 1, 1}; });
  EXPECT_EQ(RenderSmear(host, source, {0.5, 0.5, 0.0, true, 0.0}).haloWeight, 0.078125f);
  // With the halo off the weight is reported as 0, whatever the downsampling.
  EXPECT_EQ(RenderSmear(host, source, {0.5, 0.5, 0.0, false, 0.0}).haloWeight, 0.0f);
}

}  // namespace

// Replace Color's arithmetic in this build: the match and the correction against the steps
// written out in double precision, and the values known for the default green key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "filters/color/replacecolor/ReplaceColorRenderer.h"

using namespace ReplaceColorFilterNS;

namespace {

using Channel = BuildTraits::Channel;
using ARGB = std::array<double, 4>;

constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kGreen = 0x00FF00FF;    // alpha 255, red 0, green 255, blue 0
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kMagenta = 0xFF00FFFF;

ReplaceColorParams Prepared(const ReplaceColorControls& controls) {
  ReplaceColorParams params(nullptr, nullptr);
  PrepareReplaceColor(controls, params);
  return params;
}

ARGB Through(const ReplaceColorControls& controls, ARGB in) {
  const ReplaceColorParams params = Prepared(controls);
  const ReplaceColorPass pass(params);
  const Pix source{{Channel(in[0]), Channel(in[1]), Channel(in[2]), Channel(in[3])}};
  Pix out = source;
  pass(source, out);
  return {double(out.alpha), double(out.red), double(out.green), double(out.blue)};
}

ARGB Colour(double a, double r, double g, double b) {
  if (BuildTraits::kIsInteger) return {std::trunc(a * kWhite), std::trunc(r * kWhite), std::trunc(g * kWhite), std::trunc(b * kWhite)};
  return {double(float(a)), double(float(r)), double(float(g)), double(float(b))};
}

// HLS of a colour on this build's scale, written out.
struct HLS {
  double h, l, s;
};
HLS ToHLS(double r, double g, double b) {
  const bool isFloat = !BuildTraits::kIsInteger;
  const double half = isFloat ? 0.5 : kWhite == 255 ? 127.5 : 16386;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), sum = mx + mn, L = sum / 2;
  if (mx == mn || (isFloat && (sum == 0 || sum == 2))) return {0, L, 0};
  const double d = mx - mn;
  double h = 60 * (r == mx ? (g - b) / d : g == mx ? (b - r) / d + 2 : (r - g) / d + 4);
  if (isFloat && (L < 0 || L > 1)) h = h + 180 > 360 ? h - 180 : h + 180;
  return {h, L, L <= half ? d / sum : d / (2 * kWhite - sum)};
}

double Weight(double x, double t, double s) {
  const double lo = t - s * t, hi = t + s * t;
  return x < lo ? 1 : x > hi ? 0 : (std::cos(std::numbers::pi * (x - lo) / (2 * s * t)) + 1) / 2;
}

double KeyLevel(uint8_t v) {
  if (!BuildTraits::kIsInteger) return v / 255.0;
  if (kWhite == 255) return v;
  return v == 255 ? 32768 : (v * 257) >> 1;
}

// The match of a colour with the controls' key, written out.
double Match(const ReplaceColorControls& c, double r, double g, double b) {
  const HLS key = ToHLS(KeyLevel(uint8_t(c.keyColor >> 8)), KeyLevel(uint8_t(c.keyColor >> 16)), KeyLevel(uint8_t(c.keyColor >> 24)));
  const double th = std::max(c.hueTolerance / 99 * 0.5, 0.0001);
  const double ts = std::max(c.saturationTolerance / 99 * (0.5 + std::fabs(0.5 - key.s)), 0.0001);
  const double tl = std::max(c.lightnessTolerance / 99 * (0.5 + std::fabs(0.5 - key.l / kWhite)), 0.0001);
  const double soft = std::max(c.softness / 100.0, 0.0001);
  const HLS p = ToHLS(r, g, b);
  double dh = std::fabs(p.h - key.h) / 360;
  if (dh > 0.5) dh = 1 - dh;
  const double k = Weight(std::fabs(p.s - key.s), ts, soft) * Weight(dh, th, soft) * Weight(std::fabs(p.l - key.l) / kWhite, tl, soft);
  return c.invertSelection ? 1 - k : k;
}

void ExpectNear(const ARGB& got, const ARGB& want, double tolerance) {
  for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << "component " << c;
}

TEST(ReplaceColorPass, MatchWeightIsARaisedCosineBetweenTheBandEdges) {
  for (float t : {0.1f, 0.5f})
    for (float s : {0.25f, 0.5f, 1.0f})
      for (int i = 0; i <= 40; ++i) {
        const float x = float(i) / 40.0f * 2.0f * t;
        EXPECT_NEAR(MatchWeight(x, t, s), Weight(x, t, s), 1e-6) << t << " " << s << " " << x;
      }
  // The smallest softness leaves a step at the tolerance.
  EXPECT_EQ(MatchWeight(0.0999f, 0.1f, 0.0001f), 1.0f);
  EXPECT_EQ(MatchWeight(0.1001f, 0.1f, 0.0001f), 0.0f);
  EXPECT_EQ(MatchWeight(0.0f, 0.1f, 0.5f), 1.0f);
  EXPECT_EQ(MatchWeight(0.16f, 0.1f, 0.5f), 0.0f);
  EXPECT_NEAR(MatchWeight(0.1f, 0.1f, 0.5f), 0.5f, 1e-6);
}

TEST(ReplaceColorPass, KeyAndTolerancesArePreparedOnce) {
  ReplaceColorControls c;
  c.keyColor = kGreen;
  c.hueTransform = -90;
  const ReplaceColorParams p = Prepared(c);
  EXPECT_EQ(p.mHueShift, 270.0f);
  EXPECT_EQ(p.mKeyHue, 120.0f);
  EXPECT_NEAR(p.mKeySaturation, 1.0, 1e-6);
  EXPECT_NEAR(p.mKeyLightness / kWhite, 0.5, 2.0 / kWhite);
  // Divided by 99, halved for hue, scaled by the key's distance from the middle.
  EXPECT_NEAR(p.mHueTolerance, 20.0 / 99 * 0.5, 1e-7);
  EXPECT_NEAR(p.mSaturationTolerance, 20.0 / 99 * 1.0, 1e-6);
  EXPECT_NEAR(p.mLightnessTolerance, 20.0 / 99 * (0.5 + std::fabs(0.5 - p.mKeyLightness / kWhite)), 1e-6);
  EXPECT_EQ(p.mSoftness, 0.5f);
  c.hueTolerance = c.lightnessTolerance = c.saturationTolerance = c.softness = 0;
  const ReplaceColorParams zero = Prepared(c);
  for (float v : {zero.mHueTolerance, zero.mLightnessTolerance, zero.mSaturationTolerance, zero.mSoftness})
    EXPECT_EQ(v, 0.0001f);
  // Magenta's hue is -60: one sixth of a turn from a blue key, none from a magenta one.
  c = ReplaceColorControls{};
  c.keyColor = kMagenta;
  EXPECT_EQ(Prepared(c).mKeyHue, -60.0f);
  c.hueTolerance = 30;  // band 0.1515 +- 0.0758: a sixth of a turn lies inside its soft edge
  c.view = 1;
  const ARGB magenta = Colour(1, 1, 0, 1);
  EXPECT_NEAR(Through(c, magenta)[1], kWhite, 0.5);
  c.keyColor = kBlue;
  const double sixth = Weight(1.0 / 6, 30.0 / 99 * 0.5, 0.5);
  ASSERT_GT(sixth, 0.01);
  ASSERT_LT(sixth, 0.99);
  EXPECT_NEAR(Through(c, magenta)[1], sixth * kWhite, BuildTraits::kIsInteger ? 0.5 : 1e-5);
}

TEST(ReplaceColorPass, MaskAndKeySelectionGradeByTheMatch) {
  ReplaceColorControls c;
  c.keyColor = kGreen;
  const ARGB colours[] = {Colour(1, 0, 1, 0), Colour(0.5, 0.1, 0.9, 0.1), Colour(1, 0.2, 0.8, 0.35),
                          Colour(1, 0.3, 0.7, 0.4), Colour(0.8, 1, 0, 0), Colour(1, 0.5, 0.5, 0.5)};
  for (bool invert : {false, true}) {
    c.invertSelection = invert;
    for (const ARGB& in : colours) {
      SCOPED_TRACE(testing::Message() << invert << " " << in[1] << "," << in[2] << "," << in[3]);
      const double k = Match(c, in[1], in[2], in[3]);
      c.view = 1;
      c.keySelection = false;
      const double level = BuildTraits::kIsInteger ? std::trunc(k * kWhite + 0.5) : k;
      ExpectNear(Through(c, in), {kWhite, level, level, level}, BuildTraits::kIsInteger ? 1.0 : 1e-5);
      c.view = 0;
      c.keySelection = true;
      const double alpha = BuildTraits::kIsInteger ? std::trunc(in[0] * (1 - k) + 0.5) : in[0] * (1 - k);
      ExpectNear(Through(c, in), {alpha, in[1], in[2], in[3]}, BuildTraits::kIsInteger ? 1.0 : 1e-5);
    }
  }
  // The key itself is white in the mask and transparent when keyed; red is far from it.
  c = ReplaceColorControls{};
  c.keyColor = kGreen;
  c.view = 1;
  ExpectNear(Through(c, Colour(0.5, 0, 1, 0)), {kWhite, kWhite, kWhite, kWhite}, 0);
  ExpectNear(Through(c, Colour(0.5, 1, 0, 0)), {kWhite, 0, 0, 0}, 0);
  c.invertSelection = true;
  ExpectNear(Through(c, Colour(0.5, 0, 1, 0)), {kWhite, 0, 0, 0}, 0);
  c = ReplaceColorControls{};
  c.keyColor = kGreen;
  c.keySelection = true;
  ExpectNear(Through(c, Colour(0.5, 0, 1, 0)), Colour(0, 0, 1, 0), 0);
  ExpectNear(Through(c, Colour(0.5, 1, 0, 0)), Colour(0.5, 1, 0, 0), 0);
}

#if defined(KRV_BUILD_FLOAT)

// The corrected colour of the float build, written out.
std::array<double, 3> Corrected(const ReplaceColorControls& c, double r, double g, double b) {
  const HLS p = ToHLS(r, g, b);
  const double shift = std::fmod(std::fmod(double(c.hueTransform), 360) + 360, 360);
  const double h = std::fmod(p.h + shift + 360, 360);
  const double l2 = p.l + c.lightnessTransform;
  auto chroma = [](double l) { return 1 - std::fabs(1 - 2 * l); };
  const double s2 = std::clamp((p.s + c.saturationTransform) * chroma(p.l) / (chroma(l2) + 0.0001), 0.0, 1.0);
  const double l = std::clamp(l2, 0.0, 1.0);
  if (s2 == 0) return {l, l, l};
  const double m2 = l < 0.5 ? (1 + s2) * l : l + s2 - s2 * l, m1 = 2 * l - m2;
  auto ramp = [&](double x) {
    x = std::fmod(x + 720, 360);
    return x < 60 ? m1 + (m2 - m1) * x / 60 : x < 180 ? m2 : x < 240 ? m1 + (m2 - m1) * (240 - x) / 60 : m1;
  };
  return {ramp(h + 120), ramp(h), ramp(h - 120)};
}

TEST(ReplaceColorPass, CorrectionFollowsTheStepsInFloat) {
  const ReplaceColorControls settings[] = {
      {0, false, kGreen, 20, 20, 20, 50, false, 0, 0, 0},
      {0, false, kGreen, 40, 30, 60, 80, false, 120, 0.2f, -0.3f},
      {0, false, kBlue, 60, 60, 60, 20, true, -45, -0.4f, 0.5f},
      {0, false, 0xFF8040FF, 100, 100, 100, 100, false, 200, 0.1f, 0.1f},
  };
  const double levels[] = {0, 0.15, 0.4, 0.5, 0.6, 0.85, 1};
  for (const ReplaceColorControls& c : settings)
    for (double r : levels)
      for (double g : levels)
        for (double b : levels) {
          const ARGB in = Colour(0.75, r, g, b);
          const double k = Match(c, in[1], in[2], in[3]);
          const auto fixed = Corrected(c, in[1], in[2], in[3]);
          const ARGB want = {in[0], in[1] + (fixed[0] - in[1]) * k, in[2] + (fixed[1] - in[2]) * k,
                             in[3] + (fixed[2] - in[3]) * k};
          SCOPED_TRACE(testing::Message() << r << "," << g << "," << b);
          const ARGB got = Through(c, in);
          for (size_t i = 0; i < 4; ++i) ASSERT_NEAR(got[i], want[i], 2e-5) << i;
        }
}

TEST(ReplaceColorPass, KnownFloatValues) {
  ReplaceColorControls c;
  c.keyColor = kGreen;
  // A selected pixel keeps hue and lightness; its saturation loses the chroma guard's share.
  const ARGB selected = Through(c, {1, 0.05, 0.95, 0.05});  // L 0.5, S 0.9, hue 120: weight 1
  ExpectNear(selected, {1, 0.5 - 0.45 / 1.0001, 0.5 + 0.45 / 1.0001, 0.5 - 0.45 / 1.0001}, 1e-6);
  // Near black the guard takes more: a dark green key and the same pixel, at L = 1/255.
  ReplaceColorControls dark;
  dark.keyColor = 0x000200FF;
  const double g = double(2 * 0.003921568859368563f), l = g / 2, chroma = 2 * l, s2 = chroma / (chroma + 0.0001);
  ExpectNear(Through(dark, {1, 0, g, 0}), {1, l * (1 - s2), l * (1 + s2), l * (1 - s2)}, 1e-7);
  EXPECT_LT(s2, 0.99);
  ExpectNear(Through(c, {1, 1, 0, 0}), {1, 1, 0, 0}, 0);
  c.hueTransform = 120;
  ExpectNear(Through(c, {1, 0, 1, 0}), {1, 0.00005, 0.00005, 0.99995}, 1e-6);
  ExpectNear(Through(c, {1, 1, 0, 0}), {1, 1, 0, 0}, 0);
  c.hueTransform = 0;
  c.lightnessTransform = 1;
  ExpectNear(Through(c, {1, 0, 1, 0}), {1, 1, 1, 1}, 1e-6);
}

#else

TEST(ReplaceColorPass, IntegerBuildsBlendByFixedPointWeights) {
  ReplaceColorControls c;
  c.keyColor = kGreen;
  c.hueTransform = 120;
  const double top = kWhite;
  // The key itself: weight 65536 (32768 in 16-bit), the full new colour, truncated.
  const ARGB key = Through(c, {top, 0, top, 0});
  EXPECT_EQ(key[0], top);
  EXPECT_EQ(key[1], key[2]);
  EXPECT_GE(key[3], top * 0.9999 - 1);
  EXPECT_LE(key[1], 1);
  // Half way in the hue band: source + (w (new - source)) >> shift, rounded down.
  c.hueTransform = 60;
  c.hueTolerance = 30;
  const ARGB in = Colour(1, 0.0, 1.0, 0.9);  // hue about 174: inside the soft edge
  const double k = Match(c, in[1], in[2], in[3]);
  ASSERT_GT(k, 0.05);
  ASSERT_LT(k, 0.95);
  const ARGB got = Through(c, in);
#if defined(KRV_BUILD_8BIT)
  const long w = long(k * 65536);
  const int shift = 16;
#else
  const long w = long(k * 65536) >> 1;
  const int shift = 15;
#endif
  // The corrected colour before the blend, as the pass makes it (the mask view of k = 1 aside).
  c.hueTolerance = 100;
  c.softness = 0;
  c.lightnessTolerance = c.saturationTolerance = 100;
  const ARGB full = Through(c, in);  // every component inside its band: weight 1
  for (size_t i = 1; i < 4; ++i) {
    const long blended = long(in[i]) + ((w * (long(full[i]) - long(in[i]))) >> shift);
    EXPECT_NEAR(got[i], double(blended), 1.0) << i;
  }
}

// Across the soft hue band the blend is exactly source + ((w (new - source)) >> shift), w the
// match in 1/65536 truncated (halved in 16-bit), so it floors where a float blend would not.
TEST(ReplaceColorPass, IntegerBlendIsExactFixedPoint) {
  ReplaceColorControls band;
  band.keyColor = kGreen;
  band.hueTransform = 200;
  band.lightnessTransform = -0.2f;
  band.hueTolerance = 30;
  ReplaceColorControls everywhere = band;  // the same correction with every pixel fully selected
  everywhere.hueTolerance = everywhere.lightnessTolerance = everywhere.saturationTolerance = 100;
  everywhere.softness = 0;
#if defined(KRV_BUILD_8BIT)
  const int shift = 16;
#else
  const int shift = 15;
#endif
  int exact = 0, differsFromFloat = 0;
  for (int step = 0; step <= 40; ++step) {
    const ARGB in = Colour(1, 0.0, 1.0, 0.6 + 0.01 * step);  // hues 156 to 180 across the band's soft edge
    const double k = Match(band, in[1], in[2], in[3]);
    const double scaled = k * 65536;
    if (k < 0.02 || k > 0.98 || scaled - std::floor(scaled) < 0.05 || scaled - std::floor(scaled) > 0.95) continue;
    const long w = shift == 16 ? long(scaled) : long(scaled) >> 1;
    const ARGB full = Through(everywhere, in);
    const ARGB got = Through(band, in);
    SCOPED_TRACE(testing::Message() << "blue " << in[3] << " k " << k);
    EXPECT_EQ(got[0], in[0]);
    for (size_t i = 1; i < 4; ++i) {
      const long difference = long(full[i]) - long(in[i]);
      EXPECT_EQ(got[i], double(long(in[i]) + ((w * difference) >> shift))) << i;
      if (got[i] != std::trunc(in[i] + k * difference)) ++differsFromFloat;
    }
    ++exact;
  }
  EXPECT_GE(exact, 10);
  EXPECT_GT(differsFromFloat, 0);
}

#endif

}  // namespace

// Color Balance HLS's arithmetic in this build: a grid of colours against the conversions
// written out in double precision, and the values known from the defaults and the extremes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "filters/color/colorbalancehls/ColorBalanceHLSRenderer.h"
#include "filters/color/common/ColorHLS.h"

using namespace ColorBalanceHLSFilterNS;

namespace {

using Channel = BuildTraits::Channel;
using RGB = std::array<double, 3>;

constexpr double kWhite = double(kBuildWhiteLevel);

// A pixel through the pass with "Hue", "Lightness" and "Saturation" as the controls give them.
RGB Through(float hue, float lightness, float saturation, RGB in) {
  ColorBalanceHLSParams params(nullptr, nullptr);
  params.mHue = hue;
  while (params.mHue > 360.0f) params.mHue -= 360.0f;
  while (params.mHue < 0.0f) params.mHue += 360.0f;
  params.mLightness = lightness * 0.01f;
  params.mSaturation = saturation * 0.01f;
  const ColorBalanceHLSPass pass(params);
  const Pix source{{Channel(kWhite), Channel(in[0]), Channel(in[1]), Channel(in[2])}};
  Pix out{};
  pass(source, out);
  return {double(out.red), double(out.green), double(out.blue)};
}

// The steps written out in double precision on this build's scale: the saturation and ramp
// switch at `half`, the chroma factor is centred on `chromaHalf` with the divisor's `margin`.
RGB Reference(double hue, double l, double s, RGB in) {
  const bool isFloat = !BuildTraits::kIsInteger;
  const double half = isFloat ? 0.5 : kWhite == 255 ? 127.5 : 16386;
  const double chromaHalf = isFloat ? 0.5 : kWhite == 255 ? 127.5 : 16384;
  const double margin = isFloat ? double(0.50001f) : kWhite == 255 ? double(127.50001f) : 16384;
  const double r = in[0], g = in[1], b = in[2];
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), sum = mx + mn, L = sum / 2;
  double h = 0, S = 0;
  if (!(mx == mn || (isFloat && (sum == 0 || sum == 2)))) {
    const double d = mx - mn;
    S = L <= half ? d / sum : d / (2 * kWhite - sum);
    h = 60 * (r == mx ? (g - b) / d : g == mx ? (b - r) / d + 2 : (r - g) / d + 4);
    if (isFloat && (L < 0 || L > 1)) h = h + 180 > 360 ? h - 180 : h + 180;
  }
  h = std::fmod(h + hue + 720, 360);
  const double l2 = std::clamp(l >= 0 ? L + (kWhite - L) * l : L * (1 + l), 0.0, kWhite);
  double s2 = S;
  if (S > double(0.00001f)) {
    const double factor = (chromaHalf - std::fabs(L - chromaHalf)) / (margin - std::fabs(l2 - chromaHalf));
    s2 = std::isnan(factor * S) ? 0 : std::clamp(factor * S * (1 + s) * (1 + s), 0.0, 1.0);
  }
  if (s2 == 0) return {l2, l2, l2};
  const double m2 = l2 < half ? (1 + s2) * l2 : l2 + s2 * kWhite - s2 * l2, m1 = 2 * l2 - m2;
  auto ramp = [&](double x) {
    x = std::fmod(x + 720, 360);
    return x < 60 ? m1 + (m2 - m1) * x / 60 : x < 180 ? m2 : x < 240 ? m1 + (m2 - m1) * (240 - x) / 60 : m1;
  };
  return {ramp(h + 120), ramp(h), ramp(h - 120)};
}

void ExpectNear(const RGB& got, const RGB& want, double tolerance) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[size_t(c)], want[size_t(c)], tolerance) << "channel " << c;
}

TEST(ColorBalanceHLSPass, FollowsTheConversionsOverAGridOfColours) {
  const double levels[] = {0, 0.1, 0.25, 0.4, 0.5, 0.5 + 1 / 512.0, 0.6, 0.8, 1};
  const float settings[][3] = {{0, 0, 0}, {30, 10, 20}, {-90, -40, 50}, {200, 60, -30}, {120, 0, 100}, {5, -100, 0}};
  for (const auto& set : settings) {
    SCOPED_TRACE(testing::Message() << "hue " << set[0] << " lightness " << set[1] << " saturation " << set[2]);
    const double hue = std::fmod(double(set[0]) + 720, 360);
    for (double r : levels)
      for (double g : levels)
        for (double b : levels) {
          RGB in = {r * kWhite, g * kWhite, b * kWhite};
          if (BuildTraits::kIsInteger) in = {std::trunc(in[0]), std::trunc(in[1]), std::trunc(in[2])};
          const RGB want = Reference(hue, set[1] * 0.01, set[2] * 0.01, in);
          const RGB got = Through(set[0], set[1], set[2], in);
          SCOPED_TRACE(testing::Message() << in[0] << "," << in[1] << "," << in[2]);
          if (BuildTraits::kIsInteger) {
            // Truncated; single precision may fall just across a whole level.
            for (int c = 0; c < 3; ++c) ASSERT_LE(std::fabs(got[size_t(c)] - std::trunc(want[size_t(c)])), 1.0) << c;
          } else {
            for (int c = 0; c < 3; ++c) ASSERT_NEAR(got[size_t(c)], want[size_t(c)], 2e-6) << c;
          }
        }
  }
}

TEST(ColorBalanceHLSPass, HueControlIsBroughtIntoOneTurn) {
  const float cases[][2] = {{720, 360}, {360, 360}, {-30, 330}, {-90, 270}, {0, 0}, {35999, 359}, {-35999, 1}};
  for (const auto& c : cases) EXPECT_NEAR(colorhls::WrapTurn(c[0]), c[1], 1e-3) << c[0];
  EXPECT_GE(colorhls::WrapTurn(1e30f), 0.0f);
  EXPECT_LE(colorhls::WrapTurn(1e30f), 360.0f);
  EXPECT_EQ(colorhls::WrapTurn(std::numeric_limits<float>::infinity()), 0.0f);
  // 360 acts as 0 in the pass.
  const RGB in = BuildTraits::kIsInteger ? RGB{200, 100, 50} : RGB{0.8, 0.4, 0.2};
  ExpectNear(Through(360, 0, 0, in), Through(0, 0, 0, in), 0);
}

TEST(ColorBalanceHLSPass, GreysChangeOnlyWithLightness) {
  for (double v : {0.0, 0.2, 0.5, 0.75, 1.0}) {
    const double g = BuildTraits::kIsInteger ? std::trunc(v * kWhite) : double(float(v));
    SCOPED_TRACE(g);
    ExpectNear(Through(0, 0, 0, {g, g, g}), {g, g, g}, 0);
    ExpectNear(Through(123, 0, -70, {g, g, g}), {g, g, g}, 0);
    ExpectNear(Through(0, 100, 0, {g, g, g}), {kWhite, kWhite, kWhite}, 0);
    ExpectNear(Through(77, -100, 40, {g, g, g}), {0, 0, 0}, 0);
  }
  // Lightness 100 and -100 give white and black to colours too.
  ExpectNear(Through(45, 100, 30, {0.2 * kWhite, 0.7 * kWhite, 0.1 * kWhite}), {kWhite, kWhite, kWhite}, 0);
  ExpectNear(Through(45, -100, 30, {0.2 * kWhite, 0.7 * kWhite, 0.1 * kWhite}), {0, 0, 0}, 0);
}

TEST(ColorBalanceHLSPass, SaturationMinus100GivesGreyAtTheNewLightness) {
  for (float lightness : {-30.0f, 0.0f, 40.0f}) {
    const RGB in = {0.8 * kWhite, 0.4 * kWhite, 0.2 * kWhite};
    const RGB got = Through(0, lightness, -100, {std::trunc(in[0]), std::trunc(in[1]), std::trunc(in[2])});
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[1], got[2]);
  }
}

#if defined(KRV_BUILD_FLOAT)

TEST(ColorBalanceHLSPass, KnownFloatValues) {
  constexpr double k = 1e-6;
  ExpectNear(Through(120, 0, 0, {1, 0, 0}), {0.00001, 0.99999, 0.00001}, k);
  ExpectNear(Through(-120, 0, 0, {1, 0, 0}), {0.00001, 0.00001, 0.99999}, k);
  ExpectNear(Through(0, 0, 0, {0.8, 0.4, 0.2}), {0.799994, 0.400002, 0.200006}, k);
  ExpectNear(Through(0, 0, 0, {0.5, 0.5, 0.5}), {0.5, 0.5, 0.5}, 0);
  ExpectNear(Through(720, 0, 0, {0.8, 0.4, 0.2}), Through(0, 0, 0, {0.8, 0.4, 0.2}), 0);
  ExpectNear(Through(0, 0, 100, {0.2, 0.4, 0.8}), {0, 0.3333333, 1}, k);
  // Super-white: saturation 1.667 limited to 1.
  ExpectNear(Through(0, 0, 0, {1.2, 0.2, 0.2}), {1.0, 0.4, 0.4}, k);
  // Largest and smallest adding up to exactly 2 count as grey: white.
  ExpectNear(Through(0, 0, 0, {1.5, 0.5, 0.5}), {1, 1, 1}, 0);
  ExpectNear(Through(0, 0, 0, {1.5, 0.5, 0.75}), Reference(0, 0, 0, {1.5, 0.5, 0.75}), k);
}

TEST(ColorBalanceHLSPass, SmallOrNegativeSaturationIsKept) {
  // (0.5, 0.5, 0.5 + e): S far below 0.00001 is not rescaled, so even Saturation -100 keeps it.
  const RGB nearGrey = {0.5, 0.5, 0.5 + 1.0 / (1 << 20)};
  ExpectNear(Through(0, 0, -100, nearGrey), nearGrey, 1e-9);
  // Above white: S = 0.8 / (2 - 2.2) = -4 goes through unchanged and, at the darker new
  // lightness 0.55, spreads the ramps beyond 0..1.
  const RGB negative = {1.5, 0.9, 0.7};
  ExpectNear(Through(0, -50, -100, negative), Reference(0, -0.5, -1, negative), 1e-6);
  EXPECT_LT(Through(0, -50, -100, negative)[1], 0.0);
}

#elif defined(KRV_BUILD_8BIT)

TEST(ColorBalanceHLSPass, Known8BitValues) {
  // At half lightness exactly (sum 255) the saturation is d / sum; the ramps switch above it.
  ExpectNear(Through(0, 0, 0, {255, 0, 0}), {255, 0, 0}, 0);
  ExpectNear(Through(120, 0, 0, {255, 0, 0}), {0, 255, 0}, 0);
  ExpectNear(Through(0, 0, 0, {128, 128, 128}), {128, 128, 128}, 0);
  ExpectNear(Through(0, 0, 0, {200, 100, 50}), {199, 100, 50}, 0);
  ExpectNear(Through(0, 0, 100, {51, 102, 204}), {0, 85, 255}, 0);
  ExpectNear(Through(0, 100, 0, {200, 100, 50}), {255, 255, 255}, 0);
}

#else

TEST(ColorBalanceHLSPass, Known16BitValues) {
  // Lightness 16385 lies below the conversions' 16386, so it uses d / sum and (1 + S') L'.
  ExpectNear(Through(0, 0, 0, {32768, 2, 2}), {32768, 2, 2}, 0);
  // The same pixel at full saturation: the upper ramp reaches above white and is kept.
  ExpectNear(Through(0, 0, 100, {32768, 2, 2}), {32770, 0, 0}, 0);
  // At 16387 the other branches.
  ExpectNear(Through(0, 0, 0, {32768, 6, 6}), {32768, 6, 6}, 0);
  ExpectNear(Through(0, 0, 0, {16384, 16384, 16384}), {16384, 16384, 16384}, 0);
  // New lightness 32768 or 0: the chroma factor's divisor is 0, the result white or black.
  for (float saturation : {-100.0f, 0.0f, 100.0f}) {
    ExpectNear(Through(0, 100, saturation, {30000, 1000, 9000}), {32768, 32768, 32768}, 0);
    ExpectNear(Through(0, -100, saturation, {30000, 1000, 9000}), {0, 0, 0}, 0);
  }
}

#endif

}  // namespace

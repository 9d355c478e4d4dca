// Invert's pass in this build: every mode against the inversions written out in double
// precision over a grid of colours, and the values known for reds and greys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "filters/color/invert/KRVInvertFilterObs.h"
#include "filters/color/invert/KRVInvertRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"

using namespace KRVInvertFilterNS;

namespace {

using Channel = BuildTraits::Channel;
using ARGB = std::array<double, 4>;

// Runs single colours through InvertPass and compares them with results obtained independently.
// Invert drives the real pass, while Reference computes the same mode in double precision; the
// grid test sets one against the other for modes inside and outside the valid range. The remaining
// tests pin exact copies, the translation of the twin's choices, and literal values for whichever
// channel format is being built. Colours are in alpha, red, green, blue order on the build's own
// scale, where white is kWhite.
constexpr double kWhite = double(kBuildWhiteLevel);

// One pixel through the pass with channel value `channel`.
ARGB Invert(int32_t channel, ARGB in) {
  // Three equal pixels are rendered and the last is read, so the result also shows that the pass
  // advances along the line.
  PixWorld source(3, 1), dest(3, 1);
  for (int x = 0; x < 3; ++x)
    source.Line(0).pixels[x] = Pix{{Channel(in[0]), Channel(in[1]), Channel(in[2]), Channel(in[3])}};
  // The pass is given the address of the by-value parameter, which stays alive until the function
  // returns.
  InvertPass pass(nullptr, source, dest, &channel);
  pass.RenderLine(0, 0);
  const Pix out = dest.Line(0).pixels[2];
  return {double(out.alpha), double(out.red), double(out.green), double(out.blue)};
}

// The inversions written out in double precision on this build's scale.
ARGB Reference(int32_t mode, ARGB in) {
  const bool isFloat = !BuildTraits::kIsInteger;
  // Dividing line between dark and light in the HLS formulas. In the 16-bit build it is 16386, not
  // 32768 / 2 = 16384, so a grey of 16385 still counts as dark; the known 16-bit values depend on
  // this.
  const double half = isFloat ? 0.5 : kWhite == 255 ? 127.5 : 16386;
  double a = in[0], r = in[1], g = in[2], b = in[3];
  auto inv = [](double v) { return kWhite - v; };
  // Integer builds drop the fraction and clamp to 0..white; float results pass through, even
  // outside that range.
  auto level = [&](double v) { return isFloat ? v : std::clamp(std::trunc(v), 0.0, kWhite); };
  switch (mode) {
    case 0: return {a, inv(r), inv(g), inv(b)};
    case 1: return {inv(a), inv(r), inv(g), inv(b)};
    case 2: return {a, inv(r), g, b};
    case 3: return {a, r, inv(g), b};
    case 4: return {a, r, g, inv(b)};
    case 5: return {inv(a), r, g, b};
    case 12: case 13: case 14: case 15: {
      // The weights of i and of q each add up to 0, so a grey has neither and is changed by modes
      // 12 and 13 alone.
      double y = 0.299 * r + 0.587 * g + 0.114 * b, i = 0.596 * r - 0.275 * g - 0.321 * b,
             q = 0.212 * r - 0.523 * g + 0.311 * b;
      // y is mirrored about white, whereas i and q are centred on 0 and change sign. Mode 12 does
      // all three.
      if (mode == 12 || mode == 13) y = kWhite - y;
      if (mode == 12 || mode == 14) i = -i;
      if (mode == 12 || mode == 15) q = -q;
      // The sums can leave the range: pure red in mode 13 has y = 1 - 0.299 = 0.701 and gives a
      // red of about 1.40 in float, which the integer builds clamp to white.
      return {a, level(y + 0.956 * i + 0.621 * q), level(y - 0.272 * i - 0.647 * q), level(y - 1.105 * i + 1.702 * q)};
    }
    case 7: case 8: case 9: case 10: {
      const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), sum = mx + mn, L = sum / 2;
      // Float colours may have channels outside 0..1, so a sum of 0 or 2 can occur with unequal
      // channels, for example -0.5 and 0.5. Treating them as grey avoids a division by zero in S.
      const bool grey = mx == mn || (isFloat && (sum == 0 || sum == 2));
      double h = 0, S = 0;
      if (!grey) {
        const double d = mx - mn;
        S = L <= half ? d / sum : d / (2 * kWhite - sum);
        // Red at its maximum gives hues around 0, green around 120, blue around 240; ties go to
        // red, then green. The result may be negative, which ramp wraps.
        h = 60 * (r == mx ? (g - b) / d : g == mx ? (b - r) / d + 2 : (r - g) / d + 4);
        // Outside 0..1 the divisor of S is negative, and so is S; the hue is turned by half a
        // circle to go with it. 1 - L is outside exactly when L is, so for a colour that is not
        // grey the turn added to h2 below completes the circle.
        if (isFloat && (L < 0 || L > 1)) h = std::fmod(h + 180 + 360, 360);
      }
      const bool turnHue = mode == 7 || mode == 8, turnL = mode == 7 || mode == 9, turnS = mode == 7 || mode == 10;
      // A grey counts as hue 0 with no saturation, so inverting its saturation yields a red, and
      // inverting the hue as well yields a cyan.
      double h2 = grey ? (turnHue ? 180 : 0) : (turnHue ? h + 180 : h);
      const double l2 = turnL ? kWhite - L : L;
      const double s2 = grey ? (turnS ? 1 : 0) : (turnS ? 1 - S : S);
      if (isFloat && (l2 < 0 || l2 > 1)) h2 += 180;
      if (s2 == 0) return {a, level(l2), level(l2), level(l2)};
      // The test here is < while S uses <=. In the 16-bit build the two formulas disagree at
      // exactly 16386 (32772 against 32768 at full saturation), so the comparisons are not
      // interchangeable.
      const double m2 = l2 < half ? l2 * (1 + s2) : kWhite * s2 + l2 - s2 * l2, m1 = 2 * l2 - m2;
      auto ramp = [&](double x) {
        // Two fmod calls bring negative angles into 0..360: -120 becomes 240. For hue 180, red is
        // read at 300 and gets m1, green at 180 and blue at 60 both get m2, which makes cyan.
        x = std::fmod(std::fmod(x, 360) + 360, 360);
        return x < 60 ? m1 + (m2 - m1) * x / 60 : x < 180 ? m2 : x < 240 ? m1 + (m2 - m1) * (240 - x) / 60 : m1;
      };
      return {a, level(ramp(h2 + 120)), level(ramp(h2)), level(ramp(h2 - 120))};
    }
    default: return in;
  }
}

void ExpectNear(const ARGB& got, const ARGB& want, double tolerance) {
  for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << "component " << c;
}

TEST(InvertPass, EveryModeFollowsItsInversionOverAGrid) {
  // 0.5 and the level after it fall on either side of half lightness in the integer builds: 127
  // and 128 around 127.5, or 16384 and 16512 around 16386.
  const double levels[] = {0, 0.1, 0.3, 0.5, 0.5 + 1 / 256.0, 0.7, 1};
  for (int32_t mode = -1; mode <= 17; ++mode) {
    SCOPED_TRACE(mode);
    for (double r : levels)
      for (double g : levels)
        for (double b : levels) {
          ARGB in = {0.75 * kWhite, r * kWhite, g * kWhite, b * kWhite};
          // Reference must start from the colour the pass can really store: 0.1 of 255 is 25.5,
          // which the channel holds as 25.
          if (BuildTraits::kIsInteger) {
            for (double& v : in) v = std::trunc(v);
          } else {
            for (double& v : in) v = double(float(v));
          }
          const ARGB want = Reference(mode, in), got = Invert(mode, in);
          SCOPED_TRACE(testing::Message() << in[1] << "," << in[2] << "," << in[3]);
          // Truncated in the integer builds: single precision may fall just across a level.
          for (size_t c = 0; c < 4; ++c) ASSERT_NEAR(got[c], want[c], BuildTraits::kIsInteger ? 1.0 : 2e-6) << c;
        }
  }
}

TEST(InvertPass, SeparatorsAndUnknownValuesCopy) {
  const ARGB in = {0.5 * kWhite, 0.2 * kWhite, 0.9 * kWhite, 0.4 * kWhite};
  const ARGB exact = {std::trunc(in[0]), std::trunc(in[1]), std::trunc(in[2]), std::trunc(in[3])};
  // The comparison below has tolerance 0, so the input is first rounded to values a channel can
  // hold.
  const ARGB source = BuildTraits::kIsInteger ? exact : ARGB{double(float(in[0])), double(float(in[1])),
                                                            double(float(in[2])), double(float(in[3]))};
  for (int32_t mode : {6, 11, 16, 99, -1}) ExpectNear(Invert(mode, source), source, 0);
}

TEST(InvertPass, OldChoicesTranslateToCurrentModes) {
  // Indexed by the position in the twin's popup. Its separators 4, 9 and 14 become 6, which
  // copies, and its last item, Alpha, becomes 5. No old choice gives 1, as the twin has no RGBA
  // item.
  const int32_t expected[] = {0, 2, 3, 4, 6, 7, 8, 9, 10, 6, 12, 13, 14, 15, 6, 5};
  for (unsigned old = 0; old < 16; ++old) EXPECT_EQ(KRVInvertFilterObsNS::CurrentChannel(old), expected[old]) << old;
  EXPECT_EQ(KRVInvertFilterObsNS::CurrentChannel(16), 6);
  EXPECT_EQ(KRVInvertFilterObsNS::CurrentChannel(255), 6);
}

#if defined(KRV_BUILD_FLOAT)

// Tolerance 0 is used where inputs and results are exact in binary, such as 0.5; 1e-7 allows for
// rounding values like 0.2, and 1e-6 for the weighted luminance sums.
TEST(InvertPass, KnownFloatValues) {
  const ARGB rgb = Invert(kInvertRGB, {0.6, 0.2, 0.5, 1.0});
  ExpectNear(rgb, {0.6, 0.8, 0.5, 0.0}, 1e-7);
  ExpectNear(Invert(kInvertRGB, {rgb[0], rgb[1], rgb[2], rgb[3]}), {0.6, 0.2, 0.5, 1.0}, 1e-7);
  ExpectNear(Invert(kInvertHLS, {1, 0, 0, 0}), {1, 1, 1, 1}, 0);
  ExpectNear(Invert(kInvertHLS, {1, 1, 1, 1}), {1, 0, 0, 0}, 0);
  ExpectNear(Invert(kInvertHLS, {1, 0.5, 0.5, 0.5}), {1, 0, 1, 1}, 0);
  ExpectNear(Invert(kInvertHue, {1, 1, 0, 0}), {1, 0, 1, 1}, 0);
  ExpectNear(Invert(kInvertHue, {1, 0.3, 0.3, 0.3}), {1, 0.3, 0.3, 0.3}, 1e-7);
  ExpectNear(Invert(kInvertSaturation, {1, 1, 0, 0}), {1, 0.5, 0.5, 0.5}, 0);
  // The grey has lost its hue and returns as red, so inverting saturation twice does not restore a
  // colour of another hue.
  ExpectNear(Invert(kInvertSaturation, {1, 0.5, 0.5, 0.5}), {1, 1, 0, 0}, 0);
  ExpectNear(Invert(kInvertLightness, {1, 1, 0, 0}), {1, 1, 0, 0}, 0);
  ExpectNear(Invert(kInvertLightness, {1, 0.25, 0.25, 0.25}), {1, 0.75, 0.75, 0.75}, 0);
  ExpectNear(Invert(kInvertLuminance, {1, 1, 1, 1}), {1, 0, 0, 0}, 1e-6);
  ExpectNear(Invert(kInvertLuminance, {1, 0.3, 0.3, 0.3}), {1, 0.7, 0.7, 0.7}, 1e-6);
}

#elif defined(KRV_BUILD_8BIT)

TEST(InvertPass, Known8BitValues) {
  ExpectNear(Invert(kInvertRGB, {200, 51, 128, 255}), {200, 204, 127, 0}, 0);
  ExpectNear(Invert(kInvertRGBA, {200, 51, 128, 255}), {55, 204, 127, 0}, 0);
  // Half lightness is 127.5: grey 128 lies above it, its inversion 127 below.
  ExpectNear(Invert(kInvertHLS, {255, 128, 128, 128}), {255, 0, 254, 254}, 0);
  ExpectNear(Invert(kInvertSaturation, {255, 128, 128, 128}), {255, 255, 1, 1}, 0);
  // Red has lightness 127.5, and the grey left without saturation is truncated to 127.
  ExpectNear(Invert(kInvertSaturation, {255, 255, 0, 0}), {255, 127, 127, 127}, 0);
  ExpectNear(Invert(kInvertLuminance, {255, 255, 255, 255}), {255, 0, 0, 0}, 0);
}

#else

TEST(InvertPass, Known16BitValues) {
  ExpectNear(Invert(kInvertRGB, {32768, 0, 16384, 32768}), {32768, 32768, 16384, 0}, 0);
  // A value above white inverts to 0, not round to the top of the word.
  ExpectNear(Invert(kInvertRed, {32768, 32771, 5, 5}), {32768, 0, 5, 5}, 0);
  // Half lightness is 16386 here: greys either side of it.
  ExpectNear(Invert(kInvertHLS, {32768, 16384, 16384, 16384}), {32768, 0, 32768, 32768}, 0);
  ExpectNear(Invert(kInvertHLS, {32768, 16385, 16385, 16385}), {32768, 0, 32766, 32766}, 0);
  // 16385 is below 16386, so full saturation doubles it to 32770, above white. Reference clamps
  // the same colour to 32768, more than the grid's tolerance away, so this grey cannot simply join
  // the grid's levels.
  ExpectNear(Invert(kInvertSaturation, {32768, 16385, 16385, 16385}), {32768, 32770, 0, 0}, 0);
  // Above the dividing line the larger value is white itself and the smaller is 2 * 16387 - 32768
  // = 6.
  ExpectNear(Invert(kInvertSaturation, {32768, 16387, 16387, 16387}), {32768, 32768, 6, 6}, 0);
  ExpectNear(Invert(kInvertSaturation, {32768, 32768, 0, 0}), {32768, 16384, 16384, 16384}, 0);
}

#endif

}  // namespace

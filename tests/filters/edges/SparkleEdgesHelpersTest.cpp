// The helpers of the Sparkle Edges passes against their formulas worked out here in double:
// the grid draws, the orbit table, the colour mix, the flash envelope, the star coverage and
// the four ways a sparkle and the map view are composited.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "filters/edges/sparkleedges/SparkleColor.h"
#include "filters/edges/sparkleedges/SparkleDraws.h"
#include "filters/edges/sparkleedges/SparkleEdgesPass.h"
#include "filters/edges/sparkleedges/SparklePixel.h"
#include "platform/math/random/KRVRandomAdvanced.h"

namespace {

using namespace SparkleEdgesFilterNS;

// Draw n of grid point (i, j) for a seed, straight from the description of the hash.
uint32_t ReferenceWord(int32_t seed, int32_t i, int32_t j, int n) {
  const uint32_t s = uint32_t(seed) + 69u;
  const uint32_t row = ((s >> 16) + s * 314159269u) % 32u;
  const uint32_t m = KRVRandomAdvanced::sCongruentialPairs[row].multiplier;
  const uint32_t q = KRVRandomAdvanced::sCongruentialPairs[row].increment;
  uint32_t k = 0;
  if (m % 2u == 1u) {
    uint32_t even = m - 1u;
    while (even != 0 && (even & 1u) == 0) {
      even >>= 1;
      ++k;
    }
  }
  const uint32_t fi = i == 0 ? 11828183u : uint32_t(int64_t(i) * 271828183 & 0xFFFFFFFF);
  const uint32_t di = i == 0 ? 46203u : fi >> 8;
  const uint32_t ej = j == 0 ? 14159267u : uint32_t(int64_t(j) * 314159261 & 0xFFFFFFFF);
  const uint32_t dj = j == 0 ? 55309u : ej >> 8;
  const uint32_t p = fi * ej;
  const uint32_t t = p | (((p >> 16) + 1u) * (p >> 16));
  uint32_t mn = 1;
  for (int c = 0; c < n; ++c) mn *= m;
  return mn * s * (di + dj) * t + ((mn - 1u) >> k) * q;
}

TEST(SparkleEdgesHelpers, DrawsAreTheGridHashBitForBit) {
  const int32_t points[] = {-20, -1, 0, 1, 20};
  for (int32_t seed : {0, 1, 31999}) {
    SparkleDraws draws(seed);
    for (int32_t i : points)
      for (int32_t j : points) {
        draws.At(i, j);
        for (int n = 1; n <= 9; ++n) {
          const uint32_t want = ReferenceWord(seed, i, j, n);
          ASSERT_EQ(draws.Word(n), want) << seed << " " << i << "," << j << " n" << n;
          EXPECT_EQ(draws.Unit(n), float(double(want & 0x7FFFFF) / 8388608.0));
        }
      }
  }
  // Stateless: a point drawn again after others gives the same words.
  SparkleDraws draws(7);
  draws.At(3, -4);
  const uint32_t first = draws.Word(5);
  draws.At(0, 0);
  draws.At(3, -4);
  EXPECT_EQ(draws.Word(5), first);
}

TEST(SparkleEdgesHelpers, OrbitTableIsTwentyPointsOnOneRose) {
  float x[kOrbitSlots], y[kOrbitSlots];
  const float time = 1.75f, speed = 2.0f, size = 5.0f, sx = 0.9f, sy = 1.0f;
  SparkleEdgesPass::SetupOrbitTable(x, y, time, speed, size, sx, sy);
  for (int i = 0; i < kOrbitSlots; ++i) {
    const double theta = double(float(i * 0.29 * std::numbers::pi + double(speed) * double(time)));
    EXPECT_NEAR(x[i], std::cos(1.6 * theta) * std::sin(theta) * size / sx, 1e-5) << i;
    EXPECT_NEAR(y[i], std::sin(1.6 * theta) * std::sin(theta) * size / sy, 1e-5) << i;
  }
}

// The colour rule in double: hue, lightness and saturation of each colour, jittered, mixed.
struct RefHLS {
  double h, l, s;
};
RefHLS RefFrom(double r, double g, double b) {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  if (mx == mn) return {0, l, 0};
  const double d = mx - mn, s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  const double h = r == mx ? (g - b) / d : g == mx ? (b - r) / d + 2 : (r - g) / d + 4;
  return {h / 6, l, s};
}
std::array<double, 3> RefBack(double h, double l, double s) {
  if (s == 0) return {l, l, l};
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
  auto ch = [&](double deg) {
    deg = std::fmod(deg, 360);
    if (deg < 0) deg += 360;
    if (deg < 60) return p + (q - p) * deg / 60;
    if (deg < 180) return q;
    if (deg < 240) return p + (q - p) * (240 - deg) / 60;
    return p;
  };
  return {ch(h * 360 + 120), ch(h * 360), ch(h * 360 - 120)};
}
std::array<double, 3> RefMix(const std::array<double, 3>& a, const std::array<double, 3>& b, double r, double w,
                             const double u[6]) {
  RefHLS A = RefFrom(a[0], a[1], a[2]), B = RefFrom(b[0], b[1], b[2]);
  double ha = A.s < 0.0001 ? B.h : A.h, hb = A.s < 0.0001 ? B.h : (B.s < 0.0001 ? A.h : B.h);
  ha += (u[0] - 0.5) * r;
  hb += (u[1] - 0.5) * r;
  if (ha - hb >= 0.5) hb += 1;
  if (hb - ha >= 0.5) ha += 1;
  double la = std::min(A.l + (u[2] - 0.5) * r, 1.0), lb = std::min(B.l + (u[3] - 0.5) * r, 1.0);
  double ca = la < 0 ? 0 : 1 - std::fabs(2 * la - 1), cb = lb < 0 ? 0 : 1 - std::fabs(2 * lb - 1);
  la = std::max(la, 0.0);
  lb = std::max(lb, 0.0);
  const double sa = std::clamp(A.s + (u[4] - 0.5) * r, 0.0, 1.0), sb = std::clamp(B.s + (u[5] - 0.5) * r, 0.0, 1.0);
  double h = ha * w + hb * (1 - w);
  h -= std::floor(h);
  const double l = la * w + lb * (1 - w);
  const double s = (sa * w * ca + sb * (1 - w) * cb) / (ca * w + cb * (1 - w) + 0.00001);
  return RefBack(h, l, s);
}

TEST(SparkleEdgesHelpers, ColourMixFollowsTheRule) {
  // Red and blue half and half meet the short way round, at magenta.
  const PixFloat red{{1, 1, 0, 0}}, blue{{1, 0, 0, 1}};
  const PixFloat magenta = SparkleColorMix(red, blue, 0).Mix(0.5, {});
  EXPECT_NEAR(magenta.red, 1, 1e-4);
  EXPECT_NEAR(magenta.green, 0, 1e-4);
  EXPECT_NEAR(magenta.blue, 1, 1e-4);
  EXPECT_EQ(magenta.alpha, 1.0f);
  // White with white stays white; a grey takes the other colour's hue.
  const PixFloat white{{1, 1, 1, 1}};
  const PixFloat w = SparkleColorMix(white, white, 0).Mix(0.5, {});
  EXPECT_FLOAT_EQ(w.red, 1);
  EXPECT_FLOAT_EQ(w.blue, 1);

  struct Case {
    std::array<double, 3> a, b;
    double r, w;
    double u[6];
  } cases[] = {
      {{0.9, 0.2, 0.1}, {0.1, 0.3, 0.8}, 0.0, 0.25, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
      {{0.9, 0.2, 0.1}, {0.1, 0.3, 0.8}, 1.0, 0.7, {0.1, 0.9, 0.3, 0.8, 0.2, 0.6}},
      {{0.5, 0.5, 0.5}, {0.2, 0.9, 0.4}, 0.4, 0.5, {0.95, 0.05, 0.7, 0.1, 0.99, 0.0}},
      {{1.0, 1.0, 0.0}, {1.0, 1.0, 1.0}, 5.0, 0.1, {0.0, 1.0, 0.0, 1.0, 0.3, 0.4}},
      {{0.0, 0.0, 0.0}, {0.3, 0.1, 0.6}, 2.0, 0.9, {0.6, 0.2, 0.2, 0.9, 0.5, 0.1}},
  };
  for (const Case& c : cases) {
    const PixFloat a{{1, float(c.a[0]), float(c.a[1]), float(c.a[2])}};
    const PixFloat b{{1, float(c.b[0]), float(c.b[1]), float(c.b[2])}};
    ColorJitter j;
    j.hueA = c.u[0], j.hueB = c.u[1], j.lightA = c.u[2], j.lightB = c.u[3], j.satA = c.u[4], j.satB = c.u[5];
    const PixFloat got = SparkleColorMix(a, b, c.r).Mix(c.w, j);
    const double fa[3] = {a.red, a.green, a.blue}, fb[3] = {b.red, b.green, b.blue};
    const auto want = RefMix({fa[0], fa[1], fa[2]}, {fb[0], fb[1], fb[2]}, c.r, c.w, c.u);
    EXPECT_NEAR(got.red, want[0], 1e-5) << c.r << " " << c.w;
    EXPECT_NEAR(got.green, want[1], 1e-5) << c.r << " " << c.w;
    EXPECT_NEAR(got.blue, want[2], 1e-5) << c.r << " " << c.w;
  }
}

TEST(SparkleEdgesHelpers, FlashEnvelopeOverOneCycle) {
  for (float v : {0.0001f, 0.2f, 0.5f, 0.75f, 0.9999f}) {
    for (float fade : {0.0f, 1.0f}) {
      const FlashEnvelope e(v, fade);
      EXPECT_NEAR(e.At(0.0f), 0.5, 1e-5) << v << " " << fade;
      double sum = 0;
      const int n = 200000;
      for (int k = 0; k < n; ++k) {
        const double value = e.At(float((k + 0.5) / n));
        ASSERT_GE(value, -1e-6);
        ASSERT_LE(value, 1 + 1e-5);
        sum += value;
      }
      EXPECT_NEAR(sum / n, v, 2e-4) << v << " " << fade;
    }
  }
  // Without the fade a sparkle switches within 0.0001 of a cycle: at v = 0.5 it is off over
  // the first half and on over the second.
  const FlashEnvelope sharp(0.5f, 0.0f);
  EXPECT_EQ(sharp.At(0.0001f), 0.0f);
  EXPECT_EQ(sharp.At(0.4998f), 0.0f);
  EXPECT_EQ(sharp.At(0.5001f), 1.0f);
  EXPECT_EQ(sharp.At(0.9998f), 1.0f);
  // With it, the rise over the middle and the fall at the ends are linear over the ramp f:
  // at v = 0.5, f = 0.5, the fall from 0.5 to 0 over the first quarter, the rise over the
  // middle half, the fall from 1 to 0.5 over the last quarter.
  const FlashEnvelope soft(0.5f, 1.0f);
  EXPECT_NEAR(soft.At(0.125f), 0.25, 1e-6);
  EXPECT_NEAR(soft.At(0.375f), 0.25, 1e-6);
  EXPECT_NEAR(soft.At(0.625f), 0.75, 1e-6);
  EXPECT_NEAR(soft.At(0.875f), 0.75, 1e-6);
  const FlashEnvelope brief(0.2f, 1.0f);  // f = 0.2: off until 0.7, on from 0.9
  EXPECT_EQ(brief.At(0.5f), 0.0f);
  EXPECT_NEAR(brief.At(0.8f), 0.5, 1e-5);
  EXPECT_NEAR(brief.At(0.95f), 0.75, 1e-5);
}

TEST(SparkleEdgesHelpers, StarCoverage) {
  const float a = 0.8f, h = 5.0f, v = 3.0f;
  EXPECT_FLOAT_EQ(StarCoverage(a, 0, 0, h, v), a);
  EXPECT_NEAR(StarCoverage(a, 2 * a * h, 0, h, v), 0.0, 1e-6);
  EXPECT_NEAR(StarCoverage(a, 0, 2 * a * v, h, v), 0.0, 1e-6);
  for (auto [dx, dy] : {std::pair{1.0, 1.0}, {3.0, 0.5}, {0.2, 2.5}}) {
    const double want = a - 0.5 * (dx / h + dy / v + dx * dy / (h * v));
    EXPECT_NEAR(StarCoverage(a, float(dx), float(dy), h, v), want, 1e-6);
  }
}

TEST(SparkleEdgesHelpers, CompositeOptionsFollowTheirFormulas) {
  const Fraction d{0.6f, 0.2f, 0.5f, 0.9f};
  const PixFloat c{{1.0f, 0.9f, 0.8f, 0.1f}};
  const double q = 0.35, as = 0.7, so = 0.8;
  const double dc[3] = {d.r, d.g, d.b}, cc[3] = {c.red, c.green, c.blue};
  auto expect = [](const Fraction& got, double a, const double* col) {
    EXPECT_NEAR(got.a, a, 1e-6);
    EXPECT_NEAR(got.r, col[0], 1e-6);
    EXPECT_NEAR(got.g, col[1], 1e-6);
    EXPECT_NEAR(got.b, col[2], 1e-6);
  };
  {
    const double a = q + d.a * (1 - q);
    double col[3];
    for (int k = 0; k < 3; ++k) col[k] = (cc[k] * q + dc[k] * d.a * (1 - q)) / a;
    expect(CompositeSparkle(kMatteOnTop, d, c, float(q), float(as), float(so)), a, col);
    expect(CompositeSparkle(7, d, c, float(q), float(as), float(so)), a, col);  // a damaged item
  }
  {
    const double a = d.a + q * (1 - d.a);
    double col[3];
    for (int k = 0; k < 3; ++k) col[k] = (dc[k] * d.a + cc[k] * q * (1 - d.a)) / a;
    expect(CompositeSparkle(kMatteBehind, d, c, float(q), float(as), float(so)), a, col);
  }
  expect(CompositeSparkle(kKeySparkles, d, c, float(q), float(as), float(so)), d.a * (1 - q), dc);
  expect(CompositeSparkle(kKeyInverse, d, c, float(q), float(as), float(so)), (d.a + q * as) * so, dc);
  expect(CompositeSparkle(kKeyInverse, d, c, 0.00005f, float(as), float(so)), d.a, dc);
  // The key's alpha is not limited: overlapping sparkles add up past full in the float
  // build; the integer builds hold their channels at full.
  const Fraction keyed = CompositeSparkle(kKeyInverse, {0.9f, 0.1f, 0.1f, 0.1f}, c, 1.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(keyed.a, 1.9f);
  EXPECT_NEAR(double(FromFraction(keyed).alpha), BuildTraits::kIsInteger ? double(BuildTraits::kWhite) : 1.9, 1e-6);
  // Nothing under nothing is transparent.
  const Fraction none{0, 0.3f, 0.3f, 0.3f};
  const double zero[3] = {0, 0, 0};
  expect(CompositeSparkle(kMatteBehind, none, c, 0.0f, 0, 1), 0, zero);

  // The map view.
  const Fraction s = d;
  const double n = 0.4;
  struct View {
    int32_t option;
    double a, wt, ws;
  } views[] = {{kMatteOnTop, s.a * (1 - n) + n, n, s.a * (1 - n)},
               {kKeySparkles, s.a * (1 - n) + n, n, s.a * (1 - n)},
               {kMatteBehind, s.a + n * (1 - s.a), n * (1 - s.a), s.a},
               {kKeyInverse, n * s.a + (1 - n), 1 - n, s.a * n},
               {-3, s.a * (1 - n) + n, n, s.a * (1 - n)}};
  for (const View& view : views) {
    double col[3];
    for (int k = 0; k < 3; ++k) col[k] = (cc[k] * view.wt + dc[k] * view.ws) / view.a;
    SCOPED_TRACE(view.option);
    expect(ShowMapPixel(view.option, s, c, float(n)), view.a, col);
  }
}

}  // namespace

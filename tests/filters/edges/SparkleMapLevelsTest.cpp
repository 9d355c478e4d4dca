// The integer builds' map view of Sparkle Edges: the tint on channel levels and the three
// composite cases, against the formulas worked out here in double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "filters/edges/sparkleedges/SparkleMapLevels.h"

namespace {

using namespace SparkleEdgesFilterNS;

#if !defined(KRV_BUILD_FLOAT)

constexpr double kS = double(BuildTraits::kWhite);
constexpr double kHalf = kS == 255 ? 127.5 : 16386.0;

struct Hls {
  double h, l, s;
};

// Hue in turns from the largest channel, lightness in levels, saturation a fraction.
Hls ToHls(const double (&c)[3]) {
  const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
  Hls out{0, (mx + mn) / 2, 0};
  if (mx == mn) return out;
  const double d = mx - mn;
  out.s = out.l <= kHalf ? d / (mx + mn) : d / (2 * kS - mx - mn);
  const double h = c[0] == mx ? (c[1] - c[2]) / d : c[1] == mx ? (c[2] - c[0]) / d + 2 : (c[0] - c[1]) / d + 4;
  out.h = h / 6;
  return out;
}

// The hue ramp as one expression: up over 0 .. 60 degrees, q to 180, down to 240, p beyond.
double Channel(double p, double q, double deg) {
  deg -= 360 * std::floor(deg / 360);
  const double t = std::clamp(std::min(deg, 240 - deg) / 60, 0.0, 1.0);
  return t == 1 ? q : p + (q - p) * t;
}

// The half-and-half tint of colours a and b (levels), channels truncated.
void Tint(const double (&a)[3], const double (&b)[3], double (&out)[3]) {
  const Hls x = ToHls(a), y = ToHls(b);
  double ha = x.s < 0.0001 ? y.h : x.h, hb = y.s < 0.0001 ? ha : y.h;
  if (ha - hb >= 0.5) hb += 1;
  if (hb - ha >= 0.5) ha += 1;
  double h = (ha + hb) / 2;
  h -= std::floor(h);
  const double wa = 1 - std::fabs(2 * x.l / kS - 1), wb = 1 - std::fabs(2 * y.l / kS - 1);
  const double s = (x.s * 0.5 * wa + y.s * 0.5 * wb) / (wa * 0.5 + wb * 0.5 + 0.00001);
  const double l = (x.l + y.l) / 2;
  if (s == 0) {
    out[0] = out[1] = out[2] = std::trunc(l);
    return;
  }
  const double q = l < kHalf ? l * (1 + s) : l + s * kS - l * s, p = 2 * l - q;
  const double deg[3] = {h * 360 + 120, h * 360, h * 360 - 120};
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(std::trunc(Channel(p, q, deg[i])), 0.0, kS);
}

Pix RawLevels(double a, const double (&c)[3]) {
  Pix p;
  p.alpha = PixelTraits<Pix>::Channel(a);
  p.red = PixelTraits<Pix>::Channel(c[0]);
  p.green = PixelTraits<Pix>::Channel(c[1]);
  p.blue = PixelTraits<Pix>::Channel(c[2]);
  return p;
}

PixFloat Fractions(double r, double g, double b) {
  return PixFloat{{1.0f, float(r / kS), float(g / kS), float(b / kS)}};
}

TEST(SparkleMapLevels, TintOnChannelLevels) {
  const double half = std::floor(kS / 2), third = std::floor(kS / 3), most = std::floor(200 * kS / 255);
  const double colours[][3] = {{kS, 0, 0}, {0, 0, kS},      {kS, kS, kS}, {half, half, half},
                               {kS, third, 0}, {10, most, 90}, {0, 0, 0},    {kS, 2, 2}};
  for (const auto& a : colours)
    for (const auto& b : colours) {
      double want[3];
      Tint(a, b, want);
      const Pix got = MapTintLevels(Fractions(a[0], a[1], a[2]), Fractions(b[0], b[1], b[2]), 0.0);
      EXPECT_EQ(got.alpha, kS);
      const double channels[3] = {double(got.red), double(got.green), double(got.blue)};
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(channels[i], want[i]) << a[0] << "," << a[1] << "," << a[2] << " with " << b[0] << ","
                                               << b[1] << "," << b[2] << " channel " << i;
    }
  // Red and blue meet the short way round, at magenta; the saturation's 0.00001 in the
  // weights leaves it a hair below 1, and truncation takes the top level off.
  const Pix magenta = MapTintLevels(Fractions(kS, 0, 0), Fractions(0, 0, kS), 0.0);
  const double top = std::trunc(kS / 2 * (1 + 1 / 1.00001));
  EXPECT_EQ(top, kS - 1);
  EXPECT_EQ(magenta.red, top);
  EXPECT_EQ(magenta.green, 0);
  EXPECT_EQ(magenta.blue, top);
}

// One pixel of the map view, straight from the three cases.
void MapPixel(int option, const double (&s)[4], const double (&k)[3], double p, double (&out)[4]) {
  const bool least = !(p >= 0.0001);
  const double sa = s[0];
  double u;
  double c[3];
  if (option == 1) {
    const double n = least ? 0.0001 : std::min(p, 1.0), b = 1 - sa / kS;
    u = std::trunc(sa + n * b * kS + 0.5);
    for (int i = 0; i < 3; ++i) c[i] = u > 0 ? (s[i + 1] * sa + k[i] * n * kS * b) / u : 0;
  } else {
    double q, r, a;
    if (option == 0 || option == 2) {
      q = least ? 0.0001 : std::min(p, 1.0);
      r = 1 - q;
      a = kS * q;
    } else {
      r = least ? 0.0001 : std::min(p, 1.0);
      q = 1 - r;
      a = least && kS == 255 ? 254.9745 : kS * q;
    }
    u = std::trunc(a + sa * r + 0.5);
    if (u < 1) u = 0;
    for (int i = 0; i < 3; ++i) c[i] = u > 0 ? (k[i] * q * kS + s[i + 1] * sa * r) / u : 0;
  }
  out[0] = std::min(u, kS);
  for (int i = 0; i < 3; ++i) out[i + 1] = u > 0 ? std::clamp(std::trunc(c[i] + 0.5), 0.0, kS) : 0;
}

TEST(SparkleMapLevels, CompositeCasesFollowTheirFormulas) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double strengths[] = {-1, 0, 0.00005, 0.0001, 0.003, 0.3, 0.77, 1, 2.5, nan};
  const double k[3] = {kS, std::floor(kS * 0.4), 0};
  const Pix tint = RawLevels(kS, k);
  uint32_t state = 5;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return double((state >> 8) % uint32_t(kS + 1));
  };
  for (int option : {0, 1, 2, 3, 9})
    for (double p : strengths)
      for (int n = 0; n < 60; ++n) {
        double s[4] = {next(), next(), next(), next()};
        if (n == 0) s[0] = 0;
        if (n == 1) s[0] = kS;
        Pix source;
        source.alpha = PixelTraits<Pix>::Channel(s[0]);
        source.red = PixelTraits<Pix>::Channel(s[1]);
        source.green = PixelTraits<Pix>::Channel(s[2]);
        source.blue = PixelTraits<Pix>::Channel(s[3]);
        double want[4];
        MapPixel(option, s, k, p, want);
        const Pix got = ShowMapLevels(option, source, tint, float(p));
        const double channels[4] = {double(got.alpha), double(got.red), double(got.green), double(got.blue)};
        // Worked out here in double, in the renderer in single precision: a colour at a half
        // may round either way.
        for (int i = 0; i < 4; ++i)
          ASSERT_NEAR(channels[i], want[i], 1.0)
              << "option " << option << " strength " << p << " source " << s[0] << "," << s[1] << " channel " << i;
        EXPECT_EQ(channels[0], want[0]) << "option " << option << " strength " << p << " alpha " << s[0];
      }
}

// A strength of 0 over an opaque source keeps the source, give or take the 0.0001 share of
// the tint (a third of a level in the 16-bit build).
TEST(SparkleMapLevels, NoStrengthShowsTheSource) {
  const double k[3] = {kS, kS, kS};
  const Pix tint = RawLevels(kS, k);
  Pix source;
  source.alpha = PixelTraits<Pix>::Channel(kS);
  source.red = PixelTraits<Pix>::Channel(std::floor(kS * 0.2));
  source.green = 0;
  source.blue = PixelTraits<Pix>::Channel(kS);
  for (int option : {0, 2}) {
    const Pix got = ShowMapLevels(option, source, tint, 0.0f);
    EXPECT_EQ(got.alpha, source.alpha);
    EXPECT_NEAR(double(got.red), double(source.red), kS == 255 ? 0 : 4);
    EXPECT_NEAR(double(got.green), 0, kS == 255 ? 0 : 4);
    EXPECT_EQ(got.blue, source.blue);
  }
}

#endif

}  // namespace

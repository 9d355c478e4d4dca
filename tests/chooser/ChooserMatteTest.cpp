#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "PixelChooserTestSupport.h"

// The matte modes: each pixel's value or distance weighed by the edge modes, checked against
// a direct formula in doubles, and the integer builds against it within their scales.
namespace {

using namespace ChooserTest;

std::vector<double> Weigh(const PcParms& parms, const std::vector<Pix>& pixels) {
  PixWorld source = RowOf(pixels);
  PixelChooser chooser(0, parms, source, nullptr, 100, nullptr);
  return WeightsOf(chooser);
}

// ---- Edge modes on a channel --------------------------------------------------------------

TEST(ChooserMatte, RedBandWithRampsInsideAndOutside) {
  auto reds = [](std::initializer_list<int> levels) {
    std::vector<Pix> out;
    for (int v : levels) out.push_back(Rgb(v / 255.0, 0.3, 0.7));
    return out;
  };
  const std::vector<double> inside = Weigh(MatteParms(kChooseRed, 100, 200, 20), reds({90, 110, 150, 190, 210}));
  const std::vector<double> outside = Weigh(MatteParms(kChooseRed, 100, 200, 20, true), reds({70, 90, 150, 210, 230}));
  const double expectedInside[] = {0, 0.5, 1, 0.5, 0}, expectedOutside[] = {1, 0.5, 0, 0.5, 1};
  // 16-bit values are truncated to 0..4096 and the thresholds rounded: 1.5 steps of a ramp of 321.
  const double tolerance = BuildTraits::kIsInteger ? 6.0 / 1024 : 1e-5;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(inside[i], expectedInside[i], tolerance) << i;
    EXPECT_NEAR(outside[i], expectedOutside[i], tolerance) << i;
  }
  // Without softness every value is in or out.
  for (bool invert : {false, true}) {
    for (double w : Weigh(MatteParms(kChooseRed, 100, 200, 0, invert), reds({99, 100, 101, 150, 199, 200, 201})))
      EXPECT_TRUE(w == 0.0 || w == 1.0) << w;
  }
}

// An inverted range from 0 without softness chooses exactly the values above high, fully.
// The values are those of the pixels as stored in the build.
TEST(ChooserMatte, InvertedFromZeroChoosesExactlyAboveHigh) {
  auto f = [](double c) { return double(c) / double(kBuildWhiteLevel); };
  struct Case {
    PixelChoice mode;
    float high;
    std::function<Pix(int)> at;             // a pixel near level v
    std::function<double(const Pix&)> value;  // its value on the range's scale
  } cases[] = {
      {kChooseLuma, 100, [](int v) { return Grey(v / 255.0); }, [&](const Pix& p) { return f(p.red) * 255; }},
      {kChooseRed, 100, [](int v) { return Rgb(v / 255.0, 0.9, 0.1); }, [&](const Pix& p) { return f(p.red) * 255; }},
      {kChooseGreen, 100, [](int v) { return Rgb(0.9, v / 255.0, 0.1); },
       [&](const Pix& p) { return f(p.green) * 255; }},
      {kChooseBlue, 100, [](int v) { return Rgb(0.2, 0.9, v / 255.0); }, [&](const Pix& p) { return f(p.blue) * 255; }},
      {kChooseAlpha, 100, [](int v) { return Rgb(0.2, 0.9, 0.4, v / 255.0); },
       [&](const Pix& p) { return f(p.alpha) * 255; }},
      {kChooseLightness, 128, [](int v) { return Grey(v / 256.0); }, [&](const Pix& p) { return f(p.red) * 256; }},
  };
  for (const Case& c : cases) {
    std::vector<Pix> pixels;
    for (int v = int(c.high) - 6; v <= int(c.high) + 6; ++v) pixels.push_back(c.at(v));
    const std::vector<double> w = Weigh(MatteParms(c.mode, 0, c.high, 0, true), pixels);
    for (size_t i = 0; i < pixels.size(); ++i) {
      const double v = c.value(pixels[i]);
      EXPECT_EQ(w[i], v > c.high + 1e-3 ? 1.0 : 0.0) << "mode " << c.mode << " value " << v;
    }
  }
}

TEST(ChooserMatte, HueRangeAcrossZeroChoosesBothSides) {
  std::vector<Pix> pixels;
  std::vector<double> hues;
  for (double h : {0.0, 5.0, 10.0, 14.0, 180.0, 340.0, 346.0, 350.0, 355.0}) {
    // Full saturation and value at hue h.
    auto channel = [h](double n) {
      const double k = std::fmod(n + h / 60.0, 6.0);
      return 1.0 - std::max(0.0, std::min({k, 4.0 - k, 1.0}));
    };
    pixels.push_back(Rgb(channel(5), channel(3), channel(1)));
    hues.push_back(h);
  }
  const std::vector<double> w = Weigh(MatteParms(kChooseHue, 350, 370, 0), pixels);
  for (size_t i = 0; i < hues.size(); ++i)
    EXPECT_EQ(w[i], (hues[i] <= 10.0 || hues[i] >= 350.0) ? 1.0 : 0.0) << "hue " << hues[i];
}

TEST(ChooserMatte, GreyHasNoHueNorSaturation) {
  const std::vector<Pix> greys = {Grey(0), Grey(0.3), Grey(1)};
  // Saturation up to 0 and hue 0 .. 0 choose every grey; saturation above 0 none.
  for (double w : Weigh(MatteParms(kChooseSaturation, 0, 0.5f, 0), greys)) EXPECT_EQ(w, 1.0);
  for (double w : Weigh(MatteParms(kChooseSaturation, 0, 0.5f, 0, true), greys)) EXPECT_EQ(w, 0.0);
  for (double w : Weigh(MatteParms(kChooseHue, 0, 0.5f, 0), greys)) EXPECT_EQ(w, 1.0);
  for (double w : Weigh(MatteParms(kChooseHue, 1, 359, 0), greys)) EXPECT_EQ(w, 0.0);
}

#if defined(KRV_BUILD_FLOAT)
// Channel modes weigh values beyond 0..1 as they are; distances clamp the pixel first.
TEST(ChooserMatte, ChannelModesTakeValuesBeyondWhiteDistancesClamp) {
  const std::vector<Pix> bright = {Rgb(1.5, 0, 0), Rgb(1.0, 0, 0)};
  const std::vector<double> red = Weigh(MatteParms(kChooseRed, 300, 400, 0), bright);
  EXPECT_EQ(red[0], 1.0);
  EXPECT_EQ(red[1], 0.0);
  PixWorld source = RowOf(bright);
  PixelChooser diff(0, MatteParms(kChooseRGBDiff, 0, 100, 0), source, nullptr, 100, nullptr);
  EXPECT_FLOAT_EQ(diff.RGBdiff(bright[0]), diff.RGBdiff(bright[1]));
  EXPECT_FLOAT_EQ(diff.RGBdiff(bright[0]), 1.0f);
  // Saturation divides by max + min (or 2 minus it), which such channels can make 0: those
  // pixels weigh as grey instead of as a division by zero.
  const std::vector<double> saturation =
      Weigh(MatteParms(kChooseSaturation, 0, 128, 0), {Rgb(-0.5, 0.5, 0), Rgb(1.5, 0.5, 1.0), Rgb(1, 0, 0)});
  EXPECT_EQ(saturation[0], 1.0);
  EXPECT_EQ(saturation[1], 1.0);
  EXPECT_EQ(saturation[2], 0.0);
}
#endif

// Pure red against pure green, and RGB differences against black.
TEST(ChooserMatte, DistancesOfPureColours) {
  PixWorld source = RowOf({Grey(0)});
  auto chooser = [&](PixelChoice mode) {
    PcParms p = MatteParms(mode, 0, 100, 0);
    p.color = PcColor{255, 0, 255, 0};
    return std::make_unique<PixelChooser>(0, p, source, nullptr, 100, nullptr);
  };
  const Pix red = Rgb(1, 0, 0);
  PcParms black = MatteParms(kChooseRGBDiff, 0, 100, 0);
  PixelChooser rgb(0, black, source, nullptr, 100, nullptr);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_NEAR(chooser(kChooseLegacyHSLDiff)->HSLdiff(red), 0.22222, 1e-5);
  EXPECT_NEAR(chooser(kChooseLegacyHueDiff)->HueDiff(red), 0.666667, 1e-6);
  EXPECT_NEAR(chooser(kChooseLegacyChromaDiff)->ChromaDiff(red), 0.333333, 1e-6);
  EXPECT_NEAR(chooser(kChooseHSLDiff)->HSLdiff(red), 0.416663, 1e-6);
  EXPECT_NEAR(chooser(kChooseHueDiff)->HueDiff(red), 2.08331, 1e-5);
  EXPECT_NEAR(chooser(kChooseChromaDiff)->ChromaDiff(red), 0.347913, 1e-6);
  EXPECT_NEAR(rgb.RGBdiff(Rgb(0, 0, 1)), 1.0 / 3.0, 1e-6);  // only blue is divided by 3
  EXPECT_NEAR(rgb.RGBdiff(red), 1.0, 1e-6);
#else
  // Distances with 1024 for 1, truncated once at the end.
  EXPECT_EQ(chooser(kChooseLegacyHSLDiff)->HSLdiff(red), 227);     // 120 x 1024/180 x 0.33333
  EXPECT_EQ(chooser(kChooseLegacyHueDiff)->HueDiff(red), 682);     // 120 x 1024/180
  EXPECT_EQ(chooser(kChooseLegacyChromaDiff)->ChromaDiff(red), 341);  // 120 x 1024/360
  EXPECT_EQ(chooser(kChooseHSLDiff)->HSLdiff(red), 426);
  EXPECT_EQ(chooser(kChooseHueDiff)->HueDiff(red), 2133);
  EXPECT_EQ(chooser(kChooseChromaDiff)->ChromaDiff(red), 356);
  // RGB differences on the channel scale of their thresholds.
#if defined(KRV_BUILD_8BIT)
  EXPECT_EQ(rgb.RGBdiff(Rgb(0, 0, 1)), 1360);
  EXPECT_EQ(rgb.RGBdiff(red), 4080);
#else
  EXPECT_EQ(rgb.RGBdiff(Rgb(0, 0, 1)), 1365);
  EXPECT_EQ(rgb.RGBdiff(red), 4096);
#endif
  // A saturation difference of 1/2 and a lightness difference of 1/4 (grey 0.75 against 0.5).
  PixWorld greySource = RowOf({Grey(0)});
  PcParms p = MatteParms(kChooseLegacyHSLDiff, 0, 100, 0);
  p.color = PcColor{255, 128, 128, 128};
  PixelChooser grey(0, p, greySource, nullptr, 100, nullptr);
  EXPECT_NEAR(grey.HSLdiff(Grey(0.75)), 0.2490196 * 1024 * 0.33333, 1.5);
#endif
}

// The levels of a mask chooser: luma from 50 with a ramp of 150 and a far high.
TEST(ChooserMatte, LevelsRampFromLowOverSoftness) {
  const PcParms levels = MatteParms(kChooseLuma, 50, 1448.1547f, 150);
  const std::vector<double> w = Weigh(levels, {Grey(50 / 255.0), Grey(125 / 255.0), Grey(200 / 255.0), Grey(1.0)});
  const double tolerance = BuildTraits::kIsInteger ? 1.0 / 1024 : 1e-5;
  EXPECT_NEAR(w[0], 0.0, tolerance);
  EXPECT_NEAR(w[1], 0.5, tolerance);
  EXPECT_NEAR(w[2], 1.0, tolerance);
  EXPECT_NEAR(w[3], 1.0, tolerance);
#if !defined(KRV_BUILD_FLOAT)
  Pix grey = Grey(125 / 255.0);
#if defined(KRV_BUILD_16BIT)
  grey.red = grey.green = grey.blue = 16062;
#endif
  PixWorld source = RowOf({grey});
  PixelChooser chooser(0, levels, source, nullptr, 100, nullptr);
  chooser.MakePixelChooserMap(false, nullptr);
#if defined(KRV_BUILD_8BIT)
  EXPECT_EQ(chooser.OwnMap()->Row(0)[0], 512);
#else
  EXPECT_EQ(chooser.Range().lo, 803);
  EXPECT_EQ(chooser.Range().s, 2409);
  EXPECT_EQ(chooser.OwnMap()->Row(0)[0], 511);  // luma 2007 on 0..4096
#endif
#endif
}

// ---- Every matte mode against a direct formula ---------------------------------------------

struct Hsl {
  double h, s, l, c;
};
Hsl HslOf(double r, double g, double b) {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), sum = mx + mn, l = sum / 2;
  Hsl o{0, 0, l, 2 * (0.5 - std::fabs(l - 0.5))};
  if (sum == 0 || sum == 2 || mx == mn) return o;
  const double d = mx - mn;
  o.s = l <= 0.5 ? d / sum : d / (2 - sum);
  o.h = mx == r ? 60 * (g - b) / d : mx == g ? 60 * ((b - r) / d + 2) : 60 * ((r - g) / d + 4);
  return o;
}
double HueGap(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360);
  return d >= 180 ? 360 - d : d;
}

// The value a mode weighs, with the scale that takes its range there.
double ReferenceValue(PixelChoice mode, double r, double g, double b, double a, double rr, double rg, double rb) {
  const Hsl p = HslOf(r, g, b), q = HslOf(rr, rg, rb);
  const double dh = HueGap(p.h, q.h), ds = std::fabs(p.s - q.s), dl = std::fabs(p.l - q.l);
  const double mc = std::min(p.c, q.c), msc = std::min(p.s * p.c, q.s * q.c), third = double(0.33333f);
  switch (mode) {
    case kChooseLuma: return (77 * r + 150 * g + 29 * b) / 256;
    case kChooseRed: return r;
    case kChooseGreen: return g;
    case kChooseBlue: return b;
    case kChooseAlpha: return a;
    case kChooseSaturation: return p.s;
    case kChooseLightness: return p.l;
    case kChooseHue: return p.h < 0 ? p.h + 360 : p.h;
    case kChooseRGBDiff: return std::fabs(rr - r) + std::fabs(rg - g) + std::fabs(rb - b) / 3;
    case kChooseLegacyHSLDiff: return (dl + ds + dh / 180) * third;
    case kChooseHSLDiff: return 1.5 * (dl + ds * mc * 1.25 + dh * msc * 1.25 / 180) * third;
    case kChooseLegacyHueDiff: return dh / 180;
    case kChooseHueDiff: return (msc * 1.25 * dh / 360 + ds * mc * 1.25 * 0.025 + dl * 0.05) * third * 15;
    case kChooseLegacyChromaDiff: return std::clamp(dh / 360 + ds * 0.5, 0.0, 1.0);
    case kChooseChromaDiff: return (msc * 1.25 * dh / 360 + ds * mc * 1.25 * 0.5 + dl * 0.05) * third * 2.505;
    default: return 0;
  }
}

double RangeScaleOf(PixelChoice mode) {
  if ((mode >= 1 && mode <= 5) || mode == 9) return 1.0 / 255;
  return mode == kChooseHue ? 1.0 : 1.0 / 256;
}

// The chosen share of value v: in the band lo .. hi with ramps of s inside it, or the rest.
double ReferenceWeight(double v, double lo, double hi, double s, bool invert, bool fromZero) {
  auto ramp = [&](double d) { return s > 0 ? std::clamp(d / s, 0.0, 1.0) : (d >= 0 ? 1.0 : 0.0); };
  if (fromZero) return invert ? (v > hi ? ramp(v - hi) : 0.0) : (v <= hi ? ramp(hi - v) : 0.0);
  const bool in = v >= lo && v <= hi;
  if (!invert) return in ? std::min(ramp(v - lo), ramp(hi - v)) : 0.0;
  return in ? 0.0 : std::max(ramp(lo - v), ramp(v - hi));
}

double ReferenceHueWeight(double hue, double lo, double hi, double s, bool invert) {
  const double h = hue - lo >= 0 ? std::fmod(hue - lo, 360) : 360 - std::fmod(lo - hue, 360), t = hi - lo;
  auto ramp = [&](double d) { return s > 0 ? std::clamp(d / s, 0.0, 1.0) : 1.0; };
  if (!invert) return h > t ? 0.0 : std::min(ramp(h), ramp(t - h));
  return h <= t ? 0.0 : std::min(ramp(h - t), ramp(360 - h));
}

struct ModeCase {
  PixelChoice mode;
  float low, high, softness;
  bool invert;
};

TEST(ChooserMatte, EveryMatteModeMatchesADirectFormulaWithinItsScale) {
  const ModeCase cases[] = {
      {kChooseLuma, 60, 180, 40, false},       {kChooseLuma, 0, 120, 50, true},
      {kChooseRed, 30, 200, 60, true},          {kChooseGreen, 0, 150, 70, false},
      {kChooseBlue, 80, 170, 30, false},        {kChooseAlpha, 40, 220, 50, true},
      {kChooseSaturation, 60, 200, 50, false},  {kChooseLightness, 70, 190, 40, true},
      {kChooseHue, 40, 200, 40, false},         {kChooseHue, 300, 420, 30, true},
      {kChooseRGBDiff, 20, 110, 60, false},     {kChooseHSLDiff, 30, 160, 60, false},
      {kChooseLegacyHSLDiff, 20, 150, 50, true}, {kChooseHueDiff, 40, 220, 80, false},
      {kChooseLegacyHueDiff, 30, 150, 60, false}, {kChooseChromaDiff, 20, 140, 60, true},
      {kChooseLegacyChromaDiff, 30, 170, 50, false},
  };
  std::mt19937 random(42);
  std::uniform_int_distribution<int> level(0, 255);
  std::vector<std::array<int, 4>> levels(400);
  for (auto& l : levels) l = {level(random), level(random), level(random), level(random)};
  const PcColor colour{255, 200, 90, 40};
  const double rr = 200 / 255.0, rg = 90 / 255.0, rb = 40 / 255.0;
  PixWorld source = ImageOf(int(levels.size()), 1, [&](int x, int) {
    const auto& l = levels[size_t(x)];
    return MakePix<Pix>(l[3] / 255.0, l[0] / 255.0, l[1] / 255.0, l[2] / 255.0);
  });
  for (const ModeCase& c : cases) {
    PcParms parms = MatteParms(c.mode, c.low, c.high, c.softness, c.invert);
    parms.color = colour;
    PixelChooser chooser(0, parms, source, nullptr, 100, nullptr);
    ASSERT_EQ(chooser.mMode, c.mode);
    const std::vector<double> w = WeightsOf(chooser);
    const double k = c.mode == kChooseRGBDiff ? 3 : 1;
    const double f = RangeScaleOf(c.mode);
    const double lo = c.low * k * f, hi = c.high * k * f, s = c.softness * f;
    // The integer builds step their values and round their thresholds: a step of value moves
    // a weight by step / s, and a ramp is truncated to 1/1024.
    double step = 1e-5;
    if (BuildTraits::kIsInteger) {
      if (c.mode == kChooseHue) step = 1.5;
      else if ((c.mode >= 1 && c.mode <= 5) || c.mode == 9) step = 1.5 / 4080 + (c.mode == 1 ? 1.0 / 255 : 0);
      else step = 1.5 / 1024;
    }
    const double tolerance = step / s + 2.0 / 1024;
    int outliers = 0;
    for (size_t x = 0; x < levels.size(); ++x) {
      const auto& l = levels[x];
      const double r = l[0] / 255.0, g = l[1] / 255.0, b = l[2] / 255.0, a = l[3] / 255.0;
      // Hues are undefined at grey: skip near-greys where the hue terms jump.
      if (std::max({l[0], l[1], l[2]}) - std::min({l[0], l[1], l[2]}) < 8) continue;
      const double v = ReferenceValue(c.mode, r, g, b, a, rr, rg, rb);
      const double expected = c.mode == kChooseHue ? ReferenceHueWeight(v, lo, hi, s, c.invert)
                                                   : ReferenceWeight(v, lo, hi, s, c.invert, c.low + c.softness <= 0);
      if (std::fabs(w[x] - expected) > tolerance) ++outliers;
      EXPECT_NEAR(w[x], expected, tolerance) << "mode " << c.mode << " pixel " << l[0] << "," << l[1] << "," << l[2];
      if (outliers > 3) break;
    }
  }
}

}  // namespace

namespace {

using namespace ChooserTest;

// Rows of one repeated pixel, nine wide: the first eight are weighed together where the
// processor allows, the ninth alone; each row's cells agree bit for bit. The values sit on and
// beside every threshold of each edge mode, beyond 0 .. 1, and are not finite.
TEST(ChooserMatte, EightAtATimeAndOneByOneAgreeBitForBit) {
  const ModeCase cases[] = {
      {kChooseLuma, 50, 1448.1547f, 150, false}, {kChooseLuma, 0, 120, 50, true}, {kChooseLuma, 0, 100, 0, true},
      {kChooseLuma, 60, 180, 40, false},         {kChooseRed, 100, 200, 20, true}, {kChooseGreen, 100, 200, 0, false},
      {kChooseBlue, 0, 150, 70, false},          {kChooseAlpha, 40, 220, 50, true},
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-0.2f, 1.2f);
  for (const ModeCase& c : cases) {
    const PcParms parms = MatteParms(c.mode, c.low, c.high, c.softness, c.invert);
    const PixWorld probe = RowOf({Grey(0.5)});
    const MatteRange r = PixelChooser(0, parms, probe, nullptr, 100, nullptr).Range();
    std::vector<float> values = {nan, inf, -inf, -0.0f, 0.0f, 1.0f, 1.5f};
    for (float t : {r.lo, r.hi, r.mid, r.loPlusS, r.loMinusS, r.hiPlusS, r.hiMinusS})
      for (float v : {t, std::nextafter(t, -inf), std::nextafter(t, inf)}) values.push_back(float(v));
    for (int i = 0; i < 64; ++i) values.push_back(unit(random));
    if constexpr (BuildTraits::kIsInteger) values = {0.0f, 0.25f, 0.5f, 1.0f};  // integer pixels hold no others
    const PixWorld source = ImageOf(9, int(values.size()), [&](int, int y) {
      const float v = values[size_t(y)];
      return MakePix<Pix>(v, v, v, v);
    });
    PixelChooser chooser(0, parms, source, nullptr, 100, nullptr);
    chooser.MakePixelChooserMap(false, nullptr);
    const ChannelProcessMap* map = chooser.OwnMap();
    ASSERT_NE(map, nullptr);
    for (int y = 0; y < map->Rows(); ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(0, std::memcmp(&map->Row(y)[x], &map->Row(y)[8], sizeof(MapCell)))
            << "mode " << c.mode << " value " << values[size_t(y)] << " column " << x;
  }
}

}  // namespace

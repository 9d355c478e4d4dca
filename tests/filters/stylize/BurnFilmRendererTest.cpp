// The burn renderer on bare key frames: the burn map and every output pixel against a
// double-precision model of the base level, the main hole, the seeded scatter and the
// charring, the worked examples on 64 x 48, the integer builds' truncation, one against
// sixteen workers, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/stylize/burnfilm/BurnFilmFilter.h"
#include "filters/stylize/burnfilm/BurnFilmRenderer.h"
#include "params/KeyFrame.h"

namespace {

using namespace BurnFilmFilterNS;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;
using multipasstest::TapHost;

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

struct BurnSettings {
  double burn = 25, seed = 0, holeCount = 64, strength = 100, initialScale = 100, alphaSlope = 100;
  double cx = 0.5, cy = 0.5;
  bool blacken = true;

  void Apply(KeyFrame& key) const {
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    f(kBurnAmountID, burn);
    f(kSeedID, seed);
    f(kHoleCountID, holeCount);
    f(kHoleStrengthID, strength);
    f(kInitialScaleID, initialScale);
    f(kAlphaSlopeID, alphaSlope);
    f(kCenterID, cx);
    f(kCenterID + 1, cy);
    key.SetParamValue(kBlackenEdgesID, ParameterValue::FromInt(blacken ? 1 : 0));
  }
};

// A placed scatter hole of the model.
struct Hole {
  double row, column, strength, radius;
};

// The map and the placed scatter holes straight from the description of the effect.
struct Model {
  long w, h;
  std::vector<double> map;
  std::vector<Hole> holes;
  double& at(long y, long x) { return map[size_t(y * w + x)]; }
};

double Smooth(double a) { return a <= 0 ? 0 : a >= 1 ? 1 : a * a * (3 - 2 * a); }

void ModelHole(Model& m, double py, double px, double s, double r, double sx, double sy) {
  double r2 = r * r;
  long n = long(r + 1);
  if (r < 1) {
    r2 = 1;
    n = 2;
  }
  const long hx = long(double(n) * sx), hy = long(double(n) * sy);
  auto bound = [](double v, long limit) { return std::clamp(long(v), 0L, limit); };
  for (long y = bound(py - double(hy), m.h); y < bound(py + double(hy), m.h); ++y)
    for (long x = bound(px - double(hx), m.w); x < bound(px + double(hx), m.w); ++x) {
      const double dx = (px - double(x)) / sx, dy = (py - double(y)) / sy;
      const double d2 = dx * dx + dy * dy;
      if (d2 < r2) {
        const double t = 1 - d2 / r2;
        m.at(y, x) += t * t * s;
      }
    }
}

Model ModelMap(const BurnSettings& s, long w, long h, double sx, double sy) {
  Model m{w, h, std::vector<double>(size_t(w * h), 0.0), {}};
  const double p = s.burn / 50;
  double base = 0;
  if (p > 1) base = p - 1 >= 1 ? 1 : (p - 1) * (p - 1) * (3 - 2 * (p - 1));
  std::fill(m.map.begin(), m.map.end(), base);
  const double fw = double(w) / sx, fh = double(h) / sy;
  const double rm = std::hypot(fw, fh) * p;
  ModelHole(m, double(h) * s.cy, double(w) * s.cx, 1.0, rm * s.initialScale / 100, sx, sy);
  uint32_t state = uint32_t(s.seed + 1);
  auto draw = [&state] {
    state = state * 1103515245u + 12345u;
    return double((state >> 16) & 0x7FFF);
  };
  const long count = std::lround(s.holeCount);
  for (long i = 1; i < count; ++i) {
    const double r1 = draw(), r2 = draw(), r3 = draw(), r4 = draw();
    const double x = r1 * fw * sx / 32768, y = r2 * fh * sy / 32768;
    const long column = long(x), row = long(y);
    if (column < 0 || column >= w || row < 0 || row >= h) continue;
    const double o = m.at(row, column);
    if (!(o > 0 && o < 2)) continue;
    const Hole hole{y, x, r3 * o * s.strength / 100 / 98304, (2 - o) * rm * 0.2 / 32768 * r4};
    m.holes.push_back(hole);
    ModelHole(m, hole.row, hole.column, hole.strength, hole.radius, sx, sy);
  }
  return m;
}

// The output pixel (alpha, red, green, blue in 0..1) for map value v and source pixel p.
Px ModelPixel(double m, const Px& p, double slope, bool blacken) {
  const double v = m - 0.5;
  Px out = p;
  if (v >= 1) {
    out[0] = 0;
  } else if (v > 0) {
    const double u = 1 - v;
    out[0] = p[0] * Smooth(u * slope);
    if (blacken)
      for (int c = 1; c < 4; ++c) out[c] = p[c] * Smooth(u);
  }
  return out;
}

class BurnRenderer : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    SetCurrentParamDesciption(kFilterID, true, true);
    mFilter = std::make_unique<BurnFilmFilter>();
  }
  void TearDown() override {
    mFilter.reset();
    FilterHostTest::TearDown();
  }
  std::unique_ptr<BurnFilmFilter> mFilter;
};

constexpr long kW = 64, kH = 48;

PixWorld Picture(long w = kW, long h = kH) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
}

std::vector<Px> Units(const PixWorld& world) {
  const multipasstest::Image image = multipasstest::Read(world);
  std::vector<Px> out;
  for (const auto& p : image.p) out.push_back({p[0] / kWhite, p[1] / kWhite, p[2] / kWhite, p[3] / kWhite});
  return out;
}

struct Rendered {
  PixWorld dest;
  std::vector<double> map;
  std::vector<Px> pixels;
};

Rendered Render(TapHost& host, const BurnSettings& s, const PixWorld& source) {
  KeyFrame key(&host);
  s.Apply(key);
  Rendered r{PixWorld(int(source.GetWidth()), int(source.GetHeight())), {}, {}};
  BurnFilmRenderer renderer(&host, key, source, r.dest, nullptr);
  renderer.Render();
  if (const Float32Map* map = renderer.BurnMap())
    for (int y = 0; y < map->Rows(); ++y)
      for (int x = 0; x < map->Columns(); ++x) r.map.push_back(double(map->At(y, x)));
  r.pixels = Units(r.dest);
  return r;
}

// One level where the integer builds truncate (the model does not), 1e-5 in float.
const double kTolerance = kInteger ? 1.0 / kWhite + 1e-6 : 1e-5;

struct Case {
  const char* name;
  BurnSettings settings;
  int xDen = 1, yDen = 1;
  float pixelAspect = 1.0f;
};

TEST_F(BurnRenderer, MapAndPixelsFollowTheModel) {
  BurnSettings holes2;
  holes2.holeCount = 2;
  BurnSettings at75;
  at75.burn = 75;
  BurnSettings at100;
  at100.burn = 100;
  BurnSettings spread;
  spread.burn = 40;
  spread.seed = 7;
  spread.holeCount = 400;
  spread.strength = 3000;
  BurnSettings tiny;
  tiny.initialScale = 1;
  tiny.holeCount = 300;
  tiny.cx = 32.9 / 64;
  BurnSettings noBlacken = spread;
  noBlacken.blacken = false;
  noBlacken.alphaSlope = 1;
  BurnSettings offCentre = spread;
  offCentre.cx = 0.1;
  offCentre.cy = 0.8;
  offCentre.burn = 130;
  offCentre.alphaSlope = 2000;
  const Case cases[] = {
      {"defaults", {}},
      {"two holes", holes2},
      {"burn 75", at75},
      {"burn 100", at100},
      {"scatter", spread},
      {"tiny main hole", tiny},
      {"no blackening, gentle slope", noBlacken},
      {"off centre", offCentre},
      {"half resolution", spread, 2, 2},
      {"wide pixels", offCentre, 1, 1, 2.0f},
  };
  const PixWorld source = Picture();
  const std::vector<Px> in = Units(source);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapHost host;
    host.xDen = unsigned(c.xDen);
    host.yDen = unsigned(c.yDen);
    host.pixelAspect = c.pixelAspect;
    const double sx = 1.0 / c.xDen / c.pixelAspect, sy = 1.0 / c.yDen;
    Model model = ModelMap(c.settings, kW, kH, sx, sy);
    const Rendered r = Render(host, c.settings, source);
    ASSERT_EQ(r.map.size(), model.map.size());
    double worstMap = 0, worstPixel = 0;
    const double slope = 600 / (c.settings.alphaSlope + 0.001);
    for (size_t i = 0; i < r.map.size(); ++i) {
      worstMap = std::max(worstMap, std::fabs(r.map[i] - model.map[i]) / std::max(1.0, std::fabs(model.map[i])));
      const Px want = ModelPixel(model.map[i], in[i], slope, c.settings.blacken);
      for (int k = 0; k < 4; ++k) worstPixel = std::max(worstPixel, std::fabs(r.pixels[i][size_t(k)] - want[size_t(k)]));
    }
    // Hundreds of overlapping holes summed in float drift a little from the double sums.
    EXPECT_LE(worstMap, 2e-4);
    EXPECT_LE(worstPixel, kTolerance);
  }
}

// The worked examples on 64 x 48 at the defaults (P = 0.5, seed 1): the main hole of radius
// 40 raises the centre to exactly 1, keeping its alpha and halving its colours; with two holes
// the only candidate lands at (row 8, column 32) and is placed.
TEST_F(BurnRenderer, WorkedExamples) {
  TapHost host;
  const PixWorld source = Picture();
  const std::vector<Px> in = Units(source);
  const Rendered r = Render(host, {}, source);
  const size_t centre = size_t(24 * kW + 32);
  EXPECT_NEAR(r.map[centre], 1.0, 1e-6);
  EXPECT_NEAR(r.pixels[centre][0], in[centre][0], kTolerance);
  for (size_t k = 1; k < 4; ++k) EXPECT_NEAR(r.pixels[centre][k], 0.5 * in[centre][k], kTolerance);

  BurnSettings two;
  two.holeCount = 2;
  const Model model = ModelMap(two, kW, kH, 1, 1);
  ASSERT_EQ(model.holes.size(), 1u);
  EXPECT_NEAR(model.holes[0].row, 8.4346, 1e-4);
  EXPECT_NEAR(model.holes[0].column, 32.8867, 1e-4);
  EXPECT_NEAR(model.holes[0].strength, 0.072588, 1e-6);
  EXPECT_NEAR(model.holes[0].radius, 5.5350, 1e-4);
  const Rendered placed = Render(host, two, source);
  // At (8, 33), 0.1133 columns and 0.4346 rows off the scatter hole's centre.
  const double main = std::pow(1 - (16.0 * 16.0 + 1.0) / 1600.0, 2);
  const double d2 = 0.1133 * 0.1133 + 0.4346 * 0.4346;
  EXPECT_NEAR(placed.map[size_t(8 * kW + 33)], main + 0.072588 * std::pow(1 - d2 / (5.5350 * 5.5350), 2), 1e-4);

  // The base level: none up to 50, d^2 (3 - 2d) beyond, full from 100.
  for (const auto& [burn, base] : std::vector<std::pair<double, double>>{{50, 0.0}, {75, 0.5}, {100, 1.0}, {400, 1.0}}) {
    BurnSettings s;
    s.burn = burn;
    s.initialScale = 1;  // the main hole stays at the centre pixel
    s.holeCount = 1;
    EXPECT_NEAR(Render(host, s, source).map[0], base, 1e-6) << burn;
  }
}

// A main hole of radius below 1 counts as radius 1 and reaches two pixels each way, so a
// centre between pixels still reaches the pixel beyond the next.
TEST_F(BurnRenderer, ASubUnitHoleActsAsRadiusOne) {
  TapHost host;
  BurnSettings s;
  s.initialScale = 1;  // radius 0.4
  s.holeCount = 1;
  s.cx = 32.9 / 64;
  const Rendered r = Render(host, s, Picture());
  for (long x = 0; x < kW; ++x) {
    const double dx = 32.9 - double(x);
    const double want = std::fabs(dx) < 1 ? std::pow(1 - dx * dx, 2) : 0.0;
    EXPECT_NEAR(r.map[size_t(24 * kW + x)], want, 1e-5) << x;
  }
}

// "Burn Amount" 0 (or below, or NaN) copies the source exactly; "Blacken Edges" off never
// darkens.
TEST_F(BurnRenderer, KeptBehaviours) {
  TapHost host;
  const PixWorld source = Picture();
  const std::vector<Px> in = Units(source);
  for (double burn : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
    BurnSettings s;
    s.burn = burn;
    const Rendered r = Render(host, s, source);
    EXPECT_TRUE(r.map.empty());
    EXPECT_EQ(r.pixels, in) << burn;
  }
  BurnSettings off;
  off.burn = 80;  // base level 0.648: every pixel is charring
  off.initialScale = 1;
  off.blacken = false;
  off.holeCount = 500;
  off.alphaSlope = 2000;
  const Rendered r = Render(host, off, source);
  size_t thinner = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    for (size_t k = 1; k < 4; ++k) ASSERT_EQ(r.pixels[i][k], in[i][k]) << i;
    thinner += r.pixels[i][0] < in[i][0];
  }
  EXPECT_GT(thinner, in.size() / 2);
}

// The integer builds truncate their products: an odd level halved at the centre drops the half.
TEST_F(BurnRenderer, IntegerProductsTruncate) {
  if constexpr (!kInteger) GTEST_SKIP() << "float build";
  PixWorld source = Picture();
  Pix& p = source.Line(24).pixels[32];
  const long odd = long(kWhite) % 2 == 1 ? long(kWhite) : long(kWhite) - 1;
  p.red = BuildTraits::Channel(odd);
  TapHost host;
  KeyFrame key(&host);
  BurnSettings{}.Apply(key);
  PixWorld dest{int(kW), int(kH)};
  BurnFilmRenderer renderer(&host, key, source, dest, nullptr);
  renderer.Render();
  EXPECT_EQ(long(dest.Line(24).pixels[32].red), odd / 2);
}

TEST_F(BurnRenderer, OneAndSixteenWorkersAgree) {
  BurnSettings s;
  s.burn = 80;
  s.holeCount = 800;
  s.seed = 11;
  const PixWorld source = Picture(300, 170);
  std::vector<Px> one, sixteen;
  {
    Workers w(1);
    TapHost host;
    one = Render(host, s, source).pixels;
  }
  {
    Workers w(16);
    TapHost host;
    sixteen = Render(host, s, source).pixels;
  }
  EXPECT_EQ(one, sixteen);
}

// Ends of the ranges, non-finite centres and one-pixel layers: no fault, a finite picture.
TEST_F(BurnRenderer, BadInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  BurnSettings big;
  big.burn = 500;
  big.holeCount = 5000;
  big.initialScale = 10000;
  big.alphaSlope = 1;
  big.strength = 10000;
  BurnSettings nanCentre;
  nanCentre.cx = nan;
  nanCentre.cy = inf;
  BurnSettings infBurn;
  infBurn.burn = inf;
  BurnSettings negCentre;
  negCentre.cx = -inf;
  negCentre.cy = -1e30;
  for (const BurnSettings& s : {big, nanCentre, infBurn, negCentre})
    for (const auto& [w, h] : std::vector<std::pair<long, long>>{{1, 1}, {1, 48}, {64, 48}}) {
      TapHost host;
      const Rendered r = Render(host, s, Picture(w, h));
      for (const Px& p : r.pixels)
        for (double c : p) ASSERT_TRUE(std::isfinite(c));
    }
}

}  // namespace

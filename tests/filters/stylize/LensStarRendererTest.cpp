// The lens star renderer on bare key frames: the cone table against an integration over
// circles, the worked examples, the star search (alpha test, plateaus, the parabola vertex,
// the capacity), every pixel against a brute-force model over a table of settings and render
// scales, the binned walk against the plain walk of every star, workers, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/stylize/lensstar/LensStarCrossings.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/stylize/LensStarReference.h"
#include "filters/stylize/lensstar/LensStarFilter.h"
#include "filters/stylize/lensstar/LensStarParams.h"
#include "filters/stylize/lensstar/LensStarRenderer.h"
#include "params/KeyFrame.h"
#include "platform/cpu/CpuFeatures.h"

namespace {

using namespace LensStarFilterNS;
using lensstartest::Settings;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;

// The tap host without its count of polls, which the jobs would share; these renders never stop.
class TapHost : public multipasstest::TapHost {
 public:
  bool ProgressReport(int, int, bool) override { return false; }
};

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

uint8_t Byte(double unit) { return uint8_t(std::lround(unit * 255)); }

void Apply(const Settings& s, KeyFrame& key) {
  auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
  key.SetParamValue(kColorToMatchID,
                    ParameterValue::FromColour(255, Byte(s.match[0]), Byte(s.match[1]), Byte(s.match[2])));
  key.SetParamValue(kStarColorID, ParameterValue::FromColour(255, Byte(s.starColour[0]), Byte(s.starColour[1]),
                                                             Byte(s.starColour[2])));
  f(kMatchToleranceID, s.tolerance);
  key.SetParamValue(kHardMatchID, ParameterValue::FromInt(s.hardMatch ? 1 : 0));
  f(kStarLengthID, s.length);
  f(kStarAngleID, s.angle);
  f(kStarBrightnessID, s.brightness);
  f(kColorizeID, s.colorize);
  f(kRainbowID, s.rainbow);
  f(kRainbowLoopsID, s.loops);
  f(kRainbowPhaseID, s.phase);
  f(kAddOriginalID, s.addOriginal);
}

class LensStarRendererTest : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    SetCurrentParamDesciption(kFilterID, true, true);
    mFilter = std::make_unique<LensStarFilter>();
  }
  void TearDown() override {
    mFilter.reset();
    FilterHostTest::TearDown();
  }
  std::unique_ptr<LensStarFilter> mFilter;
};

// The source pixels in 0..1 as the build holds them.
std::vector<Px> Units(const PixWorld& world) {
  const multipasstest::Image image = multipasstest::Read(world);
  std::vector<Px> out;
  for (const auto& p : image.p) out.push_back({p[0] / kWhite, p[1] / kWhite, p[2] / kWhite, p[3] / kWhite});
  return out;
}

struct Rendered {
  std::vector<Px> pixels;
  std::vector<Star> stars;
};

// sx = horizontal downsampling / pixel aspect (the aspect carries it here), sy = vertical
// downsampling (1 or 1/2).
void SetScale(TapHost& host, const Settings& s) {
  host.quality = s.highQuality ? 2 : 1;
  host.pixelAspect = float(1.0 / s.sx);
  host.yDen = s.sy == 0.5 ? 2 : 1;
}

Rendered Render(const Settings& s, const PixWorld& source, bool binned = true) {
  TapHost host;
  SetScale(host, s);
  KeyFrame key(&host);
  Apply(s, key);
  PixWorld dest{int(source.GetWidth()), int(source.GetHeight())};
  LensStarRenderer renderer(&host, key, source, dest, nullptr);
  renderer.mBinned = binned;
  renderer.Render();
  const auto stars = renderer.Stars();
  return {Units(dest), std::vector<Star>(stars.begin(), stars.end())};
}

PixWorld Dark(long w, long h, const std::vector<std::pair<long, long>>& whites, Px dark = {1, 0, 0, 0}) {
  return multipasstest::MakeWorld(w, h, [&](long x, long y) {
    for (auto [wx, wy] : whites)
      if (wx == x && wy == y) return Px{1, 1, 1, 1};
    return dark;
  });
}

// A frame of scattered stars of several strengths and colours over a dim, partly clear ground.
PixWorld Scattered(long w, long h, uint32_t seed, int count) {
  std::vector<Px> pixels(size_t(w * h));
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x)
      pixels[size_t(y * w + x)] = {(x + 2 * y) % 7 == 0 ? 0.4 : 1.0, 0.1 + 0.002 * double(x % 50), 0.15, 0.2};
  uint32_t state = seed;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  for (int i = 0; i < count; ++i) {
    const long x = long(next() % uint32_t(w)), y = long(next() % uint32_t(h));
    const double g = 0.85 + 0.15 * double(next() % 100) / 100.0;
    pixels[size_t(y * w + x)] = {1, g, 0.9 + 0.1 * double(next() % 2), g};
  }
  return multipasstest::MakeWorld(w, h, [&](long x, long y) { return pixels[size_t(y * w + x)]; });
}

const double kLevel = kInteger ? 1.0 / kWhite : 1e-6;

TEST_F(LensStarRendererTest, ConeTableMatchesIntegrationOverCircles) {
  const std::array<float, 256>& table = ConeTable();
  EXPECT_EQ(table[0], 1.0f);
  EXPECT_EQ(table[255], 0.0f);
  EXPECT_NEAR(table[127], 0.503745, 1e-6);
  EXPECT_NEAR(table[128], 0.496255, 1e-6);
  for (int i : {0, 10, 64, 127, 128, 200, 250, 255})
    EXPECT_NEAR(table[size_t(i)], lensstartest::ConeShareBeyond(i / 127.5 - 1.0), 1e-6) << i;
  for (float t : {-1.5f, -1.0f, -0.3f, 0.0f, 0.77f, 1.0f, 3.0f})
    EXPECT_NEAR(ConeBeyond(t), lensstartest::ModelCone(t), 1e-6) << t;
  EXPECT_EQ(ConeBeyond(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// The weight's power against the power in double over the whole range of normal floats.
TEST_F(LensStarRendererTest, CoverWeightIsThePower) {
  EXPECT_EQ(CoverWeight(0.0f), 0.0f);
  EXPECT_EQ(CoverWeight(-0.1f), 0.0f);
  EXPECT_EQ(CoverWeight(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_NEAR(CoverWeight(1.0f), 1.0f, 1e-7);
  EXPECT_NEAR(CoverWeight(1.5f), 1.0f, 1e-7);
  double worst = 0, worstAt = 0;
  EXPECT_EQ(CoverWeight(1e-40f), std::pow(1e-40f, 0.3f));  // subnormal: the library's
  for (double x = 1.2e-38; x <= 1.0; x *= 1.0007) {
    const double want = std::pow(double(float(x)), 0.3);
    const double error = std::fabs(double(CoverWeight(float(x))) - want) / want;
    if (error > worst) {
      worst = error;
      worstAt = x;
    }
  }
  EXPECT_LT(worst, 1e-6) << worstAt;
}

// The crossing's three weights, worked out in vector lanes, against the scalar cone and power
// bit for bit: crossings all along a pixel, the cone's edges from touching nothing to
// covering every pixel, shares small enough to be subnormal, and the clamp at 1.
TEST_F(LensStarRendererTest, CrossingWeightsMatchTheScalarForms) {
  const float* cone = ConeTable().data();
  struct Case {
    float across, halfWidth, v;
  };
  const Case cases[] = {{1.0f, 0.5f, 0.8f},     {0.866f, 0.577f, 1.0f}, {0.7071f, 0.7071f, 0.3f},
                        {1.0f, 0.0f, 1.0f},     {0.5f, 1.9f, 0.05f},    {1.0f, 0.5f, 40.0f},
                        {1.0f, 1.99999f, 1.0f}, {0.999f, 2.0f, 0.7f}};
  for (const Case& k : cases)
    for (int c : {-3, 0, 5, 1000})
      for (float f = -0.5f; f <= 0.5f; f += 1.0f / 512.0f) {
        const float m = float(c) + f;
        const float d[3] = {(m - float(c)) * k.across, (float(c + 1) - m) * k.across, (m - float(c - 1)) * k.across};
        float got[3];
        CrossingWeights(cone, m, c, k.across, k.halfWidth, k.v, got);
        for (int i = 0; i < 3; ++i) {
          const float cover = ConeBeyond(d[i] - k.halfWidth) - ConeBeyond(d[i] + k.halfWidth);
          const float want = std::min(k.v * CoverWeight(cover), 1.0f);
          ASSERT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want))
              << "across " << k.across << " half " << k.halfWidth << " m " << m << " pixel " << i;
        }
      }
}

// The eight-lane crossings against the scalar forms lane by lane, bit for bit: steep and
// flat runs, both qualities, with and without the rainbow, crossings near and beyond the
// ends of the ray and of the pixels drawn, runs shorter than eight, and stars far enough out
// that the lanes hand the batch to the scalar form.
TEST_F(LensStarRendererTest, CrossingLanesMatchTheScalarForms) {
  if (!CpuHasAvx2()) GTEST_SKIP() << "no AVX2 here";
  struct Case {
    const char* name;
    float lineOrigin, crossOrigin, slope, scale, trig;
    int32_t lo, hi;
    float length, brightness, strength, rainbow, hueRate, huePhase, across, halfWidth;
  };
  const Case cases[] = {
      {"steep", 100.3f, 57.25f, 0.57735f, 1.0f, 0.866025f, 0, 319, 40.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.866f, 0.577f},
      {"steep rainbow", 12.6f, 300.5f, -0.57735f, 1.0f, 0.866025f, 0, 319, 90.0f, 1.3f, 0.8f, 0.5f, 0.021f, -0.25f,
       0.866f, 0.577f},
      {"flat in a band", 40.0f, 17.4f, -0.36397f, 0.5f, -0.939693f, 12, 27, 30.0f, 3.0f, 0.9f, 1.0f, 0.31f, 0.0f,
       0.939f, 0.5f},
      {"vertical", 50.0f, 49.5f, 0.0f, 1.0f, 1.0f, 0, 99, 60.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f},
      {"wide cone", 20.0f, 20.0f, 0.9999f, 1.0f, 0.7071f, -5, 40, 25.0f, 0.4f, 0.5f, 0.7f, 0.1f, 3.9f, 0.7071f, 1.99f},
      // Crossings millions of pixels out, where adding a half in single precision rounds.
      {"far out", 10.0f, 1.0f, 8388610.0f, 1.0f, 0.7071f, -(1 << 30), 1 << 30, 50.0f, 1.0f, 1.0f, 0.2f, 0.5f, 0.0f,
       0.7071f, 0.7071f},
  };
  for (const Case& k : cases)
    for (bool hq : {true, false}) {
      CrossingRun run;
      run.lineOrigin = k.lineOrigin;
      run.crossOrigin = k.crossOrigin;
      run.slope = k.slope;
      run.scale = k.scale;
      run.trig = k.trig;
      run.lo = k.lo;
      run.hi = k.hi;
      run.reach = hq ? 1 : 0;
      run.length = k.length;
      run.inverseLength = 1.0f / k.length;
      run.brightness = k.brightness;
      run.strength = k.strength;
      run.red = 0.9f;
      run.green = 0.35f;
      run.blue = 0.6f;
      run.rainbow = k.rainbow;
      run.hueRate = k.hueRate;
      run.huePhase = k.huePhase;
      run.cone = ConeTable().data();
      run.across = k.across;
      run.halfWidth = k.halfWidth;
      run.highQuality = hq;
      int drawnLanes = 0;
      for (int32_t first = int32_t(k.lineOrigin) - int32_t(k.length) - 12;
           first <= int32_t(k.lineOrigin) + int32_t(k.length) + 4; ++first)
        for (int32_t count = 1; count <= kCrossingLanes; count += 3) {
          CrossingBatch want, got;
          WorkCrossingsScalar(run, first, count, want);
          WorkCrossingsAvx2(run, first, count, got);
          ASSERT_EQ(got.drawn, want.drawn) << k.name << " first " << first << " count " << count;
          for (int i = 0; i < count; ++i) {
            if ((want.drawn >> i & 1u) == 0) continue;
            ++drawnLanes;
            SCOPED_TRACE(testing::Message() << k.name << (hq ? " high" : " draft") << " line " << first + i);
            ASSERT_EQ(got.pixel[i], want.pixel[i]);
            ASSERT_EQ(std::bit_cast<uint32_t>(got.red[i]), std::bit_cast<uint32_t>(want.red[i]));
            ASSERT_EQ(std::bit_cast<uint32_t>(got.green[i]), std::bit_cast<uint32_t>(want.green[i]));
            ASSERT_EQ(std::bit_cast<uint32_t>(got.blue[i]), std::bit_cast<uint32_t>(want.blue[i]));
            for (int w = 0; w < (hq ? 3 : 1); ++w)
              ASSERT_EQ(std::bit_cast<uint32_t>(got.weight[w][i]), std::bit_cast<uint32_t>(want.weight[w][i])) << w;
          }
        }
      EXPECT_GT(drawnLanes, 0) << k.name;
    }
}

TEST_F(LensStarRendererTest, SmallHelpers) {
  // A crossing between -1.5 and -0.5 falls in pixel 0.
  for (auto [p, want] : {std::pair{-1.4f, 0}, {-0.6f, 0}, {-1.6f, -1}, {0.49f, 0}, {0.5f, 1}, {7.2f, 7}})
    EXPECT_EQ(PixelIndex(p), want) << p;
  EXPECT_EQ(PeakOffset(0, 1, 0), 0.0f);
  EXPECT_EQ(PeakOffset(0, 1, 1), 0.5f);
  EXPECT_FLOAT_EQ(PeakOffset(0.5f, 1, 0), -1.0f / 6.0f);  // toward the stronger side
  EXPECT_EQ(PeakOffset(1, 0.5f, 1), 0.0f);  // opens upward
  // A negative hue wraps: -0.25 reads as 0.75.
  const RayRgb wrapped = RainbowAt(0.75f);
  EXPECT_NEAR(wrapped.red, 0.5, 1e-5);
  EXPECT_EQ(wrapped.green, 0.0f);
  EXPECT_EQ(wrapped.blue, 1.0f);
  const RayRgb red = RainbowAt(0.0f);
  EXPECT_EQ(red.red, 1.0f);
  EXPECT_EQ(red.green, 0.0f);
}

TEST_F(LensStarRendererTest, WorkedFields) {
  TapHost host;
  KeyFrame key(&host);
  Apply(Settings{}, key);
  const PixWorld source = Dark(64, 48, {});
  PixWorld dest{64, 48};
  LensStarRenderer renderer(&host, key, source, dest, nullptr);
  EXPECT_FLOAT_EQ(renderer.mLength, 9.6f);
  EXPECT_FLOAT_EQ(renderer.mToleranceFactor, 3.2679739f);
  EXPECT_EQ(renderer.mAlphaScale, 1024);
  EXPECT_FLOAT_EQ(renderer.mAngle, float(60 * std::numbers::pi / 180));
}

// One white pixel, "Star Angle" 0, one pixel per crossing: the arms fall off as 1 - k / L.
TEST_F(LensStarRendererTest, OneStarBelowHighQuality) {
  Settings s;
  s.angle = 0;
  s.highQuality = false;
  const Rendered r = Render(s, Dark(32, 32, {{16, 16}}));
  ASSERT_EQ(r.stars.size(), 1u);
  EXPECT_EQ(r.stars[0].x, 16.0f);
  EXPECT_EQ(r.stars[0].y, 16.0f);
  auto at = [&](long x, long y) { return r.pixels[size_t(y * 32 + x)]; };
  const double tolerance = kInteger ? 0.5 / kWhite + 1e-9 : 1e-6;
  for (int k = 1; k <= 4; ++k) {
    const double want = 1.0 - k / 4.8;
    for (auto [x, y] : {std::pair{16 + k, 16}, {16 - k, 16}, {16, 16 + k}, {16, 16 - k}}) {
      const Px p = at(x, y);
      EXPECT_EQ(p[0], 1.0);
      for (int c = 1; c < 4; ++c) EXPECT_NEAR(p[size_t(c)], want, tolerance) << x << "," << y;
    }
  }
  for (auto [x, y] : {std::pair{21, 16}, {11, 16}, {16, 21}, {16, 11}, {17, 17}, {15, 17}})
    EXPECT_EQ(at(x, y)[1], 0.0) << x << "," << y;
}

// No pixel above alpha 10 / 255: no stars and the source at k / 1024 of its alpha.
TEST_F(LensStarRendererTest, FaintSourceGivesNoStars) {
  Settings s;
  s.addOriginal = 37;
  const double faint = kInteger ? 10.0 / 255 : 10.0 / 255 - 1e-7;
  const PixWorld source = multipasstest::MakeWorld(20, 10, [faint](long x, long) {
    return Px{x % 2 == 0 ? faint : 0.0, 1, 1, 1};
  });
  const Rendered r = Render(s, source);
  EXPECT_TRUE(r.stars.empty());
  const std::vector<Px> in = Units(source);
  const lensstartest::Model model = lensstartest::Run(s, in, 20, 10);
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_NEAR(r.pixels[i][0], model.out[i][0], kLevel);
    EXPECT_EQ(r.pixels[i][1], in[i][1]);
  }
}

TEST_F(LensStarRendererTest, StarSearch) {
  // A lone pixel stays put; the left pixel of a two-pixel plateau moves half a pixel right;
  // a graded peak moves toward its stronger side.
  Settings s;
  s.length = 0;
  PixWorld plateau = Dark(40, 20, {{5, 5}, {20, 10}, {21, 10}});
  {
    Pix& lean = plateau.Line(15).pixels[30];
    lean = plateau.Line(5).pixels[5];
    Pix& side = plateau.Line(15).pixels[31];
    side.alpha = lean.alpha;
    side.red = side.green = side.blue = BuildTraits::Channel(kInteger ? kWhite * 0.95 : 0.95);
  }
  const Rendered hard = Render(s, plateau);
  ASSERT_EQ(hard.stars.size(), 3u);
  EXPECT_EQ(hard.stars[0].x, 5.0f);
  EXPECT_EQ(hard.stars[0].y, 5.0f);
  EXPECT_EQ(hard.stars[1].x, 20.5f);
  EXPECT_EQ(hard.stars[1].y, 10.0f);
  EXPECT_GT(hard.stars[2].x, 30.0f);
  EXPECT_LT(hard.stars[2].x, 30.5f);
  EXPECT_EQ(hard.stars[2].y, 15.0f);
  // Without "Hard Match" every matching pixel is a star, at its own column and row, in
  // raster order.
  s.hardMatch = false;
  const Rendered soft = Render(s, plateau);
  ASSERT_EQ(soft.stars.size(), 5u);
  const float want[5][2] = {{5, 5}, {20, 10}, {21, 10}, {30, 15}, {31, 15}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(soft.stars[size_t(i)].x, want[i][0]);
    EXPECT_EQ(soft.stars[size_t(i)].y, want[i][1]);
    EXPECT_GT(soft.stars[size_t(i)].strength, 0.0f);
    EXPECT_LE(soft.stars[size_t(i)].strength, 1.0f);
  }
  // The hard match's neighbours as the model finds them, over a busy frame.
  s.hardMatch = true;
  s.tolerance = 80;
  const PixWorld busy = Scattered(60, 40, 7, 200);
  const Rendered found = Render(s, busy);
  const lensstartest::Model model = lensstartest::Run(s, Units(busy), 60, 40);
  ASSERT_EQ(found.stars.size(), model.stars.size());
  for (size_t i = 0; i < model.stars.size(); ++i) {
    EXPECT_NEAR(found.stars[i].x, model.stars[i].x, 1e-5) << i;
    EXPECT_NEAR(found.stars[i].y, model.stars[i].y, 1e-5) << i;
    EXPECT_NEAR(found.stars[i].strength, model.stars[i].strength, 1e-5) << i;
  }
}

// Beyond the list's capacity in raster order no star emits rays.
TEST_F(LensStarRendererTest, OnlyTheFirstStarsOfTheCapacityEmit) {
  Settings s;
  s.hardMatch = false;
  s.length = 0.5;  // L = 1.6
  s.addOriginal = 0;
  s.highQuality = false;
  constexpr long kW = 640, kH = 600;
  const PixWorld source = multipasstest::MakeWorld(kW, kH, [](long, long) { return Px{1, 1, 1, 1}; });
  const Rendered r = Render(s, source);
  ASSERT_EQ(long(r.stars.size()), long(kStarCapacity));
  const long last = kStarCapacity - 1;
  EXPECT_EQ(r.stars.back().x, float(last % kW));
  EXPECT_EQ(r.stars.back().y, float(last / kW));
  // Rays reach one pixel: rows two below the last star are untouched, rows above it drawn.
  for (long x : {0L, 17L, kW - 1})
    for (long y = last / kW + 2; y < kH; ++y) ASSERT_EQ(r.pixels[size_t(y * kW + x)][0], 0.0) << x << "," << y;
  EXPECT_GT(r.pixels[size_t(10 * kW + 10)][0], 0.5);
}

struct ModelCase {
  const char* name;
  Settings s;
};

std::vector<ModelCase> ModelCases() {
  std::vector<ModelCase> cases;
  auto add = [&cases](const char* name, auto change) {
    Settings s;
    change(s);
    cases.push_back({name, s});
  };
  add("defaults", [](Settings&) {});
  add("below high quality", [](Settings& s) { s.highQuality = false; });
  add("angle 0", [](Settings& s) { s.angle = 0; });
  add("angle 45 long", [](Settings& s) {
    s.angle = 45;
    s.length = 60;
  });
  add("angle -100, soft match", [](Settings& s) {
    s.angle = -100;
    s.hardMatch = false;
    s.tolerance = 30;
  });
  add("rainbow with phase", [](Settings& s) {
    s.rainbow = 70;
    s.loops = 3;
    s.phase = 90;
  });
  add("colorize, bright", [](Settings& s) {
    s.colorize = 60;
    s.brightness = 300;
  });
  add("add original 0", [](Settings& s) { s.addOriginal = 0; });
  add("add original 40", [](Settings& s) { s.addOriginal = 40; });
  add("half resolution across", [](Settings& s) { s.sx = 0.5; });
  add("half resolution down", [](Settings& s) {
    s.sy = 0.5;
    s.sx = 0.5;
    s.angle = 20;
  });
  add("wide pixels", [](Settings& s) {
    s.sx = 1.0 / 1.5;
    s.angle = 40;
  });
  return cases;
}

// Every pixel against the brute-force model of the whole frame.
TEST_F(LensStarRendererTest, PixelsFollowTheModel) {
  constexpr long kW = 72, kH = 54;
  const PixWorld source = Scattered(kW, kH, 3, 40);
  const std::vector<Px> in = Units(source);
  const double tolerance = kInteger ? 1.0 / kWhite + 1e-9 : 1e-5;
  for (const ModelCase& c : ModelCases()) {
    SCOPED_TRACE(c.name);
    const Rendered r = Render(c.s, source);
    const lensstartest::Model model = lensstartest::Run(c.s, in, kW, kH);
    ASSERT_EQ(r.stars.size(), model.stars.size());
    ASSERT_GT(model.stars.size(), 3u);
    double worst = 0;
    size_t worstAt = 0;
    // Colours weighted by alpha: a clear pixel takes the colour of any ray at all over it.
    for (size_t i = 0; i < in.size(); ++i)
      for (size_t ch = 0; ch < 4; ++ch) {
        const double got = r.pixels[i][ch] * (ch == 0 ? 1.0 : r.pixels[i][0]);
        const double want = model.out[i][ch] * (ch == 0 ? 1.0 : model.out[i][0]);
        const double d = std::fabs(got - want);
        if (d > worst) {
          worst = d;
          worstAt = i;
        }
      }
    EXPECT_LE(worst, tolerance) << "at " << worstAt % kW << "," << worstAt / kW << " got "
                                << r.pixels[worstAt][0] << " " << r.pixels[worstAt][1] << " " << r.pixels[worstAt][2]
                                << " model " << model.out[worstAt][0] << " " << model.out[worstAt][1] << " "
                                << model.out[worstAt][2] << " in " << in[worstAt][0] << " " << in[worstAt][1];
  }
}

// "Star Length" 0 draws nothing: no pixel gains alpha.
TEST_F(LensStarRendererTest, LengthZeroDrawsNothing) {
  Settings s;
  s.length = 0;
  s.addOriginal = 50;
  const PixWorld source = Scattered(40, 30, 5, 30);
  const Rendered r = Render(s, source);
  EXPECT_FALSE(r.stars.empty());
  const lensstartest::Model model = lensstartest::Run(s, Units(source), 40, 30);
  for (size_t i = 0; i < r.pixels.size(); ++i) EXPECT_NEAR(r.pixels[i][0], model.out[i][0], kLevel);
}

// The binned walk draws every pixel as walking every star for every row and column does:
// crossing rays of many stars, both passes, both qualities and skewed scales.
TEST_F(LensStarRendererTest, BinnedWalkEqualsThePlainWalk) {
  const PixWorld source = Scattered(300, 220, 11, 400);
  for (const ModelCase& c : ModelCases()) {
    SCOPED_TRACE(c.name);
    Settings s = c.s;
    s.length = std::max(s.length, 45.0);
    s.hardMatch = false;
    s.tolerance = 40;
    Workers w(16);
    const Rendered binned = Render(s, source, true);
    const Rendered plain = Render(s, source, false);
    ASSERT_GT(binned.stars.size(), 300u);
    EXPECT_EQ(binned.pixels, plain.pixels);
  }
}

TEST_F(LensStarRendererTest, WorkersAgree) {
  const PixWorld source = Scattered(257, 181, 13, 300);
  for (bool hq : {true, false}) {
    Settings s;
    s.highQuality = hq;
    s.angle = 27;
    s.rainbow = 40;
    std::vector<Px> first;
    for (unsigned n : {1u, 2u, 3u, 7u, 16u}) {
      Workers w(n);
      const Rendered r = Render(s, source);
      if (first.empty()) {
        first = r.pixels;
      } else {
        EXPECT_EQ(r.pixels, first) << n << (hq ? " high" : " draft");
      }
    }
  }
}

// Ends of the ranges, non-finite values, a float source with NaN and infinite pixels, and
// one-pixel layers: no fault, and finite pixels where the source is finite.
TEST_F(LensStarRendererTest, BadInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  std::vector<Settings> settings;
  Settings big;
  big.length = 1000;
  big.brightness = 2000;
  big.loops = 100;
  big.rainbow = 100;
  big.angle = 35999;
  big.tolerance = 200;
  settings.push_back(big);
  for (double v : {nan, inf, -inf}) {
    Settings a;
    a.angle = v;
    settings.push_back(a);
    Settings l;
    l.length = v;
    settings.push_back(l);
    Settings b;
    b.brightness = v;
    b.phase = v;
    b.loops = v;
    b.addOriginal = v;
    b.tolerance = v;
    settings.push_back(b);
  }
  for (const Settings& s : settings)
    for (auto [w, h] : {std::pair{1L, 1L}, {1L, 64L}, {64L, 1L}, {33L, 21L}}) {
      PixWorld source = Scattered(w, h, 9, 4);
      const Rendered r = Render(s, source);
      for (const Px& p : r.pixels)
        for (double c : p) ASSERT_TRUE(std::isfinite(c)) << w << "x" << h;
    }
  if constexpr (!kInteger) {
    PixWorld source = Scattered(40, 30, 9, 20);
    const float odd[] = {float(nan), float(inf), -float(inf), 1e30f};
    for (int i = 0; i < 4; ++i) {
      Pix& p = source.Line(3 + i).pixels[5 + 7 * i];
      p.alpha = odd[i];
      source.Line(10 + i).pixels[9].red = odd[i];
      source.Line(20).pixels[3 + i].alpha = 1;
      source.Line(20).pixels[3 + i].green = odd[i];
    }
    Settings s;
    s.hardMatch = false;
    s.tolerance = 200;
    const Rendered r = Render(s, source);
    for (const Star& star : r.stars) {
      EXPECT_GT(star.strength, 0.0f);
      EXPECT_LE(star.strength, 1.0f);
    }
    // No ray carries them elsewhere.
    const std::vector<Px> in = Units(source);
    for (size_t i = 0; i < in.size(); ++i) {
      const bool finite = std::isfinite(in[i][0]) && std::isfinite(in[i][1]) && std::isfinite(in[i][2]) &&
                          std::isfinite(in[i][3]) && in[i][0] < 1e20;
      if (!finite) continue;
      for (double c : r.pixels[i]) EXPECT_TRUE(std::isfinite(c)) << i % 40 << "," << i / 40;
    }
  }
}

}  // namespace

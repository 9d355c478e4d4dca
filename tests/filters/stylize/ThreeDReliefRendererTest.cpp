// The relief renderer on bare key frames: its constants pinned, the lighting and alpha passes
// against the double-precision model, the height map against the float-map operations called
// directly, the worked examples, the chooser's modes inside the renderer, one against sixteen
// workers, and bad input (non-finite pixels, extreme values, tiny layers, a refused scratch).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ThreeDReliefReference.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortReference.h"
#include "filters/stylize/relief/ReliefArctangent.h"
#include "filters/stylize/relief/ThreeDReliefFilter.h"
#include "filters/stylize/relief/ThreeDReliefRenderer.h"
#include "params/ParamDescriptionSlots.h"
#include "pixelops/convolve/PointConvolutions.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "platform/streams/LException.h"

namespace {

using namespace relieftest;
using namespace ThreeDReliefFilterNS;
using multipasstest::TapHost;

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

// Key frames take the filter's descriptions (and so the defaults of the identifiers without a
// control).
class ReliefRenderer : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    SetCurrentParamDesciption(kFilterID, true, true);
    mFilter = std::make_unique<ThreeDReliefFilter>();
  }
  void TearDown() override {
    mFilter.reset();
    FilterHostTest::TearDown();
  }
  std::unique_ptr<ThreeDReliefFilter> mFilter;
};

constexpr long kW = 40, kH = 30;

// A raised square on a ramp, grey, with alpha alternating between 1 and 0.6 by column.
double Height(long x, long y) { return 0.15 + 0.01 * double(x) + (x >= 10 && x < 25 && y >= 8 && y < 20 ? 0.5 : 0.0); }
PixWorld SquareAndRamp(long w = kW, long h = kH) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    const double v = Height(x, y);
    return multipasstest::Px{x % 3 == 0 ? 0.6 : 1.0, v, v, v};
  });
}

std::vector<Px> Units(const PixWorld& world) {
  const multipasstest::Image image = multipasstest::Read(world);
  std::vector<Px> out;
  for (const auto& p : image.p) out.push_back({p[0] / kWhite, p[1] / kWhite, p[2] / kWhite, p[3] / kWhite});
  return out;
}

Field FieldOf(const Float32Map& map) {
  Field f{map.Columns(), map.Rows(), {}};
  for (int y = 0; y < map.Rows(); ++y)
    for (int x = 0; x < map.Columns(); ++x) f.v.push_back(double(map.At(y, x)));
  return f;
}

struct Rendered {
  PixWorld dest;
  Field map;
  std::vector<Px> pixels;
};

Rendered Render(TapHost& host, const ReliefSettings& s, const PixWorld& source, ChannelProcessMap* weights = nullptr) {
  KeyFrame key(&host);
  s.Apply(key);
  Rendered r{PixWorld(int(source.GetWidth()), int(source.GetHeight())), {}, {}};
  ThreeDReliefRenderer renderer(&host, key, source, r.dest, weights);
  renderer.Render();
  if (renderer.CurrentMap() != nullptr) r.map = FieldOf(*renderer.CurrentMap());
  r.pixels = Units(r.dest);
  return r;
}

// One level in the integer builds (and their rounding of the float result), 2e-4 in float.
const double kTolerance = kInteger ? 1.0 / kWhite + 1e-6 : 2e-4;

double Largest(const std::vector<Px>& got, const std::vector<Px>& want, long* at = nullptr) {
  double worst = 0;
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t c = 0; c < 4; ++c) {
      const double d = std::fabs(got[i][c] - want[i][c]);
      if (!(d <= worst)) {
        worst = d;
        if (at) *at = long(i);
      }
    }
  return worst;
}

TEST_F(ReliefRenderer, ConstantsOfTheFrameAndTheLights) {
  TapHost host;
  struct Made {
    PixWorld source, dest;
    KeyFrame key;
    std::unique_ptr<ThreeDReliefRenderer> renderer;
    ThreeDReliefRenderer* operator->() const { return renderer.get(); }
  };
  auto made = [&](long w, long h, const ReliefSettings& s) {
    auto m = std::make_unique<Made>(Made{SquareAndRamp(w, h), PixWorld{int(w), int(h)}, KeyFrame(&host), nullptr});
    s.Apply(m->key);
    m->renderer = std::make_unique<ThreeDReliefRenderer>(&host, m->key, m->source, m->dest, nullptr);
    return m;
  };
  EXPECT_FLOAT_EQ((*made(720, 486, {}))->mResolution, 1.0f);
  EXPECT_NEAR((*made(64, 48, {}))->mResolution, 0.0936971, 1e-6);
  EXPECT_NEAR((*made(64, 48, {}))->mBevel, 0.0936971 * 5, 1e-6);
  ReliefSettings laser;
  laser.a.focus = kFocusLaser;
  laser.b.focus = kFocusManual;
  laser.b.manual = 250;
  const auto made64 = made(64, 48, laser);
  const Made& r = *made64;
  EXPECT_FLOAT_EQ(r->mLights[0].table[25], 0.0625f);
  EXPECT_FLOAT_EQ(r->mLights[0].table[50], 1.0f);
  EXPECT_EQ(r->mLights[0].table[0], 0.0f);
  EXPECT_FLOAT_EQ(r->mLights[1].focus, 2.5f);
  EXPECT_NEAR(r->mLights[1].table[10], std::pow(0.2, 2.5), 1e-6);
  // Both default lights are black: off.
  EXPECT_FALSE(r->mLights[0].on);
  EXPECT_FALSE(r->mAnyLightOn);
  EXPECT_FLOAT_EQ(r->mCutoff, 0.01012f);
  EXPECT_FLOAT_EQ(r->mHeightScale, float(0.25 * 50 * 0.0936971));

  struct Place {
    double x, y, elevation;
  };
  // 64 x 48: the inscribed circle has radius 24, the half diagonal 40.
  const Place places[] = {{0.5, 0.5, 0.0},       {0.5, 1.0, kPi / 2},  {0.125, 0.5, kPi / 2}, {1.0, 1.0, kPi},
                          {0.0, 0.0, kPi},       {1.3, -0.4, kPi},     {0.5, 0.75, kPi / 6},
                          {0.5 + 32.0 / 64, 0.5, kPi / 2 + std::asin(8.0 / 16.0)}};
  for (const Place& p : places) {
    ReliefSettings s;
    s.a.x = p.x;
    s.a.y = p.y;
    EXPECT_NEAR((*made(64, 48, s))->mLights[0].elevation, p.elevation, 2e-6) << p.x << "," << p.y;
  }
  TapHost low;
  low.quality = 0;
  const PixWorld source = SquareAndRamp();
  PixWorld dest{int(kW), int(kH)};
  KeyFrame key(&low);
  EXPECT_EQ(ThreeDReliefRenderer(&low, key, source, dest, nullptr).mSamples, 1);
  EXPECT_EQ((*made(kW, kH, {}))->mSamples, 4);
}

// The focus table's last interval: v = 1 reads entry 50 through index 49 at fraction 1.
TEST_F(ReliefRenderer, TheFocusLookupEndsAtItsLastEntry) {
  Spotlight light;
  for (int i = 0; i < kFocusEntries; ++i) light.table[size_t(i)] = float(i) * 0.5f;
  light.inverseSize = 1.0f;
  EXPECT_FLOAT_EQ(ThreeDReliefRenderer::SpotValue(light, 0, 0, 0), 25.0f);
  EXPECT_FLOAT_EQ(ThreeDReliefRenderer::SpotValue(light, 0, 0.01f, 0), 24.75f);
  EXPECT_EQ(ThreeDReliefRenderer::SpotValue(light, 0, 2.0f, 0), 0.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isfinite(ThreeDReliefRenderer::SpotValue(light, 0, 0, 0)));
  EXPECT_NO_FATAL_FAILURE((void)ThreeDReliefRenderer::SpotValue(light, nan, nan, nan));
}

// The row form of atan2 against the library's across the quadrants, the axes, signed zeros
// and magnitudes from tiny to huge.
TEST_F(ReliefRenderer, TheRowArctangentFollowsTheLibrary) {
  std::vector<float> values = {0.0f, -0.0f, 1e-30f, -1e-30f, 1e-6f, 0.4142f, 0.41421357f, 1.0f, -1.0f, 2.4142f, 1e6f, -1e30f};
  for (int i = -200; i <= 200; ++i) values.push_back(float(i) * 0.0173f);
  double worst = 0;
  for (float y : values)
    for (float x : values) {
      const float want = std::atan2(y, x), got = RowAtan2(y, x);
      ASSERT_EQ(std::signbit(got), std::signbit(want)) << y << "," << x;
      worst = std::max(worst, std::fabs(double(got) - double(want)));
    }
  EXPECT_LE(worst, 1e-6);
  EXPECT_TRUE(std::isnan(RowAtan2(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
}

struct PassCase {
  const char* name;
  ReliefSettings settings;
  int quality = 2;
  unsigned downsample = 1;
};

std::vector<PassCase> PassCases() {
  std::vector<PassCase> cases;
  cases.push_back({"defaults, four samples", {}});
  cases.push_back({"defaults, one sample", {}, 0});
  ReliefSettings steep;
  steep.scaleHeight = 400;
  steep.blurType = kBlurBox;
  steep.cutoff = 40;
  cases.push_back({"steep, cutoff 40", steep});
  ReliefSettings broad;
  broad.a = {.colour = {255, 255, 255}, .x = 0.5, .y = 0.5, .intensity = 150, .size = 30, .focus = kFocusBroad};
  broad.b = {.colour = {255, 0, 0}, .x = 0.3, .y = 0.6, .intensity = 100, .size = 50, .focus = kFocusLaser};
  cases.push_back({"broad and laser lights", broad});
  cases.push_back({"broad and laser lights, one sample", broad, 0});
  ReliefSettings manual;
  manual.a = {.colour = {40, 200, 90}, .x = 0.6, .y = 0.4, .intensity = 80, .size = 60, .focus = kFocusManual,
              .manual = 250};
  manual.addOriginal = 37;
  manual.cutoff = 55;
  manual.reflections = 140;
  cases.push_back({"manual light, add original 37", manual});
  ReliefSettings hard = broad;
  hard.a.focus = kFocusHardEdge;
  hard.b.focus = kFocusNarrow;
  hard.blurType = kBlurPyramid;
  cases.push_back({"hard-edge and narrow lights at half resolution", hard, 2, 2});
  return cases;
}

TEST_F(ReliefRenderer, PassesMatchTheDoublePrecisionModel) {
  const PixWorld source = SquareAndRamp();
  const std::vector<Px> src = Units(source);
  for (const PassCase& c : PassCases()) {
    SCOPED_TRACE(c.name);
    TapHost host;
    host.quality = c.quality;
    host.xDen = host.yDen = c.downsample;
    const Rendered got = Render(host, c.settings, source);
    ASSERT_EQ(got.map.v.size(), size_t(kW * kH));
    const Geometry g{1.0 / c.downsample, 1.0 / c.downsample, c.quality == 2};
    const std::vector<Px> want = AlphaPass(Lit(got.map, c.settings, g), src, c.settings);
    long at = 0;
    EXPECT_LE(Largest(got.pixels, want, &at), kTolerance) << "at " << at % kW << "," << at / kW;
  }
}

// Without the alpha pass's cutoff and the integer clamp: the float build keeps the lit
// colours above 1, and the lit alpha is the map value before the height scale.
TEST_F(ReliefRenderer, UniformSourceShowsTheFrontColourAndASpotAddsItsColour) {
  TapHost host;
  const PixWorld flat = multipasstest::MakeWorld(64, 48, [](long, long) { return multipasstest::Px{1, 0.5, 0.5, 0.5}; });
  const auto centre = [](const Rendered& r) { return r.pixels[size_t(24 * 64 + 32)]; };
  const Rendered plain = Render(host, {}, flat);
  const double front = kInteger ? Stored(96.0 / 255.0) : double(96.0f * (1.0f / 255.0f));
  EXPECT_EQ(centre(plain)[1], front);
  EXPECT_EQ(centre(plain)[2], front);
  EXPECT_EQ(centre(plain)[3], front);
  EXPECT_EQ(centre(plain)[0], 1.0);
  ReliefSettings red;
  red.a = {.colour = {255, 0, 0}, .x = 0.5, .y = 0.5, .intensity = 100, .size = 10};
  const Rendered lit = Render(host, red, flat);
  EXPECT_NEAR(centre(lit)[1], kInteger ? 1.0 : 1.3764706, 1e-6);
  EXPECT_EQ(centre(lit)[2], front);
  // The same light off: size 0, intensity 0 or black.
  for (auto off : {+[](Light& l) { l.size = 0; }, +[](Light& l) { l.intensity = 0; },
                   +[](Light& l) { l.colour = {0, 0, 0}; }}) {
    ReliefSettings s = red;
    off(s.a);
    EXPECT_EQ(Largest(Render(host, s, flat).pixels, plain.pixels), 0.0);
  }
}

// One softening of the alphas of a kW x kH frame: 113 around, 120 in the centre, over 1024,
// the edges repeated.
std::vector<Px> Softened(const std::vector<Px>& in) {
  std::vector<Px> out = in;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      double sum = 0;
      for (long dy = -1; dy <= 1; ++dy)
        for (long dx = -1; dx <= 1; ++dx) {
          const long xx = std::clamp(x + dx, 0L, kW - 1), yy = std::clamp(y + dy, 0L, kH - 1);
          sum += (dx == 0 && dy == 0 ? 120 : 113) * in[size_t(yy * kW + xx)][0];
        }
      out[size_t(y * kW + x)][0] = sum / 1024.0;
    }
  return out;
}

TEST_F(ReliefRenderer, CutoffAddOriginalSoftenAndTheMapView) {
  TapHost host;
  // An opaque horizontal ramp 0..1, not blurred.
  const PixWorld ramp = multipasstest::MakeWorld(kW, kH, [](long x, long) {
    const double v = double(x) / double(kW - 1);
    return multipasstest::Px{1, v, 0.5 * v, 1 - v};
  });
  const std::vector<Px> src = Units(ramp);
  ReliefSettings s;
  s.blurType = kBlurNone;
  s.cutoff = 50;
  const Rendered cut = Render(host, s, ramp);
  for (long x = 0; x < kW; ++x) {
    const double height = cut.map.at(x, 3);
    if (std::fabs(height - 0.495) < 2e-3) continue;
    EXPECT_EQ(cut.pixels[size_t(3 * kW + x)][0], height >= 0.495 ? 1.0 : 0.0) << x;
  }
  ReliefSettings add = s;
  add.addOriginal = 100;
  const Rendered added = Render(host, add, ramp);
  for (size_t i = 0; i < src.size(); ++i) {
    for (size_t c = 1; c < 4; ++c)
      ASSERT_NEAR(added.pixels[i][c], std::min(1.0, Stored(cut.pixels[i][c]) + src[i][c]), kTolerance) << i;
    ASSERT_EQ(added.pixels[i][0], 1.0) << i;  // min(1, source alpha 1) where the cutoff fails
  }
  // Softening: the 3 x 3 weighted alpha of the hard edge, once and twice.
  std::vector<Px> once = Softened(cut.pixels);
  for (int passes : {1, 2}) {
    ReliefSettings soft = s;
    soft.soften = passes;
    const Rendered got = Render(host, soft, ramp);
    const std::vector<Px> want = passes == 1 ? once : Softened(once);
    for (long y = 1; y < kH - 1; ++y)
      for (long x = 1; x < kW - 1; ++x)
        ASSERT_NEAR(got.pixels[size_t(y * kW + x)][0], want[size_t(y * kW + x)][0], kInteger ? 2.0 / kWhite : 1e-6)
            << passes << " at " << x << "," << y;
  }
  ReliefSettings view = s;
  view.mapView = true;
  view.blurType = kBlurBoxSmooth;
  view.soften = kSoftenTwoPass;
  const Rendered grey = Render(host, view, ramp);
  for (long i = 0; i < kW * kH; ++i) {
    const double v = std::clamp(grey.map.v[size_t(i)], 0.0, 1.0);
    const Px& p = grey.pixels[size_t(i)];
    ASSERT_EQ(p[0], 1.0);
    ASSERT_NEAR(p[1], v, kInteger ? 1.0 / kWhite : 0.0) << i;
    ASSERT_EQ(p[1], p[2]);
    ASSERT_EQ(p[1], p[3]);
  }
}

// With the softening on, the passed alpha of every row against the cutoff rule applied
// directly: a float source whose alpha varies from pixel to pixel and heights on both sides of
// the limits the row's alphas set, blurred with each box so the rows' alpha ranges are noted
// as the map is made, with a NaN alpha in one row.
#if defined(KRV_BUILD_FLOAT)
TEST_F(ReliefRenderer, PassedAlphaFollowsEachPixelsSourceAlpha) {
  PixWorld source(static_cast<int>(kW), static_cast<int>(kH));
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      const float v = 0.39f + 0.002f * float((x * 7 + y * 3) % 11);
      source.Line(y).pixels[x] = Pix{{float((x * 13 + y * 5) % 17) / 16.0f, v, v, v}};
    }
  source.Line(kH / 2).pixels[3].alpha = std::numeric_limits<float>::quiet_NaN();
  for (int blurType : {kBlurBox, kBlurBoxSmooth, kBlurPyramid}) {
    SCOPED_TRACE(blurType);
    TapHost host;
    ReliefSettings s;
    s.blurType = blurType;
    s.cutoff = 40;
    s.soften = kSoftenOnePass;
    const Rendered got = Render(host, s, source);
    ASSERT_EQ(got.map.v.size(), size_t(kW * kH));
    const float cutoff = float(40.0 * 0.01) * 1.012f;
    std::vector<Px> passed(size_t(kW * kH));
    int undecided = 0;
    for (long i = 0; i < kW * kH; ++i) {
      const float h = std::max(float(got.map.v[size_t(i)]), 0.0f);
      const float a = source.Line(i / kW).pixels[i % kW].alpha;
      passed[size_t(i)][0] = h >= a * (-0.011f) + cutoff ? 1.0 : 0.0;
      undecided += h >= 1.0f * (-0.011f) + cutoff && h < cutoff;
    }
    EXPECT_GT(undecided, 100);  // heights the alpha decides
    const std::vector<Px> want = Softened(passed);
    for (long i = 0; i < kW * kH; ++i)
      ASSERT_NEAR(got.pixels[size_t(i)][0], want[size_t(i)][0], 1e-6) << i % kW << "," << i / kW;
  }
}
#endif

// The height map as the float-map and convolution operations make it when called directly.
TEST_F(ReliefRenderer, HeightMapComesFromTheMapOperations) {
  TapHost host;
  const PixWorld source = SquareAndRamp(64, 48);
  struct Case {
    int blurType;
    double bevel;
    bool box, smooth;
  };
  const Case cases[] = {{kBlurBox, 5, true, false},      {kBlurBoxSmooth, 5, true, true},
                        {kBlurPyramid, 50, false, false}, {kBlurPyramidSmooth, 0, false, true},
                        {kBlurNone, 50, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blurType);
    ReliefSettings settings;
    settings.blurType = c.blurType;
    settings.bevel = c.bevel;
    const Rendered got = Render(host, settings, source);
    Float32Map direct(source, kFloatMapLuminance, false, Float32MapThreshold{}, 0, true);
    if (c.blurType != kBlurNone) {
      const float bevel = std::sqrt(float(64 * 48) / 349920.0f) * float(c.bevel);
      const float radius = float((double(bevel) + 1.0) * 100.0 * 0.00333);
      if (c.bevel == 5) EXPECT_NEAR(radius, 0.489006, 1e-6);
      direct.BlurMapToMap(radius, radius, &host, &direct, 1.0f, c.box);
    }
    const Float32Map* want = &direct;
    Float32Map five(48, 64, 0, 0, false, false);
    if (c.smooth) {
      FivePointConvolution::RenderFloatMap(&host, direct, five, FivePointConvolutionParams{});
      want = &five;
    }
    double worst = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) worst = std::max(worst, std::fabs(got.map.at(x, y) - double(want->At(y, x))));
    EXPECT_EQ(worst, 0.0);
  }
}

// "Height From" with and without "Alpha Premultiply", on one half-transparent colour without
// blur: the map value by the channel weights.
TEST_F(ReliefRenderer, HeightFromTakesTheChannelCodes) {
  TapHost host;
  const double r = 0.8, g = 0.4, b = 0.2, a = 0.5;
  const PixWorld source = multipasstest::MakeWorld(8, 6, [=](long, long) { return multipasstest::Px{a, r, g, b}; });
  const auto level = [](double u) { return kInteger ? std::round(u * kWhite) : double(float(u)); };
  const double R = level(r), G = level(g), B = level(b), A = level(a);
  const double full = kInteger ? kWhite : 1.0;
  const auto byAlpha = [&](double v) { return kInteger ? std::floor(v * A / (kWhite == 255 ? 256 : 32768)) : v * A; };
  const auto luma = [&](double wr, double wg, double wb) {
    return kInteger ? std::floor((wr * R + wg * G + wb * B) / 256) : (wr * R + wg * G + wb * B) / 256;
  };
  struct Case {
    int from;
    bool premultiply;
    double value;  // on the channel's own scale
  };
  const Case cases[] = {
      {kFromAlpha, false, A},          {kFromAlpha, true, A},
      {kFromLuminance, false, luma(77, 150, 29)},
      {kFromLuminance, true, byAlpha(luma(77, 154, 25))},
      {kFromRed, false, R},            {kFromRed, true, byAlpha(R)},
      {kFromGreen, false, G},          {kFromGreen, true, byAlpha(G)},
      {kFromBlue, false, B},           {kFromBlue, true, byAlpha(B)},
      {9, true, luma(77, 150, 29)},
  };
  for (const Case& c : cases) {
    ReliefSettings s;
    s.blurType = kBlurNone;
    s.heightFrom = c.from;
    s.premultiply = c.premultiply;
    const Rendered got = Render(host, s, source);
    EXPECT_NEAR(got.map.at(3, 3), c.value / full, 2e-7) << c.from << " " << c.premultiply;
  }
}

TEST_F(ReliefRenderer, ChooserModesInsideTheRenderer) {
  TapHost host;
  const PixWorld source = SquareAndRamp();
  const std::vector<Px> src = Units(source);
  auto weight = [](long x, long y) { return double((x * 7 + y * 3) % 11) / 10.0; };
  const auto stored = distorttest::StoredWeight(weight);
  auto map = distorttest::MakeWeightMap(kW, kH, weight);
  ReliefSettings base;
  base.a = {.colour = {255, 255, 255}, .x = 0.5, .y = 0.5, .intensity = 150, .size = 40, .focus = kFocusBroad};

  // "Scale Height": the map times the weights; without a map, the map unscaled.
  ReliefSettings scale = base;
  scale.chooserMode = kChooserScaleHeight;
  const Rendered unweighted = Render(host, scale, source);
  const Rendered weighted = Render(host, scale, source, map.get());
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x)
      ASSERT_NEAR(weighted.map.at(x, y), float(unweighted.map.at(x, y)) * float(stored(x, y)), 1e-6) << x << "," << y;

  // "Height": the chooser's weights are the map before the blur; without a map, the channel.
  ReliefSettings height = base;
  height.chooserMode = kChooserHeight;
  height.blurType = kBlurNone;
  const Rendered fromChooser = Render(host, height, source, map.get());
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) ASSERT_NEAR(fromChooser.map.at(x, y), stored(x, y), 1e-6);
  ReliefSettings luminance = height;
  luminance.chooserMode = kChooserScaleHeight;
  EXPECT_EQ(Largest(Render(host, height, source).pixels, Render(host, luminance, source).pixels), 0.0);

  // "Spotlights": the light terms by the weights.
  ReliefSettings spots = base;
  spots.chooserMode = kChooserSpotlights;
  const Rendered got = Render(host, spots, source, map.get());
  const std::vector<Px> want = AlphaPass(Lit(got.map, spots, {}, stored), src, spots);
  EXPECT_LE(Largest(got.pixels, want), kTolerance);
  EXPECT_GT(Largest(got.pixels, Render(host, spots, source).pixels), 0.05);

  // "Blend" leaves the renderer as without a map.
  ReliefSettings blend = base;
  blend.chooserMode = kChooserBlend;
  EXPECT_EQ(Largest(Render(host, blend, source, map.get()).pixels, Render(host, blend, source).pixels), 0.0);
}

// The jobs' row strips smooth the map rows and work out the alpha of the rows beside them
// again; with a cutoff the alpha has edges across rows, which the softening spreads over the
// strips' ends (83 rows in two strips, or in 32 of two or three rows).
TEST_F(ReliefRenderer, OneAndSixteenWorkersAgree) {
  const PixWorld source = SquareAndRamp(97, 83);
  struct Case {
    int blurType, soften;
    double cutoff;
  };
  const Case cases[] = {{kBlurBoxSmooth, kSoftenTwoPass, 1},  {kBlurBoxSmooth, kSoftenOff, 45},
                        {kBlurBoxSmooth, kSoftenOnePass, 45}, {kBlurBoxSmooth, kSoftenTwoPass, 45},
                        {kBlurBox, kSoftenTwoPass, 45},       {kBlurPyramidSmooth, kSoftenOnePass, 45},
                        {kBlurNone, kSoftenTwoPass, 45}};
  for (const Case& c : cases) {
    ReliefSettings s;
    s.a = {.colour = {255, 255, 255}, .x = 0.4, .y = 0.4, .intensity = 150, .size = 40, .focus = kFocusBroad};
    s.addOriginal = 30;
    s.blurType = c.blurType;
    s.soften = c.soften;
    s.cutoff = c.cutoff;
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      std::vector<Px> one, sixteen;
      {
        const Workers w(1);
        one = Render(host, s, source).pixels;
      }
      {
        const Workers w(16);
        sixteen = Render(host, s, source).pixels;
      }
      EXPECT_EQ(Largest(one, sixteen), 0.0) << c.blurType << " " << c.soften << " " << c.cutoff << " " << quality;
    }
  }
}

// Non-finite pixels, values at the ends of the ranges and tiny layers render without reading
// outside a table (the sanitizers watch); the integer builds' levels stay in range.
TEST_F(ReliefRenderer, BadInputRendersClean) {
  TapHost host;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  auto poisoned = [&](long w, long h) {
    PixWorld world = SquareAndRamp(w, h);
    if constexpr (!kInteger) {
      for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) {
          Pix& p = world.Line(int(y)).pixels[x];
          const long k = (x + y) % 5;
          if (k == 1) p.red = p.green = p.blue = nan;
          if (k == 2) p.alpha = inf;
          if (k == 3) p.green = -inf;
          if (k == 4) p.alpha = nan;
        }
    }
    return world;
  };
  ReliefSettings lit;
  lit.a = {.colour = {255, 255, 255}, .x = 0.5, .y = 0.5, .intensity = 2000, .size = 1000, .focus = kFocusManual,
           .manual = 1};
  lit.b = {.colour = {255, 0, 255}, .x = 1.0, .y = 0.0, .intensity = 2000, .size = 0.01, .focus = kFocusManual,
           .manual = 500};
  std::vector<ReliefSettings> settings;
  for (int from : {kFromAlpha, kFromLuminance, kFromRed})
    for (int blur : {kBlurBox, kBlurPyramidSmooth, kBlurNone}) {
      ReliefSettings s = lit;
      s.heightFrom = from;
      s.blurType = blur;
      s.premultiply = from == kFromRed;
      s.addOriginal = 100;
      s.soften = kSoftenTwoPass;
      settings.push_back(s);
    }
  for (double scale : {-1000.0, 1000.0}) {
    ReliefSettings s = lit;
    s.scaleHeight = scale;
    s.bevel = 1000;
    s.cutoff = 100;
    settings.push_back(s);
  }
  ReliefSettings view = lit;
  view.mapView = true;
  settings.push_back(view);
  for (auto [w, h] : {std::pair{40L, 30L}, {1L, 1L}, {1L, 30L}, {40L, 1L}}) {
    const PixWorld source = poisoned(w, h);
    for (const ReliefSettings& s : settings) {
      for (int mode : {kChooserScaleHeight, kChooserHeight, kChooserSpotlights}) {
        ReliefSettings m = s;
        m.chooserMode = mode;
        auto sized = distorttest::MakeWeightMap(w, h, [](long x, long) { return x % 2 ? 1.0 : 0.25; });
        const Rendered got = Render(host, m, source, sized.get());
        if constexpr (kInteger)
          for (const Px& p : got.pixels)
            for (double v : p) ASSERT_TRUE(v >= 0.0 && v <= 1.0);
      }
    }
  }
}

TEST_F(ReliefRenderer, ARefusedSofteningImageThrowsTheMemoryError) {
  TapHost host;
  const PixWorld source = SquareAndRamp();
  const SoftenScratchAllocator saved = gSoftenScratchAllocator;
  gSoftenScratchAllocator = [](std::unique_ptr<float[]>&, size_t) { return false; };
  ReliefSettings s;
  s.soften = kSoftenOnePass;
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest{int(kW), int(kH)};
  ThreeDReliefRenderer renderer(&host, key, source, dest, nullptr);
  int code = 0;
  try {
    renderer.Render();
  } catch (const LException& e) {
    code = e.GetErrorCode();
  }
  gSoftenScratchAllocator = saved;
  EXPECT_EQ(code, -108);
}

}  // namespace

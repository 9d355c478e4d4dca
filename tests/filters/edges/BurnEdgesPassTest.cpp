// The Burn Edges passes on edge maps the test supplies: the burn of every zone against the
// description worked out in double, the texture draw for draw from a generator seeded per
// row tile, the alpha conform's products, and map cells that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "BurnEdgesTestSupport.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/edges/burnedges/BurnEdgesPass.h"
#include "filters/edges/burnedges/BurnEdgesRenderer.h"
#include "platform/math/random/KRVRandomAdvanced.h"

namespace {

using namespace burnedgestest;
using multipasstest::TapHost;

constexpr int kW = 200, kH = 40;

// Map value of column x, a fraction: from a little below 0 to a little above 1, so every
// zone and both clamps are crossed.
double MapValue(int x, int y) { return -0.05 + 1.1 * (x + 0.37 * (y % 7)) / (kW - 1); }

// A source whose alpha falls from 1 to 0 down the rows, colours by position.
Px SourcePx(int x, int y) { return {1.0 - double(y) / (kH - 1), 0.1 + 0.8 * x / kW, 0.6, 0.9 - 0.8 * y / kH}; }

struct PassScene {
  TapHost host;
  PixWorld source{kW, kH};
  PixWorld dest{kW, kH};
  KeyFrame key{&host};
  BurnEdgesParams params{&host, dest};
  std::unique_ptr<BurnEdgesRenderer> renderer;

  explicit PassScene(const BurnSettings& s) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) source.Line(y).pixels[x] = MakePix(SourcePx(x, y));
    s.Apply(key);
    renderer = std::make_unique<BurnEdgesRenderer>(&host, key, source, dest, params);
    params.mBurnMap = std::make_unique<Float32Map>(kH, kW, 0, 0u, false, false);
  }
  void Run(int32_t mode) {
    GenericXYProcess process(&host, &source, &dest, false, 0);
    BurnEdgesPass pass(&host, &source, &dest, params, mode);
    process.Process(pass, kModeRowBlocks);
  }
  // The source as the reference reads it: what the image holds.
  Px Held(int x, int y) const { return At(source, x, y); }
};

struct BurnCase {
  const char* name;
  double blend;
  bool conform, disappearing;
  double fade, progression, intensity, addOriginal;
};

TEST(BurnEdgesPass, MainBurnFollowsTheDescriptionInEveryZone) {
  const BurnCase cases[] = {
      {"blend 100", 100, true, true, 0, 0, 100, 100},
      {"blend 50", 50, true, true, 0, 0, 100, 100},
      {"blend 0", 0, true, true, 0, 0, 100, 100},
      {"conform off", 100, false, false, 0, 0, 100, 100},
      {"conform off blend 50 fade 50", 50, false, true, 50, 0, 100, 60},
      {"fade 50", 100, true, true, 50, 0, 100, 100},
      {"edge kept, fade 50", 100, true, false, 50, 0, 100, 100},
      {"progression 40, intensity 300", 100, true, true, 0, 40, 300, 100},
      {"progression -60, add original 30", 50, true, true, 50, -60, 100, 30},
      {"intensity 0", 100, true, true, 0, 0, 0, 100},
  };
  for (const BurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    BurnSettings s;
    s.colorBlend = c.blend;
    s.conform = c.conform;
    s.disappearing = c.disappearing;
    s.fadeWidth = c.fade;
    s.progression = c.progression;
    s.intensity = c.intensity;
    s.addOriginal = c.addOriginal;
    s.colors[0] = Pix32{{255, 10, 20, 30}};  // a colour 1 that is not black shows its zones
    PassScene scene(s);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) scene.params.mBurnMap->At(y, x) = float(MapValue(x, y) * kWhite);
    scene.Run(kBurnPass);
    const Model model(s);
    int zones[4] = {};
    double worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double v = double(scene.params.mBurnMap->At(y, x)) / kWhite;
        const double f = 4 * (2 * v - 1 - model.progression);
        ++zones[f < 0 ? 0 : f >= 4 ? 3 : int(f)];
        const Px want = model.Burn(v, scene.Held(x, y));
        const Px got = At(scene.dest, x, y);
        for (size_t i = 0; i < 4; ++i) worst = std::max(worst, std::fabs(got[i] - want[i]));
      }
    for (int z = 0; z < 4; ++z) EXPECT_GT(zones[z], 0) << "zone " << z;
    EXPECT_LE(worst, kInteger ? 1.0 / kWhite + 1e-9 : 1e-4);
  }
}

TEST(BurnEdgesPass, TheWorkedExamplesOfTheDefaults) {
  BurnSettings s;
  s.colors[0] = Pix32{{255, 0, 0, 0}};
  PassScene scene(s);
  const Px source = scene.Held(100, 0);  // alpha 1
  for (int x = 0; x < kW; ++x) {
    scene.params.mBurnMap->At(0, x) = float(0.5 * kWhite);
    scene.params.mBurnMap->At(1, x) = float(0.349 * kWhite);
    scene.params.mBurnMap->At(2, x) = float(0.1 * kWhite);
  }
  scene.Run(kBurnPass);
  // Map 0.5: e = 0.3, zone 1, 0.8 of colour 1 and 0.2 of colour 2, burn opacity 0.775.
  const double c2[3] = {96 / 255.0, 32 / 255.0, 0};
  const Px at = At(scene.dest, 100, 0);
  EXPECT_NEAR(at[0], 1.0, 1e-6);
  for (size_t c = 0; c < 3; ++c) {
    const double burn = 0.2 * (kInteger && kWhite == 32768 ? Model::Level(uint8_t(c2[c] * 255)) : c2[c]);
    EXPECT_NEAR(at[c + 1], 0.775 * burn + 0.225 * source[c + 1], kInteger ? 1.0 / kWhite : 1e-5) << c;
  }
  // At 0.35 and below: colour 1 at full burn opacity, and the edge gone.
  for (int y : {1, 2}) {
    const Px out = At(scene.dest, 100, y);
    EXPECT_EQ(out[0], 0.0);
    for (size_t c = 1; c < 4; ++c) EXPECT_NEAR(out[c], 0.0, 1e-6);
  }
}

// Cells that are not numbers count as outside the layer; infinite ones as 0 or full.
TEST(BurnEdgesPass, MapCellsThatAreNotNumbersReadAsOutside) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  BurnSettings s;
  s.colors[0] = Pix32{{255, 10, 20, 30}};
  s.fadeWidth = 50;
  PassScene scene(s);
  const float cells[3][2] = {{nan, 0.0f}, {inf, float(kWhite)}, {-inf, 0.0f}};
  for (int x = 0; x < kW; ++x)
    for (int y = 0; y < 3; ++y) {
      scene.params.mBurnMap->At(2 * y, x) = cells[y][0];
      scene.params.mBurnMap->At(2 * y + 1, x) = cells[y][1];
    }
  // Every row of a pair gets the same source.
  for (int y = 0; y < 6; y += 2)
    for (int x = 0; x < kW; ++x) scene.source.Line(y + 1).pixels[x] = scene.source.Line(y).pixels[x];
  // The texture leaves numbers within 0 .. full behind.
  scene.Run(kTexturePass);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < kW; ++x) {
      const float v = scene.params.mBurnMap->At(y, x);
      ASSERT_TRUE(v >= 0.0f && v <= float(kWhite)) << v << " at " << x << "," << y;
    }
  for (int x = 0; x < kW; ++x)
    for (int y = 0; y < 3; ++y) {
      scene.params.mBurnMap->At(2 * y, x) = cells[y][0];
      scene.params.mBurnMap->At(2 * y + 1, x) = cells[y][1];
    }
  scene.Run(kBurnPass);
  for (int y = 0; y < 6; y += 2)
    for (int x = 0; x < kW; ++x) {
      const Px a = At(scene.dest, x, y), b = At(scene.dest, x, y + 1);
      for (size_t c = 0; c < 4; ++c) ASSERT_EQ(a[c], b[c]) << "row " << y << " column " << x;
    }
}

// The reference texture: for tile t a generator seeded (0, t), one draw per cell, left to
// right, row by row; the map in levels, the weight from the fraction.
std::vector<double> ReferenceTexture(const std::vector<double>& levels, int w, int h, double texture,
                                     double grain, double progression) {
  std::vector<double> out(levels);
  const double amplitude = 2 * std::pow(1.5 * grain + 0.5, 2) * texture * kWhite;
  KRVRandomAdvanced random;
  for (int y = 0; y < h; ++y) {
    if (y % 32 == 0) random.RandInitUnSync(0, unsigned(y / 32));
    for (int x = 0; x < w; ++x) {
      double& v = out[size_t(y * w + x)];
      const double u = double(random.DrawLagged() & 0x7FFFFF) / 8388608.0;
      const double f = 4 * (2 * v / kWhite - 1 - progression);
      const double k = f <= 0.5 ? 1 : f <= 3.99 ? 1.5 * (1 - 0.25 * f) : 0.00374999642;
      v = std::clamp(v + k * (u - 0.5) * amplitude, 0.0, kWhite);
    }
  }
  return out;
}

TEST(BurnEdgesPass, TheTextureIsDrawnPerRowTileWhateverTheBands) {
  for (int h : {31, 33, 77}) {
    for (unsigned workers : {1u, 3u, 16u}) {
      SCOPED_TRACE(testing::Message() << "height " << h << ", " << workers << " workers");
      Workers n(workers);
      TapHost host;
      PixWorld source(57, h), dest(57, h);
      KeyFrame key(&host);
      BurnSettings s;
      s.texture = 80;
      s.grain = 40;
      s.progression = 10;
      s.Apply(key);
      BurnEdgesParams params(&host, dest);
      BurnEdgesRenderer renderer(&host, key, source, dest, params);
      params.mBurnMap = std::make_unique<Float32Map>(h, 57, 0, 0u, false, false);
      std::vector<double> levels;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < 57; ++x) {
          const double v = std::fmod(0.013 * x * x + 0.029 * y, 1.0) * kWhite;
          params.mBurnMap->At(y, x) = float(v);
          levels.push_back(double(float(v)));
        }
      GenericXYProcess process(&host, &source, &dest, false, 0);
      BurnEdgesPass pass(&host, &source, &dest, params, kTexturePass);
      process.Process(pass, kModeRowBlocks);
      const std::vector<double> want = ReferenceTexture(levels, 57, h, params.mTexture, params.mGrain,
                                                        params.mProgression);
      double worst = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < 57; ++x)
          worst = std::max(worst, std::fabs(double(params.mBurnMap->At(y, x)) - want[size_t(y * 57 + x)]));
      EXPECT_LE(worst, 2e-6 * kWhite);
    }
  }
}

TEST(BurnEdgesPass, TheConformPassMultipliesTheAlphas) {
  PassScene scene(BurnSettings{});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      scene.dest.Line(y).pixels[x] = MakePix({double((x * 7 + y) % 23) / 22, 0.25, 0.5, 0.75});
      scene.source.Line(y).pixels[x].alpha = Units(double((x * 3 + y * 5) % 19) / 18);
    }
  const PixWorld before(kW, kH);
  scene.dest.CopyTo(before);
  scene.Run(kConformPass);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix d = before.Line(y).pixels[x], s = scene.source.Line(y).pixels[x];
      const Pix out = scene.dest.Line(y).pixels[x];
#if defined(KRV_BUILD_8BIT)
      const unsigned v = unsigned(d.alpha) * s.alpha + 128;
      const double want = double((v + (v >> 8)) >> 8);
#elif defined(KRV_BUILD_16BIT)
      const double want = double((unsigned(d.alpha) * s.alpha) >> 15);
#else
      const double want = double(d.alpha) * double(s.alpha);
#endif
      ASSERT_NEAR(double(out.alpha), want, kInteger ? 0 : 1e-7) << x << "," << y;
      ASSERT_EQ(out.red, d.red);
      ASSERT_EQ(out.blue, d.blue);
    }
}

}  // namespace

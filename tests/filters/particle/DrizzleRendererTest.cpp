// The ripple renderer against references written here: one ring against its formula in double,
// the wave's phase reduction, the band clip, the whole height map against a replay of the
// draws, the lit surface against the shader called pixel by pixel (the neighbours, the chooser's
// switches, the row-keyed noise), the stop, and 1 against 16 workers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/TestLights.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/distort/WorldLayer.h"
#include "filters/particle/ParticleTestLights.h"
#include "filters/particle/drizzle/DrizzleDistortPass.h"
#include "filters/particle/drizzle/DrizzleMapPass.h"
#include "filters/particle/drizzle/DrizzleRenderer.h"
#include "lighting/BlobRIP.h"
#include "lighting/KRVLight.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace DrizzleFilterNS;
using drawtest::ValuesKeyFrame;
using multipasstest::Px;
using multipasstest::TapHost;

constexpr double kPi = 3.14159265358979323846;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The fifth-order sine, in double.
double Poly(double t) { return t * (1.0 + 0.16605 * t * t * (0.045829568 * t * t - 1.0)); }
// The ring's wave with the phase reduced in double.
double RefSine(double phase) {
  double t = std::fmod(phase, 2.0 * kPi);
  if (t > 1.5 * kPi) t -= 2.0 * kPi;
  if (t < -0.5 * kPi) t += 2.0 * kPi;
  return t <= 0.5 * kPi ? Poly(t) : -Poly(t - kPi);
}
// One ring at pixel (row i, column j), in double.
double RefRing(double y0, double x0, double a, double rho, double k, double c, double d, int i, int j) {
  const double dy = (y0 - i) / d, dx = (x0 - j) / c;
  const double q = dx * dx + dy * dy;
  if (q >= rho * rho) return 0.0;
  const double r = std::sqrt(q), u = r / rho;
  return -RefSine(k * (rho - r)) * (rho - r) * u * u * (3.0 - 2.0 * u) * a;
}

PixWorld Picture(int w, int h) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    return Px{1.0, 0.2 + 0.6 * double(x % 17) / 16.0, 0.5 + 0.4 * std::sin(double(y) * 0.3), double((x + y) % 5) / 4.0};
  });
}

// One map pass over a width × height map.
struct MapPass {
  TapHost host;
  PixWorld source, dest;
  Float32Map map;
  DrizzleMapPass pass;
  MapPass(int w, int h, const DrizzleParams& p)
      : source(w, h), dest(w, h), map(h, w, 0, 0, false, false), pass(&host, source, dest, p, map) {}
  double At(int i, int j) const { return map.Row(i)[j]; }
};

ShortRect Band(int top, int bottom, int width) { return ShortRect{int16_t(top), 0, int16_t(bottom), int16_t(width)}; }

TEST(DrizzleRing, AgainstItsFormula) {
  DrizzleParams p;
  MapPass m(41, 41, p);
  m.pass.FX_DrawForce(Band(0, 41, 41), Vector2{20.0f, 20.0f}, 1.0f, 10.0f, 0.15f, 1.0f, 1.0f);
  // r = 5: phase 0.75, envelope 5 × 0.5.
  EXPECT_NEAR(m.At(20, 25), -1.70438, 1e-5);
  EXPECT_NEAR(-std::sin(0.75) * 5 * 0.5, -1.7041, 1e-4) << "the true sine";
  EXPECT_EQ(m.At(20, 20), 0.0) << "the centre";
  EXPECT_EQ(m.At(20, 30), 0.0) << "the rim";
  EXPECT_EQ(m.At(10, 20), 0.0) << "the rim";
  for (int i = 0; i < 41; ++i)
    for (int j = 0; j < 41; ++j)
      ASSERT_NEAR(m.At(i, j), RefRing(20, 20, 1, 10, 0.15, 1, 1, i, j), 2e-5) << i << "," << j;
  // Other scales stretch the ring: 2 pixels per unit across, half a pixel down.
  MapPass s(61, 31, p);
  s.pass.FX_DrawForce(Band(0, 31, 61), Vector2{15.3f, 29.6f}, 0.5f, 12.0f, 0.4f, 2.0f, 0.5f);
  for (int i = 0; i < 31; ++i)
    for (int j = 0; j < 61; ++j)
      ASSERT_NEAR(s.At(i, j), RefRing(15.3, 29.6, 0.5, 12, 0.4, 2, 0.5, i, j), 2e-5) << i << "," << j;
}

TEST(DrizzleRing, PhaseReduction) {
  // Within 32 turns by steps of 2π (whose float rounding adds up over many turns), beyond by
  // the remainder first; both against the polynomial at the phase reduced in double.
  for (float phase : {-3.0f, 5.0f, 11.0f, 0.0f, 1.0f, 4.7f, -1.5f, 150.0f, -190.0f, 1000.5f, -1000.5f, 1e7f, 3e9f}) {
    SCOPED_TRACE(phase);
    const double turns = std::fabs(double(phase)) / (2 * kPi);
    EXPECT_NEAR(RippleSine(phase), RefSine(double(phase)), turns > 2 && turns <= 32 ? 1e-4 : 1e-5);
  }
  // The three small ones by hand: −3 + 2π, 5 − 2π, 11 − 2π.
  EXPECT_NEAR(RippleSine(-3.0f), -Poly(-3.0 + 2 * kPi - kPi), 1e-5);
  EXPECT_NEAR(RippleSine(5.0f), Poly(5.0 - 2 * kPi), 1e-5);
  EXPECT_NEAR(RippleSine(11.0f), Poly(11.0 - 4 * kPi), 1e-5);
  EXPECT_EQ(RippleSine(kNaN), 0.0f);
  EXPECT_EQ(RippleSine(kInf), 0.0f);
  EXPECT_EQ(RippleSine(-kInf), 0.0f);
}

TEST(DrizzleRing, BandsClipAndFarRings) {
  DrizzleParams p;
  const int w = 50, h = 45;
  MapPass whole(w, h, p), cut(w, h, p);
  const Vector2 centre{21.7f, 18.2f};
  whole.pass.FX_DrawForce(Band(0, h, w), centre, 0.8f, 16.0f, 0.3f, 1.0f, 1.0f);
  for (auto [top, bottom] : {std::pair{0, 12}, {12, 25}, {25, h}})
    cut.pass.FX_DrawForce(Band(top, bottom, w), centre, 0.8f, 16.0f, 0.3f, 1.0f, 1.0f);
  for (int i = 0; i < h; ++i) ASSERT_EQ(std::memcmp(whole.map.Row(i), cut.map.Row(i), sizeof(float) * w), 0) << i;

  // A centre far outside, one not finite and a radius of 0 or NaN draw nothing; a ring larger
  // than the image, even beyond the integer range, fills only the band.
  MapPass far(w, h, p);
  for (Vector2 c : {Vector2{-1e9f, 5.0f}, Vector2{5.0f, 3e9f}, Vector2{kNaN, 5.0f}, Vector2{5.0f, kInf}})
    far.pass.FX_DrawForce(Band(0, h, w), c, 1.0f, 20.0f, 0.3f, 1.0f, 1.0f);
  for (float rho : {0.0f, -3.0f, kNaN, kInf})
    far.pass.FX_DrawForce(Band(0, h, w), Vector2{20, 20}, 1.0f, rho, 0.3f, 1.0f, 1.0f);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) ASSERT_EQ(far.At(i, j), 0.0) << i << "," << j;
  MapPass big(w, h, p);
  for (int i = 0; i < h; ++i) std::fill_n(big.map.Row(i), w, 7.0f);
  big.pass.FX_DrawForce(Band(10, 20, w), Vector2{22.0f, 25.0f}, 0.01f, 3e9f, 10.0f, 1.0f, 1.0f);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      if (i < 10 || i >= 20) ASSERT_EQ(big.At(i, j), 7.0) << i << "," << j;
      else ASSERT_TRUE(std::isfinite(big.At(i, j))) << i << "," << j;
    }
}

// The defaults of a render at 1 s, 30 fps (time scale 3000, step 100), seed 0.
struct Rain {
  int w = 100, h = 100;
  std::vector<DrizzleBirthRecord> births = std::vector<DrizzleBirthRecord>(60, DrizzleBirthRecord{false, 5, 0.15f, 0.015f, 75});
  DrizzleParams p;
  Rain() {
    p.mTime.currentTime = 3000;
    p.mTime.frameTime = 3000;
    p.mTime.timeScale = 3000;
    p.mTime.timeStep = 100;
    p.mTime.localTimeStep = 100;
    p.mFrameRatio = 1.0f;
    p.mLifeFrames = 60.0f;
    p.mDisplacement = 15.0f;
    p.mLight = particletest::NoisyLight(4321);
  }
  const DrizzleParams& Params() {
    p.mBirths = births.empty() ? nullptr : births.data();
    return p;
  }
};

uint32_t Next(uint32_t s) { return s * 1103515245u + 12345u; }
double Bits(uint32_t s) { return double((s >> 16) & 0x7FFF); }

// A drop of the replay.
struct Drop {
  int64_t age, j;
  double x, y, a, rho, k;
};

// Every drop the map holds, replayed in double.
std::vector<Drop> Replay(const Rain& r) {
  std::vector<Drop> drops;
  const DrizzleParams& p = r.p;
  const double c = p.mDownsampleX * p.mInvPixelAspect, d = p.mDownsampleY * p.mFieldAspectY;
  const double W = r.w, H = r.h;
  const double D = std::sqrt(W * W / (c * c) + H * H / (d * d));
  const double f = p.mTime.fraction;
  for (int64_t i = 1; i <= int64_t(r.births.size()); ++i) {
    const DrizzleBirthRecord& e = r.births[size_t(i - 1)];
    if (e.invalid || !(e.birthCount > 0)) continue;
    const double A = (1.0 - (double(i) + f) / p.mLifeFrames) * e.height;
    if (A == 0) continue;
    uint32_t s = uint32_t(p.mTime.frameTime - int32_t(i) * p.mTime.localTimeStep + p.mRandomSeed);
    for (int64_t j = 0; double(j) < e.birthCount; ++j) {
      s = Next(s);
      if ((s & 0x10000u) == 0) continue;
      const uint32_t s1 = Next(s), s2 = Next(s1), s3 = Next(s2);
      s = s3;
      const double R = p.mFrameRatio * (double(i) + f) + (p.mHighQuality ? double(j) / e.birthCount : 0.0);
      drops.push_back({i, j, (2 * Bits(s1) / 32767 - 1) * D * c + W / 2, (2 * Bits(s2) / 32767 - 1) * D * d + H / 2,
                       (Bits(s3) / 65536 + 0.5) * A, R / p.mLifeFrames * e.growth, e.waveNumber});
    }
  }
  return drops;
}

std::vector<double> ReferenceMap(const Rain& r) {
  std::vector<double> h(size_t(r.w * r.h), 0.0);
  const double c = r.p.mDownsampleX * r.p.mInvPixelAspect, d = r.p.mDownsampleY * r.p.mFieldAspectY;
  for (const Drop& drop : Replay(r))
    for (int i = 0; i < r.h; ++i)
      for (int j = 0; j < r.w; ++j) h[size_t(i * r.w + j)] += RefRing(drop.y, drop.x, drop.a, drop.rho, drop.k, c, d, i, j);
  return h;
}

// The map of a render, by the renderer's split.
std::vector<float> RenderMap(Rain& r, unsigned workers, TapHost* host = nullptr) {
  MPSetProcessorsForTesting(workers);
  TapHost own;
  if (host == nullptr) host = &own;
  const PixWorld source(r.w, r.h);
  PixWorld dest(r.w, r.h);
  Float32Map map(r.h, r.w, 0, 0, false, false);
  {
    GenericXYProcess process(host, &source, &dest, true, 0);
    DrizzleMapPass pass(host, source, dest, r.Params(), map);
    process.Process(pass, kModeRowBlocks);
  }
  MPSetProcessorsForTesting(0);
  std::vector<float> out;
  for (int i = 0; i < r.h; ++i) out.insert(out.end(), map.Row(i), map.Row(i) + r.w);
  return out;
}

TEST(DrizzleMap, AgainstAReplayOfTheDraws) {
  Rain rain;
  const std::vector<Drop> drops = Replay(rain);
  // Age 1's five attempts draw at j = 1, 2 and 3; the first drop's place, amplitude and radius.
  std::vector<int64_t> ageOne;
  for (const Drop& d : drops)
    if (d.age == 1) ageOne.push_back(d.j);
  EXPECT_EQ(ageOne, (std::vector<int64_t>{1, 2, 3}));
  ASSERT_FALSE(drops.empty());
  EXPECT_NEAR(drops[0].x, 30.9536, 1e-4);
  EXPECT_NEAR(drops[0].y, 32.2916, 1e-4);
  EXPECT_NEAR(drops[0].a, 0.011794, 1e-6);
  EXPECT_NEAR(drops[0].rho, 1.25, 1e-9);

  const std::vector<float> map = RenderMap(rain, 4);
  const std::vector<double> ref = ReferenceMap(rain);
  double largest = 0;
  for (size_t i = 0; i < map.size(); ++i) {
    ASSERT_NEAR(map[i], ref[i], 1e-5) << i % 100 << "," << i / 100;
    largest = std::max(largest, std::fabs(ref[i]));
  }
  EXPECT_GT(largest, 1e-3) << "the rain shows";

  // High quality spreads each frame's drops over the frame; other scales stretch the layout.
  rain.p.mHighQuality = true;
  rain.p.mDownsampleX = 0.5f;
  rain.p.mFieldAspectY = 0.5f;
  rain.p.mRandomSeed = 77;
  rain.p.mTime.fraction = 0.25;
  const std::vector<float> hq = RenderMap(rain, 3);
  const std::vector<double> hqRef = ReferenceMap(rain);
  for (size_t i = 0; i < hq.size(); ++i) ASSERT_NEAR(hq[i], hqRef[i], 1e-5) << i % 100 << "," << i / 100;
}

TEST(DrizzleMap, EmptyAgesAndTheWorkerCount) {
  // Invalid ages, no attempts, no height, an age at the full lifetime: a flat map.
  Rain rain;
  rain.births.assign(60, DrizzleBirthRecord{false, 5, 0.15f, 0.0f, 75});
  rain.births[0] = DrizzleBirthRecord{true, 5, 0.15f, 0.015f, 75};
  rain.births[1] = DrizzleBirthRecord{false, 0, 0.15f, 0.015f, 75};
  rain.births[2] = DrizzleBirthRecord{false, kNaN, 0.15f, 0.015f, 75};
  rain.births[3] = DrizzleBirthRecord{false, -4, 0.15f, 0.015f, 75};
  rain.births[59] = DrizzleBirthRecord{false, 5, 0.15f, 0.015f, 75};  // age 60 of 60: amplitude 0
  for (float v : RenderMap(rain, 4)) ASSERT_EQ(v, 0.0f);
  // Under one frame of lifetime there are no records.
  Rain brief;
  brief.births.clear();
  brief.p.mLifeFrames = 0.5f;
  for (float v : RenderMap(brief, 4)) ASSERT_EQ(v, 0.0f);

  // The same map whatever the band count.
  for (bool hq : {false, true}) {
    Rain r;
    r.p.mHighQuality = hq;
    r.births[5].growth = 400;  // rings across many bands
    const std::vector<float> one = RenderMap(r, 1), many = RenderMap(r, 16);
    ASSERT_EQ(one.size(), many.size());
    EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(float)), 0) << hq;
  }
}

// The drops move with the seed and keep their places as they age.
TEST(DrizzleMap, SeedAndAge) {
  Rain a, b;
  b.p.mRandomSeed = 1;
  const std::vector<Drop> da = Replay(a), db = Replay(b);
  EXPECT_NE(RenderMap(a, 2), RenderMap(b, 2));
  ASSERT_FALSE(da.empty());
  ASSERT_FALSE(db.empty());
  EXPECT_NE(da[0].x, db[0].x);
  // One frame later the drops of age 1 are those of age 2, in the same place.
  Rain later;
  later.p.mTime.currentTime = later.p.mTime.frameTime = 3100;
  const std::vector<Drop> dl = Replay(later);
  std::vector<Drop> ageOne, ageTwo;
  for (const Drop& d : da) if (d.age == 1) ageOne.push_back(d);
  for (const Drop& d : dl) if (d.age == 2) ageTwo.push_back(d);
  ASSERT_EQ(ageOne.size(), ageTwo.size());
  for (size_t i = 0; i < ageOne.size(); ++i) {
    EXPECT_EQ(ageOne[i].x, ageTwo[i].x);
    EXPECT_EQ(ageOne[i].y, ageTwo[i].y);
  }
}

TEST(DrizzleMap, AStopEndsTheBand) {
  Rain rain;
  TapHost host;
  host.stopFrom = 2;
  MPSetProcessorsForTesting(1);
  const PixWorld source = Picture(rain.w, rain.h);
  PixWorld dest(rain.w, rain.h);
  for (int y = 0; y < rain.h; ++y) std::fill_n(dest.Line(y).pixels, rain.w, Pix{});
  ValuesKeyFrame key;
  {
    DrizzleRenderer renderer(&host, key, source, dest, rain.Params());
    EXPECT_TRUE(renderer.Render());
  }
  MPSetProcessorsForTesting(0);
  EXPECT_LE(host.polls.load(), 4) << "the band stopped at the first poll that asked it";
  for (int y = 0; y < rain.h; ++y)
    for (int x = 0; x < rain.w; ++x) ASSERT_EQ(dest.Line(y).pixels[x].alpha, Pix{}.alpha) << "the destination is kept";
}

// ---- The lit surface ----

struct Surface {
  int w = 37, h = 23;
  DrizzleParams p;
  Float32Map map{h, w, 0, 0, false, false};
  PixWorld source = Picture(w, h);
  std::unique_ptr<ChannelProcessMap> chooser;
  Surface(bool flat) {
    p.mLight = particletest::NoisyLight(99);
    p.mDisplacement = 15.0f;
    if (!flat)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) map.Row(y)[x] = 0.05f * std::sin(0.4f * float(x)) * std::cos(0.3f * float(y));
  }
  void Weigh(MapCell cell) {
    chooser = std::make_unique<ChannelProcessMap>(h, w, false, true);
    for (int y = 0; y < h; ++y) std::fill_n(chooser->Row(y), w, cell);
    p.mChooserMap = chooser.get();
  }
};

std::vector<Pix> Shade(Surface& s, unsigned workers, int quality = 1) {
  MPSetProcessorsForTesting(workers);
  TapHost host;
  host.quality = quality;
  ValuesKeyFrame key;
  PixWorld dest(s.w, s.h);
  {
    GenericXYProcess process(&host, &s.source, &dest, false, 0);
    DrizzleDistortPass pass(&host, s.source, dest, s.p, process.GetGroupCount(), s.map, key);
    EXPECT_EQ(pass.HostLights(), nullptr);
    process.Process(pass, kModeRows);
  }
  MPSetProcessorsForTesting(0);
  return distorttest::PixelsOf(dest);
}

// The shader called pixel by pixel: the right and lower neighbours, each row's noise from the
// row's seed, the given slope, lighting and displacement factors.
std::vector<Pix> Direct(Surface& s, float slope, float lighting, float displacement) {
  TapHost host;
  PixWorld dest(s.w, s.h);
  KRVLight light(s.p.mLight);
  AreaResample resampler(&host, s.source, true);
  BlobRIP rip(&s.source, &dest, &light, &resampler, s.p.mHighQuality, s.p.mDisplacement, false, 0.0f, s.p.mScaleX,
              s.p.mScaleY, nullptr);
  std::vector<Pix> out;
  for (int y = 0; y < s.h; ++y) {
    light.SeedForRow(y);
    const float* here = s.map.Row(y);
    const float* below = s.map.Row(std::min(y + 1, s.h - 1));
    for (int x = 0; x < s.w; ++x) {
      Pix p{};
      rip.BlobRIPRender(&here[x], &here[std::min(x + 1, s.w - 1)], &below[x], x, y, &s.source.Line(y).pixels[x], &p,
                        0.025f, 1.0f, slope, lighting, displacement, false);
      out.push_back(p);
    }
  }
  return out;
}

bool Same(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

TEST(DrizzleSurface, FlatAndRippledAgainstTheShader) {
  // Flat, without noise: the source lit, no refraction.
  Surface flat(true);
  flat.p.mLight.mNoiseScale = 0.0f;
  EXPECT_TRUE(Same(Shade(flat, 3), Direct(flat, 1, 0, 1)));
  // Rippled with noise: the neighbours and the noise of each row's own seed.
  Surface rippled(false);
  const std::vector<Pix> ref = Direct(rippled, 1, 0, 1);
  EXPECT_TRUE(Same(Shade(rippled, 1), ref));
  EXPECT_TRUE(Same(Shade(rippled, 16), ref));
  EXPECT_FALSE(Same(ref, Direct(flat, 1, 0, 1)));
}

TEST(DrizzleSurface, ChooserSwitches) {
  // Without a chooser map the switches do nothing.
  Surface s(false);
  s.p.mModifyHeight = s.p.mModifyLighting = s.p.mModifyDisplacement = true;
  EXPECT_TRUE(Same(Shade(s, 2), Direct(s, 1, 0, 1)));
  // Half weight: slope 0.5, lighting reduction 0.5, displacement 0.5, each by its switch.
  const MapCell half = BuildTraits::kIsInteger ? MapCell(512) : MapCell(0.5f);
  s.Weigh(half);
  EXPECT_TRUE(Same(Shade(s, 2), Direct(s, 0.5f, 0.5f, 0.5f)));
  s.p.mModifyLighting = false;
  EXPECT_TRUE(Same(Shade(s, 2), Direct(s, 0.5f, 0.0f, 0.5f)));
  s.p.mModifyHeight = s.p.mModifyDisplacement = false;
  s.p.mModifyLighting = true;
  EXPECT_TRUE(Same(Shade(s, 2), Direct(s, 1.0f, 0.5f, 1.0f)));
  // A full weight (1024 levels in the integer builds) reads 1.
  s.p.mModifyHeight = s.p.mModifyDisplacement = true;
  s.Weigh(kMapCellFull);
  EXPECT_TRUE(Same(Shade(s, 2), Direct(s, 1, 0, 1)));
}

// The renderer's whole frame, high and low quality with noise: 1 and 16 workers alike.
TEST(DrizzleSurface, WholeFrameWorkers) {
  for (int quality : {1, 2}) {
    Rain rain;
    rain.p.mHighQuality = quality == 2;
    auto render = [&](unsigned workers) {
      MPSetProcessorsForTesting(workers);
      TapHost host;
      host.quality = quality;
      ValuesKeyFrame key;
      const PixWorld source = Picture(rain.w, rain.h);
      PixWorld dest(rain.w, rain.h);
      {
        DrizzleRenderer renderer(&host, key, source, dest, rain.Params());
        EXPECT_FALSE(renderer.Render());
      }
      MPSetProcessorsForTesting(0);
      return distorttest::PixelsOf(dest);
    };
    EXPECT_TRUE(Same(render(1), render(16))) << quality;
  }
}

}  // namespace

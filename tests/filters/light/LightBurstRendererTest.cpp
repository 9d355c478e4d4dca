// The burst renderer on bare key frames against the per-pixel double evaluation of its rays,
// the worked numbers of one ray, the kept edge cases, one against sixteen workers, and
// rays that are not finite or do not fit 32 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "LightBurstReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/DistortReference.h"
#include "filters/light/lightburst/LightBurstRenderer.h"
#include "filters/light/lightburst/LightBurstWideSums.h"
#include "platform/cpu/CpuFeatures.h"

namespace {

using namespace bursttest;
using LightBurstFilterNS::LightBurstParams;
using LightBurstFilterNS::LightBurstRenderer;
using multipasstest::TapHost;

constexpr long kW = 48, kH = 32;

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

PixWorld SoftAlpha(long w = kW, long h = kH) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
}

PixWorld Opaque(long w, long h, double level = 1.0) {
  return multipasstest::MakeWorld(w, h, [level](long, long) { return Px{1, level, level, level}; });
}

PixWorld Render(TapHost& host, const Settings& s, const PixWorld& source, const ChannelProcessMap* map = nullptr,
                double lengthScale = 0) {
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  LightBurstParams params(&host, dest);
  params.mChooserMap = map;
  params.mChooserLengthScale = float(lengthScale);
  LightBurstRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  return dest;
}

Px At(const PixWorld& world, long x, long y) { return multipasstest::Read(world).at(x, y); }

// Colour compared times alpha: the integer builds' rounding of a faint pixel's colour means
// little. The gathers that sum in single precision round the 16-bit build's halves either way.
double Tolerance(bool) { return kInteger ? (kWhite == 255.0 ? 1.0 : 2.0) : 1e-5; }

Settings With(int burst, bool halo, bool replace, double length, double boost = 0.5) {
  Settings s;
  s.burst = burst;
  s.halo = halo;
  s.replace = replace;
  s.rayLength = length;
  s.boost = boost;
  s.x = 0.3;
  s.y = 0.6;
  return s;
}

// Every row of the sampler table, in every mode and at both qualities.
TEST(LightBurstRenderer, EachGatherMatchesThePerPixelRays) {
  const PixWorld source = SoftAlpha();
  const Image in = multipasstest::Read(source);
  TapHost host;
  for (int burst : {0, 1, 2})
    for (bool halo : {false, true})
      for (bool replace : {false, true})
        for (double length : {0.6, -0.4})
          for (int quality : {0, 2}) {
            const Settings s = With(burst, halo, replace, length);
            host.quality = quality;
            const std::string what = "burst " + std::to_string(burst) + (halo ? " halo" : "") +
                                     (replace ? " replace" : "") + " length " + std::to_string(length) +
                                     (quality == 2 ? " best" : " draft");
            multipasstest::ExpectNear(Render(host, s, source), Expected(s, in, quality == 2), Tolerance(quality == 2),
                                      what, true);
          }
}

// The divisors use n: a ray cut at the edge, on a 100 x 50 opaque white layer from the left
// edge's middle, keeps 11 of its 92 samples (3 of 24 below best quality).
TEST(LightBurstRenderer, CutRayOfTheWorkedExample) {
  const PixWorld source = Opaque(100, 50);
  TapHost host;
  Settings s;
  s.x = 0;
  s.y = 0.5;
  s.burst = 0;
  s.rayLength = -1;
  s.boost = 1;
  PixWorld dest(100, 50);
  LightBurstParams params(&host, dest);
  KeyFrame key(&host);
  s.Apply(key);
  LightBurstRenderer renderer(&host, key, source, dest, params);
  const LightBurstFilterNS::BurstRay best = LightBurstFilterNS::MakeBurstRay(params, 90, 25, 1.0f, 1.0f, 100, 50);
  EXPECT_EQ(best.n, 92);
  EXPECT_EQ(best.step.h, 250);
  EXPECT_EQ(best.step.v, 0);
  EXPECT_EQ(best.count, 11);
  EXPECT_NEAR(LightBurstFilterNS::BurstBoostFactor(params, best.dist), 1.180061, 1e-6);
  const LightBurstFilterNS::BurstRay draft = LightBurstFilterNS::MakeBurstRay(params, 90, 25, 1.0f, 0.25f, 100, 50);
  EXPECT_EQ(draft.n, 24);
  EXPECT_EQ(draft.step.h, 960);
  EXPECT_EQ(draft.count, 3);

  for (int quality : {2, 0}) {
    host.quality = quality;
    const Px p = At(Render(host, s, source), 90, 25);
    const double alpha = quality == 2 ? 10.234375 / 92 : 0.125;
    EXPECT_NEAR(p[0], kInteger ? std::floor(alpha * kWhite + 0.5) : alpha, kInteger ? 0 : 1e-6) << quality;
    for (int c = 1; c < 4; ++c) EXPECT_EQ(p[size_t(c)], kWhite) << quality;
  }
}

#if defined(KRV_BUILD_FLOAT)
// The draft rays of sixteen neighbours made side by side are the one-ray set-up's, bit for
// bit: rays toward and away from sources inside and outside the image, cut on every side,
// with the chooser's shortening; rays not finite or too long are left to the one-ray set-up.
TEST(LightBurstRenderer, SideBySideRaysAreTheOneRayRays) {
  if (!CpuHasAvx512()) GTEST_SKIP() << "no AVX-512";
  struct Case {
    float cx, cy, factor;  // the source as fractions of the size, minus "Ray Length"
    int32_t width, height;
    bool made;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.5f, 0.5f, -0.2f, 200, 120, true},  {0.5f, 0.5f, 0.9f, 200, 120, true},
      {0.1f, 0.9f, -1.0f, 200, 120, true},  {-0.7f, 1.6f, -1.7f, 200, 120, true},
      {1.3f, -0.4f, 2.5f, 64, 300, true},   {0.37f, 0.61f, -3.0f, 96, 40, true},
      {0.5f, 0.5f, -1e9f, 200, 120, false}, {nan, 0.5f, -0.2f, 200, 120, false},
  };
  for (const Case& c : cases) {
    const PixWorld dest(c.width, c.height);
    LightBurstParams params(nullptr, dest);
    params.mCenterX = c.cx * float(c.width);
    params.mCenterY = c.cy * float(c.height);
    params.mRayLengthFactor = c.factor;
    params.mBurstMode = LightBurstFilterNS::kBurstFade;
    const LightBurstFilterNS::BurstLaneSetup setup{params.mCenterX, params.mCenterY, c.factor, 0.25f, c.width,
                                                   c.height};
    for (int32_t y = 0; y < c.height; y += 7)
      for (int32_t x0 = 0; x0 + 16 <= c.width; x0 += 16) {
        float shortening[16];
        for (int j = 0; j < 16; ++j) shortening[j] = (x0 + j + y) % 5 == 0 ? 1.0f : 0.3f + 0.05f * float(j);
        LightBurstFilterNS::BurstLaneRays lanes;
        LightBurstFilterNS::BurstLaneExtent extent;
        const bool made = LightBurstFilterNS::MakeBurstLaneRays(setup, x0, y, shortening, lanes, extent);
        ASSERT_EQ(made, c.made) << c.factor;
        if (!made) continue;
        for (int j = 0; j < 16; ++j) {
          const auto ray = LightBurstFilterNS::MakeBurstRay(params, x0 + j, y, shortening[j], 0.25f, c.width, c.height);
          const std::string at = std::to_string(x0 + j) + ", " + std::to_string(y) + " factor " +
                                 std::to_string(c.factor);
          EXPECT_EQ(extent.n[j], ray.n) << at;
          EXPECT_EQ(extent.count[j], ray.count) << at;
          EXPECT_EQ(std::memcmp(&extent.dist[j], &ray.dist, sizeof(float)), 0) << at;
          EXPECT_EQ(lanes.v[j], ray.start.v + 128) << at;
          EXPECT_EQ(lanes.h[j], ray.start.h + 128) << at;
          EXPECT_EQ(lanes.dv[j], ray.step.v) << at;
          EXPECT_EQ(lanes.dh[j], ray.step.h) << at;
          EXPECT_EQ(lanes.fade[j], float(ray.n)) << at;
          if (ray.count <= 0 || (extent.clipped >> j & 1)) continue;
          // A ray left whole reads inside the image from its first sample to its last.
          EXPECT_EQ(lanes.first[j], 0) << at;
          EXPECT_EQ(lanes.last[j], ray.count) << at;
          for (int32_t i : {0, ray.count - 1}) {
            const int64_t v = ray.start.v + int64_t(i) * ray.step.v + 128, h = ray.start.h + int64_t(i) * ray.step.h + 128;
            EXPECT_TRUE(v >= 0 && (v >> 8) < c.height && h >= 0 && (h >> 8) < c.width) << at << " sample " << i;
          }
        }
      }
  }
}
#endif

// At the source the ray is two samples at the pixel: "Fade" gives the pixel, times f.
TEST(LightBurstRenderer, PixelAtTheSourceIsBoostedAlmostByOnePlusTheBoost) {
  const PixWorld source = multipasstest::MakeWorld(20, 20, [](long, long) { return Px{0.5, 0.2, 0.3, 0.1}; });
  const Image in = multipasstest::Read(source);
  TapHost host;
  Settings s;
  s.boost = 2;
  s.rayLength = 0.5;
  s.boostChannel = 1;
  PixWorld probe(20, 20);
  LightBurstParams params(&host, probe);
  KeyFrame key(&host);
  s.Apply(key);
  LightBurstRenderer renderer(&host, key, source, probe, params);
  const auto ray = LightBurstFilterNS::MakeBurstRay(params, 10, 10, 1.0f, 1.0f, 20, 20);
  EXPECT_EQ(ray.n, 2);
  EXPECT_EQ(ray.step.h, 0);
  EXPECT_EQ(ray.step.v, 0);
  const double f = LightBurstFilterNS::BurstBoostFactor(params, ray.dist);
  EXPECT_NEAR(f, 1.0 + 2 * 0.5, 1e-5);
  // The pixel as the sampler reads it (the integer builds premultiply and divide again).
  const Px own = Sample(in, 10 * 256, 10 * 256, true);
  const Px p = At(Render(host, s, source), 10, 10);
  for (int c = 0; c < 4; ++c) {
    const double want = kInteger ? std::floor(own[size_t(c)] * double(float(f))) : own[size_t(c)] * f;
    EXPECT_NEAR(p[size_t(c)], want, kInteger ? 0 : 1e-5) << c;
  }
}

// The kept edge cases: a transparent layer gives the snapshot colour with alpha 0; "Ray
// Length" 0 leaves the layer as it was; "Boost Channel" A saturates alpha alone; "Center"
// ignores the sign of the length.
TEST(LightBurstRenderer, KeptEdgeCases) {
  TapHost host;
  {
    const PixWorld clear = multipasstest::MakeWorld(kW, kH, [](long, long) { return Px{0, 1, 1, 1}; });
    for (int burst : {0, 1, 2})
      for (bool halo : {false, true}) {
        Settings s = With(burst, halo, false, 0.7, 3);
        const Image out = multipasstest::Read(Render(host, s, clear));
        const Px colour = ColourOf(s);
        for (const Px& p : out.p) ASSERT_EQ(p, (Px{0, colour[1], colour[2], colour[3]})) << burst << halo;
      }
  }
  const PixWorld source = SoftAlpha();
  for (int burst : {0, 1, 2})
    for (int quality : {0, 2}) {
      host.quality = quality;
      Settings s = With(burst, false, false, 0.0, 5);
      multipasstest::ExpectNear(Render(host, s, source), multipasstest::Read(source), Tolerance(quality == 2),
                                "length 0, burst " + std::to_string(burst), true);
    }
  host.quality = 2;
  {
    Settings s = With(1, false, false, 0.5, 60);
    s.boostChannel = 2;
    const Image out = multipasstest::Read(Render(host, s, Opaque(kW, kH, 0.4)));
    const Px near = out.at(long(0.3 * kW), long(0.6 * kH));
    EXPECT_EQ(near[0], kWhite);
    EXPECT_NEAR(near[1], kInteger ? std::round(0.4 * kWhite) : 0.4, kInteger ? 0 : 1e-6);
  }
  {
    Settings a = With(2, false, false, 0.5), b = With(2, false, false, -0.5);
    EXPECT_TRUE(multipasstest::SamePixels(Render(host, a, source), Render(host, b, source)));
  }
}

// The chooser shortens the rays: weight 0 at scale 1 collapses the ray to the pixel, which
// then only takes the boost; partial weights match the reference. Below best quality the
// neighbours' rays differ in length from pixel to pixel.
TEST(LightBurstRenderer, ChooserWeightsShortenTheRays) {
  const PixWorld source = SoftAlpha();
  const Image in = multipasstest::Read(source);
  auto weight = [](long x, long y) { return (x + y) % 3 == 0 ? 0.0 : double(x) / double(kW); };
  const auto map = distorttest::MakeWeightMap(kW, kH, weight);
  const auto stored = distorttest::StoredWeight(weight);
  std::vector<double> weights;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) weights.push_back(stored(x, y));
  TapHost host;
  for (int quality : {2, 0})
    for (double scale : {1.0, 0.4})
      for (int burst : {0, 1, 2}) {
        host.quality = quality;
        const Settings s = With(burst, false, false, 0.8);
        multipasstest::ExpectNear(Render(host, s, source, map.get(), scale),
                                  Expected(s, in, quality == 2, weights, scale), Tolerance(quality == 2),
                                  "chooser scale " + std::to_string(scale) + " quality " + std::to_string(quality),
                                  true);
      }
}

// Draft "Fade" rays long enough for many samples, running in and out of the image, with and
// without the halo: the float build sums sixteen neighbours' rays side by side.
// The second layer's alpha runs below 0 and above 1 (the float build keeps such values),
// whose negative weights add nothing.
TEST(LightBurstRenderer, LongDraftFadeRaysMatchThePerPixelRays) {
  const PixWorld soft = SoftAlpha(160, 90);
  const PixWorld beyond = multipasstest::MakeWorld(160, 90, [](long x, long y) {
    Px p = multipasstest::Smooth(x, y, 160, 90);
    p[0] = 2.0 * p[0] - 0.6;
    return p;
  });
  TapHost host;
  host.quality = 0;
  for (const PixWorld* source : {&soft, &beyond}) {
    const Image in = multipasstest::Read(*source);
    for (bool halo : {false, true})
      for (double length : {0.95, 0.35, -0.8}) {
        const Settings s = With(1, halo, false, length);
        multipasstest::ExpectNear(Render(host, s, *source), Expected(s, in, false), Tolerance(false),
                                  std::string(source == &soft ? "soft " : "beyond ") + (halo ? "halo" : "plain") +
                                      " length " + std::to_string(length),
                                  true);
      }
  }
}

TEST(LightBurstRenderer, OneAndSixteenWorkersAgree) {
  const PixWorld source = SoftAlpha(97, 61);
  TapHost host;
  for (int quality : {0, 2}) {
    host.quality = quality;
    const Settings s = With(1, true, false, 0.9, 2);
    PixWorld one, sixteen;
    {
      Workers w(1);
      one = Render(host, s, source);
    }
    {
      Workers w(16);
      sixteen = Render(host, s, source);
    }
    EXPECT_TRUE(multipasstest::SamePixels(one, sixteen)) << quality;
  }
}

// Rays that are not finite count as (0, 0); huge ones saturate their start and step and are
// cut at the image; wide layers form the cut's products in 64 bits.
TEST(LightBurstRenderer, RaysBeyondTheirLimits) {
  TapHost host;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const PixWorld source = SoftAlpha();
  const Image in = multipasstest::Read(source);
  struct Case {
    const char* name;
    double x, y, length, boost;
  };
  const Case cases[] = {
      {"NaN position", nan, 0.5, 0.5, 1},       {"infinite position", inf, -inf, 0.5, 1},
      {"far position", 1e30, 3e29, 0.5, 1},     {"NaN length", 0.5, 0.5, nan, 1},
      {"infinite length", 0.5, 0.5, -inf, 1},   {"huge length", 0.5, 0.5, 3e37, 1},
      {"NaN boost", 0.5, 0.5, 0.5, nan},        {"infinite boost", 0.5, 0.5, 0.5, inf},
      {"negative infinite boost", 0.5, 0.5, 0.5, -inf},
  };
  for (const Case& c : cases)
    for (int burst : {0, 1, 2})
      for (int quality : {0, 2}) {
        host.quality = quality;
        Settings s = With(burst, false, false, c.length, c.boost);
        s.x = c.x;
        s.y = c.y;
        s.boostChannel = 1;
        const Image out = multipasstest::Read(Render(host, s, source));
        for (const Px& p : out.p)
          for (double v : p) ASSERT_TRUE(v >= 0 && v <= kWhite) << c.name << " gives " << v;
        multipasstest::ExpectNear(Render(host, s, source), Expected(s, in, quality == 2), Tolerance(quality == 2),
                                    c.name, true);
      }

  // 16383 pixels wide, the source at the right edge: (W - x) n passes 2^31 at the left.
  const long wide = 16383;
  const PixWorld strip = multipasstest::MakeWorld(wide, 2, [](long x, long) { return Px{1, double(x % 7) / 7, 0.5, 1}; });
  const Image stripIn = multipasstest::Read(strip);
  Settings s = With(0, false, false, 50, 1);
  s.x = 1;
  s.y = 0.5;
  host.quality = 0;
  const Image out = multipasstest::Read(Render(host, s, strip));
  for (long x : {0L, 1L, 7L, 8000L, wide - 1})
    for (long y : {0L, 1L}) {
      const Px want = Expected(s, stripIn, false, x, y);
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(out.at(x, y)[size_t(c)], want[size_t(c)], Tolerance(false)) << x;
    }
}

TEST(LightBurstRenderer, TinyLayers) {
  TapHost host;
  for (long w : {1L, 50L})
    for (int burst : {0, 1, 2}) {
      const PixWorld source = SoftAlpha(w, 1);
      const PixWorld column = SoftAlpha(1, w);
      for (const PixWorld* p : {&source, &column}) {
        const Settings s = With(burst, true, false, 0.7, 1);
        multipasstest::ExpectNear(Render(host, s, *p), Expected(s, multipasstest::Read(*p), true), Tolerance(true),
                                  "tiny", true);
      }
    }
}


}  // namespace

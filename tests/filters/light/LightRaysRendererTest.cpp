// The rays renderer on bare key frames against the per-pixel double evaluation, the worked
// numbers of the default rays, the kept edge cases, one against sixteen workers, and
// settings that push the alpha or the layer size past 32 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LightRaysReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/DistortReference.h"
#include "filters/light/lightrays/KRVLightRaysRenderer.h"

namespace {

using namespace raystest;
using LightRaysFilterNS::KRVLightRaysRenderer;
using LightRaysFilterNS::LightRaysParams;
using multipasstest::TapHost;

constexpr long kW = 64, kH = 48;

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

PixWorld SoftAlpha(long w = kW, long h = kH) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
}

PixWorld Opaque(long w, long h) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) { return Px{1, double(x % 5) / 5, double(y % 3) / 3, 0.5}; });
}

struct Chooser {
  const ChannelProcessMap* map = nullptr;
  bool undistort = false, intensity = false;
};

PixWorld Render(TapHost& host, const Settings& s, const PixWorld& source, Chooser chooser = {},
                LightRaysParams* seen = nullptr) {
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  dest.Fill(dest.Box(), Pix::White);
  LightRaysParams params(&host, dest);
  params.mChooserMap = chooser.map;
  params.mChooserOnUndistort = chooser.undistort;
  params.mChooserOnIntensity = chooser.intensity;
  KRVLightRaysRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  if (seen != nullptr) *seen = params;
  return dest;
}

// The integer builds truncate k x a x intensity, which single and double precision may
// round to either side of a level.
const double kTolerance = kInteger ? 1.0 : 1e-5;

TEST(LightRaysRenderer, MatchesThePerPixelRays) {
  const PixWorld source = SoftAlpha();
  const Image in = multipasstest::Read(source);
  auto with = [](int shape, double radius, double direction, double area, double undistort, double intensity,
                 bool fromSource = true) {
    Settings s;
    s.shape = shape;
    s.radius = radius;
    s.direction = direction;
    s.centerArea = area;
    s.undistort = undistort;
    s.intensity = intensity;
    s.colourFromSource = fromSource;
    s.colour = Pix32{{200, 40, 120, 250}};
    s.x = 0.4;
    s.y = 0.3;
    return s;
  };
  struct Case {
    const char* name;
    Settings s;
  };
  const Case cases[] = {
      {"defaults", Settings{}},
      {"radial, wide", with(0, 2.5, 0, 0.5, 0, 1)},
      {"rectangular at 0", with(1, 1, 0, 0.5, 0, 1)},
      {"rectangular at 45", with(1, 1, 45, 0.5, 0, 1)},
      {"rectangular at -30", with(1, 0.6, -30, 1.5, 20, 1.5)},
      {"no centre area", with(0, 0.4, 0, 0, 0, 2)},
      {"half undistorted", with(0, 1, 0, 0.5, 50, 1)},
      {"chosen colour", with(0, 1, 0, 0.5, 10, 0.7, false)},
  };
  struct Layout {
    const char* name;
    unsigned down;
    float aspect;
    Scale scale;
  };
  const Layout layouts[] = {{"full", 1, 1.0f, {1, 1}}, {"half resolution", 2, 1.0f, {0.5f, 0.5f}},
                            {"pixel aspect 2", 1, 2.0f, {0.5f, 1}}};
  for (const Layout& l : layouts)
    for (const Case& c : cases) {
      TapHost host;
      host.xDen = host.yDen = l.down;
      host.pixelAspect = l.aspect;
      multipasstest::ExpectNear(Render(host, c.s, source), Expected(c.s, in, l.scale), kTolerance,
                                std::string(c.name) + ", " + l.name, true);
    }
}

// 640 x 480 at the defaults: R = 20, A = 10.00001, the centre (160, 120).
TEST(LightRaysRenderer, DefaultRaysOfTheWorkedExample) {
  const PixWorld source = multipasstest::MakeWorld(640, 480, [](long x, long y) {
    return Px{1, double(x) / 640, double(y) / 480, 0.25};
  });
  TapHost host;
  LightRaysParams seen(&host, source);
  const Image out = multipasstest::Read(Render(host, Settings{}, source, {}, &seen));
  EXPECT_FLOAT_EQ(seen.mRadius, 20.0f);
  EXPECT_FLOAT_EQ(seen.mCenterArea, 10.00001f);
  EXPECT_FLOAT_EQ(seen.mCenterX, 160.0f);
  EXPECT_FLOAT_EQ(seen.mCenterY, 120.0f);
  const Image in = multipasstest::Read(source);
  // The centre samples itself with k = 2: alpha saturates.
  EXPECT_EQ(out.at(160, 120)[0], kWhite);
  EXPECT_NEAR(out.at(160, 120)[1], in.at(160, 120)[1], kInteger ? 0 : 1e-6);
  // (190, 120) samples (175, 120) with k = 0.5.
  const float k = 20.0f / (30.0f + 10.00001f);
  EXPECT_NEAR(out.at(190, 120)[0], kInteger ? std::floor(double(k) * kWhite) : 0.5, 1e-6);
  EXPECT_NEAR(out.at(190, 120)[1], in.at(175, 120)[1], kInteger ? 1 : 1e-6);
}

TEST(LightRaysRenderer, KeptEdgeCases) {
  const PixWorld source = SoftAlpha();
  const Image in = multipasstest::Read(source);
  {
    // "Radius" 0 clears the destination and runs no pass (which would poll the host).
    TapHost host;
    Settings s;
    s.radius = 0;
    const Image out = multipasstest::Read(Render(host, s, source));
    for (const Px& p : out.p) ASSERT_EQ(p, Px{});
    EXPECT_EQ(host.polls, 0);
  }
  TapHost host;
  {
    // "Undistort" 100 keeps every colour; only alpha changes.
    Settings s;
    s.undistort = 100;
    s.intensity = 1.5;
    const Image out = multipasstest::Read(Render(host, s, source));
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x)
        for (int c = 1; c < 4; ++c) ASSERT_NEAR(out.at(x, y)[size_t(c)], in.at(x, y)[size_t(c)], kInteger ? 0 : 1e-6);
  }
  {
    // Squares turned by "Direction": on an opaque layer undistorted, alpha = k alone.
    const PixWorld opaque = Opaque(kW, kH);
    Settings s;
    s.shape = 1;
    s.undistort = 100;
    s.x = 0.5;
    s.y = 0.5;
    s.centerArea = 0;
    s.radius = 0.25;
    s.direction = 0;
    const Image axis = multipasstest::Read(Render(host, s, opaque));
    EXPECT_EQ(axis.at(32 + 12, 24)[0], axis.at(32 + 12, 24 + 12)[0]);
    EXPECT_EQ(axis.at(32 - 12, 24 - 5)[0], axis.at(32 + 5, 24 - 12)[0]);
    EXPECT_GT(axis.at(32 + 12, 24)[0], axis.at(32 + 16, 24)[0]);
    s.direction = 45;
    const Image turned = multipasstest::Read(Render(host, s, opaque));
    EXPECT_EQ(turned.at(32 + 12, 24)[0], turned.at(32 + 6, 24 + 6)[0]);
    EXPECT_EQ(turned.at(32, 24 - 12)[0], turned.at(32 - 6, 24 - 6)[0]);
    EXPECT_LT(turned.at(32 + 12, 24 + 12)[0], turned.at(32 + 12, 24)[0]);
  }
  {
    // A sample outside the layer is transparent: the centre far to the left pulls every
    // pixel's sample out of the frame.
    Settings s;
    s.x = -40;
    const Image out = multipasstest::Read(Render(host, s, source));
    for (const Px& p : out.p) ASSERT_EQ(p[0], 0.0);
  }
}

// The chooser: "Undistort" at weight 0 samples the pixel itself; "Intensity" at weight 0
// keeps the sample's own alpha; in between the blends of the reference.
TEST(LightRaysRenderer, ChooserBlendsUndistortAndIntensity) {
  const PixWorld source = SoftAlpha();
  const Image in = multipasstest::Read(source);
  TapHost host;
  const auto none = distorttest::MakeWeightMap(kW, kH, [](long, long) { return 0.0; });
  Settings s;
  s.radius = 1.2;
  s.intensity = 1.7;
  Settings undistorted = s;
  undistorted.undistort = 100;
  EXPECT_TRUE(multipasstest::SamePixels(Render(host, s, source, {none.get(), true, false}),
                                        Render(host, undistorted, source)));
  // Sampling itself at weight 0 on both, every pixel keeps its own alpha and colour.
  multipasstest::ExpectNear(Render(host, s, source, {none.get(), true, true}), in, kInteger ? 0 : 1e-6,
                            "weight 0 on both", true);
  auto weight = [](long x, long y) { return double((x * 7 + y * 3) % 11) / 10.0; };
  const auto map = distorttest::MakeWeightMap(kW, kH, weight);
  const auto stored = distorttest::StoredWeight(weight);
  std::vector<double> weights;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) weights.push_back(stored(x, y));
  for (int mode = 0; mode < 3; ++mode) {
    const bool u = mode != 2, a = mode != 1;
    s.undistort = 30;
    multipasstest::ExpectNear(Render(host, s, source, {map.get(), u, a}), Expected(s, in, {}, weights, u, a), kTolerance,
                              "chooser mode " + std::to_string(mode), true);
  }
}

TEST(LightRaysRenderer, OneAndSixteenWorkersAgree) {
  const PixWorld source = SoftAlpha(131, 77);
  TapHost host;
  for (int shape : {0, 1}) {
    Settings s;
    s.shape = shape;
    s.direction = 20;
    s.radius = 1.5;
    PixWorld one, sixteen;
    {
      Workers w(1);
      one = Render(host, s, source);
    }
    {
      Workers w(16);
      sixteen = Render(host, s, source);
    }
    EXPECT_TRUE(multipasstest::SamePixels(one, sixteen)) << shape;
  }
}

// Alphas far beyond white are held there before they become levels; settings that are not
// numbers give transparent or ordinary pixels; a layer 65532 units wide sums its squares in
// 64 bits.
TEST(LightRaysRenderer, SettingsBeyondTheirLimits) {
  TapHost host;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  {
    const PixWorld wide = Opaque(1920, 8);
    Settings s;
    s.centerArea = 0;
    s.intensity = 100;
    s.x = 0.5;
    s.y = 0.5;
    const Image out = multipasstest::Read(Render(host, s, wide));
    EXPECT_EQ(out.at(960, 4)[0], kWhite);
  }
  const PixWorld source = SoftAlpha();
  const Image in = multipasstest::Read(source);
  struct Case {
    const char* name;
    void (*set)(Settings&, float);
  };
  const Case cases[] = {
      {"radius", [](Settings& s, float v) { s.radius = v; }},
      {"centre x", [](Settings& s, float v) { s.x = v; }},
      {"centre y", [](Settings& s, float v) { s.y = v; }},
      {"direction", [](Settings& s, float v) { s.direction = v; s.shape = 1; }},
      {"undistort", [](Settings& s, float v) { s.undistort = v; }},
      {"centre area", [](Settings& s, float v) { s.centerArea = v; }},
      {"intensity", [](Settings& s, float v) { s.intensity = v; }},
  };
  for (const Case& c : cases)
    for (float v : {nan, inf, -inf}) {
      Settings s;
      c.set(s, v);
      const Image out = multipasstest::Read(Render(host, s, source));
      for (const Px& p : out.p)
        for (double ch : p) ASSERT_TRUE(ch >= 0 && ch <= kWhite) << c.name << " " << v << " gives " << ch;
      multipasstest::ExpectNear(Render(host, s, source), Expected(s, in), kTolerance, c.name, true);
    }
  {
    TapHost half;
    half.xDen = half.yDen = 2;
    half.pixelAspect = 2;
    const PixWorld strip = Opaque(16383, 2);
    Settings s;
    LightRaysParams seen(&half, strip);
    Render(half, s, strip, {}, &seen);
    EXPECT_EQ(seen.mLayerWidth, 65532);
    EXPECT_EQ(seen.mLayerHeight, 4);
    EXPECT_FLOAT_EQ(seen.mRadius, float(std::sqrt(double(float(65532.0 * 65532.0 + 16.0) * 0.25f)) * 0.4 * 0.125));
  }
  for (long w : {1L, 50L}) {
    const PixWorld tiny = SoftAlpha(1, w);
    multipasstest::ExpectNear(Render(host, Settings{}, tiny), Expected(Settings{}, multipasstest::Read(tiny)), kTolerance,
                              "tiny", true);
  }
}

}  // namespace

// The zoom blur's renderer against a double-precision model of its cascade (the plan, the tap
// scales and weights of each pass, the renderers' sampling), its setup worked by hand, and the
// integer builds' sums and division pinned on a small fixture.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "MultiPassReference.h"
#include "filters/blur/common/SamplePlan.h"
#include "filters/blur/zoomblur/ZoomBlurRenderer.h"
#include "params/KeyFrame.h"

namespace {

using namespace ZoomBlurFilterNS;
using namespace multipasstest;

struct Settings {
  int kind = kKindBlur;
  float zoom = 50.0f, falloff = 50.0f;
  float centerX = 0.5f, centerY = 0.5f;
};

void Fill(BaseKeyFrame& key, const Settings& s) {
  key.SetParamValue(kKindID, ParameterValue::FromInt(s.kind));
  key.SetParamValue(kZoomID, ParameterValue::FromFloat(s.zoom));
  key.SetParamValue(kFalloffID, ParameterValue::FromFloat(s.falloff));
  key.SetParamValue(kCenterXID, ParameterValue::FromFloat(s.centerX));
  key.SetParamValue(kCenterYID, ParameterValue::FromFloat(s.centerY));
  key.SetParamValue(kInterpolationID, ParameterValue::FromInt(1));
  key.SetParamValue(kGainID, ParameterValue::FromFloat(1.0f));
}

// Renders a scratch copy of source; the snapshot after the render goes to `seen`.
PixWorld Render(TapHost& host, const PixWorld& source, const Settings& s, bool premultiplied = true,
                ZoomBlurParams* seen = nullptr) {
  PixWorld scratch(source.GetWidth(), source.GetHeight()), dest(source.GetWidth(), source.GetHeight());
  scratch.Duplicate(source);
  KeyFrame key(&host);
  Fill(key, s);
  ZoomBlurParams params(&host, dest);
  ZoomBlurRenderer renderer(&host, key, params);
  renderer.Render(scratch, dest, premultiplied, false, 1.0f);
  if (seen != nullptr) *seen = params;
  return dest;
}

// The cascade in double precision from the setup's zoom scale, tap ratio and falloff scale.
Image Reference(const Image& source, const ZoomBlurParams& p, const Settings& s, bool premultiplied, bool bilinear,
                int* passes = nullptr) {
  const double z = p.mZoomScale, ratio = p.mTapRatio, m = p.mFalloffScale;
  const blurfamily::SamplePlan plan = blurfamily::PlanSamplePasses(blurfamily::SaturatingCount(std::log(z) / std::log(ratio)));
  const double g = std::exp(std::log(double(p.mGain)) / plan.PassTotal());
  if (passes != nullptr) *passes = plan.PassTotal();
  const double lambda = m > 0.0 ? std::log(m) : -1e8;
  const double cx = s.centerX * double(source.w), cy = s.centerY * double(source.h);
  Image image = source;
  double step = std::log(z);
  for (size_t kind = 0; kind < 4; ++kind) {
    const int n = blurfamily::kPassKinds[kind];
    for (int pass = 0; pass < plan.passes[kind]; ++pass) {
      step /= n;
      if (std::fabs(std::exp(step) - 1.0) < 1e-4 || std::fabs(lambda) < 0.001) {
        image = CopyPass(image, g);
        continue;
      }
      std::vector<double> scales(static_cast<size_t>(n)), weights(static_cast<size_t>(n));
      double sum = 0.0;
      for (int i = 0; i < n; ++i) {
        scales[size_t(i)] = m > 0.0 ? std::exp(-i * step) : std::exp((0.5 * (n - 1) - i) * step);
        weights[size_t(i)] = m > 0.0 ? std::exp(-i * step * std::log(2.0) / lambda) : 1.0;
        sum += weights[size_t(i)];
      }
      for (double& w : weights) w *= g / sum;
      image = Pass(image, weights, bilinear, premultiplied, [&](long x, long y, int i) {
        const double k = scales[size_t(i)];
        return std::array<double, 2>{cx + k * (double(x) - cx), cy + k * (double(y) - cy)};
      });
    }
  }
  return image;
}

// Float: sums of 3 to 5 single-precision taps per pass, for up to six passes. Integer levels,
// compared premultiplied: each pass truncates colour divided by alpha (and the sampler once
// more for bilinear reads), so a level or two goes per pass.
double Tolerance(int passes) {
  if constexpr (!kInteger) return 1e-4;
  else return (BuildTraits::kWhiteLevel == 255 ? 2.0 : 2.5) * passes + 1.0;
}

TEST(ZoomBlurRenderer, MatchesTheCascadeInDoublePrecision) {
  constexpr long kW = 48, kH = 32;
  const PixWorld source = MakeWorld(kW, kH, [](long x, long y) { return Smooth(x, y, kW, kH); });
  const Image model = Read(source);
  struct Case {
    const char* what;
    Settings s;
    bool premultiplied;
  };
  const Case cases[] = {
      {"blur 60", {kKindBlur, 60.0f, 50.0f, 0.5f, 0.5f}, true},
      {"blur -150 centre outside", {kKindBlur, -150.0f, 50.0f, 1.3f, -0.2f}, true},
      {"smear 80 falloff 30", {kKindSmear, 80.0f, 30.0f, 0.2f, 0.7f}, true},
      {"smear -70 falloff 60", {kKindSmear, -70.0f, 60.0f, 0.6f, 0.4f}, true},
      {"smear 40 falloff 0", {kKindSmear, 40.0f, 0.0f, 0.0f, 0.0f}, true},
      {"straight blur 90", {kKindBlur, 90.0f, 50.0f, 0.4f, 0.5f}, false},
      {"straight smear 50", {kKindSmear, 50.0f, 20.0f, 0.5f, 0.5f}, false},
  };
  for (const Case& c : cases) {
    for (int quality : {2, 0}) {
      TapHost host;
      host.quality = quality;
      ZoomBlurParams seen(&host, source);
      const PixWorld got = Render(host, source, c.s, c.premultiplied, &seen);
      int passes = 0;
      const Image want = Reference(model, seen, c.s, c.premultiplied, quality == 2, &passes);
      ExpectNear(got, want, Tolerance(passes),
                 std::string(c.what) + (quality == 2 ? " bilinear" : " nearest"), kInteger);
    }
  }
}

TEST(ZoomBlurRenderer, FollowsDownsamplingAndPixelAspect) {
  constexpr long kW = 40, kH = 30;
  const PixWorld source = MakeWorld(kW, kH, [](long x, long y) { return Smooth(x, y, kW, kH); });
  TapHost host;
  host.xDen = 2;  // half resolution across
  host.pixelAspect = 2.0f;
  const Settings s{kKindSmear, 70.0f, 40.0f, 0.3f, 0.6f};
  ZoomBlurParams seen(&host, source);
  const PixWorld got = Render(host, source, s, true, &seen);
  // Four full-resolution units per pixel across: the reach is the far edge across.
  EXPECT_FLOAT_EQ(seen.FactorX(), 4.0f);
  EXPECT_NEAR(seen.mTapRatio, 1.0 + 1.0 / (std::exp2(0.7) * 0.7 * kW * 4.0), 1e-7);
  EXPECT_NEAR(seen.mCenterOffsetX, (0.3 - 0.5) * kW * 4.0, 1e-5);
  int passes = 0;
  const Image want = Reference(Read(source), seen, s, true, true, &passes);
  ExpectNear(got, want, Tolerance(passes), "aspect", kInteger);
}

TEST(ZoomBlurRenderer, SetupAtUltraHighDefinitionPlansSixPasses) {
  TapHost host;
  KeyFrame key(&host);
  Fill(key, Settings{kKindBlur, 100.0f});
  const PixWorld dest(3840, 2160);
  ZoomBlurParams params(&host, dest);
  ZoomBlurRenderer renderer(&host, key, params);
  renderer.SetupZoomParams(dest, false, 1.0f);
  EXPECT_EQ(params.mZoomScale, 2.0f);
  const int32_t wanted = renderer.WantedTapCount();
  EXPECT_NEAR(wanted, std::log(2.0) / std::log(1.0 + 1.0 / (2.0 * 1920.0)), 2.0);
  const blurfamily::SamplePlan plan = blurfamily::PlanSamplePasses(wanted);
  EXPECT_EQ(plan.reductions, 3);
  EXPECT_EQ(plan.reduced, 41);
  EXPECT_EQ(plan.passes, (std::array<int, 4>{2, 3, 1, 0}));
}

TEST(ZoomBlurRenderer, SmearFalloffScalesFollowTheSignOfTheZoom) {
  TapHost host;
  const PixWorld dest(64, 64);
  struct Case {
    float zoom, falloff, scale;
  };
  const Case cases[] = {{100.0f, 50.0f, 2.0f}, {-100.0f, 50.0f, 0.5f}, {100.0f, 100.0f, 1.00001f},
                        {-100.0f, 100.0f, 0.99999f}, {100.0f, 0.0f, FLT_MAX}, {-100.0f, 0.0f, FLT_MIN}};
  for (const Case& c : cases) {
    KeyFrame key(&host);
    Fill(key, Settings{kKindSmear, c.zoom, c.falloff});
    ZoomBlurParams params(&host, dest);
    ZoomBlurRenderer(&host, key, params).SetupZoomParams(dest, false, 1.0f);
    EXPECT_FLOAT_EQ(params.mFalloffScale, c.scale) << c.zoom << " " << c.falloff;
  }
}

// Zoom 1000 with the centre on the left edge of a 16383-pixel row at twice the full-resolution
// units per pixel: the reach is 32766 units and 1 + 1/(1024 x 32766) rounds to exactly 1 in single
// precision, so the wanted count is infinite and saturates. 2147483647 quartered 13 times is 31:
// the table's two 3-tap passes and one 4-tap pass, plus 13 more 4-tap passes.
TEST(ZoomBlurRenderer, ReachBeyondSixteenThousandUnitsSaturatesTheCount) {
  constexpr long kW = 16383, kH = 2;
  // The same down each column, so the centre's clamped bilinear read sees its own colour.
  const PixWorld source = MakeWorld(kW, kH, [](long x, long) { return Smooth(x, 0, 300, 1); });
  for (bool halfResolution : {true, false}) {
    TapHost host;
    if (halfResolution) host.xDen = 2;
    else host.pixelAspect = 2.0f;
    KeyFrame key(&host);
    Fill(key, Settings{kKindBlur, 1000.0f, 50.0f, 0.0f, 0.5f});
    PixWorld scratch(kW, kH), dest(kW, kH);
    scratch.Duplicate(source);
    ZoomBlurParams params(&host, dest);
    ZoomBlurRenderer renderer(&host, key, params);
    renderer.SetupZoomParams(dest, false, 1.0f);
    EXPECT_EQ(params.mTapRatio, 1.0f);
    EXPECT_EQ(renderer.WantedTapCount(), INT32_MAX);
    const blurfamily::SamplePlan plan = blurfamily::PlanSamplePasses(renderer.WantedTapCount());
    EXPECT_EQ(plan.reductions, 13);
    EXPECT_EQ(plan.passes, (std::array<int, 4>{2, 14, 0, 0}));
    renderer.Render(scratch, dest, true, false, 1.0f);
    // The pixel on the centre samples itself in every pass (the integer builds lose a level or
    // so to rounding in each of the 16).
    const Image out = Read(dest), in = Read(source);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(out.at(0, 1)[size_t(c)], in.at(0, 1)[size_t(c)], kInteger ? 24.0 : 1e-5);
  }
}

TEST(ZoomBlurRenderer, StraightModeSumsAnOpaqueRegionToTheGain) {
  const PixWorld source = MakeWorld(32, 24, [](long, long) { return Px{1.0, 0.25, 0.5, 0.75}; });
  TapHost host;
  const PixWorld got = Render(host, source, Settings{kKindBlur, 80.0f, 50.0f, 0.3f, 0.3f}, false);
  const Image out = Read(got);
  for (const Px& p : out.p) {
    EXPECT_NEAR(p[0], kWhite, kInteger ? 1.0 : 1e-5);
    EXPECT_NEAR(p[1], 0.25 * kWhite, kInteger ? 1.0 : 1e-5);
    EXPECT_NEAR(p[3], 0.75 * kWhite, kInteger ? 1.0 : 1e-5);
  }
}

// One 3-tap pass read at the nearest pixels x, x/2 and 0 on a five-pixel row, worked by hand.
// Tap weights are 1/3; the integer builds sum premultiplied levels from 0.5, truncate and divide
// by the alpha sum; straight sums keep the channels as they are.
TEST(ZoomBlurRenderer, OnePassIntegerArithmeticIsPinned) {
  // Pixel 2 reads pixel 2 (transparent), pixel 1 (half covered) and pixel 0 (opaque).
  PixWorld source(5, 1);
  PutPinnedPixels(source, 0, 0);
  for (bool premultiplied : {true, false}) {
    TapHost host;
    host.quality = 0;  // nearest pixels
    KeyFrame key(&host);
    Fill(key, Settings{kKindBlur, 100.0f, 50.0f, 0.0f, 0.5f});
    PixWorld dest(5, 1);
    ZoomBlurParams params(&host, dest);
    ZoomBlurRenderer renderer(&host, key, params);
    renderer.SetupZoomParams(dest, false, 1.0f);
    params.mPremultiplied = premultiplied;
    params.mTapScales = {1.0f, 0.5f, 0.0f};
    renderer.RenderOneZoomPass(source, dest, 3, 2.0f, 1.0f);
    const Pix got = dest.Line(0).pixels[2];
    if constexpr (BuildTraits::kWhiteLevel == 255) {
      // Premultiplied levels (0, 0, 0, 0), (128, 128, 32, 5) and (255, 200, 100, 0); a third of
      // each plus 0.5, truncated: 128, 109, 44, 2; colour x 255 / 128 truncated: 217, 87, 3.
      // Straight: a third of (383, 505, 224, 80) plus 0.5, truncated.
      const Pix32 want = premultiplied ? Pix32{{128, 217, 87, 3}} : Pix32{{128, 168, 75, 27}};
      EXPECT_EQ(got.alpha, want.alpha);
      EXPECT_EQ(got.red, want.red) << premultiplied;
      EXPECT_EQ(got.green, want.green) << premultiplied;
      EXPECT_EQ(got.blue, want.blue) << premultiplied;
    } else if constexpr (BuildTraits::kWhiteLevel == 32768) {
      // Premultiplied (c a) >> 15: (16384, 16320, 4096, 640) and (32768, 25600, 12800, 0); sums
      // 16384, 13973, 5632, 213; each times 2^31 / 16384 = 131072, shifted right by 16.
      const Pix64 want = premultiplied ? Pix64{{16384, 27946, 11264, 426}} : Pix64{{16384, 21547, 9557, 3413}};
      EXPECT_EQ(got.alpha, want.alpha);
      EXPECT_EQ(got.red, want.red) << premultiplied;
      EXPECT_EQ(got.green, want.green) << premultiplied;
      EXPECT_EQ(got.blue, want.blue) << premultiplied;
    } else {
      // Float: (1 + 128/255) / 3 of alpha; colours weighted by alpha and divided by that sum.
      const double a0 = 1.0, a1 = 128.0 / 255.0;
      const double alpha = (a0 + a1) / 3.0;
      EXPECT_NEAR(got.alpha, alpha, 1e-6);
      if (premultiplied) {
        EXPECT_NEAR(got.red, (a0 * 200 + a1 * 255) / 255.0 / 3.0 / alpha, 1e-6);
        EXPECT_NEAR(got.blue, (a1 * 10) / 255.0 / 3.0 / alpha, 1e-6);
      } else {
        EXPECT_NEAR(got.red, (200 + 255 + 50) / 255.0 / 3.0, 1e-6);
        EXPECT_NEAR(got.blue, (0 + 10 + 70) / 255.0 / 3.0, 1e-6);
      }
    }
  }
}

}  // namespace

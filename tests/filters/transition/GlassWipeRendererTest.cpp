// Glass Wipe's renderer on bare key frames: what it reads (the smoothness, the displacement and
// its edge ramp, damaged values), the thresholded map before the blur in each build's units,
// the two blurs at the smallest smoothness and at half resolution, and the pass against the
// bump-lit shader called directly on the same heights with each row's noise started at the
// render's seed + 16743 + 1000 × row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "filters/blur/MultiPassReference.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/glasswipe/GlassWipeIds.h"
#include "filters/transition/glasswipe/GlassWipeRenderer.h"
#include "lighting/BlobRIP.h"
#include "lighting/KRVLightUI.h"
#include "params/KeyFrame.h"
#include "pixelops/floatmap/Float32Map.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace GlassWipeFilterNS;
using multipasstest::Px;

constexpr double kWhite = double(kBuildWhiteLevel);
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Settings {
  float remaining = 50;  // the key frame's "Percent Done": the share to come, in percent
  float smoothness = 10, displacement = 25;
  int32_t channel = kGlassWipeLightness;
  float noise = 5;
};

void Fill(KeyFrame& key, const Settings& s) {
  key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(s.remaining));
  key.SetParamValue(kSmoothnessID, ParameterValue::FromFloat(s.smoothness));
  key.SetParamValue(kDisplacementID, ParameterValue::FromFloat(s.displacement));
  key.SetParamValue(kChannelID, ParameterValue::FromInt(s.channel));
}

// The filter's light: distant from −45° at 65°, specular 50 × 1.5, spread 0.01.
KRVLightParams Light(const PixWorld& world, float noise, int32_t time = 1234) {
  KRVLightGroupValues v;
  v.lightOn = true;
  v.elevation = 65;
  v.direction = -45;
  v.intensity = 100;
  v.colour = 0xFFFFFFFFu;
  v.ambient = 100;
  v.diffuse = 0;
  v.specular = 50;
  v.specularSpread = 0.01f;
  v.metallic = 50;
  v.noise = noise;
  v.time = time;
  KRVLightParams p;
  KRVLightUI::FillLightParams(p, v, world, 1.0f, 1.0f, false);
  p.mSpecular *= 1.5f;
  return p;
}

bool SamePix(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }

// What the renderer reads from the key frame: the refraction at r = 0.02 is 0.4 of
// "Displacement", the whole of it at 0.5, none at the ends; damaged values are held in range.
TEST(GlassWipeRenderer, ReadsTheKeyFrame) {
  multipasstest::TapHost host;
  const PixWorld world(8, 8);
  struct Case {
    Settings s;
    float displacement, smoothness, threshold;
  };
  const Case cases[] = {
      {{2, 10, 25}, 10.0f, 11.25f, 0.02f},        {{50, 10, 25}, 25.0f, 11.25f, 0.5f},
      {{97, 2, -40}, -24.0f, 2.25f, 0.97f},       {{5, 2, 30}, 30.0f, 2.25f, 0.05f},
      {{0, 10, 25}, 0.0f, 11.25f, 0.0f},          {{100, 10, 25}, 0.0f, 11.25f, 1.0f},
      {{-20, 10, 25}, 0.0f, 11.25f, 0.0f},        {{kNaN, 10, 25}, 0.0f, 11.25f, 1.0f},
      {{50, 0, 1e30f}, 1024.0f, 2.25f, 0.5f},     {{50, 1e30f, -1e30f}, -1024.0f, 1125.0f, 0.5f},
      {{50, kNaN, kNaN}, 0.0f, 11.25f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s.remaining << " " << c.s.smoothness << " " << c.s.displacement);
    KeyFrame key(&host);
    Fill(key, c.s);
    GlassWipeParams params(&host, world);
    GlassWipeRenderer renderer(&host, key, world, world, params);
    EXPECT_NEAR(params.mDisplacement, c.displacement, 1e-4);
    EXPECT_FLOAT_EQ(params.mSmoothness, c.smoothness);
    EXPECT_FLOAT_EQ(params.mThreshold, c.threshold);
    EXPECT_EQ(params.mChannel, kGlassWipeLightness);
  }
  const struct {
    float r, ramp;
  } ramp[] = {{-1, 0}, {0, 0}, {0.01f, 0.2f}, {0.02f, 0.4f}, {0.05f, 1}, {0.3f, 1}, {0.95f, 1}, {0.96f, 0.8f},
              {0.99f, 0.2f}, {1, 0}, {2, 0}, {kNaN, 0}};
  for (const auto& e : ramp) EXPECT_NEAR(EdgeRamp(e.r), e.ramp, 1e-5) << e.r;
}

// Column x of the gradient holds level x of red (8-bit), x × 128 (16-bit) or x / 255 (float).
PixWorld RedRamp(int w) {
  PixWorld world(w, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < w; ++x) {
      Pix& p = world.Line(y).pixels[x];
      if constexpr (BuildTraits::kIsInteger) {
        p.red = BuildTraits::Channel(BuildTraits::kWhiteLevel == 255 ? x : x * 128);
        p.alpha = BuildTraits::Channel(kBuildWhiteLevel);
      } else {
        p.red = float(x) / 255.0f;
        p.alpha = 1.0f;
      }
      p.green = p.blue = p.red;
    }
  return world;
}

// Before the blur the map is 1 where the channel's share of white is at least the threshold
// and 0 below it, an equal value counting as revealed; in the integer builds the share is the
// level over white as the float build holds it.
TEST(GlassWipeRenderer, TheMapBeforeTheBlurIsTheThresholdedChannel) {
  multipasstest::TapHost host;
  host.stopFrom = 0;  // the poll after the map stops before the blurs
  const int w = 256;
  const PixWorld gradient = RedRamp(w);
  const PixWorld out(w, 2);
  for (int k = 1; k < 1000; k += 7) {
    const float r = float(k) / 1000.0f;
    for (float exact : {r, float(k % 255) / 255.0f}) {
      if (!(exact > 0.0f)) continue;
      KeyFrame key(&host);
      Fill(key, Settings{exact * 100.0f, 10, 25, kGlassWipeRed});
      GlassWipeParams params(&host, out);
      GlassWipeRenderer renderer(&host, key, out, out, params);
      params.mThreshold = exact;
      EXPECT_FALSE(renderer.PrepFloat32Map(gradient, kGlassWipeRed, 11.25f));
      ASSERT_NE(params.mHeightMap, nullptr);
      for (int x = 0; x < w; ++x) {
        const float level = float(gradient.Line(0).pixels[x].red);
        const float share = BuildTraits::kIsInteger ? level / float(kBuildWhiteLevel) : level;
        ASSERT_EQ(params.mHeightMap->At(1, x), share >= exact ? 1.0f : 0.0f) << exact << " at " << x;
      }
    }
  }
}

// "Smoothness" 2 still blurs: radius 2 × 1.125 × 19/27 = 1.5833 at full resolution, twice, and
// half that across at half horizontal resolution.
TEST(GlassWipeRenderer, TheTwoBlursAtTheSmallestSmoothness) {
  const int w = 40, h = 20;
  const PixWorld gradient = RedRamp(w);  // two rows; stretched below by the map's size
  PixWorld tall(w, h);
  for (int y = 0; y < h; ++y) std::memcpy(tall.Line(y).pixels, gradient.Line(y % 2).pixels, size_t(w) * sizeof(Pix));
  for (unsigned xDen : {1u, 2u}) {
    SCOPED_TRACE(xDen);
    multipasstest::TapHost host;
    host.xDen = xDen;
    KeyFrame key(&host);
    Fill(key, Settings{float(20.5 / 255 * 100), 2, 25, kGlassWipeRed});
    GlassWipeParams params(&host, tall);
    GlassWipeRenderer renderer(&host, key, tall, tall, params);
    ASSERT_TRUE(renderer.PrepFloat32Map(tall, kGlassWipeRed, params.mSmoothness));
    // The same step, blurred twice at the radii worked out by hand.
    Float32Map want(h, w, 0, 0, false, false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) want.At(y, x) = x >= (BuildTraits::kWhiteLevel == 32768 ? 21 : 21) ? 1.0f : 0.0f;
    const float rx = xDen == 1 ? 1.5833333f : 0.7916667f, ry = 1.5833333f;
    for (int pass = 0; pass < 2; ++pass) want.BlurMapToMap(rx, ry, &host, &want, 1.0f, false);
    int between = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        ASSERT_NEAR(params.mHeightMap->At(y, x), want.At(y, x), 1e-5) << x << "," << y;
        between += want.At(y, x) > 0.01f && want.At(y, x) < 0.99f;
      }
    EXPECT_GE(between, 2 * h);
  }
}

// A soft test picture and its second image, both opaque.
PixWorld Picture(int w, int h, bool second) {
  return multipasstest::MakeWorld(w, h, [=](long x, long y) {
    const double u = double(x) / w, v = double(y) / h;
    return second ? Px{1.0, 0.9 - 0.6 * v, 0.2 + 0.5 * u, 0.6}
                  : Px{1.0, 0.1 + 0.8 * u, 0.5 + 0.3 * std::sin(6 * v), 0.2 + 0.6 * u * v};
  });
}

// The pass shades each pixel as the shader does when handed the heights at x, x − 1 (x in
// column 0) and above (row 0 itself) and the normal's depth 0.07, through a light whose noise
// starts each row at the render's seed + 16743 + 1000 × row and steps at each lit pixel.
TEST(GlassWipeRenderer, ThePassIsTheShaderOnTheMapWithEachRowsNoise) {
  const int w = 83, h = 57;
  const PixWorld source = Picture(w, h, false), incoming = Picture(w, h, true);
  for (int quality : {0, 2}) {
    for (float noise : {0.0f, 5.0f}) {
      SCOPED_TRACE(testing::Message() << "quality " << quality << " noise " << noise);
      multipasstest::TapHost host;
      host.quality = quality;
      KeyFrame key(&host);
      Fill(key, Settings{45, 4, 30, kGlassWipeLightness});
      PixWorld out(w, h);
      GlassWipeParams params(&host, out);
      params.mIncomingImage = &incoming;
      params.mLight = Light(out, noise);
      params.mHighQuality = quality == 2;
      GlassWipeRenderer renderer(&host, key, source, out, params);
      renderer.Render();
      ASSERT_NE(params.mHeightMap, nullptr);
      const Float32Map& map = *params.mHeightMap;

      AreaResample a(&host, source, true), b(&host, incoming, true);
      int lit = 0;
      for (int y = 0; y < h; ++y) {
        KRVLight light(params.mLight);
        light.mSeed = uint32_t(params.mLight.mSeed) + 16743u + 1000u * uint32_t(y);
        const BlobRIP shader(&source, &out, &incoming, &light, &a, &b, quality == 2, params.mDisplacement, false,
                             0.0f, 1.0f, 1.0f, nullptr);
        const float* row = map.Row(y);
        const float* above = map.Row(y > 0 ? y - 1 : 0);
        for (int x = 0; x < w; ++x) {
          Pix want;
          shader.BlobRIPTransitionRender(&row[x], &row[x > 0 ? x - 1 : 0], &above[x], x, y,
                                         &source.Line(y).pixels[x], &incoming.Line(y).pixels[x], &want, 0.07f);
          lit += row[x] >= 1.0f / 32768.0f && row[x] < 1.0f;
          ASSERT_TRUE(SamePix(out.Line(y).pixels[x], want)) << x << "," << y;
        }
      }
      EXPECT_GT(lit, w) << "a border band is lit";
    }
  }
}

// Damaged values straight from a key frame, and images of other sizes, give finite pixels.
TEST(GlassWipeRenderer, DamagedValuesAndOtherSizes) {
  const int w = 31, h = 17;
  const PixWorld source = Picture(w, h, false);
  const PixWorld small = Picture(5, 3, true), large = Picture(60, 40, true);
  const Settings damaged[] = {{50, 1e30f, 1e30f},          {50, kNaN, -1e30f},        {50, 0, kNaN},
                              {50, -5, 25, 99},             {50, 10, 25, -3},          {0.001f, 10, 1024},
                              {99.999f, 1000, -1024}};
  for (const Settings& s : damaged) {
    for (const PixWorld* other : {&small, &large, &source}) {
      multipasstest::TapHost host;
      KeyFrame key(&host);
      Fill(key, s);
      PixWorld out(w, h);
      GlassWipeParams params(&host, out);
      params.mIncomingImage = other;
      params.mGradientImage = other == &source ? nullptr : other;
      params.mLight = Light(out, 5);
      GlassWipeRenderer renderer(&host, key, source, out, params);
      renderer.Render();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Pix& p = out.Line(y).pixels[x];
          ASSERT_TRUE(std::isfinite(double(p.alpha)) && std::isfinite(double(p.red)) &&
                      std::isfinite(double(p.green)) && std::isfinite(double(p.blue)))
              << x << "," << y;
        }
    }
  }
}

}  // namespace

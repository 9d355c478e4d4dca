// The spot light's gel over a small frame: where pixels land on the gel, the sampled colours,
// the projected gel at best quality against the area resampler, and the gel-shaped light values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "lighting/SpotLight.h"
#include "resample/distort/DistortionFilterResample.h"
#include "resample/records/FixedDistortionMap.h"

namespace {

using Channel = BuildTraits::Channel;
using LightValue = SpotLight::LightValue;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr double kPi = 3.14159265358979323846;

Channel FromByte(int v) {
#if defined(KRV_BUILD_FLOAT)
  return float(v) / 255.0f;
#elif defined(KRV_BUILD_8BIT)
  return Channel(v);
#else
  return Channel(v * 128);
#endif
}
int ToByte(Channel c) {
#if defined(KRV_BUILD_FLOAT)
  return int(std::lround(c * 255.0f));
#elif defined(KRV_BUILD_8BIT)
  return c;
#else
  return int(c) / 128;
#endif
}

class SpotLightGelTest : public ::testing::Test {
 protected:
  static constexpr int kGelWidth = 200, kGelHeight = 120;

  void SetUp() override {
    // Each gel pixel tells where it is: red its row, green its column.
    for (int y = 0; y < kGelHeight; ++y)
      for (int x = 0; x < kGelWidth; ++x) {
        Pix& p = mGel.Line(y).pixels[x];
        p.alpha = BuildTraits::kWhite, p.red = FromByte(y), p.green = FromByte(x), p.blue = FromByte(0);
      }
    mSettings.mLightY = 24, mSettings.mLightX = 32, mSettings.mLightHeight = 40;
    mSettings.mTargetY = 34, mSettings.mTargetX = 32;
    mSettings.mLightType = 1;
    mSettings.mConeAngle = 60;
    mSettings.mFalloffWidth = 0.3f;
    mApply.mIntensity = 256;
    mApply.mAmbient = 100;
    mApply.mMix = 256;
    mApply.mLightSource = 1;
    mApply.mColor = Pix::White;
  }

  std::unique_ptr<SpotLight> Make(int quality, const PixWorld* gel = nullptr) {
    mSettings.mQuality = quality;
    SpotLightDataBlock s = mSettings;
    LightApplyDataBlock a = mApply;
    return std::make_unique<SpotLight>(&mHost, mDestination, mDestination, gel ? *gel : mGel, nullptr, s, a,
                                       nullptr);
  }

  ScriptedHost mHost;
  PixWorld mDestination{64, 48};
  PixWorld mGel{kGelWidth, kGelHeight};
  SpotLightDataBlock mSettings;
  LightApplyDataBlock mApply;
};

TEST_F(SpotLightGelTest, TheConeAxisMapsToTheGelCentreAndTheFarEdgeToItsTopRow) {
  const auto light = Make(2);
  EXPECT_EQ(light->mGelCenterX, 256 * 100);
  EXPECT_EQ(light->mGelCenterY, 256 * 60);
  EXPECT_NEAR(light->mChordFactor, 1.0, 1e-6);
  EXPECT_TRUE(light->mGelLines.size() == size_t(64 * 48));
  // The aim point.
  const Pix centre = light->GelPixel(34, 32);
  EXPECT_EQ(ToByte(centre.red), 60);
  EXPECT_EQ(ToByte(centre.green), 100);
  // Down the aim: the gel row falls from the near edge to the far edge, as the angle does.
  const double tilt = std::atan2(10.0, 40.0), half = 30 * kPi / 180;
  int lastRow = 1000;
  for (int r = 24; r < 48; ++r) {
    if (!light->LineLit(r)) continue;
    const double v = kGelHeight * (std::atan2(double(r - 24), 40.0) - tilt) / (2 * half);
    const double want = (256 * 60 - std::trunc(256 * v)) / 256;
    const Pix p = light->GelPixel(r, 32);
    if (want < 0 || want >= kGelHeight) {
      EXPECT_EQ(p.alpha, 0) << r;
      continue;
    }
    EXPECT_NEAR(ToByte(p.red), std::trunc(want), 1.0) << r;
    EXPECT_LE(ToByte(p.red), lastRow);
    lastRow = ToByte(p.red);
  }
  // The far edge of the cone, 40 tan(tilt + 30 degrees) from the light's foot, is row 0.
  const int far = int(40 * std::tan(tilt + half));
  EXPECT_LE(ToByte(light->GelPixel(24 + far, 32).red), 1);
  // Across the aim the gel is mirrored, as through a lens: smaller x reads larger columns.
  EXPECT_GT(ToByte(light->GelPixel(34, 20).green), 100);
  EXPECT_LT(ToByte(light->GelPixel(34, 44).green), 100);
}

TEST_F(SpotLightGelTest, MakeGelLineSamplesTheLitSpan) {
  const auto light = Make(1);
  std::vector<Pix> line(64);
  for (int r : {30, 34, 40}) {
    ASSERT_TRUE(light->LineLit(r));
    light->MakeGelLine(line.data(), r);
    for (int x = light->LineFirst(r); x < light->LineEnd(r); ++x) {
      const Pix want = light->GelPixel(r, x);
      EXPECT_EQ(line[size_t(x)].red, want.red) << r << "," << x;
      EXPECT_EQ(line[size_t(x)].alpha, want.alpha);
    }
  }
}

// At best quality the projected gel is the gel area-resampled through the map; rows off the
// footprint stay transparent.
TEST_F(SpotLightGelTest, BestQualityResamplesTheGelThroughTheMap) {
  const auto best = Make(0);
  ASSERT_TRUE(best->mGelImage);
  EXPECT_FALSE(best->mGelMap) << "the map is freed once the gel is resampled";

  const auto sampled = Make(1);
  sampled->mGelMap = std::make_unique<FixedDistortionMap>(false, 65, 49, false, false, 0, false, true);
  for (int r = 0; r <= 48; ++r) sampled->MakeGelDistortionMapLine(r);
  PixWorld reference(64, 48);
  DistortionFilterResample resample(&mHost, mGel, &reference, sampled->mGelMap.get(), false, false);
  int lit = 0;
  for (int r = 0; r < 48; ++r) {
    const Pix* got = best->mGelImage->Line(r).pixels;
    if (!best->LineLit(r)) {
      for (int x = 0; x < 64; ++x) ASSERT_EQ(got[x].alpha, 0) << r << "," << x;
      continue;
    }
    // The corner rows above and below the pixel row both hold the lit span.
    const FixedDistortionMap::Span& upper = sampled->mGelMap->FirstSpan(r);
    const FixedDistortionMap::Span& lower = sampled->mGelMap->FirstSpan(r + 1);
    ASSERT_TRUE(upper.used && lower.used) << r;
    const int left = std::max(upper.left, lower.left), right = std::min(upper.right, lower.right);
    ASSERT_LE(left, best->LineFirst(r));
    ASSERT_GE(right, best->LineEnd(r));
    resample.ResampleLine(unsigned(r), unsigned(left), unsigned(right));
    const Pix* want = reference.Line(r).pixels;
    for (int x = best->LineFirst(r); x < best->LineEnd(r); ++x, ++lit) {
      ASSERT_EQ(got[x].alpha, want[x].alpha) << r << "," << x;
      ASSERT_EQ(got[x].red, want[x].red) << r << "," << x;
      ASSERT_EQ(got[x].green, want[x].green) << r << "," << x;
    }
  }
  EXPECT_GT(lit, 200);
}

// Kind 3: the cone's values times the gel's luminance.
TEST_F(SpotLightGelTest, ALuminanceGelScalesTheConesValues) {
  mApply.mLightSource = 3;
  PixWorld black(kGelWidth, kGelHeight), white(kGelWidth, kGelHeight);
  black.Fill(black.Box(), Pix::Black);
  white.Fill(white.Box(), Pix::White);
  mApply.mLightSource = 0;
  const auto plain = Make(1);
  mApply.mLightSource = 3;
  for (int quality : {0, 1, 2}) {
    SCOPED_TRACE(quality);
    const auto dark = Make(quality, &black);
    const auto bright = Make(quality, &white);
    std::vector<LightValue> cone(64), shaded(64), none(64);
    int interior = 0;
    for (int r = 0; r < 48; ++r) {
      if (!plain->LineLit(r)) continue;
      plain->MakeLightValues(r, cone.data(), nullptr, nullptr);
      dark->MakeLightValues(r, none.data(), nullptr, nullptr);
      bright->MakeLightValues(r, shaded.data(), nullptr, nullptr);
      for (int x = plain->LineFirst(r); x < plain->LineEnd(r); ++x) {
        ASSERT_EQ(none[size_t(x)], LightValue(0)) << r << "," << x;
        // Bilinear sampling fades in the pixels that map to the gel's last row or column.
        const Pix g = bright->GelPixel(r, x);
        if (quality != 0 && g.alpha != BuildTraits::kWhite) continue;
        if (quality == 0 && bright->mGelImage->Line(r).pixels[x].alpha != BuildTraits::kWhite) continue;
        ++interior;
#if defined(KRV_BUILD_8BIT)
        // White is 255/256, taken into the 16.16 falloff before the light: one step of rounding.
        const LightValue want = LightValue((uint64_t(cone[size_t(x)]) * 65280) >> 16);
        ASSERT_NEAR(double(shaded[size_t(x)]), double(want), 1.0) << r << "," << x;
#else
        const LightValue want = cone[size_t(x)];
        if (kInteger)
          ASSERT_EQ(shaded[size_t(x)], want) << r << "," << x;
        else
          ASSERT_NEAR(double(shaded[size_t(x)]), double(want), 1e-6 * double(want)) << r << "," << x;
#endif
      }
    }
    EXPECT_GT(interior, 100);
  }
}

// A narrow unclamped cone over a very wide gel, and records that are not numbers or are huge:
// the gel points saturate and nothing reads outside the gel.
TEST_F(SpotLightGelTest, ExtremeRecordsStayInRange) {
  PixWorld wide(16383, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float cone, height, lightX;
    bool unclamped;
  } cases[] = {{0.1f, 40, 32, true}, {0.1f, 40, 32, false}, {60, 1e30f, 32, true}, {60, -1e30f, 32, false},
               {60, 0, 32, true},    {nan, 40, 32, true},   {60, nan, nan, false}, {60, 40, 1e30f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cone);
    mSettings.mConeAngle = c.cone, mSettings.mLightHeight = c.height, mSettings.mLightX = c.lightX;
    mSettings.mUnclampedCone = c.unclamped;
    for (int quality : {0, 1, 2}) {
      const auto light = Make(quality, &wide);
      std::vector<Pix> line(64);
      for (int r = 0; r < 48; ++r) {
        if (!light->LineLit(r)) continue;
        light->MakeGelLine(line.data(), r);
      }
    }
  }
}

}  // namespace

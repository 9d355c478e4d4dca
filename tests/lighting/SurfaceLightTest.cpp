// The surface light against direct evaluations: the settings one render reads from the group,
// the specular power table and its lookup, and the light's seed and noise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "lighting/KRVLight.h"
#include "lighting/KRVLightUI.h"
#include "draw/raster/TestLights.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The group's defaults as a filter's key frame holds them.
KRVLightGroupValues Defaults() {
  KRVLightGroupValues v;
  v.lightOn = true;
  v.elevation = 70, v.direction = -45, v.positionX = 0.25f, v.positionY = 0.25f;
  v.intensity = 100;
  v.colour = 0xFFFFFFFFu;
  v.ambient = 100, v.diffuse = 0, v.specular = 100, v.specularSpread = 0.02f, v.metallic = 50, v.noise = 5;
  return v;
}

KRVLightParams Fill(const KRVLightGroupValues& v, const PixWorld& world, float scaleX = 1, float scaleY = 1,
                    bool raw = false) {
  KRVLightParams p;
  KRVLightUI::FillLightParams(p, v, world, scaleX, scaleY, raw);
  return p;
}

void ExpectVector(const Vector3& v, double x, double y, double z, double tolerance) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

// A distant light's vector directly: a = π − direction, (sin a · f, cos a · f, e) normalised.
Vector3 DistantVector(double elevation, double direction) {
  const double e = elevation / 100, a = M_PI - direction * M_PI / 180, f = 1 - std::fabs(e);
  const double x = std::sin(a) * f, y = std::cos(a) * f, length = std::sqrt(x * x + y * y + e * e);
  return {float(x / length), float(y / length), float(e / length)};
}

TEST(SurfaceLightSettings, ADistantLightStandsWhereElevationAndDirectionSay) {
  const PixWorld none;
  ExpectVector(Fill(Defaults(), none).mLightVector, -0.2785, -0.2785, 0.9191, 1e-4);
  struct Case {
    float elevation, direction;
  } cases[] = {{100, 0}, {100, 37}, {100, -270}, {0, 90}, {0, 0}, {0, 180}, {35, 123}, {70, -45}};
  for (const Case& c : cases) {
    KRVLightGroupValues v = Defaults();
    v.elevation = c.elevation, v.direction = c.direction;
    const Vector3 want = DistantVector(c.elevation, c.direction);
    ExpectVector(Fill(v, none).mLightVector, want.x, want.y, want.z, 1e-5);
  }
  KRVLightGroupValues side = Defaults();
  side.elevation = 0, side.direction = 90;
  ExpectVector(Fill(side, none).mLightVector, 1, 0, 0, 1e-6);  // toward the right
  KRVLightGroupValues top = Defaults();
  top.elevation = 100, top.direction = 71;
  ExpectVector(Fill(top, none).mLightVector, 0, 0, 1, 0);
}

TEST(SurfaceLightSettings, RawValuesReadFractions) {
  const PixWorld none;
  KRVLightGroupValues raw = Defaults();
  raw.elevation = 0.7f, raw.ambient = 0.6f, raw.diffuse = 0.3f, raw.specular = 0.2f;
  const KRVLightParams p = Fill(raw, none, 1, 1, true);
  const KRVLightParams cooked = Fill(Defaults(), none);
  ExpectVector(p.mLightVector, cooked.mLightVector.x, cooked.mLightVector.y, cooked.mLightVector.z, 1e-6);
  EXPECT_FLOAT_EQ(p.mAmbient, 0.6f);
  EXPECT_FLOAT_EQ(p.mDiffuse, 0.3f);
  EXPECT_FLOAT_EQ(p.mSpecular, 0.2f);
#if defined(KRV_BUILD_FLOAT)
  // The raw ambient rounded to a whole number.
  EXPECT_EQ(p.mAmbientFixed, 1.0f);
  raw.ambient = 0.4f;
  EXPECT_EQ(Fill(raw, none, 1, 1, true).mAmbientFixed, 0.0f);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(p.mAmbientFixed, 19661);  // 0.6 × 32768, rounded
#else
  EXPECT_EQ(p.mAmbientFixed, 4915);  // 0.6 × 8192, rounded
#endif
}

TEST(SurfaceLightSettings, APointLightStandsAboveTheLayer) {
  KRVLightGroupValues v = Defaults();
  v.lightType = 1;
  v.positionX = 0.5f, v.positionY = 0.25f;
  const PixWorld layer(720, 480);
  ExpectVector(Fill(v, layer).mLightVector, 360, 120, 700.001, 1e-4);
  // Half resolution: the layer's full size in scaled pixels.
  ExpectVector(Fill(v, PixWorld(360, 240), 0.5f, 0.5f).mLightVector, 360, 120, 700.001, 1e-4);
  ExpectVector(Fill(v, PixWorld()).mLightVector, 0, 0, 0.001f, 0);
}

TEST(SurfaceLightSettings, TermsColourAndSeed) {
  KRVLightGroupValues v = Defaults();
  v.intensity = 50, v.ambient = 60, v.diffuse = 40, v.specular = 80, v.metallic = 25, v.noise = 5;
  v.colour = 0x80FF00FFu;  // alpha 255, red 0, green 255, blue 128
  v.time = 2002;
  const KRVLightParams p = Fill(v, PixWorld());
  EXPECT_FLOAT_EQ(p.mIntensity, 0.5f);
  EXPECT_FLOAT_EQ(p.mAmbient, 0.6f);  // not times the intensity
  EXPECT_FLOAT_EQ(p.mDiffuse, 0.2f);
  EXPECT_FLOAT_EQ(p.mSpecular, 0.4f);
  EXPECT_FLOAT_EQ(p.mSpecularPower, 50.0f);
  EXPECT_FLOAT_EQ(p.mNoiseScale, float(0.05 / 32767 * 0.08));
  EXPECT_EQ(p.mSeed, 2002);
  ExpectVector(p.mViewVector, 0, 0, 1, 0);
  EXPECT_FLOAT_EQ(p.NonMetallicFraction(), 0.75f);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_EQ(p.mNonMetallic, 0.75f);
  EXPECT_FLOAT_EQ(p.mColor.blue, 128.0f / 255.0f);
  EXPECT_EQ(p.mColor.green, 255.0f * 0.003921569f);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(p.mNonMetallic, 192);
  EXPECT_EQ(p.mAmbientFixed, 19661);
  EXPECT_EQ(p.mColor.blue, 128);
  EXPECT_EQ(p.mColor.green, 255);
#else
  EXPECT_EQ(p.mNonMetallic, 24576);
  EXPECT_EQ(p.mAmbientFixed, 4915);
  EXPECT_EQ(p.mColor.blue, (128 * 257) >> 1);
  EXPECT_EQ(p.mColor.green, 32768);  // 255 is full, not (255 × 257) >> 1
#endif
  EXPECT_EQ(p.mColor.red, 0);
  EXPECT_EQ(double(p.mColor.alpha), double(BuildTraits::kWhite));
}

TEST(SpecularTable, StartAndEntriesFollowThePower) {
  struct Case {
    float spread, power, start;
  } cases[] = {{0.02f, 50.0f, 0.74078f}, {0.5f, 2.0f, 0.00055243f}, {0.001f, 999.99994f, 0.98511f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spread);
    const float p = 1.0f / c.spread;
    EXPECT_FLOAT_EQ(p, c.power);
    const KRVSpecularTable t(p);
    EXPECT_NEAR(t.mTable[0], c.start, c.start * 2e-5);
    const float step = (1.0f - t.mTable[0]) / 100.0f;
    EXPECT_EQ(t.mTable[1], step);
    EXPECT_EQ(t.mTable[2], 1.0f / step);
    EXPECT_EQ(t.mTable[3], step * 100.0f);
    for (int i = 0; i <= 100; ++i) {
      const float base = t.mTable[0] + float(i) * step;  // the single-precision base
      EXPECT_NEAR(t.mTable[size_t(4 + i)], std::min(std::pow(double(base), double(p)), 1.0), 1e-6) << i;
    }
    EXPECT_EQ(t.mTable[104], 1.0f);
    EXPECT_EQ(t.mTable[105], 1.0f);
    // The lookup: nothing up to the start, then the power curve.
    EXPECT_EQ(t.At(t.mTable[0]), 0.0f);
    EXPECT_EQ(t.At(-1.0f), 0.0f);
    EXPECT_NEAR(t.At(1.0f), 1.0f, 1e-6);
    for (double r : {0.9, 0.99, 0.999}) {
      if (r <= t.mTable[0]) continue;
      EXPECT_NEAR(t.At(float(r)), std::pow(r, double(p)), 0.02) << r;
    }
  }
}

TEST(SpecularTable, TheLookupGivesNoHighlightForNaNAndStaysInTheTable) {
  const KRVSpecularTable t(50.0f);
  // A NaN cosine (a NaN normal, a host light's NaN position) has no highlight.
  EXPECT_EQ(t.At(kNaN), 0.0f);
  // A table whose step reaches past its last entry (1/step rounded up) reads the last entry.
  KRVSpecularTable wide(50.0f);
  wide.mTable[2] = 1e30f;
  EXPECT_EQ(wide.At(0.999f), wide.mTable[104]);
  // Tables from powers that are not numbers, 0 or negative give values, never a wild read.
  for (float power : {kNaN, 0.0f, -3.0f, std::numeric_limits<float>::infinity(), 1e-30f}) {
    const KRVSpecularTable odd(power);
    for (float r : {kNaN, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e30f}) {
      const float h = odd.At(r);
      EXPECT_TRUE(h >= 0.0f && h <= 1.0f) << power << " at " << r;
    }
  }
}

TEST(SurfaceLight, SeedAndNoise) {
  KRVLightParams p;
  p.mSeed = 0;
  p.mNoiseScale = 0.25f;
  KRVLight light(p);
  EXPECT_EQ(light.mSeed, 16743u);
  KRVLight first = light;
  EXPECT_EQ(first.NextNoise(), 20659 * 0.25f);
  EXPECT_EQ(first.mSeed, 3501419284u);
  light.MpSeedAdjustOnce(3000);
  light.MpSeedAdjustOnce(5000);  // once only
  EXPECT_EQ(light.mSeed, 19743u);
  EXPECT_EQ(light.NextNoiseBits(), 7322u);
  EXPECT_EQ(light.mSeed, 2627369068u);
  // A row's sequence is the light's seed plus 1000 per row, whatever came before.
  light.SeedForRow(3);
  EXPECT_EQ(light.mSeed, 19743u);
  p.mSeed = -5;
  light.SeedForRow(0);
  EXPECT_EQ(light.mSeed, uint32_t(-5) + 16743u);
  // The table is the record's power's.
  p.mSpecularPower = 2.0f;
  EXPECT_EQ(KRVLight(p).mSpecularTable.mTable, KRVSpecularTable(2.0f).mTable);
}

TEST(SurfaceLightSettings, FixedPointFactorsSaturate) {
  for (float bad : {kNaN, 1e30f, -1e30f}) {
    KRVLightGroupValues v = Defaults();
    v.ambient = bad, v.metallic = bad;
    const KRVLightParams p = Fill(v, PixWorld(), 1, 1, true);
#if defined(KRV_BUILD_FLOAT)
    EXPECT_EQ(p.mAmbientFixed, std::isnan(bad) ? 0.0f : bad > 0 ? 2147483647.0f : -2147483648.0f);
#else
    const int32_t want = std::isnan(bad) ? 0 : bad > 0 ? 2147483647 : -2147483647 - 1;
    EXPECT_EQ(p.mAmbientFixed, want) << bad;
#endif
  }
}

// Two-sided bubble lighting in 15-bit fixed point, along the view: the front and the mirrored
// back both face the light.
TEST(SurfaceLight, BubbleLightingInFixedPoint) {
  struct Case {
    float lightColour, diffuse;
    int channel, want;
  } cases[] = {
      {1.0f, 0.5f, 200, 200},    // 200 × (0.25 + 0.5 + 0.25)
      {128 / 255.0f, 0.5f, 200, 125},  // C × v / 255 rounded: 100; (100 × 16384 + 200 × 8192 + 100 × 8192) >> 15
      {1.0f, kNaN, 200, 50},     // a diffuse that is not a number adds nothing: the ambient alone
      {1.0f, 1e30f, 200, 255},   // the sums are capped
      {1.0f, -1e30f, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diffuse);
    KRVLightParams p;
    drawtest::SetLightTerms(p, 0.25f, c.diffuse, 0.0f, 0.5f, c.lightColour, c.lightColour, c.lightColour);
    KRVLight light(p);
    Pix32 colour{};
    colour.alpha = 17;
    colour.red = colour.green = colour.blue = uint8_t(c.channel);
    const Pix32 got = light.CalcLightingBubble({0, 0, 1}, {0, 0, 1}, colour, 1.0f);
    EXPECT_EQ(got.red, c.want);
    EXPECT_EQ(got.blue, c.want);
    EXPECT_EQ(got.alpha, 17);  // no highlight
    EXPECT_EQ(light.mSeed, uint32_t(16743u * 1103515245u + 12345u)) << "one noise step";
  }
}

}  // namespace

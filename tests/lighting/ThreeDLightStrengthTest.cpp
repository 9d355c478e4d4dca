#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "LitDveSupport.h"
#include "ThreeDLightReference.h"
#include "resample/mapper/RectangleMapper.h"

using namespace litdve;

// The strength formulas of a 3D light at single face points, its rows against a light worked
// out from its settings alone, and its default row applier.
namespace {

constexpr int kW = 64, kH = 48;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr double kFullLight = kInteger ? (BuildTraits::kWhite == 255 ? 256 : 32768) : 1;

double Value(SpotLight::LightValue v) { return double(v) / kFullLight; }

// Straight below the light (on its axis) the full intensity × distance / r; a quarter turn or
// more away from the aim nothing.
TEST(ThreeDLightStrength, FalloffAtTheAxisAndBehindTheLight) {
  LightSetup l;
  l.intensity = 50;
  l.falloffWidth = 50;
  LightFixture f(kW, kH, l);
  ThreeDSpotLight& light = f.Build();
  EXPECT_NEAR(Value(light.FalloffLight(Vector3{32, 24, 0})), 0.5, 1.0 / kFullLight);
  // c = 1 and beyond: the full base (here r = distance).
  EXPECT_NEAR(Value(light.FalloffLight(Vector3{32, 24, -8})), 0.5 * 32 / 24, 1.0 / kFullLight);
  // c <= 0: a point level with the light and one above it.
  EXPECT_EQ(Value(light.FalloffLight(Vector3{40, 24, -32})), 0.0);
  EXPECT_EQ(Value(light.FalloffLight(Vector3{40, 24, -40})), 0.0);
  // The settings' intensity, not limited to full light as the 2D spot light's is.
  l.intensity = 200;
  LightFixture bright(kW, kH, l);
  EXPECT_NEAR(Value(bright.Build().FalloffLight(Vector3{32, 24, 0})), 2.0, 1.0 / kFullLight);
}

// A point light is all no-falloff region: intensity × distance / r plus the specular term,
// which at an exact mirror toward the eye reads the table's last entry.
TEST(ThreeDLightStrength, PointLightFlatFormulaAndTheMirrorEntry) {
  LightSetup l;
  l.type = 0;
  l.intensity = 50;
  l.specular = 64;  // a quarter of full light at the table's full entry
  l.exponent = 10;
  l.height = 2;     // the light in line with the eye, straight above the centre
  LightFixture f(kW, kH, l);
  ThreeDSpotLight& light = f.Build();
  ASSERT_NE(light.mSpecularTable, nullptr);
  EXPECT_EQ(light.mSpecularTable[100], 65536);
  EXPECT_EQ(threed::SpecularTableValue(light.mSpecularTable.get(), 1.0f), 65536);
  EXPECT_EQ(threed::SpecularTableValue(light.mSpecularTable.get(), 2.0f), 65536);
  // Straight below light and eye: the reflection meets the eye exactly.
  EXPECT_NEAR(Value(light.FlatLight(Vector3{32, 24, 0})), 0.5 + 64.0 / 256.0, 1.0 / kFullLight);
  // Away from the centre the mirror misses the eye; the light falls as distance / r.
  const double r = std::sqrt(16.0 * 16 + 128.0 * 128);
  const double diffuse = 0.5 * 128 / r;
  const double got = Value(light.FlatLight(Vector3{48, 24, 0}));
  EXPECT_GT(got, diffuse - 1.0 / kFullLight);
  EXPECT_LT(got, diffuse + 64.0 / 256.0);
  for (int i = 0; i < 100; ++i) EXPECT_LE(light.mSpecularTable[i], light.mSpecularTable[i + 1]);
  EXPECT_EQ(light.mSpecularTable[50], int32_t(65536.0 * std::pow(0.5f, 51.2f)));
}

// A light on the face plane: the pixel right under it has r = 0 and gets no light (not 0 / 0),
// and light geometry that is not finite gives no light either.
TEST(ThreeDLightStrength, DegenerateDistancesGiveNoLight) {
  LightSetup l;
  l.type = 0;
  LightFixture f(kW, kH, l);
  ThreeDSpotLight& light = f.Build();
  light.mLightPosition = Vector3{32, 24, 0};
  light.mLightDistance = 0;
  EXPECT_EQ(Value(light.FlatLight(Vector3{32, 24, 0})), 0.0);
  EXPECT_EQ(Value(light.FalloffLight(Vector3{32, 24, 0})), 0.0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  light.mLightPosition = Vector3{nan, 24, -32};
  EXPECT_EQ(Value(light.FlatLight(Vector3{32, 24, 0})), 0.0);
  EXPECT_EQ(Value(light.FalloffLight(Vector3{32, 24, 0})), 0.0);
}

// A row's light values are the light's own per-pixel formulas at its pixels' face points, bit
// for bit (the formulas themselves are pinned by RowValuesFollowTheFormulasOfTheLightsSettings):
// the falloff formula outside the no-falloff region, the flat one inside it, the strip one for
// a strip light; on a flat and a turned layer, over spans of every length and offset (the row
// is computed several pixels at a time), at sub-pixel positions; nothing outside the span.
TEST(ThreeDLightStrength, RowValuesAreThePerPixelFormulas) {
  constexpr int kRowWidth = 37;
  struct Case {
    const char* name;
    LightSetup light;
  };
  std::vector<Case> cases;
  LightSetup spot;
  spot.cone = 90, spot.falloffWidth = 60, spot.height = 0.3f, spot.aimX = 0.3f, spot.aimY = 0.7f;
  cases.push_back({"spot", spot});
  LightSetup specular = spot;
  specular.specular = 80, specular.exponent = 6;
  cases.push_back({"spot with specular", specular});
  LightSetup ring = spot;
  ring.falloffBias = -40;
  cases.push_back({"ring", ring});
  LightSetup biased = spot;
  biased.falloffBias = 40;
  cases.push_back({"biased soft edge", biased});
  LightSetup point;
  point.type = 0, point.intensity = 180;
  cases.push_back({"point", point});
  LightSetup strip = spot;
  strip.type = 2, strip.stripDirection = 30;
  cases.push_back({"strip", strip});
  LightSetup dark = spot;
  dark.intensity = 0;
  cases.push_back({"no intensity", dark});
  std::mt19937 random(41);
  std::uniform_real_distribution<float> jitter(-0.5f, 0.5f);
  for (const Case& c : cases)
    for (bool turned : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (turned ? " turned" : " flat"));
      LightFixture f(kRowWidth, 9, c.light, [&](LitScene& s) {
        if (turned) s.SetFloat(Matrix4::kRotationY, 35), s.SetFloat(Matrix4::kRotationX, -20);
      });
      ThreeDSpotLight& light = f.Build();
      std::vector<float> xs(kRowWidth + 1), ys(kRowWidth + 1), values(kRowWidth + 1);
      for (int first = 0; first < 9; ++first)
        for (int end = first; end <= kRowWidth; end += 1 + first % 3) {
          const int row = (first + end) % 9;
          // No-falloff regions narrower and wider than the widest run of pixels computed at once.
          const int flatStart = std::min(first + (end - first) / 3, end);
          const int flatEnd = std::min(flatStart + (first % 2 == 0 ? 5 : 19), end);
          light.SetLightLimit(row, first, end);
          light.SetNoFalloffLimit(row, flatStart, flatEnd);
          for (int x = 0; x <= kRowWidth; ++x) {
            xs[size_t(x)] = float(x) + jitter(random);
            ys[size_t(x)] = float(row) + jitter(random);
          }
          std::fill(values.begin(), values.end(), -1.0f);
          light.ComputeLightForLine(ys.data(), xs.data(), row, values.data());
          for (int x = 0; x <= kRowWidth; ++x) {
            const Vector3 s = light.FacePoint(xs[size_t(x)], ys[size_t(x)]);
            const bool flat = x >= flatStart && x < flatEnd;
            const float want = x < first || x >= end         ? -1.0f
                               : light.mLightType == 2       ? float(light.StripLight(s))
                               : flat                        ? float(light.FlatLight(s))
                                                               : float(light.FalloffLight(s));
            EXPECT_EQ(std::memcmp(&values[size_t(x)], &want, sizeof want), 0)
                << "column " << x << " of [" << first << ", " << end << "): " << values[size_t(x)] << " vs " << want;
          }
        }
    }
}

// A row's light values against the light worked out from its settings alone
// (ThreeDLightReference.h): the falloff formula of a soft, a biased and a ring-shaped spot,
// the strip formula with its strip fixed or turning with the face, and the flat formula of a
// point light with its highlight; on a flat and a turned face, at sub-pixel positions over the
// whole face, from positions given per pixel and from a mapper's line origin and column
// offsets. Where the light changes fast with the angle the allowance grows by the change
// over the falloff table's cosine step.
TEST(ThreeDLightStrength, RowValuesFollowTheFormulasOfTheLightsSettings) {
  struct Case {
    const char* name;
    LightSetup light;
  };
  LightSetup spot;
  spot.cone = 90, spot.falloffWidth = 60, spot.height = 0.4f, spot.aimX = 0.35f, spot.aimY = 0.6f;
  LightSetup narrow = spot;
  narrow.cone = 60, narrow.falloffWidth = 30, narrow.intensity = 125, narrow.x = 0.4f;
  LightSetup biased = spot;
  biased.falloffBias = 40, biased.falloffWidth = 30;
  LightSetup ring = spot;
  ring.falloffBias = -50, ring.falloffWidth = 20, ring.height = 0.6f;
  LightSetup wideRing = ring;
  wideRing.falloffBias = -20, wideRing.falloffWidth = 10, wideRing.cone = 110, wideRing.intensity = 200;
  LightSetup strip = spot;
  strip.type = 2, strip.stripDirection = 30, strip.stripWidth = 0.3f, strip.falloffWidth = 50;
  LightSetup stripOnLayer = strip;
  stripOnLayer.aimOnLayer = true, stripOnLayer.stripDirection = -70;
  LightSetup point;
  point.type = 0, point.intensity = 75, point.x = 0.3f, point.height = 0.3f;
  LightSetup shiny = point;
  shiny.specular = 120, shiny.exponent = 3;
  const Case cases[] = {{"spot", spot},   {"narrow spot", narrow},   {"biased edge", biased},
                        {"ring", ring},   {"wide ring", wideRing},   {"strip", strip},
                        {"strip on the layer", stripOnLayer},        {"point", point},
                        {"point with highlight", shiny}};
  const double floor = kInteger ? 3.0 / kFullLight : 2e-5;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> jitter(-0.5f, 0.5f);
  for (const Case& c : cases)
    for (bool turned : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (turned ? " turned" : " flat"));
      LightFixture f(kW, kH, c.light, [&](LitScene& s) {
        s.SetFloat(kEyeXID, 0.5f), s.SetFloat(kEyeYID, 0.5f), s.SetFloat(kEyeDistanceID, 2.0f);
        if (turned) s.SetFloat(Matrix4::kRotationY, 35), s.SetFloat(Matrix4::kRotationX, -20);
      });
      ThreeDSpotLight& light = f.Build();
      const threedreference::Light want(f.matrix, c.light, kW, kH);
      const bool flat = c.light.type == 0;
      int failures = 0, lit = 0, banded = 0;
      std::vector<float> xs(kW), ys(kW), values(kW);
      // The 2D rows take a line origin and per-column offsets from a mapper.
      const Vector2 quad[4] = {{0, 0}, {0, float(kW)}, {float(kH), float(kW)}, {float(kH), 0}};
      RectangleMapper mapper(quad, FloatRect{0, 0, float(kW), float(kH)}, kH, kW, true, false, false);
      mapper.mColumnHFloat.assign(size_t(kW), 0.0f);
      mapper.mColumnVFloat.assign(size_t(kW), 0.0f);
      for (int row = 0; row < 2 * kH; ++row) {
        const bool twoD = row >= kH;
        const int line = row % kH;
        light.SetLightLimit(line, 0, kW);
        // As the footprint leaves them: no core on a spot's row, the whole row otherwise.
        light.SetNoFalloffLimit(line, 0, c.light.type == 1 ? -1 : kW);
        for (int x = 0; x < kW; ++x) {
          xs[size_t(x)] = float(x) + jitter(random);
          ys[size_t(x)] = float(line) + jitter(random);
        }
        if (twoD) {
          mapper.mLineSourceHFloat = 0.25f;
          mapper.mLineSourceVFloat = float(line) - 0.25f;
          for (int x = 0; x < kW; ++x) {
            mapper.mColumnHFloat[size_t(x)] = xs[size_t(x)] - 0.25f;
            mapper.mColumnVFloat[size_t(x)] = ys[size_t(x)] - float(line) + 0.25f;
            xs[size_t(x)] = mapper.mLineSourceHFloat + mapper.mColumnHFloat[size_t(x)];
            ys[size_t(x)] = mapper.mLineSourceVFloat + mapper.mColumnVFloat[size_t(x)];
          }
          light.Compute2DLightForLine(mapper, line, values.data());
        } else {
          light.ComputeLightForLine(ys.data(), xs.data(), line, values.data());
        }
        for (int x = 0; x < kW; ++x) {
          const litdve::V3 p = litdve::FacePointOf(f.matrix, xs[size_t(x)], ys[size_t(x)]);
          double expected, allowed = floor;
          if (flat) {
            // The table is read between its steps in 256ths.
            expected = want.Flat(p);
            allowed += std::fabs(want.Flat(p, -1.0 / 25600) - expected);
          } else {
            expected = want.Strength(p);
            const double step = 2.0 / 65537;
            allowed += std::max(std::fabs(want.Strength(p, step) - expected),
                                std::fabs(want.Strength(p, -step) - expected));
            const double profile = expected / want.BaseAt(p);
            banded += profile > 0.02 && profile < 0.98;
          }
          allowed += 1e-4 * expected;
          lit += expected > 0.05;
          const double got = Value(SpotLight::LightValue(values[size_t(x)]));
          if (std::fabs(got - expected) > allowed && failures++ < 5)
            ADD_FAILURE() << (twoD ? "2D " : "") << "pixel " << x << ", " << line << ": " << got << " where "
                          << expected << " (within " << allowed << ")";
        }
      }
      EXPECT_EQ(failures, 0);
      EXPECT_GT(lit, kW * kH / 4);
      if (!flat) {
        EXPECT_GT(banded, kW * kH / 10);
      }
    }
}

#if !defined(KRV_BUILD_FLOAT)
// The integer formulas on a small fixture (the 16-bit build with the factor 128 inside).
TEST(ThreeDLightStrength, IntegerFormulas) {
  const int64_t k = threed::kLightScale;
  // trunc(k · 100 · 10 / 3)
  EXPECT_EQ(threed::IntegerBase(100, 10.0f, 3.0f), int64_t(std::trunc(double(k) * 1000.0 / 3.0)));
  EXPECT_EQ(threed::IntegerBase(100, 10.0f, 0.0f), 0);
  EXPECT_EQ(threed::IntegerBase(100, std::numeric_limits<float>::quiet_NaN(), 3.0f), 0);
  const int64_t base = threed::IntegerBase(256, 1.0f, 1.0f);
  EXPECT_EQ(base, 256 * k);
  // (falloff · base) >> 16, 0 without falloff or intensity, at most k · 65535.
  EXPECT_EQ(threed::IntegerFalloffLight(32768, 256, base), uint32_t(128 * k));
  EXPECT_EQ(threed::IntegerFalloffLight(40000, 256, 333), uint32_t((40000 * 333) >> 16));
  EXPECT_EQ(threed::IntegerFalloffLight(0, 256, base), 0u);
  EXPECT_EQ(threed::IntegerFalloffLight(65536, 0, base), 0u);
  EXPECT_EQ(threed::IntegerFalloffLight(65536, 65535, int64_t(1) << 40), uint32_t(65535 * k));
  // base + (specular · table value) >> 16 (>> 9 on the 32768 scale).
  EXPECT_EQ(threed::IntegerFlatLight(100, 64, 65536), uint32_t(100 + 64 * k));
  EXPECT_EQ(threed::IntegerFlatLight(100, 3, 40000), uint32_t(100 + ((3 * 40000 * k) >> 16)));
}
#endif

// Modes 21 and 22 take the light out of and into the alpha; the colour stays.
TEST(ThreeDLightStrength, AlphaModesOfTheDefaultApplier) {
  for (int mode : {21, 22}) {
    SCOPED_TRACE(mode);
    LightFixture f(8, 2, LightSetup{});
    f.apply[0].mMode = mode;
    ThreeDSpotLight& light = f.Build();
    ASSERT_FALSE(light.mGeneralPath);
    light.SetLightLimit(0, 2, 6);
    Pix src[8], dst[8];
    for (int i = 0; i < 8; ++i) src[i] = resampletest::MakePixel(0.5, 0.25, 0.5, 0.75);
    const double values[8] = {0.9, 0.9, 0.0, 0.25, 0.5, 0.75, 0.9, 0.9};
    float light8[8];
    for (int i = 0; i < 8; ++i) light8[i] = float(values[i] * kFullLight);
    light.ApplyLightToLine(src, dst, nullptr, light8, 0);
    for (int i = 0; i < 8; ++i) {
      const resampletest::Fractions got = resampletest::ToFractions(dst[i]);
      const bool inside = i >= 2 && i < 6;
      const double want = !inside ? 0.5 : mode == 21 ? std::max(0.5 - values[i], 0.0) : std::min(0.5 + values[i], 1.0);
      EXPECT_NEAR(got.a, want, 1.5 / resampletest::kFull) << i;
      EXPECT_NEAR(got.r, 0.25, 1.0 / resampletest::kFull) << i;
    }
  }
}

}  // namespace

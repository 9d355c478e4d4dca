#include <gtest/gtest.h>

#include <cmath>

#include "LitDveSupport.h"

using namespace litdve;

// The rows a 3D light reaches on its face and the parts of them it lights without falloff.
namespace {

constexpr int kW = 64, kH = 48;

struct RowLimits {
  bool lit;
  int first, end;
  bool flat;
  int flatFirst, flatEnd;
};

RowLimits LimitsOf(const ThreeDSpotLight& light, int row) {
  return RowLimits{light.LineLit(row), light.LineFirst(row), light.LineEnd(row),
                   bool(light.mNoFalloffLit[size_t(row)]), light.mNoFalloffStart[size_t(row)],
                   light.mNoFalloffEnd[size_t(row)]};
}

// A light behind the layer and a light without intensity and specular light no row.
TEST(ThreeDLightFootprint, LightsThatReachNothingLeaveEveryRowUnlit) {
  LightSetup behind;
  behind.height = -0.5f;  // beyond the layer, seen from the eye
  LightFixture a(kW, kH, behind);
  ThreeDSpotLight& back = a.Build();
  EXPECT_TRUE(back.mLightBehindLayer);
  LightFixture b(kW, kH, LightSetup{});
  b.apply[0].mIntensity = 0;
  b.apply[0].mSpecularAmount = 0;
  ThreeDSpotLight& dark = b.Build();
  EXPECT_FALSE(dark.mLightBehindLayer);
  for (LightFixture* f : {&a, &b})
    for (int row = 0; row < kH; ++row) {
      f->LimitRow(row);
      EXPECT_FALSE(f->light->LineLit(row)) << row;
    }
}

// Points and strips light the whole row without falloff; a spot that does not clip to its
// cone has no such region, and keeps the row's limits.
TEST(ThreeDLightFootprint, NoFalloffRegionByLightType) {
  struct Case {
    const char* name;
    int type;
    bool clip;
    bool flat;
  };
  const Case cases[] = {{"point", 0, true, true}, {"strip", 2, true, true}, {"spot without clip", 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LightSetup l;
    l.type = c.type;
    LightFixture f(kW, kH, l);
    f.spot[0].mClipToCone = c.clip;
    ThreeDSpotLight& light = f.Build();
    for (int row : {0, 24, 47}) {
      f.LimitRow(row);
      const RowLimits r = LimitsOf(light, row);
      EXPECT_TRUE(r.lit);
      EXPECT_EQ(r.first, 0);
      EXPECT_EQ(r.end, kW);
      EXPECT_EQ(r.flat, c.flat);
      if (c.flat) {
        EXPECT_EQ(r.flatFirst, 0);
        EXPECT_EQ(r.flatEnd, kW);
      }
    }
  }
}

// A clipped spot straight above the layer lights the chord of its cone's circle on each row,
// rounded outward, and its no-falloff core's chord rounded inward.
TEST(ThreeDLightFootprint, ClippedLimitsAreRoundedOutwardAndTheCoreInward) {
  LightSetup l;
  l.falloffWidth = 50;
  LightFixture f(kW, kH, l);
  ThreeDSpotLight& light = f.Build();
  const double height = 0.5 * kW;
  const double half = (60.1 / 2.0) * M_PI / 180.0;
  const double radius = height * std::tan(half), core = height * std::tan(half * 0.5);
  int flatRows = 0;
  for (int row = 0; row < kH; ++row) {
    f.LimitRow(row);
    const RowLimits r = LimitsOf(light, row);
    const double dy = row - 24.0;
    if (std::fabs(dy) >= radius) {
      EXPECT_FALSE(r.lit) << row;
      continue;
    }
    const double chord = std::sqrt(radius * radius - dy * dy);
    ASSERT_TRUE(r.lit) << row;
    EXPECT_EQ(r.first, int(std::trunc(32.0 - chord))) << row;
    EXPECT_EQ(r.end, int(std::ceil(32.0 + chord))) << row;
    if (std::fabs(dy) >= core) {
      EXPECT_FALSE(r.flat) << row;
      continue;
    }
    const double coreChord = std::sqrt(core * core - dy * dy);
    const int flatFirst = int(std::ceil(32.0 - coreChord)), flatEnd = int(std::trunc(32.0 + coreChord));
    EXPECT_EQ(r.flat, flatFirst < flatEnd) << row;
    if (flatFirst < flatEnd) {
      ++flatRows;
      EXPECT_EQ(r.flatFirst, flatFirst) << row;
      EXPECT_EQ(r.flatEnd, flatEnd) << row;
    }
  }
  EXPECT_GT(flatRows, 5);
}

// A strip light whose aim is on the layer turns its strip with the layer; otherwise the strip
// keeps its direction in space.
TEST(ThreeDLightFootprint, AStripAimedOnTheLayerTakesItsAxisFromTheLayer) {
  LightSetup l;
  l.type = 2;
  const auto turned = [](LitScene& s) { s.SetFloat(Matrix4::kRotationZ, 90); };
  for (bool onLayer : {false, true}) {
    SCOPED_TRACE(onLayer);
    l.aimOnLayer = onLayer;
    LightFixture f(kW, kH, l, turned);
    ThreeDSpotLight& light = f.Build();
    const Vector3 p = threed::FacePoint(&f.matrix, 32, 24), q = threed::FacePoint(&f.matrix, 33, 24);
    const Vector3 layerX = threed::NormalisedIfLong(threed::Sub(q, p));
    const float along = std::fabs(threed::Dot(light.mStripAxis, layerX));
    const float space = std::fabs(light.mStripAxis.x);
    EXPECT_NEAR(threed::Dot(light.mStripAxis, light.mStripAxis), 1.0f, 1e-5f);
    if (onLayer) EXPECT_NEAR(along, 1.0f, 1e-4f);
    else EXPECT_NEAR(space, 1.0f, 1e-4f);
    EXPECT_LT(std::fabs(threed::Dot(layerX, Vector3{1, 0, 0})), 1e-3f);  // the layer is turned
  }
}

// A row running parallel to the cone's surface meets it once: the root at infinity does not
// count, and the row keeps limits inside the row.
TEST(ThreeDLightFootprint, ARowParallelToTheConeCountsOnlyFiniteRoots) {
  LightFixture f(kW, kH, LightSetup{});
  ThreeDSpotLight& light = f.Build();
  const float c = std::cos(float(M_PI / 6)), s = std::sin(float(M_PI / 6));
  const Vector3 apex{32, 24, -32}, axis{c, 0, -s};
  int count = -1, last = -1;
  Vector2 roots[3];
  light.MakeRoots(c, Vector3{0, 24, 0}, Vector3{1, 0, 0}, apex, axis, count, last, roots, false);
  EXPECT_LE(count, 1);
  if (count == 1) {
    EXPECT_TRUE(std::isfinite(roots[last].x) && std::isfinite(roots[last].y));
  }
  // The same through the row limits, with the aim placed so that row 24 is parallel.
  light.mAimDirection = axis;
  light.mConeAngleDegrees = 60.0f;
  f.LimitRow(24);
  EXPECT_GE(light.LineFirst(24), 0);
  EXPECT_LE(light.LineEnd(24), kW);
}

}  // namespace

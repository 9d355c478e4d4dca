#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LitDveSupport.h"

using namespace litdve;
using namespace resampletest;

// One spot light over an untransformed full-frame layer, checked pixel by pixel against the
// light's strength evaluated directly from the scene's geometry.
namespace {

constexpr int kW = 32, kH = 24;

// The strength of light `l` at layer position (x, y) of scene s: intensity × distance / r
// inside the cone (falloff width 0: full up to the cone's edge), 0 outside.
double ReferenceLight(dvetest::Scene& s, const LightSetup& l, double x, double y) {
  const Matrix4 m = s.Matrix();
  const V3 light{l.x * kW, l.y * kH, -l.height * kW};
  const V3 aim{l.aimX * kW, l.aimY * kH, 0.0};
  const V3 p = FacePointOf(m, x, y);
  // The face plane through three face points.
  const V3 a = FacePointOf(m, 0, 0), b = FacePointOf(m, kW, 0), c = FacePointOf(m, 0, kH);
  const V3 u = b - a, v = c - a;
  V3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const double nl = Length(n);
  n = V3{n.x / nl, n.y / nl, n.z / nl};
  const double distance = std::fabs(Dot(light - a, n));
  const V3 toLight = light - p;
  const double r = Length(toLight);
  const V3 axis = light - aim;
  const double cosine = Dot(toLight, axis) / (r * Length(axis));
  const double halfCone = (l.cone + 0.1) / 2.0 * M_PI / 180.0;
  if (cosine < std::cos(halfCone)) return 0.0;
  return std::min(1.0, distance / r * l.intensity / 100.0);
}

// Normal at mix 100: the source pulled toward the light colour by the light.
Fractions LitPixel(const Pix& source, double light, Fractions colour) {
  const Fractions f = ToFractions(source);
  return Fractions{f.a, (1 - light) * f.r + light * colour.r, (1 - light) * f.g + light * colour.g,
                   (1 - light) * f.b + light * colour.b};
}

double Tolerance() { return BuildTraits::kIsInteger ? 2.01 / kFull : 1e-4; }

void ExpectPixelNear(const Pix& got, const Fractions& want, int x, int y) {
  const Fractions g = ToFractions(got);
  const double t = Tolerance();
  EXPECT_NEAR(g.a, want.a, t) << x << "," << y;
  EXPECT_NEAR(g.r, want.r, t) << x << "," << y;
  EXPECT_NEAR(g.g, want.g, t) << x << "," << y;
  EXPECT_NEAR(g.b, want.b, t) << x << "," << y;
}

PixWorld OpaqueSource(uint32_t seed) {
  PixWorld source(kW, kH);
  FillRandom(source, seed);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) At(source, x, y).alpha = BuildTraits::kWhite;
  return source;
}

TEST(LitDveOneLight, EveryPixelMatchesTheDirectEvaluation) {
  LitScene s(kW, kH);
  LightSetup light;
  SetLight(s, 0, light);
  const PixWorld source = OpaqueSource(3);
  const PixWorld lit = RenderLit(s, source);
  int litPixels = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double l = ReferenceLight(s, light, x, y);
      litPixels += l > 0.0;
      ExpectPixelNear(At(lit, x, y), LitPixel(At(source, x, y), l, Fractions{1, 1, 1, 1}), x, y);
    }
  EXPECT_GT(litPixels, 100);
  EXPECT_LT(litPixels, kW * kH);
  // On the axis r is the light's distance: the full light colour.
  ExpectPixelNear(At(lit, 16, 12), Fractions{1, 1, 1, 1}, 16, 12);
}

}  // namespace

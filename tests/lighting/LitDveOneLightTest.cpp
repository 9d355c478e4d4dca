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


TEST(LitDveOneLight, EveryPixelMatchesTheDirectEvaluation) {
  LitScene s(kW, kH);
  LightSetup light;
  SetLight(s, 0, light);
  const PixWorld source = OpaqueSource(kW, kH, 3);
  const PixWorld lit = RenderLit(s, source);
  int litPixels = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double l = ReferenceLight(s.Matrix(), kW, kH, light, FacePointOf(s.Matrix(), x, y));
      litPixels += l > 0.0;
      ExpectPixelNear(At(lit, x, y), LitPixel(At(source, x, y), l, Fractions{1, 1, 1, 1}), x, y);
    }
  EXPECT_GT(litPixels, 100);
  EXPECT_LT(litPixels, kW * kH);
  // On the axis r is the light's distance: the full light colour.
  ExpectPixelNear(At(lit, 16, 12), Fractions{1, 1, 1, 1}, 16, 12);
}

}  // namespace

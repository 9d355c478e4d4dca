#include <gtest/gtest.h>

#include "../blend/BlendTestSupport.h"
#include "pixelops/mix/ProcessMapCompositor.h"

namespace {

using namespace BlendTest;

double Frac(double v) { return v / double(BuildTraits::kWhiteLevel); }
double Tol() { return kFloatBuild ? 1e-5 : 1.0 / 255; }

const Pix kColour = Make(1, 0.2, 0.4, 0.6);

void ExpectPixel(const Pix& got, double a, double r, double g, double b, int x, int y) {
  EXPECT_NEAR(Frac(got.alpha), a, Tol()) << x << "," << y;
  EXPECT_NEAR(Frac(got.red), r, Tol()) << x << "," << y;
  EXPECT_NEAR(Frac(got.green), g, Tol()) << x << "," << y;
  EXPECT_NEAR(Frac(got.blue), b, Tol()) << x << "," << y;
}

TEST(ProcessMapCompositorTest, EmptyMatteGivesTheSourceAndClearColourElsewhere) {
  PixWorld source(4, 2), dest(6, 5);
  FillWorld(source, [](int x, int) { return Make(1, 0.1 * x, 0.5, 0.9); });
  ProcessMapCompositor map(5, 6, false);
  map.CompositeColor(source, dest, kApplyNormal, 0, kColour, 1, 1, CompositorOffset{1, 2}, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inSource = y >= 2 && y < 4 && x >= 1 && x < 5;
      const Pix p = At(dest, x, y);
      if (inSource) ExpectPixel(p, 1, 0.1 * (x - 1), 0.5, 0.9, x, y);
      else ExpectPixel(p, 0, 0.2, 0.4, 0.6, x, y);
    }
}

TEST(ProcessMapCompositorTest, OpacityGammaAndHalfAlphaSource) {
  PixWorld source(2, 1), dest(4, 2);
  FillWorld(source, [](int, int) { return Make(0.5, 1, 1, 1); });
  for (float opacity : {0.5f, 1.0f}) {
    ProcessMapCompositor map(2, 4, false);
    map.Fill(kMapCellFull);
    map.CompositeColor(source, dest, kApplyNormal, 0, kColour, opacity, 1, CompositorOffset{0, 0}, 1);
    // Where no source lies: the colour at the opacity.
    ExpectPixel(At(dest, 3, 0), opacity, 0.2, 0.4, 0.6, 3, 0);
    ExpectPixel(At(dest, 0, 1), opacity, 0.2, 0.4, 0.6, 0, 1);
    if (opacity == 1.0f) {
      // Half-alpha source over a full matte: alpha 1, half way from the colour.
      ExpectPixel(At(dest, 1, 0), 1, 0.6, 0.7, 0.8, 1, 0);
    } else {
      const double e = 0.5 * 0.5, sum = e + 0.5;
      ExpectPixel(At(dest, 1, 0), sum, (0.2 * e + 0.5) / sum, (0.4 * e + 0.5) / sum, (0.6 * e + 0.5) / sum, 1, 0);
    }
  }
}

// A source wider than the room left, at negative and positive offsets: reads stay inside
// the source's columns and the destination's width.
TEST(ProcessMapCompositorTest, OffsetsBoundTheSourceColumns) {
  for (int h : {-3, 0, 2, 5, 9}) {
    PixWorld source(3, 2), dest(6, 2);
    FillWorld(source, [](int x, int) { return Make(1, 0.1 * (x + 1), 0, 0); });
    ProcessMapCompositor map(2, 6, false);
    map.CompositeColor(source, dest, kApplyNormal, 0, kColour, 1, 1, CompositorOffset{h, 0}, 1);
    for (int x = 0; x < 6; ++x) {
      const int sx = x - h;
      if (sx >= 0 && sx < 3) ExpectPixel(At(dest, x, 1), 1, 0.1 * (sx + 1), 0, 0, x, h);
      else ExpectPixel(At(dest, x, 1), 0, 0.2, 0.4, 0.6, x, h);
    }
  }
}

}  // namespace

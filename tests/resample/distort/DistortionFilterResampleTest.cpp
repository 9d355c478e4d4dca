#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "DistortTestSupport.h"
#include "resample/distort/DistortionFilterResample.h"

using namespace distorttest;
using namespace resampletest;

namespace {

// Renders every line of a map whose rows all span the destination.
void RenderAll(DistortionFilterResample& resample, int width, int height) {
  for (int r = 0; r < height; ++r) resample.ResampleLine(unsigned(r), 0, unsigned(width));
}

// The identity map gives back the source, the last row and column (edge cells) included,
// and wholly transparent pixels come out transparent, not black.
TEST(DistortionFilterResample, IdentityMapReproducesTheSource) {
  const int width = 23, height = 17;
  PixWorld source(width, height), dest(width, height);
  FillRandom(source, 5);
  auto map = MakeMap(width, height, Identity);
  DistortionFilterResample resample(nullptr, source, &dest, map.get(), false, false);
  RenderAll(resample, width, height);
  int transparent = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Pix& s = At(source, x, y);
      const Pix& d = At(dest, x, y);
      if (s.alpha == 0) {
        ASSERT_TRUE(Same(d, Pix::Transparent)) << x << "," << y;
        ++transparent;
      } else {
        ASSERT_TRUE(SameWithinRounding(d, s)) << x << "," << y;
      }
    }
  EXPECT_GT(transparent, 40);
}

// Random smooth distortions, shrinking and enlarging, running off every side of the source,
// against the brute-force average over each pixel's box.
TEST(DistortionFilterResample, MatchesBruteForceBoxes) {
  const int sw = 31, sh = 27, dw = 40, dh = 36;
  PixWorld source(sw, sh);
  FillRandom(source, 11);
  std::mt19937 random(4);
  std::uniform_real_distribution<double> jitter(-0.6, 0.6);
  const double scales[][2] = {{0.9, 0.8}, {0.25, 0.3}, {1.7, 2.2}, {0.05, 0.06}};
  for (const auto& s : scales) {
    auto map = MakeMap(dw, dh, [&](int r, int c) {
      return ToFixed(r * s[1] - 3 + 2 * std::sin(c * 0.3) + jitter(random), c * s[0] - 4 + jitter(random));
    });
    PixWorld dest(dw, dh);
    DistortionFilterResample resample(nullptr, source, &dest, map.get(), false, false);
    RenderAll(resample, dw, dh);
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        const Fractions want = ReferenceCell(source, map->Point(y, x), map->Point(y, x + 1), map->Point(y + 1, x),
                                             map->Point(y + 1, x + 1));
        ExpectNear(At(dest, x, y), want, "cell");
        if (HasFailure()) FAIL() << "scale " << s[0] << " at " << x << "," << y;
      }
  }
}

// A 4x enlargement gives 64-unit boxes, widened by 96 to a whole pixel on each side; a box to
// the right of the source is transparent; one straddling its right border has at most the
// covered fraction of alpha.
TEST(DistortionFilterResample, NarrowBoxesWidenAndOutsideIsTransparent) {
  PixWorld source(4, 4);
  FillWith(source, MakePixel(1, 0.5, 0.25, 0.75));
  At(source, 1, 1) = MakePixel(1, 1, 1, 1);
  PixWorld dest(3, 1);
  Fixed24Point upper[4] = {{256 + 96, 256 + 96}, {256 + 96, 256 + 160}, {0, 4 * 256 + 10}, {0, 4 * 256 + 300}};
  Fixed24Point lower[4] = {{256 + 160, 256 + 96}, {256 + 160, 256 + 160}, {256, 4 * 256 + 10}, {256, 4 * 256 + 300}};
  DistortionFilterResample resample(nullptr, source, &dest, nullptr, false, false);
  resample.ResampleLine(0, 0, 3, upper, lower);
  // Box [352, 416] x [352, 416] widened to [256, 512] x [256, 512]: exactly source pixel (1, 1).
  EXPECT_TRUE(SameWithinRounding(At(dest, 0, 0), MakePixel(1, 1, 1, 1)));
  EXPECT_TRUE(Same(At(dest, 2, 0), Pix::Transparent));
  // Pixel 1's box straddles the border: [416, 1034] x [0, 416].
  const Fractions straddle = ReferenceCell(source, upper[1], upper[2], lower[1], lower[2]);
  EXPECT_LT(straddle.a, 1.0);
  ExpectNear(At(dest, 1, 0), straddle, "straddling");
}

// Alpha only keeps each pixel's own colour and takes the mean alpha of its box, the parts
// outside the source transparent.
TEST(DistortionFilterResample, AlphaOnlyTakesTheBoxAlpha) {
  const int width = 24, height = 20;
  PixWorld source(width, height), dest(width, height);
  FillRandom(source, 9);
  auto map = MakeMap(width, height, [](int r, int c) { return ToFixed(r * 1.3 - 2.2 + 0.1 * c, c * 0.7 + 1.6); });
  DistortionFilterResample resample(nullptr, source, &dest, map.get(), true, false);
  RenderAll(resample, width, height);
  const double tolerance = BuildTraits::kIsInteger ? 0.51 / kFull + 1e-6 : 1e-5;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Pix& s = At(source, x, y);
      const Pix& d = At(dest, x, y);
      ASSERT_TRUE(d.red == s.red && d.green == s.green && d.blue == s.blue) << x << "," << y;
      const double want = ReferenceAlpha(source, map->Point(y, x), map->Point(y, x + 1), map->Point(y + 1, x),
                                         map->Point(y + 1, x + 1));
      ASSERT_NEAR(double(d.alpha) / kFull, want, tolerance) << x << "," << y;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "../../image/queue/QueueTestSupport.h"
#include "../ResampleTestSupport.h"
#include "resample/translate/TranslatePixMap.h"

using namespace resampletest;

namespace {

double Tol() { return BuildTraits::kIsInteger ? 1.01 / kFull : 2e-4; }

// A move by (dh, dv) against the area average of the unit box [x - dh, x - dh + 1) x
// [y - dv, y - dv + 1) of the source, outside counting as transparent.
void ExpectTranslated(const PixWorld& source, const PixWorld& dest, double dh, double dv) {
  for (int y = 0; y < int(dest.GetHeight()); ++y)
    for (int x = 0; x < int(dest.GetWidth()); ++x) {
      const int64_t x0 = std::llround((x - dh) * 256), y0 = std::llround((y - dv) * 256);
      const int64_t w = int64_t(source.GetWidth()) * 256, h = int64_t(source.GetHeight()) * 256;
      const Fractions got = ToFractions(At(dest, x, y));
      if (x0 + 256 <= 0 || y0 + 256 <= 0 || x0 >= w || y0 >= h) {
        ASSERT_EQ(got.a, 0.0) << x << "," << y;
        continue;
      }
      const Fractions want = ReferenceArea(source, x0, x0 + 256, y0, y0 + 256);
      ASSERT_NEAR(got.a, want.a, Tol()) << x << "," << y;
      // The integer builds mix colour weighted by alpha in 1/256 steps: faint pixels and the
      // finer 16-bit levels see more than a level of error.
      const double colourTol = BuildTraits::kIsInteger ? 1.01 / 255.0 * (1.0 + 1.0 / want.a) : Tol();
      if (want.a > 0.02) {
        ASSERT_NEAR(got.r, want.r, colourTol) << x << "," << y;
        ASSERT_NEAR(got.g, want.g, colourTol) << x << "," << y;
        ASSERT_NEAR(got.b, want.b, colourTol) << x << "," << y;
      }
    }
}

TEST(TranslatePixMap, MovesMatchTheShiftedAreaAverage) {
  ScriptedHost host;
  const double moves[][2] = {{0, 0}, {0.5, 0}, {0, 0.5}, {0.25, -0.75}, {2.5, 1.25}, {-3.0, 2.0}};
  for (const auto& m : moves) {
    SCOPED_TRACE(testing::Message() << "move " << m[0] << "," << m[1]);
    PixWorld source(24, 16), dest(30, 20);
    FillRandom(source, 11);
    FillWith(dest, MakePixel(0.5, 0.5, 0.5, 0.5));
    TranslatePixMap(source, dest, float(m[0]), float(m[1]), &host);
    ExpectTranslated(source, dest, m[0], m[1]);
  }
}

// Half a pixel to the right: each source column lands on two destination columns at half
// weight, so an opaque one-column stripe becomes two half-covered columns.
TEST(TranslatePixMap, HalfAPixelGivesTwoHalfWeightColumns) {
  ScriptedHost host;
  PixWorld source(8, 4), dest(8, 4);
  for (int y = 0; y < 4; ++y) At(source, 3, y) = MakePixel(1, 1, 0.5, 0.25);
  TranslatePixMap(source, dest, 0.5f, 0.0f, &host);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const Fractions got = ToFractions(At(dest, x, y));
      ASSERT_NEAR(got.a, x == 3 || x == 4 ? 0.5 : 0.0, Tol()) << x << "," << y;
      if (x == 3 || x == 4) {
        EXPECT_NEAR(got.r, 1.0, Tol());
        EXPECT_NEAR(got.g, 0.5, Tol());
        EXPECT_NEAR(got.b, 0.25, Tol());
      }
    }
}

TEST(TranslatePixMap, AnEmptySourceLeavesTheDestinationTransparent) {
  ScriptedHost host;
  PixWorld source, dest(6, 6);
  FillWith(dest, MakePixel(1, 1, 1, 1));
  TranslatePixMap(source, dest, 0.5f, 0.5f, &host);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_TRUE(Same(At(dest, x, y), Pix(Pix::Transparent)));
}

}  // namespace

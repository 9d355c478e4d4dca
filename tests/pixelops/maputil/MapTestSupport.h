#pragma once

#include <gtest/gtest.h>

#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"

// Worlds of this build's pixels set and read in fractions of full scale.
namespace MapTest {

constexpr double kWhite = double(BuildTraits::kWhiteLevel);
// One integer step (plus the float rounding of the arithmetic) in the integer builds.
constexpr double kTolerance = BuildTraits::kIsInteger ? 1.0 / kWhite + 1e-6 : 1e-6;

inline Pix Px(double a, double r, double g, double b) { return MakePix<Pix>(a, r, g, b); }
inline Pix& At(const PixWorld& w, long x, long y) { return w.Line(int(y)).pixels[x]; }

inline PixWorld Filled(int width, int height, const Pix& p) {
  PixWorld w(width, height);
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x) At(w, x, y) = p;
  return w;
}

inline void ExpectPixel(const Pix& got, double a, double r, double g, double b, const char* what = "") {
  EXPECT_NEAR(double(got.alpha) / kWhite, a, kTolerance) << what << " alpha";
  EXPECT_NEAR(double(got.red) / kWhite, r, kTolerance) << what << " red";
  EXPECT_NEAR(double(got.green) / kWhite, g, kTolerance) << what << " green";
  EXPECT_NEAR(double(got.blue) / kWhite, b, kTolerance) << what << " blue";
}

}  // namespace MapTest

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "../image/queue/QueueTestSupport.h"
#include "ResampleTestSupport.h"
#include "resample/motion/MotionBlurResample.h"
#include "resample/records/FixedDistortionMap.h"

using namespace resampletest;

namespace {

constexpr int kWidth = 24, kHeight = 16;

// The corner rows of a grid moved by (dv, dh) pixels from the identity.
struct Grid {
  std::vector<Fixed24Point> top, bottom;
  Grid(int line, int width, double dv, double dh) : top(size_t(width) + 1), bottom(size_t(width) + 1) {
    for (int x = 0; x <= width; ++x) {
      top[size_t(x)] = Fixed24Point{int32_t((line + dv) * 256), int32_t((x + dh) * 256)};
      bottom[size_t(x)] = Fixed24Point{int32_t((line + 1 + dv) * 256), int32_t((x + dh) * 256)};
    }
  }
};

struct Fixture {
  PixWorld source{kWidth, kHeight};
  PixWorld dest{kWidth, kHeight};
  FixedDistortionMap map{false, kWidth + 1, kHeight + 1, false, false, 2, false, false};
  ScriptedHost host;
  Fixture() {
    FillRandom(source, 9);
    for (int i = 0; i < kHeight; ++i) map.SetLineBounds(i, 0, kWidth);
  }
  MotionBlurResample Make(LayerTransparency mode, int shift = 0, MotionBlurResampleType type = kMotionBlurNone) {
    return MotionBlurResample(&host, source, kWidth, shift, type, FloatRect{0, 0, kWidth, kHeight}, mode, nullptr,
                              &dest);
  }
};

TEST(MotionBlurResample, IdentityGridReproducesTheSource) {
  Fixture f;
  MotionBlurResample r = f.Make(kLayerNormal);
  for (int y = 0; y < kHeight; ++y) {
    Grid g(y, kWidth, 0, 0);
    r.ResampleNoMotionBlurLine(y, f.dest.Line(y).pixels, f.map, g.top.data(), g.bottom.data());
    for (int x = 0; x < kWidth; ++x) {
      const Pix& s = At(f.source, x, y);
      if (s.alpha == 0) ASSERT_TRUE(Same(At(f.dest, x, y), Pix::Transparent)) << x << "," << y;
      else ASSERT_TRUE(SameWithinRounding(At(f.dest, x, y), s)) << x << "," << y;
    }
  }
}

// Opaque mode: a cell half off the source's right edge has alpha 0.5 and the inside colour.
TEST(MotionBlurResample, OpaqueCellHalfOutsideHasHalfAlpha) {
  Fixture f;
  FillWith(f.source, MakePixel(0.25, 0.5, 0.75, 1.0));
  MotionBlurResample r = f.Make(kLayerOpaque);
  const int line = 5;
  Grid g(line, kWidth, 0, 0.5);
  r.ResampleNoMotionBlurLine(line, f.dest.Line(line).pixels, f.map, g.top.data(), g.bottom.data());
  ExpectNear(At(f.dest, kWidth - 1, line), Fractions{0.5, 0.5, 0.75, 1.0}, "half outside");
  ExpectNear(At(f.dest, 3, line), Fractions{1.0, 0.5, 0.75, 1.0}, "inside");
}

// Sparse mode: only the pixels around the cell's top-left and bottom-right corners are probed.
TEST(MotionBlurResample, SparseProbeLooksAtTwoCorners) {
  Fixture f;
  FillWith(f.source, Pix::Transparent);
  At(f.source, 8, 8) = MakePixel(1, 1, 1, 1);
  MotionBlurResample r = f.Make(kLayerSparse);
  // A 4 x 4 cell at (6, 6) over the pixel (8, 8): its corners probe (6..7, 6..7) and
  // (10..11, 10..11).
  std::vector<Fixed24Point> top(kWidth + 1), bottom(kWidth + 1);
  for (int x = 0; x <= kWidth; ++x) {
    top[size_t(x)] = Fixed24Point{6 * 256, (x - 2) * 4 * 256 + 6 * 256};
    bottom[size_t(x)] = Fixed24Point{10 * 256, (x - 2) * 4 * 256 + 6 * 256};
  }
  f.map.SetLineBounds(0, 2, 3);
  r.ResampleNoMotionBlurLine(0, f.dest.Line(0).pixels, f.map, top.data(), bottom.data());
  EXPECT_TRUE(Same(At(f.dest, 2, 0), Pix::Transparent));
  // The same cell under the normal mode shows the pixel.
  MotionBlurResample normal = f.Make(kLayerNormal);
  normal.ResampleNoMotionBlurLine(0, f.dest.Line(0).pixels, f.map, top.data(), bottom.data());
  EXPECT_GT(At(f.dest, 2, 0).alpha, 0);
}

// Motion blur over the grid: opaque positions covering a pixel at 3 of 8 steps give 3/8.
TEST(MotionBlurResample, GridPositionsAccumulateToTheirShare) {
  Fixture f;
  FillWith(f.source, MakePixel(1, 0.2, 0.4, 0.8));
  MotionBlurResample r = f.Make(kLayerNormal, 5, kMotionBlurSteps);
  EXPECT_EQ(r.StepCount(), 8);  // a motion-blur type limits the shift to 3
  MotionBlurPixelLine sums(kWidth);
  const int line = 4;
  for (int k = 0; k < 8; ++k) {
    // Position k moves the layer k · 8 pixels left: only positions 0..2 still cover column 0.
    Grid g(line, kWidth, 0, 8.0 * k);
    r.ResampleMotionBlurLine(line, sums.Pixels(), g.top.data(), g.bottom.data(), f.map);
  }
  sums.MixDownBinarySplit(f.dest.Line(line).pixels, 3);
  ExpectNear(At(f.dest, 0, line), Fractions{3.0 / 8.0, 0.2, 0.4, 0.8}, "three of eight");
}

}  // namespace

namespace {

// Cells whose corners have no source point (stored as the extremes of the 32-bit range, as a
// horizon gives them) come out transparent in every mode.
TEST(MotionBlurResample, CellsWithoutSourcePointsAreTransparent) {
  for (LayerTransparency mode : {kLayerNormal, kLayerOpaque, kLayerSparse}) {
    Fixture f;
    MotionBlurResample r = f.Make(mode);
    std::vector<Fixed24Point> top(kWidth + 1), bottom(kWidth + 1);
    for (int x = 0; x <= kWidth; ++x) {
      top[size_t(x)] = x % 2 ? Fixed24Point{INT32_MIN, INT32_MIN} : Fixed24Point{INT32_MAX, INT32_MAX};
      bottom[size_t(x)] = x % 3 ? Fixed24Point{INT32_MAX, INT32_MIN} : Fixed24Point{INT32_MIN, INT32_MAX};
    }
    Pix* out = f.dest.Line(2).pixels;
    r.ResampleNoMotionBlurLine(2, out, f.map, top.data(), bottom.data());
    for (int x = 0; x < kWidth; ++x) ASSERT_TRUE(Same(out[x], Pix::Transparent)) << mode << " at " << x;
  }
}

}  // namespace

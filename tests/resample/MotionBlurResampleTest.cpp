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

// The grid constructor limits the shift of a motion-blur type to 3 and that of type 0 only to
// what 2^shift holds; the rectangle constructors to their 16 mappers.
TEST(MotionBlurResample, GridShiftOfTypeNoneIsNotLimitedToFour) {
  Fixture f;
  struct Case {
    int shift;
    MotionBlurResampleType type;
    int steps;
  } cases[] = {{5, kMotionBlurNone, 32},      {7, kMotionBlurNone, 128}, {30, kMotionBlurNone, 1 << 30},
               {45, kMotionBlurNone, 1 << 30}, {-2, kMotionBlurNone, 1}, {7, kMotionBlurSteps, 8}};
  for (const Case& c : cases) {
    MotionBlurResample r = f.Make(kLayerNormal, c.shift, c.type);
    EXPECT_EQ(r.StepCount(), c.steps) << c.shift;
    EXPECT_EQ(r.SampleCount(), c.steps) << c.shift;
  }
  // The grid geometry has no rectangle line: asking for one leaves the line alone.
  MotionBlurResample r = f.Make(kLayerNormal, 6);
  std::vector<Pix> line(kWidth, Pix::White);
  r.Resample2DLine(0, line.data(), nullptr);
  for (const Pix& p : line) ASSERT_TRUE(Same(p, Pix::White));
  Vector2 quad[4] = {{0, 0}, {0, kWidth}, {kHeight, kWidth}, {kHeight, 0}};
  MotionBlurResample rect(&f.host, f.source, kHeight, kWidth, 6, kMotionBlurNone, quad,
                          FloatRect{0, 0, kWidth, kHeight}, nullptr, nullptr, kLayerNormal, nullptr, &f.dest);
  EXPECT_EQ(rect.SampleCount(), MotionBlurResample::kMaxSamples);
}

// Opaque motion blur: a position's box wholly inside the source counts the source as opaque
// (alpha 1, coverage-weighted colour); a box crossing the source's edge honours the source
// alpha. Four positions of 1.5-pixel cells sliding right, against a brute-force area average.
TEST(MotionBlurResample, OpaquePositionsHonourAlphaAcrossTheEdge) {
  Fixture f;
  constexpr int kShift = 2, kPositions = 1 << kShift;
  constexpr double kCell = 1.5;
  MotionBlurResample r = f.Make(kLayerOpaque, kShift);
  for (int line = 0; line < kHeight; ++line) {
    MotionBlurPixelLine sums(kWidth);
    struct Want {
      double alpha = 0, red = 0, green = 0, blue = 0;
    };
    std::vector<Want> want(kWidth);
    for (int k = 0; k < kPositions; ++k) {
      const double dh = 0.625 * k, top = kCell * line;
      std::vector<Fixed24Point> upper(kWidth + 1), lower(kWidth + 1);
      for (int x = 0; x <= kWidth; ++x) {
        upper[size_t(x)] = Fixed24Point{int32_t(top * 256), int32_t((kCell * x + dh) * 256)};
        lower[size_t(x)] = Fixed24Point{int32_t((top + kCell) * 256), int32_t((kCell * x + dh) * 256)};
      }
      r.ResampleMotionBlurLine(line, sums.Pixels(), upper.data(), lower.data(), f.map);
      for (int x = 0; x < kWidth; ++x) {
        const int64_t x0 = upper[size_t(x)].h, x1 = upper[size_t(x) + 1].h;
        const int64_t y0 = upper[size_t(x)].v, y1 = lower[size_t(x)].v;
        const bool inside = x1 < kWidth * 256 && y1 < kHeight * 256;
        const Fractions p = ReferenceArea(f.source, x0, x1, y0, y1, inside);
        Want& w = want[size_t(x)];
        w.alpha += p.a;
        w.red += p.a * p.r;
        w.green += p.a * p.g;
        w.blue += p.a * p.b;
      }
    }
    sums.MixDownBinarySplit(f.dest.Line(line).pixels, kShift);
    // The integer builds round every position's pixel before it is added: two levels.
    const double tolerance = BuildTraits::kIsInteger ? 2.0 / kFull : 2e-5;
    for (int x = 0; x < kWidth; ++x) {
      const Want& w = want[size_t(x)];
      const Fractions got = ToFractions(At(f.dest, x, line));
      SCOPED_TRACE(::testing::Message() << "line " << line << " x " << x);
      EXPECT_NEAR(got.a, w.alpha / kPositions, tolerance);
      if (w.alpha / kPositions < 0.1) continue;  // colours of a faint pixel carry little
      EXPECT_NEAR(got.r, w.red / w.alpha, tolerance);
      EXPECT_NEAR(got.g, w.green / w.alpha, tolerance);
      EXPECT_NEAR(got.b, w.blue / w.alpha, tolerance);
    }
  }
  // A cell half outside over pixels of alpha 0.5: alpha 0.25 (the opaque shortcut gave 0.5).
  FillWith(f.source, MakePixel(0.5, 0.25, 0.5, 0.75));
  MotionBlurResample half = f.Make(kLayerOpaque);
  MotionBlurPixelLine sums(kWidth);
  const int line = 3;
  Grid g(line, kWidth, 0, 0.5);
  half.ResampleMotionBlurLine(line, sums.Pixels(), g.top.data(), g.bottom.data(), f.map);
  sums.MixDownBinarySplit(f.dest.Line(line).pixels, 0);
  ExpectNear(At(f.dest, kWidth - 1, line), Fractions{0.25, 0.25, 0.5, 0.75}, "half outside");
  ExpectNear(At(f.dest, 3, line), Fractions{1.0, 0.25, 0.5, 0.75}, "inside");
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

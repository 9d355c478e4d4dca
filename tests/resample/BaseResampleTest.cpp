#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>

#include "ResampleTestSupport.h"
#include "resample/area/BaseResample.h"
#include "resample/motion/MotionBlurResample.h"

using namespace resampletest;

namespace {

Pix Accumulate(const BaseResample& r, bool opaque, int32_t x, uint32_t w, int32_t y, uint32_t h) {
  WeightedPixel sum;
  if (opaque) r.AccumulateOpaquePixelAreaEdge(x, w, y, h, sum);
  else r.AccumulatePixelAreaEdge(x, w, y, h, sum);
  return FinishWeightedPixel(sum);
}

// Footprints across the edges of a source of random alphas: the honoured accumulator weighs
// by alpha, the opaque one takes every pixel inside as opaque, both count outside as clear.
TEST(BaseResample, EdgeAccumulatorsEqualTheBruteForceAverage) {
  PixWorld source(13, 9);
  FillRandom(source, 7);
  BaseResample r(nullptr, &source, nullptr, true, 13);
  std::mt19937 random(1);
  std::uniform_int_distribution<int32_t> px(-6 * 256, 17 * 256), py(-6 * 256, 13 * 256), size(1, 9 * 256);
  for (int i = 0; i < 3000; ++i) {
    const int32_t x = px(random), y = py(random);
    const uint32_t w = size(random), h = size(random);
    if (x + int32_t(w) < 0 || x >= 13 * 256 || y + int32_t(h) < 0 || y >= 9 * 256) continue;
    for (bool opaque : {false, true}) {
      SCOPED_TRACE(testing::Message() << "x " << x << " w " << w << " y " << y << " h " << h << " opaque " << opaque);
      ExpectNear(Accumulate(r, opaque, x, w, y, h), ReferenceArea(source, x, x + w, y, y + h, opaque), "edge walk");
    }
  }
}

TEST(BaseResample, OpaqueAccumulatorIgnoresAlphaInside) {
  PixWorld source(2, 2);
  FillWith(source, MakePixel(0, 0.5, 0.25, 1));  // colour under zero alpha
  BaseResample r(nullptr, &source, nullptr, true, 2);
  // Half of the footprint lies left of the source.
  ExpectNear(Accumulate(r, true, -512, 1024, 0, 512), Fractions{0.5, 0.5, 0.25, 1}, "opaque");
  EXPECT_TRUE(Same(Accumulate(r, false, -512, 1024, 0, 512), Pix::Transparent));
}

// Footprints reaching beyond the source are accumulated over their first 256 pixels in each
// direction; beyond 25600 pixels they contribute nothing.
TEST(BaseResample, WalkLimitsStayAsDesigned) {
  PixWorld source(2, 400);
  FillWith(source, MakePixel(1, 1, 1, 1));
  BaseResample r(nullptr, &source, nullptr, true, 2);
  // 300 rows from row −100: rows −100..155 are taken, 156 of them inside.
  ExpectNear(Accumulate(r, false, 0, 512, -100 * 256, 300 * 256), Fractions{156.0 / 256.0, 1, 1, 1}, "clamped");
  ExpectNear(Accumulate(r, false, -100 * 256, 300 * 256, 0, 256), Fractions{2.0 / 256.0, 1, 1, 1}, "clamped wide");
  WeightedPixel sum;
  r.AccumulatePixelAreaEdge(0, 512, -100 * 256, BaseResample::kMaxFootprint + 1, sum);
  r.AccumulatePixelAreaEdge(-100 * 256, BaseResample::kMaxFootprint + 1, 0, 256, sum);
  EXPECT_EQ(sum.area, 0);
  EXPECT_EQ(sum.weight, 0);
  r.AccumulatePixelAreaEdge(0, 512, -100 * 256, BaseResample::kMaxFootprint, sum);
  EXPECT_GT(sum.weight, 0);
  // A clamped footprint that ends above the source adds area only (no row outside is read).
  WeightedPixel above;
  r.AccumulatePixelAreaEdge(0, 512, -300 * 256, 400 * 256, above);
  EXPECT_GT(above.area, 0);
  EXPECT_EQ(above.weight, 0);
}

TEST(BaseResample, FootprintMixTakesDirectAndEdgePathsAlike) {
  PixWorld source(16, 16);
  FillRandom(source, 21);
  BaseResample r(nullptr, &source, nullptr, true, 16);
  std::mt19937 random(4);
  std::uniform_int_distribution<int32_t> start(-3 * 256, 15 * 256), size(0, 5 * 256);
  for (int i = 0; i < 2000; ++i) {
    int32_t x0 = start(random), y0 = start(random);
    int32_t x1 = x0 + size(random), y1 = y0 + size(random);
    const Pix got = r.MixFootprint(x0, x1, y0, y1);
    if (x1 < 0 || x0 >= 16 * 256 || y1 < 0 || y0 >= 16 * 256) {
      EXPECT_TRUE(Same(got, Pix::Transparent));
      continue;
    }
    if (x1 - x0 <= 255) {
      const int32_t pad = (257 - (x1 - x0)) >> 1;
      x0 -= pad, x1 += pad;
    }
    if (y1 - y0 <= 255) {
      const int32_t pad = (257 - (y1 - y0)) >> 1;
      y0 -= pad, y1 += pad;
    }
    ExpectNear(got, ReferenceArea(source, x0, x1, y0, y1), "footprint mix");
  }
}

// Cells mixed left to right with the remembered span equal the cells' bounding boxes.
TEST(BaseResample, CellMixerEqualsBoundingBoxesOfTheCorners) {
  PixWorld source(24, 24);
  FillRandom(source, 8);
  BaseResample r(nullptr, &source, nullptr, true, 24);
  std::mt19937 random(12);
  std::uniform_int_distribution<int32_t> jitter(-200, 200);
  constexpr int kCells = 20;
  Fixed24Point top[kCells + 1], bottom[kCells + 1];
  for (int line = 0; line < 10; ++line) {
    for (int i = 0; i <= kCells; ++i) {
      top[i] = Fixed24Point{(line * 2 + 1) * 256 + jitter(random), (i + 1) * 256 + jitter(random)};
      bottom[i] = Fixed24Point{(line * 2 + 2) * 256 + jitter(random), (i + 1) * 256 + jitter(random)};
    }
    r.ComputeFirstRightVSpan(top[0], bottom[0]);
    for (int i = 0; i < kCells; ++i) {
      Pix mixed;
      r.MixPixelNoMotionBlurComposite(top[i], top[i + 1], bottom[i], bottom[i + 1], mixed);
      const Fixed24Point c[4] = {top[i], top[i + 1], bottom[i], bottom[i + 1]};
      int32_t x0 = c[0].h, x1 = c[0].h, y0 = c[0].v, y1 = c[0].v;
      for (const auto& p : c) {
        x0 = std::min(x0, p.h), x1 = std::max(x1, p.h), y0 = std::min(y0, p.v), y1 = std::max(y1, p.v);
      }
      EXPECT_TRUE(Same(mixed, r.MixFootprint(x0, x1, y0, y1))) << "line " << line << " cell " << i;
    }
  }
}

// The classification and widening of a footprint, written out from the rule: against the
// source rectangle [left, right) x [top, bottom) in 1/256 pixel, a footprint misses when it
// lies wholly beside it; one narrower or lower than 256 units (sizes taken as unsigned) grows
// by (257 − size) >> 1 on each side; it is inside when, widened, it lies within the rectangle.
struct Prepared {
  bool meets = false, inside = false;
  int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};
Prepared PrepareByRule(int64_t x0, int64_t x1, int64_t y0, int64_t y1, int64_t left, int64_t top, int64_t right,
                       int64_t bottom) {
  Prepared p;
  p.meets = x1 >= left && x0 < right && y1 >= top && y0 < bottom;
  auto widen = [](int64_t& a, int64_t& b) {
    const uint32_t size = uint32_t(b) - uint32_t(a);
    if (size > 255) return;
    a -= (257 - int64_t(size)) >> 1;
    b += (257 - int64_t(size)) >> 1;
  };
  widen(x0, x1);
  widen(y0, y1);
  p.inside = p.meets && x0 >= left && x1 < right && y0 >= top && y1 < bottom;
  p.x0 = x0, p.x1 = x1, p.y0 = y0, p.y1 = y1;
  return p;
}

void ExpectPreparedByRule(const BaseResample& r, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  const Prepared want =
      PrepareByRule(x0, x1, y0, y1, r.BoundLeft(), r.BoundTop(), r.BoundRight(), r.BoundBottom());
  const std::string where = std::to_string(x0) + "," + std::to_string(x1) + " x " + std::to_string(y0) + "," +
                            std::to_string(y1);
  bool inside = !want.inside;
  const bool meets = r.PrepareFootprint(x0, x1, y0, y1, inside);
  ASSERT_EQ(meets, want.meets) << where;
  if (!meets) return;
  EXPECT_EQ(inside, want.inside) << where;
  EXPECT_EQ(x0, want.x0) << where;
  EXPECT_EQ(x1, want.x1) << where;
  EXPECT_EQ(y0, want.y0) << where;
  EXPECT_EQ(y1, want.y1) << where;
}

// On the whole source and on a source rectangle inside it (as a layer's rectangle sets), at
// the rectangle's edges, one unit either side of them, for sizes either side of the widening
// limit, reversed and spanning the whole 32-bit range.
TEST(BaseResample, FootprintsAreClassifiedAndWidenedByTheRule) {
  PixWorld source(12, 10);
  FillRandom(source, 2);
  BaseResample whole(nullptr, &source, nullptr, true, 12);
  MotionBlurResample part(nullptr, source, 12, 0, kMotionBlurNone, FloatRect{2.5f, 1.0f, 9.25f, 8.0f}, kLayerNormal,
                          nullptr, nullptr);
  for (const BaseResample* r : {static_cast<const BaseResample*>(&whole), static_cast<const BaseResample*>(&part)}) {
    const int32_t xs[] = {r->BoundLeft(), r->BoundRight()}, ys[] = {r->BoundTop(), r->BoundBottom()};
    const int32_t sizes[] = {0, 1, 100, 254, 255, 256, 257, 600, -1, -300, INT32_MAX};
    for (int32_t ex : xs)
      for (int32_t ey : ys)
        for (int32_t dx : {-300, -129, -128, -1, 0, 1, 128, 129})
          for (int32_t w : sizes) {
            const int32_t x0 = ex + dx, y0 = ey - dx;
            const int32_t h = sizes[size_t(w & 7) % std::size(sizes)];
            ExpectPreparedByRule(*r, x0, int32_t(uint32_t(x0) + uint32_t(w)), y0, int32_t(uint32_t(y0) + uint32_t(h)));
            ExpectPreparedByRule(*r, int32_t(uint32_t(x0) - uint32_t(w)), x0, y0, y0 + 300);
          }
    ExpectPreparedByRule(*r, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX);
    ExpectPreparedByRule(*r, INT32_MIN, INT32_MIN + 100, 512, 700);
    ExpectPreparedByRule(*r, 512, 700, INT32_MAX - 100, INT32_MAX);
    std::mt19937 random(31);
    std::uniform_int_distribution<int32_t> at(-3 * 256, 15 * 256), size(-64, 3 * 256);
    for (int i = 0; i < 4000; ++i) {
      const int32_t x0 = at(random), y0 = at(random);
      ExpectPreparedByRule(*r, x0, x0 + size(random), y0, y0 + size(random));
    }
  }
}

// A line of cells mixed at once gives what the cell mixer gives cell by cell, and leaves the
// remembered span as the mixer leaves it; corners without a source point included.
TEST(BaseResample, CellLineEqualsTheCellMixer) {
  PixWorld source(24, 24);
  FillRandom(source, 5);
  BaseResample line(nullptr, &source, nullptr, true, 24), cells(nullptr, &source, nullptr, true, 24);
  std::mt19937 random(3);
  std::uniform_int_distribution<int32_t> jitter(-300, 300), pick(0, 40);
  constexpr int kCells = 30;
  Fixed24Point top[kCells + 1], bottom[kCells + 1];
  for (int l = 0; l < 40; ++l) {
    const int32_t scale = 150 + 10 * l;  // from enlarging to shrinking, past the source's right edge
    for (int i = 0; i <= kCells; ++i) {
      top[i] = Fixed24Point{(l % 24) * 256 + jitter(random), i * scale + jitter(random)};
      bottom[i] = Fixed24Point{(l % 24 + 1) * 256 + jitter(random), i * scale + jitter(random)};
      if (pick(random) == 0) top[i] = Fixed24Point{INT32_MIN, INT32_MIN};
      if (pick(random) == 0) bottom[i] = Fixed24Point{INT32_MAX, INT32_MAX};
    }
    const int first = l % 5, end = kCells - l % 3;
    Pix byLine[kCells], byCell[kCells];
    line.MixCellLine(top, bottom, first, end, byLine);
    cells.ComputeFirstRightVSpan(top[first], bottom[first]);
    for (int i = first; i < end; ++i) {
      cells.MixPixelNoMotionBlurComposite(top[i], top[i + 1], bottom[i], bottom[i + 1], byCell[i]);
      EXPECT_TRUE(Same(byLine[i], byCell[i])) << "line " << l << " cell " << i;
    }
    EXPECT_EQ(line.SpanTop(), cells.SpanTop()) << l;
    EXPECT_EQ(line.SpanBottom(), cells.SpanBottom()) << l;
  }
}

TEST(BaseResample, AlphaEstimates) {
  PixWorld source(200, 100);
  FillWith(source, MakePixel(1, 0.2, 0.2, 0.2));
  BaseResample r(nullptr, &source, nullptr, true, 160);  // subsample unit: 10 pixels
  EXPECT_EQ(r.SubsampleUnit(), 2560u);
  const int32_t x0 = 10 * 256 + 17, x1 = 150 * 256 + 5, y0 = 3 * 256 + 100, y1 = 90 * 256 + 7;
  const uint32_t w = x1 - x0, h = y1 - y0;
  EXPECT_FLOAT_EQ(r.MixOneBigBoxAlphaSubSample(x0, x1, w, y0, y1, h, x0, x1, y0, y1), 1.0f);
  WeightedAlpha exact;
  r.AccumulateAlphaPointsInSource(x0, x1, y0, y1, exact);
  EXPECT_FLOAT_EQ(exact.total / (float(w) * float(h)), 1.0f);

  // Half the rows clear: the exact and the subsampled estimates see about half.
  for (int y = 50; y < 100; ++y)
    for (int x = 0; x < 200; ++x) At(source, x, y) = Pix::Transparent;
  const int32_t fy0 = 0, fy1 = 100 * 256;
  WeightedAlpha half;
  r.AccumulateAlphaPointsInSource(x0, x1, fy0, fy1, half);
  EXPECT_NEAR(half.total / (float(w) * float(fy1 - fy0)), 0.5f, 1e-6f);
  EXPECT_NEAR(r.MixOneTallBoxAlphaSubSample(x0, x1, w, fy0, fy1, fy1 - fy0, x0, x1, fy0, fy1), 0.5f, 0.05f);
  EXPECT_NEAR(r.MixOneBigBoxAlphaSubSample(x0, x1, w, fy0, fy1, fy1 - fy0, x0, x1, fy0, fy1), 0.5f, 0.05f);
  EXPECT_NEAR(r.MixOneWideBoxAlphaSubSample(x0, x1, w, fy0, fy1, fy1 - fy0, x0, x1, fy0, fy1), 0.5f, 0.01f);
}

TEST(BaseResample, SecondImageSetsTheLineLengthAndCount) {
  PixWorld source(10, 10), second(33, 21);
  BaseResample r(nullptr, &source, &second, true, 7);
  EXPECT_EQ(r.LineLength(), 33u);
  EXPECT_EQ(r.LineCount(), 21);
  EXPECT_EQ(r.SubsampleUnit(), 16u * 7u);
  EXPECT_EQ(r.WideLimit(), 32u * 7u);
  EXPECT_EQ(r.BoundRight(), 10 * 256);
}

}  // namespace

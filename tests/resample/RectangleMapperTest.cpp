#include <gtest/gtest.h>

#include <cmath>

#include "image/BuildPixel.h"
#include "resample/geometry/TranslationClass.h"
#include "resample/mapper/RectangleMapper.h"

namespace {

// The source rectangle [0, w) x [0, h) moved by (dv, dh) and scaled by k.
struct Quad {
  Vector2 p[4];
  Quad(float w, float h, float dv, float dh, float k = 1.0f) {
    p[0] = Vector2{dv, dh};
    p[1] = Vector2{dv, dh + w * k};
    p[2] = Vector2{dv + h * k, dh + w * k};
    p[3] = Vector2{dv + h * k, dh};
  }
};

TEST(RectangleMapper, AxisAlignedEnlargement) {
  const Quad q(50, 50, 0, 0, 2.0f);
  RectangleMapper m(q.p, FloatRect{0, 0, 50, 50}, 100, 100, true, false, false);
  EXPECT_EQ(m.mQuadType, 0);
  EXPECT_FLOAT_EQ(m.mDvdy, 0.5f);
  EXPECT_FLOAT_EQ(m.mDhdx, 0.5f);
  EXPECT_EQ(m.mDvdx, 0.0f);
  EXPECT_EQ(m.mDhdy, 0.0f);
  EXPECT_EQ(m.mCell.v, 256);
  EXPECT_EQ(m.mCell.h, 256);
  // Column x starts at x / 2 source pixels; line 10 at 5, less the quarter pixel that centres
  // the one-pixel cell on the half-pixel step.
  EXPECT_EQ(m.mColumnH[7], 7 * 128);
  m.ComputeLeftSource(10, false);
  EXPECT_EQ(m.mLineSourceV, 5 * 256 - 64);
  EXPECT_EQ(m.mLineSourceH, -64);
  int h = 0, v = 0;
  float area = 0;
  EXPECT_FLOAT_EQ(m.GetSpans(h, v, area), 1.0f);
}

TEST(RectangleMapper, StrongReductionLimitsTheCell) {
  const Quad q(2000, 2000, 0, 0, 0.05f);
  RectangleMapper m(q.p, FloatRect{0, 0, 2000, 2000}, 100, 100, true, false, false);
  EXPECT_EQ(m.mCell.v, 2804);
  EXPECT_EQ(m.mCell.h, 2804);
}

TEST(RectangleMapper, QuarterTurnMapsColumnsToLines) {
  const Vector2 quad[4] = {{0, 100}, {50, 100}, {50, 0}, {0, 0}};
  RectangleMapper m(quad, FloatRect{0, 0, 50, 100}, 60, 120, true, false, false);
  EXPECT_EQ(m.mQuadType, 1);
  EXPECT_NE(m.mDvdx, 0.0f);
  EXPECT_EQ(m.mDhdx, 0.0f);
  EXPECT_NE(m.mDhdy, 0.0f);
}

TEST(RectangleMapper, LineRanges) {
  const Quad q(40, 20, 10.0f, 30.5f);
  RectangleMapper m(q.p, FloatRect{0, 0, 40, 20}, 50, 100, true, false, false);
  m.ComputeLineRange(15);
  EXPECT_EQ(m.mFirst, 30);
  EXPECT_EQ(m.mEnd, 71);  // 70.5 rounded up
  for (int line : {9, 30, -1, 60}) {
    m.ComputeLineRange(line);
    EXPECT_EQ(m.mFirst, 100) << line;
    EXPECT_EQ(m.mEnd, 0) << line;
  }
  // A square turned by 45 degrees: from the truncated leftmost to the rounded-up rightmost
  // crossing of the line's top and bottom.
  const Vector2 diamond[4] = {{20, 50}, {50, 80}, {80, 50}, {50, 20}};
  RectangleMapper t(diamond, FloatRect{0, 0, 42.4264f, 42.4264f}, 100, 100, true, false, false);
  EXPECT_TRUE(t.mTurned);
  t.ComputeLineRange(50);
  EXPECT_EQ(t.mFirst, 20);
  EXPECT_EQ(t.mEnd, 80);
  t.ComputeLineRange(30);  // crossings 40..60 at its top, 39..61 at its bottom
  EXPECT_EQ(t.mFirst, 39);
  EXPECT_EQ(t.mEnd, 61);
  t.ComputeLineRange(5);
  EXPECT_EQ(t.mFirst, 100);
  EXPECT_EQ(t.mEnd, 0);
}

TEST(RectangleMapper, FlatMappingKeepsCellsInsideTheSource) {
  const Quad q(40, 30, 0, 0, 2.5f);
  const FloatRect source{0, 0, 40, 30};
  RectangleMapper m(q.p, source, 75, 100, true, true, false);
  for (int x = 0; x < 100; ++x) EXPECT_LE(m.mColumnH[x] + m.mCell.h, 40 * 256) << x;
  for (int line = 0; line < 75; ++line) {
    m.ComputeLeftSource(line, false);
    EXPECT_LE(m.mLineSourceVEnd, 30 * 256) << line;
  }
}

struct TranslationCase {
  float top, left;
  int kind;
  int columnOffset, lineOffset, upperLineOffset, upperLineWeight, leftColumnOffset, leftColumnWeight;
};

// Whole offsets stay in place; a horizontal fraction crawls (two columns), a vertical one
// rolls (two lines), both shift (bilinear taps in the order upper-left, upper-right,
// lower-left, lower-right).
TEST(TranslationClass, ClassifiesPureTranslations) {
  const TranslationCase cases[] = {
      {-2.003f, 5.004f, kMapperInPlace, -5, 2, 0, 0, 0, 0},
      {3.0f, 10.25f, kMapperCrawl, 0, -3, 0, 0, -11, 64},
      {3.25f, 4.0f, kMapperRoll, -4, 0, -4, 64, 0, 0},
      {-3.25f, 0.0f, kMapperRoll, 0, 0, 3, 192, 0, 0},
      {3.5f, 10.25f, kMapperShift, 0, 0, -4, 128, -11, 64},
  };
  for (const TranslationCase& c : cases) {
    const TranslationClass t = ClassifyTranslation(c.top, c.left, c.top + 10, c.left + 10, 0, false);
    SCOPED_TRACE(testing::Message() << "top " << c.top << " left " << c.left);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.columnOffset, c.columnOffset);
    EXPECT_EQ(t.lineOffset, c.lineOffset);
    EXPECT_EQ(t.upperLineOffset, c.upperLineOffset);
    EXPECT_EQ(t.upperLineWeight, c.upperLineWeight);
    EXPECT_EQ(t.leftColumnOffset, c.leftColumnOffset);
    EXPECT_EQ(t.leftColumnWeight, c.leftColumnWeight);
  }
  const TranslationClass shift = ClassifyTranslation(3.5f, 10.25f, 13.5f, 20.25f, 0, false);
  EXPECT_EQ(shift.bilinear[0], 32);
  EXPECT_EQ(shift.bilinear[1], 96);
  EXPECT_EQ(shift.bilinear[2], 32);
  EXPECT_EQ(shift.bilinear[3], 96);
}

TEST(TranslationClass, DoubtfulMappingsStayGeneral) {
  EXPECT_EQ(ClassifyTranslation(3, 20, 13, 10, 0, false).kind, kMapperGeneral);   // flipped horizontally
  EXPECT_EQ(ClassifyTranslation(13, 2, 3, 12, 0, false).kind, kMapperGeneral);    // flipped vertically
  EXPECT_EQ(ClassifyTranslation(3, 2, 13, 12, 0, true).kind, kMapperGeneral);     // partial source
  EXPECT_EQ(ClassifyTranslation(3, 2, 13, 12, 3, false).kind, kMapperGeneral);    // scaled cell
  EXPECT_EQ(ClassifyTranslation(NAN, 2, 13, 12, 0, false).kind, kMapperGeneral);  // not a number
  EXPECT_EQ(ClassifyTranslation(3, 1e30f, 13, 2e30f, 0, false).kind, kMapperGeneral);
}

// The integer builds classify the mapper's translation; the float build never does.
TEST(RectangleMapper, TranslationKindByBuild) {
  const Quad q(64, 48, 3.0f, 10.25f);
  RectangleMapper m(q.p, FloatRect{0, 0, 64, 48}, 60, 80, true, false, false);
  EXPECT_EQ(m.mCellKind, 0);
  if (BuildTraits::kIsInteger) {
    EXPECT_EQ(m.mKind, kMapperCrawl);
    EXPECT_EQ(m.mLeftColumnOffset, -11);
    EXPECT_EQ(m.mLeftColumnWeight, 64);
    EXPECT_EQ(m.mLineOffset, -3);
  } else {
    EXPECT_EQ(m.mKind, kMapperGeneral);
  }
  RectangleMapper partial(q.p, FloatRect{0, 0, 64, 48}, 60, 80, true, false, true);
  EXPECT_EQ(partial.mKind, kMapperGeneral);
  const Quad scaled(64, 48, 3.0f, 10.25f, 1.5f);
  RectangleMapper s(scaled.p, FloatRect{0, 0, 64, 48}, 60, 80, true, false, false);
  EXPECT_EQ(s.mKind, kMapperGeneral);
}

}  // namespace

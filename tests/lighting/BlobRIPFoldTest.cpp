// Where the refraction shader reads: the fold agrees with the border-to-border walk it stands for,
// keeps huge and non-finite offsets in range at the cost of a small one, and the margins follow
// the offset up to 64 pixels.
#include <gtest/gtest.h>

#include <limits>

#include "BlobRIPReference.h"
#include "lighting/BlobRIPFold.h"

namespace {

using blobrip::AxisOf;
using blobrip::Fold;

TEST(BlobRIPFold, AgreesWithTheWalkAcrossTheBorders) {
  struct Case {
    float u, span, margin, last;
  };
  const Case cases[] = {
      {98.0f, 98.0f, 0.0f, 99.0f},    // equal to the span: stays
      {-98.0f, 98.0f, 0.0f, 99.0f},   // minus the span: 0 after one span back, mirrored
      {150.0f, 98.0f, 0.0f, 99.0f},   // one span over: mirrored
      {196.0f, 98.0f, 0.0f, 99.0f},   // two spans exactly
      {-0.5f, 98.0f, 0.0f, 99.0f},    // just below 0
      {1000.25f, 71.0f, 64.0f, 199.0f},
      {-333.75f, 71.0f, 64.0f, 199.0f},
      {12.5f, 1.0f, 3.5f, 8.0f},
      {0.0f, 5.0f, 0.0f, 6.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Fold(c.u, c.span, c.margin, c.last), blobtest::FoldByWalking(c.u, c.span, c.margin, c.last), 1e-9)
        << c.u << " over " << c.span;
  EXPECT_EQ(Fold(98.0f, 98.0f, 0.0f, 99.0f), 98.0);
  EXPECT_EQ(Fold(-98.0f, 98.0f, 0.0f, 99.0f), 99.0);
  EXPECT_EQ(Fold(-71.0f, 71.0f, 64.0f, 199.0f), 199.0 - 64.0);
  EXPECT_EQ(Fold(150.0f, 98.0f, 0.0f, 99.0f), 47.0);
}

TEST(BlobRIPFold, HugeAndNonFiniteOffsetsStayInsideTheSpan) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (float u : {1e30f, -1e30f, 3.4e38f, -3.4e38f, 1e28f + 7.0f, inf, -inf, nan}) {
    const double p = Fold(u, 71.0f, 64.0f, 199.0f);
    EXPECT_GE(p, 64.0) << u;
    EXPECT_LE(p, 199.0 - 64.0) << u;
  }
  EXPECT_EQ(blobrip::FiniteOffset(nan), 0.0f);
  EXPECT_EQ(blobrip::FiniteOffset(-inf), 0.0f);
  EXPECT_EQ(blobrip::FiniteOffset(1e30f), 1e30f);
}

TEST(BlobRIPFold, AreaMarginsFollowTheOffsetUpTo64) {
  EXPECT_EQ(AxisOf(true, 400.0f, 200).margin, 64.0f);
  EXPECT_EQ(AxisOf(true, -400.0f, 200).span, 199.0f - 128.0f);
  EXPECT_EQ(AxisOf(true, 10.0f, 200).margin, 2.5f);
  EXPECT_EQ(AxisOf(true, 1e30f, 200).margin, 64.0f);
  // Nearest sampling folds into all but two pixels and keeps no margin.
  EXPECT_EQ(AxisOf(false, 400.0f, 100).margin, 0.0f);
  EXPECT_EQ(AxisOf(false, 400.0f, 100).span, 98.0f);
}

}  // namespace

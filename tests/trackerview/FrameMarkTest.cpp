// The strip's frame marks and the path's boxes, in each depth, against direct formulas and
// brute-force pixel checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "tracker/TrackerViewDrawing.h"

using namespace tracker_view;

namespace {

constexpr float kWhite = float(kBuildWhiteLevel);
// One level of the integer builds' shifted blends, a rounding step in float.
constexpr float kTolerance = BuildTraits::kIsInteger ? 2.5f / 255.0f : 1e-5f;

PixFloat Read(const PixWorld& w, int x, int y) { return ToFloat(w.Line(y).pixels[x]); }

void ExpectNear(const PixFloat& got, const PixFloat& want, const char* what) {
  EXPECT_NEAR(got.alpha, want.alpha, kTolerance) << what;
  EXPECT_NEAR(got.red, want.red, kTolerance) << what;
  EXPECT_NEAR(got.green, want.green, kTolerance) << what;
  EXPECT_NEAR(got.blue, want.blue, kTolerance) << what;
}

TEST(FrameMark, ColumnsSpreadTheFramesOverTheWidth) {
  long first = 0, last = 0;
  ASSERT_TRUE(FrameMarkColumns(10, 100, 720, 0, first, last));
  EXPECT_EQ(first, 72);
  EXPECT_EQ(last, 78);
  ASSERT_TRUE(FrameMarkColumns(10, 100, 720, 3, first, last));
  EXPECT_EQ(last, 74);
  ASSERT_TRUE(FrameMarkColumns(99.9f, 100, 720, 3, first, last));
  EXPECT_EQ(first, 719);
  EXPECT_EQ(last, 719);  // cut at the edge
  EXPECT_FALSE(FrameMarkColumns(100, 100, 720, 0, first, last));
  EXPECT_FALSE(FrameMarkColumns(-1, 100, 720, 0, first, last));
  EXPECT_FALSE(FrameMarkColumns(0, 0, 720, 0, first, last));
  // More frames than columns: each frame still covers its own column.
  ASSERT_TRUE(FrameMarkColumns(1001, 2000, 720, 0, first, last));
  EXPECT_EQ(first, 360);
  EXPECT_EQ(last, 360);
}

TEST(FrameMark, RowNOfRRowsTakesTheTruncatedShare) {
  const FrameMark mark{PixFloat{{1, 0, 0.627f, 0}}, PixFloat{{1, 0, 0.627f, 0.498f}}, 50, 12, 0, 0};
  for (int n = 0; n < 12; ++n) {
    const float u = float(std::trunc(n * 256.0 / 12.0)) / 256.0f;
    const PixFloat c = FrameMarkColour(mark, n, 12);
    EXPECT_FLOAT_EQ(c.blue, 0.498f + (0.0f - 0.498f) * u) << n;
    EXPECT_FLOAT_EQ(c.alpha, 0.5f) << n;  // opacity 50 on a full alpha
  }
}

// A 100-frame strip on a 720 × 40 image: a pixel is untouched outside the mark, and inside
// it follows the compositing rules for an image alpha of 0, of 1 and in between.
TEST(FrameMark, MarksCompositeByTheImagesAlpha) {
  struct Case {
    const char* name;
    PixFloat under;
  } cases[] = {
      {"transparent", PixFloat{{0, 0.2f, 0.4f, 0.6f}}},
      {"opaque", PixFloat{{1, 0.2f, 0.4f, 0.6f}}},
      {"half", PixFloat{{0.5f, 0.2f, 0.4f, 0.6f}}},
  };
  const FrameMark mark{PixFloat{{1, 1, 0, 0.251f}}, PixFloat{{0.2f, 1, 0, 0.753f}}, 50, 12, 3, 0};
  for (const Case& c : cases) {
    PixWorld image(720, 40);
    image.Fill(image.Box(), ToBuildPixel(c.under));
    const PixFloat under = Read(image, 0, 0);
    CompositeFrameMark(image, 10, 100, mark);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 720; ++x) {
        const PixFloat got = Read(image, x, y);
        const bool inside = x >= 72 && x <= 78 && y >= 40 - 12 - 3 && y <= 40 - 3 - 1;
        if (!inside) {
          ASSERT_EQ(got.alpha, under.alpha) << x << ',' << y;
          ASSERT_EQ(got.red, under.red) << x << ',' << y;
          continue;
        }
        const PixFloat m = FrameMarkColour(mark, y - 25, 12);
        PixFloat want = under;
        const float a = m.alpha;
        if (under.alpha == 0.0f) {
          want = m;
        } else if (under.alpha == 1.0f) {
          want.red = under.red + (m.red - under.red) * a;
          want.green = under.green + (m.green - under.green) * a;
          want.blue = under.blue + (m.blue - under.blue) * a;
        } else {
          const float d = (1 - a) * under.alpha;
          want.alpha = a + d;
          want.red = (d * under.red + a * m.red) / (a + d);
          want.green = (d * under.green + a * m.green) / (a + d);
          want.blue = (d * under.blue + a * m.blue) / (a + d);
        }
        SCOPED_TRACE(::testing::Message() << c.name << ' ' << x << ',' << y);
        ExpectNear(got, want, c.name);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(FrameMark, AMarkOfZeroAlphaLeavesThePixels) {
  PixWorld image(100, 20);
  const PixFloat under{{0.5f, 0.2f, 0.4f, 0.6f}};
  image.Fill(image.Box(), ToBuildPixel(under));
  const Pix before = image.Line(19).pixels[10];
  CompositeFrameMark(image, 10, 100, FrameMark{PixFloat{{0, 1, 1, 1}}, PixFloat{{0, 1, 1, 1}}, 100, 12, 0, 0});
  EXPECT_EQ(image.Line(19).pixels[10].red, before.red);
  EXPECT_EQ(image.Line(19).pixels[10].alpha, before.alpha);
}

// A box of half-size 6 about (20.5, 30.5): its outline lies on the four sides, the inside and
// the outside beyond one pixel stay clear, and the corners are not covered twice (the corner
// pixel is no darker than the middle of a side).
TEST(CenteredQuad, FourSidesAroundTheCentre) {
  PixWorld image(64, 48);
  image.Fill(image.Box(), ToBuildPixel(PixFloat{{1, 0, 0, 0}}));
  DrawCenteredQuad(image, 6, ToBuildPixel(PixFloat{{1, 1, 1, 1}}), Vector2{20.0f, 30.0f});
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float dv = std::fabs(float(y) - 20.0f), dh = std::fabs(float(x) - 30.0f);
      const float edge = std::max(dv, dh);
      const float v = Read(image, x, y).red;
      if (edge < 5.0f || edge > 7.0f) {
        ASSERT_EQ(v, 0.0f) << x << ',' << y;
      }
    }
  }
  for (int i = -5; i <= 5; ++i) {
    EXPECT_GT(Read(image, 30 + i, 14).red, 0.5f) << i;  // top side, row 20 - 6
    EXPECT_GT(Read(image, 36, 20 + i).red, 0.5f) << i;  // right side
  }
  EXPECT_LE(Read(image, 24, 14).red, Read(image, 30, 14).red + kTolerance);
}

}  // namespace

/*
 * Checks whole-image compositing on small images whose results can be worked out by hand: how
 * opacity, copy flag and mask choose a composite type, what weight the top then gets, and which
 * pixels a pair of rectangles may touch. Most tests fill flat images, composite into the bottom in
 * place and compare fractions of white, so the same expected numbers serve the integer and float
 * builds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../blend/BlendTestSupport.h"
#include "pixelops/composite/CompositePixMaps.h"

namespace {

using namespace BlendTest;

double Frac(double v) { return v / double(BuildTraits::kWhiteLevel); }
// Integer channels may be off by one and a half levels, which leaves room for rounding in both the
// inputs and the result.
double Tol() { return kFloatBuild ? 1e-5 : 1.5 / double(BuildTraits::kWhiteLevel); }

PixWorld Filled(int w, int h, Pix p) {
  PixWorld world(w, h);
  FillWorld(world, [p](int, int) { return p; });
  return world;
}

void ExpectPixel(const Pix& got, double a, double r, double g, double b, const char* what) {
  EXPECT_NEAR(Frac(got.alpha), a, Tol()) << what;
  EXPECT_NEAR(Frac(got.red), r, Tol()) << what;
  EXPECT_NEAR(Frac(got.green), g, Tol()) << what;
  EXPECT_NEAR(Frac(got.blue), b, Tol()) << what;
}

// An opacity of 256 or more counts as full, and zero or less draws nothing. Without the copy flag
// the top's own alpha joins the weight. NaN compares false with everything, so a plain "opacity <=
// 0" test would let it through; it has to give kCompositeNothing too.
TEST(CompositeTest, TypesFromOpacityCopyAndMask) {
  struct Case {
    float opacity;
    bool copy, mask;
    CompositeType want;
  } const cases[] = {{0, true, false, kCompositeNothing},       {-3, false, true, kCompositeNothing},
                     {256, true, false, kCompositeCopy},        {300, true, true, kCompositeMask},
                     {128, true, false, kCompositeOpacity},     {128, true, true, kCompositeMaskOpacity},
                     {256, false, true, kCompositeAlphaMask},   {256, false, false, kCompositeAlpha},
                     {10, false, true, kCompositeAlphaMaskOpacity}, {10, false, false, kCompositeAlphaOpacity},
                     {std::numeric_limits<float>::quiet_NaN(), false, false, kCompositeNothing}};
  for (const Case& c : cases) EXPECT_EQ(CompositeTypeFor(c.opacity, c.copy, c.mask), c.want) << c.opacity;
}

// The over formula's cases, with a top of alpha 0.5 over several bottoms.
TEST(CompositeTest, OverFormulaCases) {
  // The bottom's share is (1 - 0.5) times its alpha, and the sum of both shares divides the
  // colours. Red for half over half is (0.05 + 0.4) / 0.75 = 0.6; over a clear bottom the share is
  // 0, so its leftover colours must not show.
  const Pix top = Make(0.5, 0.8, 0.2, 0.4);
  struct Case {
    Pix bottom;
    double a, r, g, b;
    const char* what;
  } const cases[] = {
      // 0.5 over 0.5: alpha 0.75, colours (0.25 d + 0.5 t) / 0.75.
      {Make(0.5, 0.2, 0.6, 0.1), 0.75, (0.25 * 0.2 + 0.5 * 0.8) / 0.75, (0.25 * 0.6 + 0.5 * 0.2) / 0.75,
       (0.25 * 0.1 + 0.5 * 0.4) / 0.75, "half over half"},
      {Make(0, 0.2, 0.6, 0.1), 0.5, 0.8, 0.2, 0.4, "over clear takes the top's colours"},
      {Make(1, 0.2, 0.6, 0.1), 1, 0.5, 0.4, 0.25, "over opaque keeps alpha 1"},
  };
  for (const Case& c : cases) {
    PixWorld t = Filled(3, 2, top), b = Filled(3, 2, c.bottom);
    CompositePixMaps(t, b, nullptr, 256, false);
    // (2, 1) is the last pixel of the last row, so a loop that stops short fails here.
    ExpectPixel(At(b, 2, 1), c.a, c.r, c.g, c.b, c.what);
  }
  // Alpha 0 leaves the bottom; alpha 1 replaces it.
  PixWorld t = Filled(2, 1, Make(0, 1, 1, 1)), b = Filled(2, 1, Make(0.3, 0.1, 0.2, 0.3));
  t.Line(0).pixels[1] = Make(1, 0.9, 0.8, 0.7);
  CompositePixMaps(t, b, nullptr, 256, false);
  EXPECT_TRUE(Same(At(b, 0, 0), Make(0.3, 0.1, 0.2, 0.3)));
  EXPECT_TRUE(Same(At(b, 1, 0), Make(1, 0.9, 0.8, 0.7)));
}

TEST(CompositeTest, OpacityMaskAndCopyWeights) {
  // White over opaque black makes each resulting colour equal to the weight itself, while alpha
  // stays 1. With opacity 128, no copy and a mask, that is 0.5 x 0.5 x 0.5 = 0.125.
  const Pix top = Make(0.5, 1, 1, 1), bottom = Make(1, 0, 0, 0);
  // The mask's colours are 0, so a weight taken from them instead of from its alpha would leave
  // the bottom black.
  PixWorld mask = Filled(4, 3, Make(0.5, 0, 0, 0));
  struct Case {
    float opacity;
    bool copy, withMask;
    double weight;
  } const cases[] = {
      {256, false, true, 0.25},  // type 5: top alpha x mask alpha
      {128, true, false, 0.5},   // type 3: opacity only, whatever the top's alpha
      {256, true, true, 0.5},    // type 2: mask alpha
      {128, true, true, 0.25},   // type 4
      {128, false, true, 0.125}, // type 7
      {128, false, false, 0.25}, // type 8
      {0, false, false, 0.0},    // nothing
  };
  for (const Case& c : cases) {
    // Compositing overwrites the bottom, so each case needs fresh images.
    PixWorld t = Filled(4, 3, top), b = Filled(4, 3, bottom);
    CompositePixMaps(t, b, c.withMask ? &mask : nullptr, c.opacity, c.copy);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) ExpectPixel(At(b, x, y), 1, c.weight, c.weight, c.weight, "weight");
  }
  // Full opacity with copy and no mask copies the top, alpha included.
  PixWorld t = Filled(4, 3, top), b = Filled(4, 3, bottom);
  CompositePixMaps(t, b, nullptr, 256, true);
  EXPECT_TRUE(Same(At(b, 3, 2), top));
}

// Red encodes the column and green the row, so a read from the wrong place shows up as a wrong
// colour. Alpha 1 at full opacity makes the expected result simply the top's pixel.
Pix TopAt(int x, int y) { return Make(1, 0.01 * x, 0.01 * y, 0.5); }

// Offsets: a destination rectangle left of and above the bottom reads the top that many
// columns and rows in; a narrower top, an offset source rectangle and a small mask clip the
// area; nothing outside it is touched, on the calling thread and with a host's grouping.
TEST(CompositeTest, OffsetsClipToTheSourceAndDestination) {
  struct Case {
    int topW, topH;
    // Rectangles are in the order top, left, bottom, right. In the first case the destination
    // starts at row -2, column -3, so bottom pixel (0, 0) reads the top at x 3, y 2.
    ShortRect src, dst;
    int maskW, maskH;  // 0: no mask
  } const cases[] = {
      {10, 8, {0, 0, 8, 10}, {-2, -3, 6, 7}, 0, 0},    // negative destination corner
      {4, 3, {0, 0, 8, 10}, {1, 2, 9, 12}, 0, 0},      // source rectangle beyond the top image
      {10, 8, {2, 3, 8, 10}, {0, 0, 6, 7}, 0, 0},      // source rectangle with an origin
      {10, 8, {-2, -1, 8, 10}, {0, 0, 10, 12}, 0, 0},  // source rectangle starting outside the top
      {10, 8, {0, 0, 8, 10}, {0, 0, 8, 10}, 5, 4},     // mask smaller than the bottom
  };
  for (const Case& c : cases)
    for (int form = 0; form < 2; ++form) {
      PixWorld top(c.topW, c.topH);
      FillWorld(top, TopAt);
      PixWorld bottom = Filled(12, 9, Make(1, 0.9, 0.9, 0.9));
      // A case without a mask still builds a 1 x 1 image, as a placeholder that is not passed on.
      PixWorld mask = Filled(std::max(c.maskW, 1), std::max(c.maskH, 1), Make(1, 0, 0, 0));
      const PixWorld* m = c.maskW ? &mask : nullptr;
      // Both entry points get the same rectangles and must clip them alike.
      if (form == 0) CompositeOffsetPixMaps(top, bottom, m, c.src, c.dst, 256, false);
      else CompositePixMaps(top, bottom, m, c.src, c.dst, 256, false, nullptr, false);
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
          const int sx = x - c.dst.left + c.src.left, sy = y - c.dst.top + c.src.top;
          // A pixel is drawn only if it lies in the destination rectangle and its source position
          // lies in both the source rectangle and the top image. In the fourth case sx = x - 1 and
          // sy = y - 2, so column 0 and rows 0 and 1 keep the fill. The mask's size is measured in
          // the bottom's coordinates.
          const bool inside = x >= c.dst.left && x < c.dst.right && y >= c.dst.top && y < c.dst.bottom &&
                              sx >= std::max<int>(c.src.left, 0) && sx < std::min<int>(c.src.right, c.topW) &&
                              sy >= std::max<int>(c.src.top, 0) && sy < std::min<int>(c.src.bottom, c.topH) &&
                              (!m || (x < c.maskW && y < c.maskH));
          const Pix want = inside ? TopAt(sx, sy) : Make(1, 0.9, 0.9, 0.9);
          ASSERT_TRUE(Same(At(bottom, x, y), want)) << "case " << (&c - cases) << " form " << form << " at " << x
                                                   << "," << y;
        }
    }
}

TEST(CompositeTest, SourceUnderDestination) {
  PixWorld source = Filled(3, 3, Make(1, 0.2, 0.2, 0.2)), effect = Filled(3, 3, Make(0.5, 1, 1, 1));
  PixWorld dest = Filled(3, 3, Make(0, 0, 0, 0));
  // Clear but still white: if its colour leaked through, this pixel would come out brighter than
  // the source's 0.2.
  effect.Line(1).pixels[1] = Make(0, 1, 1, 1);
  CompositeSourceUnderDest(source, dest, effect, nullptr);
  // 0.5 x 1 + 0.5 x 0.2 = 0.6, with alpha 1 from the opaque source.
  ExpectPixel(At(dest, 0, 0), 1, 0.6, 0.6, 0.6, "half over the source");
  ExpectPixel(At(dest, 1, 1), 1, 0.2, 0.2, 0.2, "clear effect shows the source");
}

TEST(CompositeTest, AlphaTableClampsOutOfRangeAndNan) {
  // Converting NaN or an out-of-range float to an integer is undefined in C++, so the index must
  // be limited before the conversion. In range it is the value times the last index: 0.5 x 8192 =
  // 4096.
  EXPECT_EQ(ClampedTableIndex(std::numeric_limits<float>::quiet_NaN(), 8192), 0);
  EXPECT_EQ(ClampedTableIndex(-0.5f, 8192), 0);
  EXPECT_EQ(ClampedTableIndex(1.5f, 8192), 8192);
  EXPECT_EQ(ClampedTableIndex(std::numeric_limits<float>::infinity(), 8192), 8192);
  EXPECT_EQ(ClampedTableIndex(0.5f, 8192), 4096);
  if constexpr (kFloatBuild) {
    AlphaLookupTable table;
    // 128 of 256 halves each alpha. An alpha of 2 reads the last entry, the one for alpha 1, and
    // so gives 0.5 and not 1.
    table.Fill(128);
    EXPECT_FLOAT_EQ(table.Alpha(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_FLOAT_EQ(table.Alpha(2.0f), 0.5f);
    EXPECT_FLOAT_EQ(table.Alpha(0.5f), 0.25f);
  }
}

}  // namespace

/*
 * Checks the arithmetic on channel process maps, mostly on small maps with expected values worked
 * by hand. CellOf turns a fraction into the cell type of the build and Cell turns it back, so most
 * tests serve the float and integer builds alike, with Tol as the allowance between them. Many of
 * the operations change the map in place, so a later call in a test starts from the earlier result
 * unless the cells are set again. The channel combinations are checked twice, on bare float lines
 * and then over an area of a map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "../blend/BlendTestSupport.h"
#include "pixelops/mix/ApplyChannelLine.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace BlendTest;

double Cell(const ChannelProcessMap& m, int y, int x) { return double(m.Row(y)[x]) / double(kMapCellFull); }
// Integer builds store the nearest of 1024 levels: 0.3 is 307.2 and becomes 307, 0.9 is 921.6 and
// becomes 922. Fractions such as 0.25 are held exactly.
MapCell CellOf(double f) {
  if constexpr (kFloatBuild) return MapCell(f);
  else return MapCell(std::lround(f * 1024));
}
double Tol() { return kFloatBuild ? 1e-6 : 1.0 / 1024; }

TEST(MapArithmeticTest, ScaleCases) {
  // A positive factor f scales the distance from 1, 1 - f (1 - v): for 2 and 0.75 that is 1 - 2 x
  // 0.25 = 0.5. A negative one gives 1 - |f| v: for -0.5 and 0.5 it is 0.75. Results below 0 stop
  // at 0, as for 2 and 0.2, where the sum is -0.6. With apply false the map stays as it was.
  struct Case {
    float factor;
    bool apply;
    double in, want;
  } const cases[] = {{0, true, 0.3, 1.0},   {-1, true, 0.25, 0.75}, {2, true, 0.2, 0.0}, {2, true, 0.75, 0.5},
                     {0.5, true, 0.2, 0.6}, {-0.5, true, 0.5, 0.75}, {-2, true, 0.75, 0.0}, {3, false, 0.2, 0.2},
                     {1, true, 0.2, 0.2}};
  for (const Case& c : cases) {
    ChannelProcessMap map(2, 3, false, true);
    map.Fill(CellOf(c.in));
    map.Scale(c.factor, c.apply);
    EXPECT_NEAR(Cell(map, 1, 2), c.want, Tol()) << c.factor << " " << c.in;
  }
}

TEST(MapArithmeticTest, InvertScaleAndMask) {
  ChannelProcessMap a(2, 2, false, true), b(2, 2, false, true), wrong(3, 2, false, true);
  a.Fill(CellOf(0.25));
  b.Fill(CellOf(0.5));
  a.Invert();
  EXPECT_NEAR(Cell(a, 0, 0), 0.75, Tol());
  // The argument is the map that changes: b becomes 0.5 x 0.75 = 0.375, and a keeps the 0.75 that
  // the mask below relies on.
  a.ScaleProcessMap(&b);
  EXPECT_NEAR(Cell(b, 1, 1), 0.375, Tol());
  a.ScaleProcessMap(&wrong);  // sizes differ: nothing
  EXPECT_EQ(Cell(wrong, 0, 0), 0.0);

  PixWorld source(2, 2), dest(2, 2);
  FillWorld(source, [](int, int) { return Make(1, 0.2, 0.4, 0.6); });
  ChannelProcessMap::MaskPixMap(&a, source, dest);
  // The opaque source takes the map's 0.75 as its alpha. One 8-bit step is allowed, because 0.75 x
  // 255 = 191.25 is no whole level.
  EXPECT_NEAR(double(At(dest, 1, 1).alpha) / double(BuildTraits::kWhiteLevel), 0.75, 1.0 / 255);
  EXPECT_EQ(At(dest, 1, 1).red, At(source, 1, 1).red);
  // Without a map the source is copied whole, which also replaces the alpha of 0.75 written just
  // before.
  ChannelProcessMap::MaskPixMap(nullptr, source, dest);
  EXPECT_TRUE(Same(At(dest, 0, 1), At(source, 0, 1)));
}

TEST(MapArithmeticTest, TwoTimesEnlargement) {
  ChannelProcessMap small(2, 2, false, true), big(4, 4, false, true), tooWide(4, 6, false, true);
  small.Row(0)[0] = CellOf(0);
  small.Row(0)[1] = CellOf(0.5);
  small.Row(1)[0] = CellOf(1);
  small.Row(1)[1] = CellOf(0.5);
  ChannelProcessMap::ResizeProcessMaps(&small, &big);
  // Small cells land on even rows and columns, and the cells between are averages: (0 + 0.5) / 2 =
  // 0.25 here, (0 + 1) / 2 = 0.5 below it, and the mean of all four, 0.5, on the diagonal. The
  // last row and column have no further neighbour and keep the edge value.
  EXPECT_NEAR(Cell(big, 0, 1), 0.25, Tol());
  EXPECT_NEAR(Cell(big, 1, 0), 0.5, Tol());
  EXPECT_NEAR(Cell(big, 1, 1), 0.5, Tol());
  EXPECT_NEAR(Cell(big, 3, 3), 0.5, Tol());
  // Six columns are not twice two, so the target is left at zero.
  ChannelProcessMap::ResizeProcessMaps(&small, &tooWide);
  EXPECT_EQ(Cell(tooWide, 0, 1), 0.0);
}

TEST(MapArithmeticTest, WritingTheMapOut) {
  ChannelProcessMap map(3, 3, false, true);
  map.Fill(CellOf(0.25));
  PixWorld image(2, 2);
  // The true flag writes the map inverted: 0.25 becomes an opaque grey of 0.75. The map is larger
  // than the image, so only its first two rows and columns are used.
  map.TranslateTo(image, true, nullptr);
  EXPECT_TRUE(Same(At(image, 1, 1), Make(1, 0.75, 0.75, 0.75)));
  map.Row(1)[2] = CellOf(1);
  map.SetAlphaWithInset(image, ShortRect{1, 1, 0, 0});  // cell (1, 2) lands on pixel (0, 1)
  // Only alpha is written by the inset call, so the colours are still the 0.75 from TranslateTo.
  EXPECT_TRUE(Same(At(image, 1, 0), Make(1, 0.75, 0.75, 0.75)));
  EXPECT_EQ(At(image, 0, 0).alpha, Make(0.25, 0, 0, 0).alpha);
}

TEST(MapArithmeticTest, ChannelCombinations) {
  struct Case {
    int mode;
    float a, b, want;
  } const cases[] = {{5, 0.3f, 0.6f, 0.3f},  {6, 0.5f, 0.5f, 0.25f}, {7, 0.5f, 0.5f, 0.75f}, {8, 0.2f, 0.7f, 0.5f},
                     {9, 0.5f, 0.8f, 1.0f},  {10, 0.2f, 0.2f, 0.0f}, {11, 0.7f, 0.6f, 1.0f}, {12, 0.5f, 0.25f, 0.25f},
                     {18, 0.4f, 0.0f, 0.0f}, {18, 0.4f, 0.1f, 0.4f}, {0, 0.4f, 0.6f, 0.6f}};
  for (const Case& c : cases) {
    float second = c.b, out = 0;
    ApplyChannelLine(&c.a, &second, &out, 1, c.mode);
    EXPECT_NEAR(out, c.want, 1e-6) << c.mode;
    // The output is now also the second input, so an element must be read before it is
    // overwritten. The first call wrote to out, so second still holds c.b here.
    ApplyChannelLine(&c.a, &second, &second, 1, c.mode);  // in place over the second
    EXPECT_NEAR(second, c.want, 1e-6) << c.mode;
  }
}

}  // namespace

namespace {

TEST(MapArithmeticLevelsTest, IdentityEqualEndsAndGamma) {
  ChannelProcessMap map(1, 4, false, true);
  const double in[] = {0.1, 0.4, 0.6, 0.9};
  auto reset = [&] {
    for (int x = 0; x < 4; ++x) map.Row(0)[x] = CellOf(in[x]);
  };
  reset();
  map.LevelsGamma(0, 255, 1, ShortRect{0, 0, 1, 4});
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(Cell(map, 0, x), in[x], Tol());
  // Equal ends make a hard threshold: 0.4 x 255 = 102 lies below 127.5 and gives 0, 0.6 x 255 =
  // 153 lies above and gives 1.
  map.LevelsGamma(127.5f, 127.5f, 1, ShortRect{0, 0, 1, 4});
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Cell(map, 0, x), x < 2 ? 0.0 : 1.0);
  reset();
  // The rectangle is top, left, bottom, right with the right edge excluded. Gamma 2 takes the
  // square root, so 0.4 becomes about 0.632, while columns 0 and 3 keep their values.
  map.LevelsGamma(0, 255, 2, ShortRect{0, 1, 1, 3});  // columns 1 and 2 only
  EXPECT_NEAR(Cell(map, 0, 0), 0.1, Tol());
  EXPECT_NEAR(Cell(map, 0, 1), std::sqrt(0.4), 2e-3);
  EXPECT_NEAR(Cell(map, 0, 3), 0.9, Tol());
}

}  // namespace

namespace {

// Every build reshapes the map by the curve, the float build cell by cell as the integer
// builds level by level, so the three agree within one level.
TEST(MapArithmeticCurveTest, EveryBuildRemapsThroughTheCurve) {
  // The inputs and results here are whole levels in the integer builds (0.125 is 128, 0.75 is
  // 768), so the tight tolerance holds in every build.
  const float inverse[] = {1.0f, 0.5f, 0.0f, 0.0f};  // sampled at v x 4
  ChannelProcessMap map(1, 3, false, true);
  map.Row(0)[0] = CellOf(0);
  map.Row(0)[1] = CellOf(0.25);
  map.Row(0)[2] = CellOf(0.125);
  map.ApplyCurve(inverse, 4, 1.0f);
  EXPECT_NEAR(Cell(map, 0, 0), 1.0, 1e-6);    // curve 1
  EXPECT_NEAR(Cell(map, 0, 1), 0.5, 1e-6);    // position 1: 0.5
  EXPECT_NEAR(Cell(map, 0, 2), 0.75, 1e-6);   // position 0.5: half way between 1 and 0.5
  map.ApplyCurve(inverse, 4, 0.5f);           // half way from each value toward the curve
  EXPECT_NEAR(Cell(map, 0, 1), 0.25, 1e-6);   // 0.5 sits at position 2, curve 0: 0.5 - 0.5 / 2
}

TEST(MapArithmeticCurveTest, ValuesStayWithinZeroAndOne) {
  const float rising[] = {0.0f, 0.25f, 0.5f, 0.75f};
  ChannelProcessMap map(1, 4, false, true);
  for (int x = 0; x < 4; ++x) map.Row(0)[x] = CellOf(0.25 * x);
  map.ApplyCurve(rising, 4, 3.0f);  // an amount beyond 1 overshoots the curve
  map.ApplyCurve(rising, 4, -5.0f);
  for (int x = 0; x < 4; ++x) {
    EXPECT_GE(Cell(map, 0, x), 0.0) << x;
    EXPECT_LE(Cell(map, 0, x), 1.0) << x;
  }
  if constexpr (kFloatBuild) {
    map.Row(0)[0] = std::numeric_limits<float>::quiet_NaN();
    // The NaN amount alone spoils the three ordinary cells, so all four must come out as 0.
    map.ApplyCurve(rising, 4, std::numeric_limits<float>::quiet_NaN());
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Cell(map, 0, x), 0.0) << "NaN counts as 0";
  }
}

}  // namespace

namespace {

double FirstAt(int y, int x) { return 0.1 * ((x + 2 * y) % 10); }
// Within the area tested below, this runs from 0.2 to 0.6, so mode 12 takes both of its branches.
double SecondAt(int y, int x) { return 0.05 * ((3 * x + y) % 21); }

// The combinations worked directly from their definitions (a the other map, b this one).
double Combined(int mode, double a, double b) {
  switch (mode) {
    case 5: return a < b ? a : b;
    case 6: return a * b;
    case 7: return 1 - (1 - a) * (1 - b);
    case 8: return std::fabs(a - b);
    case 11: return std::min(a + b, 1.0);
    // The branch depends on b alone, so swapping the maps would change the result; mode 18 is
    // one-sided too.
    case 12: return b < 0.5 ? 2 * a * b : 1 - 2 * (1 - a) * (1 - b);
    case 18: return b != 0 ? a : 0.0;
    default: return a > b ? a : b;
  }
}

// Full strength writes the combination; other amounts mix it in by amount / 256; outside
// the area (clipped to both maps) nothing changes.
TEST(MapArithmeticTest, CombinesOverTheAreaAndMixesByAmount) {
  const ShortRect area{1, 1, 9, 4};  // top, left, bottom (beyond the maps), right
  for (int mode : {5, 6, 7, 8, 11, 12, 18, 1})
    for (float amount : {256.0f, 128.0f, 64.0f}) {
      ChannelProcessMap other(4, 6, false, true), map(5, 6, false, true);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
          // The other map has only four rows, so row 4 must not be written.
          if (y < 4) other.Row(y)[x] = CellOf(FirstAt(y, x));
          map.Row(y)[x] = CellOf(SecondAt(y, x));
        }
      map.ApplyChannelToProcessMap(&other, mode, amount, area);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
          // The map has been overwritten by now, so b is rebuilt through CellOf, with the same
          // rounding as the stored cell. Row 4 lies outside the area and a is unused there; the
          // min just keeps the read inside the other map.
          const double a = Cell(other, std::min(y, 3), x), b = double(CellOf(SecondAt(y, x))) / kMapCellFull;
          const bool inside = y >= 1 && y < 4 && x >= 1 && x < 4;
          const double t = amount / 256.0;
          // For mode 6 and amount 64 at row 1, column 1: a = 0.3, b = 0.2 and t = 0.25 give 0.75 x
          // 0.2 + 0.25 x 0.06 = 0.165.
          const double want = inside ? (1 - t) * b + t * std::clamp(Combined(mode, a, b), 0.0, 1.0) : b;
          ASSERT_NEAR(Cell(map, y, x), want, kFloatBuild ? 1e-6 : 2.0 / 1024)
              << "mode " << mode << " amount " << amount << " at " << x << "," << y;
        }
    }
}

TEST(MapArithmeticTest, ModeZeroAmountZeroAndNoOtherChangeNothing) {
  ChannelProcessMap other(2, 2, false, true), map(2, 2, false, true);
  other.Fill(CellOf(0.9));
  map.Fill(CellOf(0.3));
  const ShortRect all{0, 0, 2, 2};
  map.ApplyChannelToProcessMap(&other, 0, 256, all);
  map.ApplyChannelToProcessMap(&other, 6, 0, all);
  map.ApplyChannelToProcessMap(nullptr, 6, 256, all);
  EXPECT_EQ(map.Row(1)[1], CellOf(0.3));
  // The integer form mixes with whole amounts: ((256 - t) b + t c) >> 8.
  if constexpr (!kFloatBuild) {
    map.ApplyChannelToProcessMap(&other, 7, 100, all);  // screen of 922 and 307 levels
    // The screen comes to 953 levels, so the cell must be (156 x 307 + 100 x 953) >> 8 = 559. This
    // counts on the three calls above having left the map at 307.
    const int screen = int(std::lround((1 - (1 - 922 / 1024.0) * (1 - 307 / 1024.0)) * 1024));
    EXPECT_EQ(map.Row(0)[0], ((256 - 100) * 307 + 100 * screen) >> 8);
  }
}

// Threshold limiting pulls every value to within t of its reference.
TEST(MapArithmeticTest, ValuesWithThreshold) {
  // A value 100 against 500 with threshold 50 rises to 450, and a threshold of 0 gives the
  // reference itself. In the last case the difference is 4294966000, beyond int32_t, so it has to
  // be taken in a wider type.
  struct Case {
    int32_t value, reference, threshold, want;
  } const cases[] = {{100, 500, 50, 450}, {900, 500, 50, 550}, {480, 500, 50, 480}, {550, 500, 50, 550},
                     {3, 7, 0, 7},        {9, 7, 0, 7},        {-5, 1024, 10, 1014},
                     {2147483000, -2147483000, 100, -2147482900}};
  for (const Case& c : cases) {
    int32_t v = c.value;
    MixValuesWithThreshold(&v, &c.reference, c.threshold, 1);
    EXPECT_EQ(v, c.want) << c.value << " " << c.reference << " " << c.threshold;
  }
  // The map form works in the integer builds over the rows and columns both maps have.
  ChannelProcessMap map(3, 4, false, true), reference(2, 3, false, true);
  map.Fill(CellOf(1.0));
  reference.Fill(CellOf(0.5));
  map.MixWithThreshold(reference, 0);
  if constexpr (kFloatBuild) {
    EXPECT_EQ(map.Row(0)[0], 1.0f);
  } else {
    // Row 1, column 2 is the last cell both maps share; threshold 0 pulls it from 1024 right down
    // to the reference's 512.
    EXPECT_EQ(map.Row(1)[2], 512);
    EXPECT_EQ(map.Row(1)[3], 1024);  // beyond the reference's columns
    EXPECT_EQ(map.Row(2)[0], 1024);  // beyond its rows
  }
}

}  // namespace

// The tile geometry against the double-precision fold table: every style on a grid through the
// tile edges, the axes and both diagonals, where the strict comparisons decide; the polar fold
// against the table formula and the true sines; the tile wrap and the reflection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include "ZodazozReference.h"
#include "filters/stylize/zodazoz/ZodazozGeometry.h"
#include "platform/math/LookupTables.h"
#include "platform/math/SineTable.h"

namespace {

using namespace zodazoztest;

// A set-up whose every float step is exact on a quarter-pixel grid: tile 16 at (−3, 5),
// centre (40, 30), a general 2 x 2 placement of short binary fractions.
ZodazozInfo ExactInfo(int style) {
  ZodazozInfo info;
  info.mStyle = style;
  info.mOriginX = -3.0f, info.mOriginY = 5.0f;
  info.mCenterX = 40.0f, info.mCenterY = 30.0f;
  info.mTileSize = 16.0f, info.mHalfTile = 8.0f;
  info.mRot00 = -0.75, info.mRot01 = 0.5, info.mRot10 = 0.25, info.mRot11 = -1.5;
  info.mWidth = 64, info.mHeight = 48;
  info.mSegments = 6;
  return info;
}

// Quarter-pixel positions over a tile and a half each way from the tile's corner, so the
// offsets run through −8, 0 and 8 and through X = ±Y.
template <class F>
void ForGrid(const ZodazozInfo& info, F&& f) {
  for (float dy = -24.0f; dy <= 24.0f; dy += 0.25f)
    for (float dx = -24.0f; dx <= 24.0f; dx += 0.25f) f(info.mOriginX - 0.5f + dx, info.mOriginY - 0.5f + dy);
}

TEST(ZodazozGeometry, TheMirrorStylesFollowTheFoldTable) {
  for (int style = kUnfold; style <= kWeb; ++style) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    const ZodazozInfo info = ExactInfo(style);
    ZodazozGeometry geometry;
    geometry.SetInfo(info);
    // Starlish's factors are irrational: the table's decimals and single precision.
    const double tolerance = style == kStarlish ? 1e-5 : 0.0;
    int misses = 0;
    ForGrid(info, [&](float x, float y) {
      float sx = -1, sy = -1;
      const bool primary = geometry.RemapPoint(x, y, sx, sy);
      const RefPoint want = RefRemap(info, x, y);
      const bool ok = std::fabs(sx - want.x) <= tolerance && std::fabs(sy - want.y) <= tolerance &&
                      primary == want.primary;
      if (!ok && misses++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") gives (" << sx << ", " << sy << ") " << primary << ", wants ("
                      << want.x << ", " << want.y << ") " << want.primary;
    });
  }
}

// A few points worked by hand: the strict comparisons leave points on the axes unfolded.
TEST(ZodazozGeometry, PointsOnTheAxesAndDiagonalsFoldAsTheTableSays) {
  struct Case {
    int style;
    float X, Y;  // offset from the tile centre
    double P, Q;
  };
  const Case cases[] = {
      {kWheel, -2, 0, -2, 0},   {kWheel, 0, -2, 0, -2},    {kWheel, -2, 3, 3, 2},    {kWheel, 2, -3, 3, 2},
      {kFishHead, -2, -3, 3, 2}, {kFishHead, 2, -3, 2, 3}, {kCanMeas, -2, 3, 2, 3},  {kCanMeas, 2, -3, 3, 2},
      {kFlipFlop, -2, -3, 2, 5}, {kFlipper, -2, -3, 2, 3}, {kFlipper, -2, 3, 6, 3},  {kDiaCross, -2, 2, -2, 2},
      {kDiaCross, -3, 1, -1, 3}, {kWeb, 2, -2, 2, 2},      {kWeb, 1, -3, -3, 1},     {kFlower, -3, 2, 2, 3},
  };
  for (const Case& c : cases) {
    ZodazozInfo info = ExactInfo(c.style);
    info.mRot00 = 1, info.mRot01 = 0, info.mRot10 = 0, info.mRot11 = 1;
    info.mCenterX = 30, info.mCenterY = 20;
    ZodazozGeometry geometry;
    geometry.SetInfo(info);
    float sx, sy;
    geometry.RemapPoint(info.mOriginX - 0.5f + 8 + c.X, info.mOriginY - 0.5f + 8 + c.Y, sx, sy);
    EXPECT_EQ(sx - 30, c.P) << c.style << " at " << c.X << ", " << c.Y;
    EXPECT_EQ(sy - 20, c.Q) << c.style << " at " << c.X << ", " << c.Y;
  }
}

// The table sine as the fold reads it: 16.16 degrees, 1/256-degree interpolation between the
// shared table's whole-degree entries.
double TableFormulaSine(float degrees) {
  int32_t f = int32_t(degrees * 65536.0f);
  while (f < 0) f += 360 * 65536;
  f %= 360 * 65536;
  const int i = f >> 16, w = (f >> 8) & 0xFF;
  const int32_t* T = GetSineWaveTable().entries;
  return double((T[i + 1] * w + T[i] * (256 - w)) >> 8) / 65536.0;
}

TEST(ZodazozGeometry, ThePolarFoldReadsTheTablesAndStaysNearTheTrueSines) {
  gArcTan.Initialize();
  for (int segments : {2, 3, 6, 7, 12, 20}) {
    SCOPED_TRACE(testing::Message() << segments << " segments");
    ZodazozInfo info = ExactInfo(kVariableStar);
    info.mSegments = segments;
    info.mRot00 = 1, info.mRot01 = 0, info.mRot10 = 0, info.mRot11 = 1;
    info.mCenterX = 1000, info.mCenterY = 1000;
    info.mWidth = info.mHeight = 1 << 20;  // nothing reflects
    ZodazozGeometry geometry;
    geometry.SetInfo(info);
    const float s = float(2.0 * std::numbers::pi) / float(segments);
    EXPECT_FLOAT_EQ(geometry.SegmentAngle(), s);
    int misses = 0;
    double worstTrue = 0;
    ForGrid(info, [&](float x, float y) {
      const float X = RefWrap(x - info.mOriginX + 0.5f, 16) - 8, Y = float(RefWrap(y - info.mOriginY + 0.5f, 16)) - 8;
      const float r = std::sqrt(X * X + Y * Y);
      const float theta = ArcTan2(Y, X);
      const float t = theta >= 0 ? std::fmod(theta, 2 * s) : 2 * s - std::fmod(-theta, 2 * s);
      const float phi = t < s ? t : 2 * s - t;
      const float d = phi * float(180.0 / std::numbers::pi);
      const float P = float(r * TableFormulaSine(d)), Q = float(r * TableFormulaSine(d + 90.0f));
      float sx, sy;
      geometry.RemapPoint(x, y, sx, sy);
      if ((sx != P + 1000.0f || sy != Q + 1000.0f) && misses++ < 5)
        ADD_FAILURE() << "(" << X << ", " << Y << ") gives (" << sx - 1000 << ", " << sy - 1000 << "), wants (" << P
                      << ", " << Q << ")";
      // The tables against the true functions, per unit of radius.
      const RefPoint exact = RefRemap(info, x, y);
      if (r > 0.5f)
        worstTrue = std::max({worstTrue, std::fabs(sx - exact.x) / r, std::fabs(sy - exact.y) / r});
      EXPECT_NEAR(ZodazozGeometry::TableSine(d), std::sin(double(d) * std::numbers::pi / 180.0), 2e-4);
    });
    EXPECT_LE(worstTrue, 2e-4);
  }
}

TEST(ZodazozGeometry, TheTileWrapsAndOnlyThePrimaryTileSaysSo) {
  ZodazozInfo info = ExactInfo(kUnfold);
  ZodazozGeometry geometry;
  geometry.SetInfo(info);
  struct Case {
    float u;  // the tile coordinate x − origin + 0.5
    bool primary;
    double wrapped;
  };
  // From above 0 the remainder lies in [0, 16); from below it lies in (0, 16].
  const Case cases[] = {{0, true, 0}, {15.75f, true, 15.75}, {16, false, 0}, {17, false, 1},
                        {-0.25f, false, 15.75}, {-16, false, 16}, {-33, false, 15}};
  for (const Case& c : cases) {
    float sx, sy;
    const bool primary = geometry.RemapPoint(info.mOriginX - 0.5f + c.u, info.mOriginY + 7.5f, sx, sy);
    EXPECT_EQ(primary, c.primary) << c.u;
    // Unfold: P = |X| with X = wrapped − 8, placed by (−0.75, 0.25) onto (40, 30).
    EXPECT_EQ(sx, RefReflect(std::fabs(c.wrapped - 8) * -0.75 + 40, 64)) << c.u;
  }
}

TEST(ZodazozGeometry, PositionsBounceBetweenTheBorders) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    int size;
    float want;
  };
  const Case cases[] = {{-1, 64, 1},    {0, 64, 0},     {62.5, 64, 62.5}, {63, 64, 63},  {64, 64, 62},
                        {126, 64, 0},   {127, 64, 1},   {-64, 64, 62},    {-126, 64, 0}, {5, 2, 1},
                        {-0.5, 2, 0.5}, {7, 1, 0},      {7, 0, 0},        {-3, -5, 0},   {nan, 64, 0},
                        {inf, 64, 0},   {-inf, 64, 0},  {1e30, 64, 0}};
  for (const Case& c : cases) {
    const float got = ZodazozGeometry::Reflect(float(c.v), c.size);
    EXPECT_EQ(got, c.want) << c.v << " in " << c.size;
    EXPECT_TRUE(got >= 0 && got <= float(std::max(c.size - 1, 0))) << c.v;
  }
  // Far out the period's multiple decides the parity, never an integer conversion.
  EXPECT_EQ(ZodazozGeometry::Reflect(63.0f * 4096.0f + 10.0f, 64), 10.0f);
  EXPECT_EQ(ZodazozGeometry::Reflect(63.0f * 4097.0f + 10.0f, 64), 53.0f);
}

// A frame one square pixel wide has a tile of 0: every position, not a number after the wrap,
// reflects to 0.
TEST(ZodazozGeometry, AZeroTileGivesTheFrameCorner) {
  for (int style : {kUnfold, kStarlish, kVariableStar}) {
    ZodazozInfo info = ExactInfo(style);
    info.mWidth = 0, info.mHeight = 1;
    info.mTileSize = info.mHalfTile = 0;
    ZodazozGeometry geometry;
    geometry.SetInfo(info);
    float sx = -1, sy = -1;
    geometry.RemapPoint(0, 0, sx, sy);
    EXPECT_EQ(sx, 0.0f) << style;
    EXPECT_EQ(sy, 0.0f) << style;
  }
}

}  // namespace

namespace {

// A run of columns gives each column's RemapPoint, bit for bit, whichever fold the style picks
// (an unknown code keeps the offset), at square and non-square pixels and on rows in and out
// of the primary tile.
TEST(ZodazozGeometry, RemappedColumnsEqualTheirPoints) {
  for (int style : {int(kUnfold), int(kWheel), int(kFishHead), int(kCanMeas), int(kFlipFlop), int(kFlower),
                    int(kDiaCross), int(kFlipper), int(kStarlish), int(kWeb), int(kVariableStar), 23}) {
    for (float aspect : {1.0f, 0.9f, 2.0f}) {
      for (ZodazozGeometry::PolarKernel kernel :
           {ZodazozGeometry::PolarKernel::kEights, ZodazozGeometry::PolarKernel::kSixteens}) {
        ZodazozInfo info = ExactInfo(style);
        info.mSegments = 7;
        ZodazozGeometry geometry;
        geometry.UsePolarKernel(kernel);
        geometry.SetInfo(info);
        for (float y : {0.0f, 7.0f, 13.5f, 47.0f}) {
          const ZodazozGeometry::Row row = geometry.RowAt(y);
          constexpr int kFirst = 3, kCount = 61;
          float sx[kCount], sy[kCount];
          bool primary[kCount];
          geometry.RemapColumns(row, kFirst, kCount, aspect, sx, sy, primary);
          for (int i = 0; i < kCount; ++i) {
            float wantX = 0, wantY = 0;
            const bool wantPrimary = geometry.RemapPoint(float(kFirst + i) * aspect, row, wantX, wantY);
            EXPECT_TRUE(std::memcmp(&sx[i], &wantX, sizeof(float)) == 0 && std::memcmp(&sy[i], &wantY, sizeof(float)) == 0 &&
                        primary[i] == wantPrimary)
                << "style " << style << " aspect " << aspect << " row " << y << " column " << kFirst + i << ": (" << sx[i]
                << ", " << sy[i] << ") vs (" << wantX << ", " << wantY << ") with kernel " << int(kernel);
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// The polar fold's runs, lane by lane and eight or sixteen columns at a time where the
// processor allows, on set-ups whose lanes the scalar road treats apart: reflections thousands of millions of periods out, tiles
// so small that the wrap's quotient leaves 2^22, a single segment whose angles run past the
// sine table's turn, no or negative segments, centres that are not finite, frames too short
// to bounce on. Each run is RemapPoint's, bit for bit, over long rows and short tails.
TEST(ZodazozGeometry, PolarRunsEqualTheirPointsOnOddSetUps) {
  struct Case {
    const char* name;
    void (*change)(ZodazozInfo&);
  };
  const Case cases[] = {
      {"plain", [](ZodazozInfo&) {}},
      {"size 20 of a UHD frame", [](ZodazozInfo& i) { i.mWidth = 3840, i.mHeight = 2160, i.mTileSize = 768, i.mHalfTile = 384; }},
      {"far centre", [](ZodazozInfo& i) { i.mCenterX = 1.0e11f, i.mCenterY = -3.0e11f; }},
      {"tiny tile", [](ZodazozInfo& i) { i.mTileSize = 1.0e-5f, i.mHalfTile = 0.5e-5f; }},
      {"one segment", [](ZodazozInfo& i) { i.mSegments = 1; }},
      {"two segments", [](ZodazozInfo& i) { i.mSegments = 2; }},
      {"no segments", [](ZodazozInfo& i) { i.mSegments = 0; }},
      {"negative segments", [](ZodazozInfo& i) { i.mSegments = -3; }},
      {"many segments", [](ZodazozInfo& i) { i.mSegments = 500; }},
      {"centre not a number", [](ZodazozInfo& i) { i.mCenterX = std::numeric_limits<float>::quiet_NaN(); }},
      {"infinite centre", [](ZodazozInfo& i) { i.mCenterY = std::numeric_limits<float>::infinity(); }},
      {"one pixel high", [](ZodazozInfo& i) { i.mHeight = 1; }},
      {"no width", [](ZodazozInfo& i) { i.mWidth = 0; }},
      {"turned", [](ZodazozInfo& i) { i.mRot00 = 0.6, i.mRot01 = -0.8, i.mRot10 = 0.8, i.mRot11 = 0.6; }},
      // Every placed x is −0, which the reflection gives as +0.
      {"x placed at −0", [](ZodazozInfo& i) { i.mCenterX = -0.0f, i.mRot00 = -0.0, i.mRot01 = -0.0; }},
  };
  // The columns' offsets worked out per run, ahead for the run's aspect, or ahead for another.
  enum class Columns { kPerRun, kPrepared, kPreparedForAnother };
  using Kernel = ZodazozGeometry::PolarKernel;
  for (const Case& c : cases) {
    for (Kernel kernel : {Kernel::kScalar, Kernel::kEights, Kernel::kSixteens}) {
      if (!ZodazozGeometry::PolarKernelAvailable(kernel)) continue;
      for (Columns columns : {Columns::kPerRun, Columns::kPrepared, Columns::kPreparedForAnother}) {
        ZodazozInfo info = ExactInfo(kVariableStar);
        c.change(info);
        ZodazozGeometry geometry;
        geometry.UsePolarKernel(kernel);
        geometry.SetInfo(info);
        if (columns == Columns::kPrepared) geometry.PrepareColumns(210, 1.0f);
        if (columns == Columns::kPreparedForAnother) geometry.PrepareColumns(210, 2.0f);
        for (float y : {0.0f, 5.0f, 12.0f, 13.0f, 100.0f}) {
          const ZodazozGeometry::Row row = geometry.RowAt(y);
          for (int count : {203, 37, 16, 8, 5}) {
            constexpr int kFirst = 2;
            float sx[203], sy[203];
            bool primary[203];
            geometry.RemapColumns(row, kFirst, count, 1.0f, sx, sy, primary);
            int misses = 0;
            for (int i = 0; i < count; ++i) {
              float wantX = 0, wantY = 0;
              const bool wantPrimary = geometry.RemapPoint(float(kFirst + i), row, wantX, wantY);
              const bool same = std::memcmp(&sx[i], &wantX, sizeof(float)) == 0 &&
                                std::memcmp(&sy[i], &wantY, sizeof(float)) == 0 && primary[i] == wantPrimary;
              if (!same && misses++ < 3)
                ADD_FAILURE() << c.name << ", kernel " << int(kernel) << ", columns " << int(columns) << ", row "
                              << y << ", column " << kFirst + i << " of " << count << ": (" << sx[i] << ", " << sy[i] << ", " << primary[i] << ") vs ("
                              << wantX << ", " << wantY << ", " << wantPrimary << ")";
            }
          }
        }
      }
    }
  }
}

}  // namespace

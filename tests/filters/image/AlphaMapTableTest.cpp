// "KRV Alpha Map"'s table in each depth against the curves worked out in double, the
// positions alpha reads, and the values a damaged project can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "AlphaMapReference.h"
#include "filters/image/alphamap/AlphaMapTable.h"
#include "params/curve/GraphData.h"

namespace {

using namespace AlphaMapFilterNS;
using namespace alphamaptest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A curve freshly set up for one kind; kind 6 is the drawn smooth tent most tests here pass in.
GraphData Shape(int kind) {
  GraphData g;
  g.Init(kind);
  return g;
}

// A drawn curve unlike the tents: a ramp with a dip, reaching 1.
GraphData Drawn() {
  GraphData g;
  // Fills 257 samples, both ends included. The factor 1.1 with the cap at 1 makes a flat top from
  // about i = 37 to 64, and the sine's zero near i = 101 makes the dip.
  for (int i = 0; i <= 256; ++i) g.mData[i] = float(std::min(1.0, std::fabs(std::sin(i * 0.031)) * 1.1));
  return g;
}

// An entry as a fraction of white, so one expected value serves the integer and float depths.
double Unit(AlphaTable::Entry e) { return double(e) / kWhite; }

// Compares a whole table with the reference one. Every wrong entry is counted but just the first
// three are printed, which keeps a broken curve from flooding the log.
void ExpectMatchesReference(int item, float outputLevel, const GraphData& curve, const std::string& what) {
  const AlphaTable table(item, outputLevel, curve);
  const std::vector<double> want = ReferenceTable(item, outputLevel, curve.mData);
  // The sizes must agree before the loop, which indexes the table by the reference's length.
  ASSERT_EQ(table.Size(), want.size()) << what;
  int wrong = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    const double have = double(table.At(i));
    // Integer entries must match exactly; float ones may differ by rounding. A NaN entry fails
    // either comparison and so counts as wrong.
    const bool ok = kFloat ? std::fabs(have - want[i]) <= 1e-6 : have == want[i];
    if (!ok && ++wrong <= 3) ADD_FAILURE() << what << ": entry " << i << " is " << have << ", not " << want[i];
  }
  EXPECT_EQ(wrong, 0) << what;
}

TEST(AlphaMapTable, EveryCurveFollowsItsDefinition) {
  for (float level : {0.0f, 127.5f, 200.0f, 255.0f, 300.0f, 511.0f})
    for (int item : {0, 1, 2}) {
      const std::string what = "item " + std::to_string(item) + " at " + std::to_string(level);
      ExpectMatchesReference(item, level, Shape(6), what + ", smooth tent drawn");
      // The drawn curve is tried with item 2, the custom item, whose table is built from the
      // samples.
      if (item == 2) ExpectMatchesReference(item, level, Drawn(), what + ", drawn curve");
    }
}

TEST(AlphaMapTable, TheTentsAtTheirKnownPoints) {
  const GraphData curve = Shape(6);
  struct Case {
    int item;
    float level;
    double alpha, want;
  };
  const Case cases[] = {
      {kTriangular, 255.0f, 0.0, 0.0}, {kTriangular, 255.0f, 0.25, 0.5}, {kTriangular, 255.0f, 0.5, 1.0},
      {kTriangular, 255.0f, 1.0, 0.0}, {kTriangular, 127.5f, 0.5, 0.5},  {kSmooth, 255.0f, 0.25, 0.5},
      {kSmooth, 255.0f, 0.5, 1.0},     {kSmooth, 255.0f, 1.0, 0.0},
      // A steeper tent clips over a wider middle.
      {kTriangular, 510.0f, 0.25, 1.0}, {kTriangular, 510.0f, 0.75, 1.0}, {kTriangular, 510.0f, 0.125, 0.5},
  };
  for (const Case& c : cases) {
    const AlphaTable table(c.item, c.level, curve);
    // The cast truncates, so the integer depths add 0.5 to get the nearest level: 0.25 of 255 is
    // 63.75, plus 0.5 is 64.25, giving 64.
    const auto alpha = AlphaTable::Entry(c.alpha * kWhite + (kFloat ? 0.0 : 0.5));
    // Two levels of slack cover that rounding: in 8 bits, level 64 maps to 128, or 0.502 where 0.5
    // is wanted.
    EXPECT_NEAR(Unit(table.Map(alpha)), c.want, kFloat ? 1e-6 : 2.0 / kWhite)
        << "item " << c.item << " at " << c.level << ", alpha " << c.alpha;
  }
}

TEST(AlphaMapTable, TheDefaultDrawnCurveIsTheSmoothTentUpToSampling) {
  const AlphaTable custom(kCustom, 255.0f, Shape(6)), smooth(kSmooth, 255.0f, Shape(6));
  double worst = 0.0;
  size_t at = 0;
  // Keeps the largest gap and the entry where it occurs, so that the failure message can name both
  // values.
  for (size_t i = 0; i < custom.Size(); ++i)
    if (const double d = std::fabs(Unit(custom.At(i)) - Unit(smooth.At(i))); d > worst) worst = d, at = i;
  // The 8-bit tent turns at level 128 of 255, the drawn one halfway: a few levels apart.
  constexpr double kTolerance = std::is_same_v<Pix, Pix32> ? 4.0 / 255.0 : 0.01;
  EXPECT_LE(worst, kTolerance) << "at " << at << ": " << double(custom.At(at)) << " against " << double(smooth.At(at));
}

TEST(AlphaMapTable, EightBitTriangleAtItsKnownLevels) {
  // The skip returns at run time, but the lines after it are still compiled in every depth.
  if constexpr (!std::is_same_v<Pix, Pix32>) GTEST_SKIP() << "8-bit levels";
  const AlphaTable table(kTriangular, 255.0f, Shape(6));
  // The rising side doubles the level, 64 to 128 and 127 to 254. Level 128 would double to 256 and
  // is held to 255; beyond it the tent falls as twice the distance to 255, so 129 gives 252.
  const int levels[] = {0, 64, 127, 128, 129, 255}, want[] = {0, 128, 254, 255, 252, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(int(table.Map(AlphaTable::Entry(levels[k]))), want[k]) << levels[k];
}

TEST(AlphaMapTable, FloatAlphaReadsTheNearestPosition) {
  struct Case {
    float alpha;
    int index;
  };
  // Half a step rounds up to position 1 and 0.49 of a step stays at 0. Values outside 0 .. 1 and
  // the infinities go to the nearer end, and NaN goes to 0.
  const Case cases[] = {
      {0.0f, 0},          {0.25f, 8192},      {1.0f, 32768},     {0.5f / 32768.0f, 1}, {0.49f / 32768.0f, 0},
      {-0.001f, 0},       {-kInf, 0},         {kNaN, 0},         {1.0001f, 32768},     {1e30f, 32768},
      {kInf, 32768},      {0.75f, 24576},     {std::numeric_limits<float>::denorm_min(), 0},
  };
  // FloatTableIndex takes a plain float, so this runs in the integer builds as well.
  for (const Case& c : cases) EXPECT_EQ(FloatTableIndex(c.alpha), c.index) << c.alpha;
}

TEST(AlphaMapTable, DamagedValuesGiveDefinedEntries) {
  GraphData holed = Shape(6);
  // Puts NaN and both infinities in neighbouring samples, so entries computed between two samples
  // meet them in pairs as well.
  holed.mData[100] = kNaN;
  holed.mData[101] = kInf;
  holed.mData[102] = -kInf;
  // NaN entries turn into 0, not into NaN.
  for (int item : {0, 1, 2}) {
    // A NaN output level must clear the whole table, whichever curve is chosen.
    const AlphaTable table(item, kNaN, Shape(6));
    for (size_t i = 0; i < table.Size(); ++i) ASSERT_EQ(double(table.At(i)), 0.0) << item << " at " << i;
  }
  for (float level : {1e30f, kInf, -kInf, -1e30f})
    for (int item : {0, 1, 2}) {
      const AlphaTable table(item, level, Shape(6));
      for (size_t i = 0; i < table.Size(); ++i) {
        const double v = double(table.At(i));
        // A NaN entry fails this too, since both comparisons are false for it.
        ASSERT_TRUE(v >= 0.0 && v <= kWhite) << item << " at " << level << ", entry " << i;
      }
      const std::vector<double> want = ReferenceTable(item, level, Shape(6).mData);
      // A quarter of the way along, the tents stand at half height, so a huge level must saturate
      // there and not just at the peak.
      EXPECT_EQ(double(table.At(table.Size() / 4)), want[table.Size() / 4]) << item << " at " << level;
    }
  const AlphaTable custom(kCustom, 255.0f, holed);
  // A NaN can show up in float entries alone; in the integer depths this loop shows that the table
  // can be built and read with such samples.
  for (size_t i = 0; i < custom.Size(); ++i) ASSERT_FALSE(std::isnan(double(custom.At(i)))) << i;
}

// Items a damaged project holds keep alpha as it is.
TEST(AlphaMapTable, ItemsBeyondTheMenuKeepAlpha) {
  for (int item : {3, 4, 255, -1}) {
    const AlphaTable table(item, 300.0f, Shape(6));
    // A step of 97 samples the table sparsely; in float the quotient by 32768, a power of two, is
    // exact, so equality can be demanded.
    for (size_t i = 0; i < table.Size(); i += 97)
      ASSERT_EQ(double(table.At(i)), kFloat ? double(i) / 32768.0 : double(i)) << item << " at " << i;
  }
}

}  // namespace

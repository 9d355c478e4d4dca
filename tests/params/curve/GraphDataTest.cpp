// The built-in shapes at sample points (values worked out by hand from each shape's
// formula), the lookup, and the conversion of older sequence data.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "params/curve/GraphData.h"

namespace {

// Entry i stands for x = i / 256, so these indices are x = 0, 0.125, 0.25, 0.5 and 0.75. Each of
// them is an exact binary fraction, which keeps most expected values below exact too.
constexpr int kSamples[] = {0, 32, 64, 128, 192};

struct ShapeRow {
  int32_t kind;
  float expected[5];  // at samples 0, 32, 64, 128, 192
};

// Rows are in order of shape, not of kind, with kinds that share the same five values next to each
// other where they form a pair. Worked example for kind 9, which fits 3x² - 2x³: at x = 0.125 that
// is 0.046875 - 0.00390625 = 0.04296875. The last two rows lie outside the known kinds 0 to 22 and
// expect a flat 0.5.
const ShapeRow kShapes[] = {
    {0, {0, 0.125f, 0.25f, 0.5f, 0.75f}},
    {1, {1, 0.875f, 0.75f, 0.5f, 0.25f}},
    {18, {1, 0.875f, 0.75f, 0.5f, 0.25f}},
    {2, {1, 1, 1, 1, 1}},
    {22, {1, 1, 1, 1, 1}},
    {3, {0, 0, 0, 0, 0}},
    {4, {0, 0.25f, 0.5f, 1, 0.5f}},
    {14, {0, 0.25f, 0.5f, 1, 0.5f}},
    {5, {1, 0.75f, 0.5f, 0, 0.5f}},
    {6, {0, 0.15625f, 0.5f, 1, 0.5f}},
    {15, {0, 0.15625f, 0.5f, 1, 0.5f}},
    {7, {1, 0.84375f, 0.5f, 0, 0.5f}},
    {8, {0, 0.25f, 0.5f, 1, 1}},
    {9, {0, 0.04296875f, 0.15625f, 0.5f, 0.84375f}},
    {10, {0, 0.5f, 1, 0, 1}},
    {11, {0, 0.8535534f, 0.5f, 1, 0.5f}},
    {12, {0, 1, 0, 0, 0}},
    {13, {0, 0.8535534f, 0.5f, 1, 0.5f}},
    {16, {0, 0.68359375f, 0.9375f, 1, 0.9375f}},
    {17, {0, 0.875f, 1, 1, 1}},
    {19, {1, 1, 1, 1, 0.5f}},
    {20, {1, 0.95703125f, 0.84375f, 0.5f, 0.15625f}},
    {21, {1, 1, 1, 1, 0.75f}},
    {23, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    {-1, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
};

TEST(GraphDataShapes, EveryKindGivesItsFormulaAndTheGuardRepeatsEntry255) {
  for (const ShapeRow& row : kShapes) {
    // Google Test allows one stdout capture at a time, so each pass must fetch its text before the
    // next pass starts another. Init is the call whose printing is under test.
    testing::internal::CaptureStdout();
    GraphData curve;
    curve.Init(row.kind);
    const std::string printed = testing::internal::GetCapturedStdout();
    for (int s = 0; s < 5; ++s)
      EXPECT_NEAR(curve.mData[kSamples[s]], row.expected[s], 2e-6f) << "kind " << row.kind << " sample " << kSamples[s];
    // The guard entry copies its neighbour and does not carry the formula on to x = 1, so this
    // comparison is exact.
    EXPECT_EQ(curve.mData[256], curve.mData[255]) << "kind " << row.kind;
    const bool known = row.kind >= 0 && row.kind <= 22;
    // A known kind must print nothing at all; kind 23 must print "Invalid Graph Init 23" and a
    // line break.
    EXPECT_EQ(printed, known ? std::string() : "Invalid Graph Init " + std::to_string(row.kind) + "\n");
  }
}

// Five pairs of rows in the table agree at all five samples: 1 and 18, 2 and 22, 4 and 14, 6 and
// 15, 11 and 13. With 23 kinds and 19 distinct curves, four pairs are true repeats and one pair
// must differ between the samples.
TEST(GraphDataShapes, NineteenDistinctShapesAmongTheKinds) {
  std::vector<GraphData> distinct;
  for (int32_t kind = 0; kind <= 22; ++kind) {
    GraphData curve;
    curve.Init(kind);
    bool seen = false;
    // The comparison is by bytes over the whole object, so a difference in one entry's last bit,
    // or 0 against -0, counts as another shape.
    for (const GraphData& other : distinct) seen = seen || std::memcmp(&other, &curve, sizeof curve) == 0;
    if (!seen) distinct.push_back(curve);
  }
  EXPECT_EQ(distinct.size(), 19u);
}

TEST(GraphDataShapes, PlateauOfShape17AndEndsOfShape7) {
  GraphData curve;
  curve.Init(17);
  // Samples 64, 128 and 192 of the table all lie on this plateau, so the table alone cannot show
  // where it begins and ends. Entries 63 and 193 below pin both edges.
  for (int i = 64; i <= 192; ++i) EXPECT_EQ(curve.mData[i], 1.0f) << i;
  EXPECT_LT(curve.mData[63], 1.0f);
  EXPECT_LT(curve.mData[193], 1.0f);
  curve.Init(7);
  EXPECT_EQ(curve.mData[0], 1.0f);
  EXPECT_EQ(curve.mData[128], 0.0f);
}

// Positions from 1 up to 255 are blended linearly between neighbours, while everything below 1 is
// flat: 0.5 must give entry 0 and not the midpoint of entries 0 and 1. Infinity, 1e30 and NaN have
// no valid integer index, so the lookup has to limit them before it forms one.
TEST(GraphDataLookup, PositionsBelowOneGiveEntry0AndFrom255OnEntry255) {
  GraphData curve;
  // The remainder makes neighbours differ clearly, so a wrong index shows. Entries 100 and 101 are
  // 0.03 and 0.231, which puts position 100.25 at 0.08025.
  for (int i = 0; i <= 256; ++i) curve.mData[i] = 0.001f * static_cast<float>(i * i % 997);
  curve.mData[256] = 0.75f;  // the guard is never read
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(curve.InterpolatedValue(0.5f), curve.mData[0]);
  EXPECT_EQ(curve.InterpolatedValue(0.999f), curve.mData[0]);
  EXPECT_EQ(curve.InterpolatedValue(-7.0f), curve.mData[0]);
  EXPECT_EQ(curve.InterpolatedValue(nan), curve.mData[0]);
  EXPECT_FLOAT_EQ(curve.InterpolatedValue(1.5f), 0.5f * (curve.mData[1] + curve.mData[2]));
  EXPECT_FLOAT_EQ(curve.InterpolatedValue(100.25f), curve.mData[100] + 0.25f * (curve.mData[101] - curve.mData[100]));
  EXPECT_EQ(curve.InterpolatedValue(255.0f), curve.mData[255]);
  EXPECT_EQ(curve.InterpolatedValue(1e30f), curve.mData[255]);
  EXPECT_EQ(curve.InterpolatedValue(std::numeric_limits<float>::infinity()), curve.mData[255]);
  // The normalised position is scaled by 256: 0.5 lands on entry 128 (0.432). A scale of 255 would
  // land at 127.5, halfway to entry 127 (0.177).
  EXPECT_FLOAT_EQ(curve.InterpolatedValueNorm(0.5f), curve.mData[128]);
}

float Swapped(float value) { return std::bit_cast<float>(__builtin_bswap32(std::bit_cast<uint32_t>(value))); }

// Builds a block of 1032 bytes: four leading filler bytes, then 257 floats. The parameter is a
// reference to an array so that sizeof gives 1028; as a pointer it would give the pointer's size.
std::vector<uint8_t> LegacyBlock(const float (&values)[257]) {
  std::vector<uint8_t> bytes(4 + sizeof values, 0xEE);
  std::memcpy(bytes.data() + 4, values, sizeof values);
  return bytes;
}

TEST(GraphDataLegacy, DataOfTheOtherByteOrderIsTurnedAround) {
  float stored[257];
  // 0.1 to 0.7 in steps: each reversed reads as a negative number.
  auto value = [](int i) { return 0.1f * static_cast<float>(i % 7 + 1); };
  // Because the stored values fall outside 0 to 1, the converter reverses the bytes of the
  // entries, and the result must match bit for bit.
  for (int i = 0; i <= 256; ++i) stored[i] = Swapped(value(i));
  GraphData curve;
  ASSERT_TRUE(curve.ConvertLegacyData(LegacyBlock(stored).data(), 4 + sizeof stored));
  for (int i = 0; i <= 256; ++i) EXPECT_EQ(curve.mData[i], value(i)) << i;
}

TEST(GraphDataLegacy, SwappedDataThatLooksInRangeIsTakenAsItIs) {
  // 0 and 1.0 swapped: 0 stays 0; the bytes of 1.0 reversed are a tiny positive number.
  float stored[257];
  // Reversed, 1.0 has the bits 0x0000803F, about 4.6e-41. The byte order is judged by range alone,
  // so a block of such values gives no sign of being swapped.
  for (int i = 0; i <= 256; ++i) stored[i] = i % 2 == 0 ? 0.0f : Swapped(1.0f);
  ASSERT_GE(Swapped(1.0f), 0.0f);
  ASSERT_LE(Swapped(1.0f), 1.0f);
  GraphData curve;
  curve.ConvertOpacityArray(stored);
  EXPECT_EQ(curve.mData[1], Swapped(1.0f));
}

TEST(GraphDataLegacy, ValuesOutsideTheRangeAreLimitedAfterTheByteOrderTest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  float stored[257];
  for (int i = 0; i <= 256; ++i) stored[i] = 0.5f;
  stored[3] = 1.0f + 0x1p-20f;  // out of range either way round
  stored[4] = nan;
  GraphData curve;
  curve.ConvertOpacityArray(stored);
  for (float value : curve.mData) {
    EXPECT_FALSE(std::isnan(value));
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
  }
}

// If a NaN counted as out of range, the whole block would be swapped and 0.25 would turn into
// about 4.6e-41. The exact 0.25 in the other entries shows that this did not happen.
TEST(GraphDataLegacy, ANotANumberCountsAsInsideTheRangeAndBecomesZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  float stored[257];
  for (int i = 0; i <= 256; ++i) stored[i] = 0.25f;
  stored[0] = nan;
  stored[200] = -nan;
  // Entry 255 becomes 0 while the guard must stay 0.25, so conversion keeps the stored guard;
  // Init, by contrast, repeats entry 255 there.
  stored[255] = nan;
  GraphData curve;
  curve.ConvertOpacityArray(stored);
  for (int i = 0; i <= 256; ++i) {
    const bool wasNan = i == 0 || i == 200 || i == 255;
    EXPECT_EQ(curve.mData[i], wasNan ? 0.0f : 0.25f) << i;  // taken as it is, not swapped
  }
}

TEST(GraphDataLegacy, AShortBlockIsRefusedAndTheCurveKept) {
  float stored[257] = {};
  const std::vector<uint8_t> bytes = LegacyBlock(stored);
  GraphData curve;
  // Shape 2 is 1 everywhere and the block holds zeros, so even a partly copied block would show in
  // the final loop.
  curve.Init(2);
  EXPECT_FALSE(curve.ConvertLegacyData(bytes.data(), bytes.size() - 1));
  EXPECT_FALSE(curve.ConvertLegacyData(nullptr, bytes.size()));
  for (float value : curve.mData) EXPECT_EQ(value, 1.0f);
}

}  // namespace

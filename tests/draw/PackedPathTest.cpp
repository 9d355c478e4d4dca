/*
 * Checks the byte layout of packed paths, reference-counted path blocks and dash records, and the
 * results of the portable 64-bit arithmetic. A path is a contour count followed by its contours; a
 * contour is a point count, one control word for every 32 points or part of them, then x, y pairs.
 * Nothing pads or links the contours, so the next one is found from the point count alone, and a
 * size error would misplace all that follow.
 */
#include <gtest/gtest.h>

#include "draw/FixedPath.h"
#include "draw/PathBlock.h"
#include "draw/PortableWide.h"
#include "draw/PathRecords.h"
#include "LiveAllocations.h"
#include "PackedPaths.h"

namespace {

using namespace draw_test;

// Point i lies at (i, −i) pixels, so a misplaced or swapped coordinate shows. With offEvery 3,
// points 0, 3, 6 and so on are off the curve; with 0 none are.
std::vector<TestPoint> Points(int n, int offEvery = 0) {
  std::vector<TestPoint> points;
  for (int i = 0; i < n; ++i) points.push_back({i * 0x10000, -i * 0x10000, offEvery > 0 && i % offEvery == 0});
  return points;
}

TEST(PackedPath, ThirtyThreePointsTakeTwoControlWords) {
  auto pts = Points(33);
  pts[32].offCurve = true;
  pts[31].offCurve = true;
  pts[0].offCurve = true;
  const auto words = PackPath({pts});
  const FixedContour* contour = AsPath(words)->FirstContour();
  EXPECT_EQ(FixedContour::ControlWordCount(33), 2);
  // Point i uses bit 31 − i % 32 of its word: point 0 sets 0x80000000 and point 31 sets 1.
  EXPECT_EQ(contour->ControlWords()[0], 0x80000001u);
  EXPECT_EQ(contour->ControlWords()[1], 0x80000000u);  // point 32: the top bit of the second word
  EXPECT_TRUE(contour->IsOffCurve(32));
  EXPECT_FALSE(contour->IsOffCurve(30));
  EXPECT_EQ(contour->Points()[32], (FixedPoint{32 * 0x10000, -32 * 0x10000}));
  // The points begin after the contour count, the point count and two control words.
  EXPECT_EQ(reinterpret_cast<const int32_t*>(contour->Points()) - words.data(), 1 + 1 + 2);
}

TEST(PackedPath, SetOffCurveChangesOnlyItsBit) {
  auto words = PackPath({Points(40)});
  FixedContour* contour = AsPath(words)->FirstContour();
  contour->SetOffCurve(33, true);
  contour->SetOffCurve(1, true);
  contour->SetOffCurve(1, false);
  EXPECT_EQ(contour->ControlWords()[0], 0u);
  // Point 33 is the second of the second word. Clearing point 1 again must leave the first word at
  // zero.
  EXPECT_EQ(contour->ControlWords()[1], 0x40000000u);
}

TEST(PackedPath, SizesAndTheSkipRuleHoldOverMixedContours) {
  // Counts of 1, 32, 33, 64 and 65 points, an empty contour and a negative count.
  std::vector<int32_t> words{7};
  const int counts[] = {1, 32, 33, 64, 65};
  std::size_t expectedBytes = 4;
  std::vector<std::size_t> starts;
  for (int n : counts) {
    starts.push_back(words.size());
    AppendContour(words, Points(n, 3));
    // For 33 points this is 4 + 4 × 2 + 8 × 33 = 276 bytes, the same as the 69 words of the skip
    // rule further down.
    const std::size_t bytes = 4 + 4 * ((n + 31) / 32) + 8 * n;
    EXPECT_EQ(FixedContour::ByteSize(n), bytes) << n;
    expectedBytes += bytes;
  }
  starts.push_back(words.size());
  words.push_back(0);
  starts.push_back(words.size());
  words.push_back(-3);
  expectedBytes += 8;
  // The last Next steps over the contour of −3 points and must land on this marker, which shows
  // that a negative count takes a single word.
  words.push_back(0x5EED);  // beyond the path
  EXPECT_EQ(FixedContour::ByteSize(0), 4u);
  EXPECT_EQ(FixedContour::ByteSize(-3), 4u);

  const FixedPath* path = AsPath(words);
  EXPECT_EQ(path->ByteSize(), expectedBytes);
  const FixedContour* contour = path->FirstContour();
  for (std::size_t i = 0; i < starts.size(); ++i, contour = contour->Next()) {
    EXPECT_EQ(reinterpret_cast<const int32_t*>(contour) - words.data(), std::ptrdiff_t(starts[i])) << "contour " << i;
    const int32_t n = contour->pointCount;
    const std::size_t skip = n <= 0 ? 1 : 1 + ((n - 1) >> 5) + 1 + 2 * n;
    EXPECT_EQ(FixedContour::WordCount(n), skip);
  }
  EXPECT_EQ(*reinterpret_cast<const int32_t*>(contour), 0x5EED);
}

TEST(PackedPath, TheEmptyPathIsOneZeroWord) {
  const std::vector<int32_t> words{0};
  EXPECT_EQ(AsPath(words)->ByteSize(), 4u);
  EXPECT_EQ(PackPath({}), words);
}

TEST(PathBlock, HoldsItsLengthAndFreesAtTheLastHolder) {
  // The watch must begin before the block is made, or its allocation would go unrecorded.
  const LiveAllocations allocations;
  TPathBlock* block = UPathBlock::NewBlock(20);
  EXPECT_EQ(block->byteLength, 20u);
  EXPECT_EQ(block->referenceCount, 1);
  EXPECT_EQ(reinterpret_cast<const char*>(block->Path()) - reinterpret_cast<const char*>(block), 8);
  // Written so that it can be read back after the first dispose, which must leave the contents
  // alone.
  block->Path()->contourCount = 0;
  EXPECT_TRUE(allocations.IsLive(block));

  // Raising the count by hand plays the part of a second holder.
  ++block->referenceCount;
  UPathBlock::DisposeBlock(block);  // count 2: kept
  EXPECT_EQ(block->referenceCount, 1);
  EXPECT_EQ(block->Path()->contourCount, 0);
  EXPECT_TRUE(allocations.IsLive(block));
  UPathBlock::DisposeBlock(block);  // count 1: freed
  // Looks up the address without reading the freed block. It must be asked before anything else is
  // allocated, because the same address may be handed out again.
  EXPECT_FALSE(allocations.IsLive(block));
  UPathBlock::DisposeBlock(nullptr);
}

TEST(PathRecords, DashRecordKeepsItsLengthsAfterTheCount) {
  const double lengths[] = {10, 5, 2.5};
  DashRecord* dash = DashRecord::New(1.5, lengths);
  EXPECT_EQ(dash->phase, 1.5);
  EXPECT_EQ(dash->count, 3);
  // A double and the count fill 12 bytes; the lengths start at 16 to stay aligned to 8. Three of
  // them end at 16 + 24 = 40.
  EXPECT_EQ(reinterpret_cast<const char*>(dash->Lengths()) - reinterpret_cast<const char*>(dash), 16);
  EXPECT_EQ(dash->Lengths()[2], 2.5);
  EXPECT_EQ(DashRecord::ByteSize(3), 40u);
  DashRecord::Delete(dash);
}

// The Part's portable division: rounded without a remainder, truncated with one.
TEST(PortableWide, DivisionTable) {
  struct Case {
    int64_t dividend;
    int32_t divisor;
    int form;  // 0 null, 1 the −1 pointer, 2 a remainder
    int32_t quotient;
    int32_t remainder;
  };
  // A remainder takes the dividend's sign: −7 / 2 gives −3 and −1. On overflow the null form
  // saturates by sign and the −1 pointer gives INT32_MIN; a zero divisor counts as overflow.
  // Rounding itself can overflow: (2^32 − 1) / 2 is half a unit under 2^31, so it saturates when
  // rounded but fits when truncated.
  const Case cases[] = {
      {7, 2, 0, 4, 0},
      {7, 2, 1, 4, 0},
      {7, 2, 2, 3, 1},
      {-7, 2, 0, -4, 0},
      {-7, 2, 1, -4, 0},
      {-7, 2, 2, -3, -1},
      {-7, -2, 2, 3, -1},
      {6, 4, 0, 2, 0},    // 1.5 rounds away from zero
      {-6, 4, 0, -2, 0},
      {int64_t(1) << 31, 1, 0, INT32_MAX, 0},
      {int64_t(1) << 31, 1, 1, INT32_MIN, 0},
      {int64_t(1) << 31, 1, 2, INT32_MAX, INT32_MIN},
      {-(int64_t(1) << 31), 1, 0, INT32_MIN, 0},
      {(int64_t(1) << 31) - 1, 1, 0, INT32_MAX, 0},
      {(int64_t(1) << 32) - 1, 2, 0, INT32_MAX, 0},  // rounds up to 2^31
      {(int64_t(1) << 32) - 1, 2, 2, INT32_MAX, 1},
      {INT64_MIN, 3, 0, INT32_MIN, 0},
      {5, 0, 0, INT32_MAX, 0},
      {-5, 0, 0, INT32_MIN, 0},
      {5, 0, 1, INT32_MIN, 0},
      {0x123456789ABLL, 0x10000, 2, 0x1234567, 0x89AB},
  };
  for (const Case& c : cases) {
    const wide dividend = Int64ToWide(c.dividend);
    // The preset value differs from every remainder in the table, so a call that stored nothing
    // would be noticed.
    int32_t remainder = 12345;
    int32_t* form = c.form == 0 ? nullptr : c.form == 1 ? kWideDivideRoundedOverflowNegative : &remainder;
    EXPECT_EQ(PortableWideDivide(&dividend, c.divisor, form), c.quotient) << c.dividend << " / " << c.divisor << " form " << c.form;
    if (c.form == 2) {
      EXPECT_EQ(remainder, c.remainder) << c.dividend << " / " << c.divisor;
    }
  }
}

TEST(PortableWide, ProductAndScale) {
  wide w;
  EXPECT_EQ(WideToInt64(*PortableWideMultiply(-70000, 80000, &w)), -5600000000LL);
  // The scale is the position of the highest set bit of the magnitude: 3 gives 1, −1 gives 0 like
  // 1, and INT64_MIN, whose magnitude is 2^63, gives 63. Zero has no such bit and gives −1.
  struct { int64_t value; int32_t scale; } cases[] = {
      {1, 0}, {int64_t(1) << 32, 32}, {-1, 0}, {0, -1}, {3, 1}, {-(int64_t(1) << 40), 40},
      {INT64_MAX, 62}, {INT64_MIN, 63},
  };
  for (const auto& c : cases) {
    const wide v = Int64ToWide(c.value);
    EXPECT_EQ(PortableWideScale(&v), c.scale) << c.value;
  }
}

}  // namespace

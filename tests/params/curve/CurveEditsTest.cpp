// The editing actions against direct references: mirror, invert, normalise, soften, the
// next-shape cycle and the random curve's generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "params/curve/CurveEdits.h"

namespace {

// The sine argument is 0.1 times a number from 0 to 60, so the entries stay between 0.1 and 0.9.
// The loop also fills the guard, entry 256, which then gets 0.125 so that a test can tell whether
// an edit touched it.
GraphData Wavy() {
  GraphData curve;
  for (int i = 0; i <= 256; ++i) curve.mData[i] = 0.5f + 0.4f * std::sin(0.1f * static_cast<float>(i * i % 61));
  curve.mData[256] = 0.125f;
  return curve;
}

TEST(CurveEdits, MirrorAndInvertLeaveTheGuard) {
  const GraphData original = Wavy();
  GraphData curve = original;
  freehand::MirrorCurve(curve);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(curve.mData[i], original.mData[255 - i]);
  EXPECT_EQ(curve.mData[256], 0.125f);
  curve = original;
  freehand::InvertCurve(curve);
  for (int i = 0; i < 256; ++i) EXPECT_FLOAT_EQ(curve.mData[i], 1.0f - original.mData[i]);
  EXPECT_EQ(curve.mData[256], 0.125f);
}

TEST(CurveEdits, NormaliseDividesByTheLargestUnlessItIsZeroOrOne) {
  GraphData curve;
  curve.Init(0);
  // Halving a curve within 0 to 1 leaves nothing above 0.5, and entry 17 then makes 0.5 certain to
  // occur. Dividing by that largest value must therefore double each entry.
  for (int i = 0; i < 256; ++i) curve.mData[i] *= 0.5f;
  curve.mData[17] = 0.5f;  // largest 0.5
  const GraphData half = curve;
  EXPECT_TRUE(freehand::NormalizeCurve(curve));
  for (int i = 0; i < 256; ++i) EXPECT_FLOAT_EQ(curve.mData[i], 2.0f * half.mData[i]);

  // A largest value of 1 leaves nothing to scale, and 0 cannot be a divisor. Both must answer
  // false and leave every byte alone, the guard included.
  for (float largest : {1.0f, 0.0f}) {
    GraphData flat;
    for (float& v : flat.mData) v = largest * 0.25f;
    flat.mData[200] = largest;
    const GraphData before = flat;
    EXPECT_FALSE(freehand::NormalizeCurve(flat)) << largest;
    EXPECT_EQ(std::memcmp(&flat, &before, sizeof flat), 0);
  }
}

// One pass written out directly.
GraphData SmoothedOnce(GraphData curve) {
  std::vector<float> e(curve.mData, curve.mData + 256);
  // The pass works in place, so the left neighbour has already been smoothed while the right one
  // has not. Entries 0, 0, 1, 0, 0 become 0, 0.25, 0.5625, 0.140625, 0. Reading from a separate
  // copy would give other numbers and fail the exact comparison. Entries 0 and 255 are only read,
  // never written.
  for (int j = 0; j <= 253; ++j) e[size_t(j) + 1] = 0.5f * e[size_t(j) + 1] + 0.25f * e[size_t(j)] + 0.25f * e[size_t(j) + 2];
  std::copy(e.begin(), e.end(), curve.mData);
  return curve;
}

TEST(CurveEdits, SoftenRestartsFromTheSnapshotEveryTime) {
  const GraphData snapshot = Wavy();
  GraphData curve = snapshot;
  // The strength counts passes and its fraction is dropped: 3.7 means three.
  freehand::SoftenCurve(curve, snapshot, 3.7f);
  const GraphData three = SmoothedOnce(SmoothedOnce(SmoothedOnce(snapshot)));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(curve.mData[i], three.mData[i]) << i;
  EXPECT_EQ(curve.mData[0], snapshot.mData[0]);
  EXPECT_EQ(curve.mData[255], snapshot.mData[255]);

  // The curve still holds three passes here. One pass from the snapshot must come out, not a
  // fourth on top.
  freehand::SoftenCurve(curve, snapshot, 1.0f);  // dragged back to the left
  const GraphData one = SmoothedOnce(snapshot);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(curve.mData[i], one.mData[i]) << i;

  // Strengths below one, negative ones and NaN mean no pass at all, which restores the snapshot
  // over the earlier result.
  for (float none : {0.0f, 0.9f, -5.0f, std::nanf("")}) {
    freehand::SoftenCurve(curve, snapshot, none);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(curve.mData[i], snapshot.mData[i]) << none;
  }
  freehand::SoftenCurve(curve, snapshot, 1e30f);  // bounded, and still within range
  // The weights 0.5, 0.25 and 0.25 add up to 1, so an average cannot leave the range of its
  // inputs, however many passes run.
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(curve.mData[i] >= 0.0f && curve.mData[i] <= 1.0f);
}

TEST(CurveEdits, NextShapeRunsThroughKinds4To22AndStartsAgain) {
  std::vector<int32_t> kinds;
  // Kinds 4 to 22 are 19 shapes, so press 19, the twentieth, is the first to wrap back to 4.
  for (uint32_t press = 0; press < 20; ++press) kinds.push_back(freehand::NextCycledShape(press));
  for (int32_t k = 0; k < 19; ++k) EXPECT_EQ(kinds[size_t(k)], 4 + k);
  EXPECT_EQ(kinds[19], 4);
}

struct NoiseCall {
  float x, y;
  int px, py;
};
std::vector<NoiseCall> gNoiseCalls;
// The call is recorded before the answer is chosen, so the count starts at 1: the first call
// returns -7, the second 0.125, the third 7, and then again. The record is global and has to be
// cleared before use.
float RecordingNoise(float x, float y, int px, int py) {
  gNoiseCalls.push_back({x, y, px, py});
  return gNoiseCalls.size() % 3 == 0 ? 7.0f : gNoiseCalls.size() % 3 == 1 ? -7.0f : 0.125f;
}

TEST(CurveEdits, RandomCurveDrawsOffsetAndFrequencyFromTheSeed) {
  gNoiseCalls.clear();
  GraphData curve;
  freehand::RandomCurve(curve, 1, RecordingNoise);
  // The classic generator's first two numbers from seed 1 are 16838 and 5758.
  const double offset = 16838.0 / 32767.0 * 2000.0 - 1000.0;
  // The exponent runs from -5 to 0. Here it is about -4.121, a frequency near 0.0162, beside an
  // offset near 27.74.
  const double frequency = std::exp(5758.0 / 32767.0 * 5.0 - 5.0);
  ASSERT_EQ(gNoiseCalls.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_FLOAT_EQ(gNoiseCalls[size_t(i)].x, static_cast<float>(i * frequency + offset));
    EXPECT_EQ(gNoiseCalls[size_t(i)].y, 0.0f);
    EXPECT_EQ(gNoiseCalls[size_t(i)].px, 256);
    EXPECT_EQ(gNoiseCalls[size_t(i)].py, 256);
    // Entry i comes from call i + 1. The noise is raised by 0.5 and limited to 0 to 1: -7 gives 0,
    // 0.125 gives 0.625 and 7 gives 1.
    const float expected = (i + 1) % 3 == 0 ? 1.0f : (i + 1) % 3 == 1 ? 0.0f : 0.625f;
    EXPECT_EQ(curve.mData[i], expected) << i;
  }
}

}  // namespace

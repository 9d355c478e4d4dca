// Painting stroke segments: skipped columns get the straight line between the two mouse
// positions in either direction, columns outside the curve are passed over, and edit mode 1
// only raises or only lowers.
#include <gtest/gtest.h>

#include <cstring>

#include "params/curve/CurveStroke.h"

namespace {

using freehand::CurvePoint;
using freehand::StrokeState;

// The mouse point of an entry and a value that maps exactly (rows 4 .. 131).
CurvePoint At(int entry, int rowsBelowTop) { return CurvePoint{15 + entry, 4 + rowsBelowTop}; }
float ValueOfRows(int rowsBelowTop) { return 1.0f - static_cast<float>(rowsBelowTop) / 127.0f; }

GraphData Filled(float value) {
  GraphData curve;
  for (float& v : curve.mData) v = value;
  return curve;
}

TEST(CurveStroke, AFastStrokeFillsEverySkippedColumnWithTheStraightLine) {
  for (bool leftToRight : {true, false}) {
    GraphData curve = Filled(0.5f);
    StrokeState state;
    const CurvePoint low = At(10, 127), high = At(20, 0);  // value 0 at entry 10, 1 at entry 20
    EXPECT_TRUE(leftToRight ? freehand::UpdateGraphDataFromMotion(curve, low, high, state)
                            : freehand::UpdateGraphDataFromMotion(curve, high, low, state));
    for (int i = 10; i <= 20; ++i) EXPECT_NEAR(curve.mData[i], (i - 10) / 10.0f, 1e-6f) << i << " " << leftToRight;
    EXPECT_EQ(curve.mData[9], 0.5f);
    EXPECT_EQ(curve.mData[21], 0.5f);
  }
}

TEST(CurveStroke, ColumnsOutsideTheCurveArePassedOver) {
  GraphData curve = Filled(0.5f);
  StrokeState state;
  // From column 300 back to 280: still outside, nothing written.
  EXPECT_TRUE(freehand::UpdateGraphDataFromMotion(curve, At(300, 0), At(280, 0), state));
  for (int i = 0; i <= 256; ++i) EXPECT_EQ(curve.mData[i], 0.5f) << i;
  // From 300 to 250: only 250 .. 255, on the line from 300.
  EXPECT_TRUE(freehand::UpdateGraphDataFromMotion(curve, At(300, 0), At(250, 127), state));
  for (int i = 250; i <= 255; ++i) EXPECT_NEAR(curve.mData[i], 1.0f - (300 - i) / 50.0f, 1e-6f) << i;
  EXPECT_EQ(curve.mData[249], 0.5f);
  EXPECT_EQ(curve.mData[256], 0.5f);  // the guard is not part of the curve
  // From left of column 0: writing starts at entry 0.
  curve = Filled(0.5f);
  EXPECT_TRUE(freehand::UpdateGraphDataFromMotion(curve, At(-20, 127), At(5, 2), state));
  for (int i = 0; i <= 5; ++i) EXPECT_NEAR(curve.mData[i], (i + 20) / 25.0f * ValueOfRows(2), 1e-6f) << i;
  EXPECT_EQ(curve.mData[6], 0.5f);
}

TEST(CurveStroke, APointOutsideTheCurveWritesNothing) {
  // A click-and-hold beyond either end must not write past the curve's entries.
  for (int entry : {-1, 256, 300, -4000}) {
    GraphData curve = Filled(0.5f);
    StrokeState state;
    EXPECT_FALSE(freehand::UpdateGraphDataFromMotion(curve, At(entry, 0), At(entry, 0), state)) << entry;
    for (float v : curve.mData) EXPECT_EQ(v, 0.5f);
  }
  GraphData curve = Filled(0.5f);
  StrokeState state;
  EXPECT_TRUE(freehand::UpdateGraphDataFromMotion(curve, At(7, 200), At(7, 200), state));
  EXPECT_EQ(curve.mData[7], 0.0f);  // below the area: limited to 0
}

TEST(CurveStroke, EditMode1StartedBelowOnlyRaisesStartedAboveOnlyLowers) {
  GraphData zigzag;
  for (int i = 0; i <= 256; ++i) zigzag.mData[i] = i % 2 == 0 ? 0.2f : 0.8f;
  const int midRows = 63;  // value 1 - 63/127, about 0.504
  {
    GraphData curve = zigzag;
    StrokeState state{freehand::kEditRaiseOrLower, freehand::kStrokeUndecided};
    // Starts at entry 1 (0.8), below the curve: the stroke raises.
    EXPECT_TRUE(freehand::UpdateGraphDataFromMotion(curve, At(40, midRows), At(1, midRows), state));
    EXPECT_EQ(state.mouseRelative, freehand::kStrokeRaises);
    for (int i = 1; i <= 40; ++i) EXPECT_FLOAT_EQ(curve.mData[i], std::max(zigzag.mData[i], ValueOfRows(midRows))) << i;
  }
  {
    GraphData curve = zigzag;
    StrokeState state{freehand::kEditRaiseOrLower, freehand::kStrokeUndecided};
    // Starts at entry 2 (0.2), above the curve: the stroke lowers.
    EXPECT_TRUE(freehand::UpdateGraphDataFromMotion(curve, At(40, midRows), At(2, midRows), state));
    EXPECT_EQ(state.mouseRelative, freehand::kStrokeLowers);
    for (int i = 2; i <= 40; ++i) EXPECT_FLOAT_EQ(curve.mData[i], std::min(zigzag.mData[i], ValueOfRows(midRows))) << i;
  }
  {
    GraphData curve = zigzag;
    StrokeState state{freehand::kEditRaiseOrLower, freehand::kStrokeUndecided};
    EXPECT_FALSE(freehand::UpdateGraphDataFromMotion(curve, At(3, 0), At(257, 0), state));
    EXPECT_EQ(state.mouseRelative, freehand::kStrokeUndecided);
    EXPECT_EQ(std::memcmp(&curve, &zigzag, sizeof curve), 0);
  }
}

}  // namespace

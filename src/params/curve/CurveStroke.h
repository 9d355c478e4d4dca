// Painting the curve with the mouse, in the control's coordinates: the curve occupies
// columns 15 to 270 and rows 4 (value 1) to 131 (value 0).
#pragma once

#include <cstdint>

#include "params/curve/GraphData.h"

namespace freehand {

inline constexpr int32_t kCurveLeft = 15;
inline constexpr int32_t kCurveTop = 4;
inline constexpr int32_t kCurveBottom = 131;
inline constexpr int32_t kCurveRight = 271;  // one past the last column (column 15 + 256)
inline constexpr float kCurveRows = 127.0f;

struct CurvePoint {
  int32_t h = 0;
  int32_t v = 0;
};

// 0: a stroke replaces the curve under it; 1: a stroke only raises or only lowers it.
enum EditMode : int32_t { kEditReplace = 0, kEditRaiseOrLower = 1 };
// In edit mode 1, what the current stroke does; a stroke's first segment decides.
enum MouseRelative : int32_t { kStrokeLowers = 0, kStrokeRaises = 1, kStrokeUndecided = 2 };

struct StrokeState {
  int32_t editMode = kEditReplace;
  int32_t mouseRelative = kStrokeUndecided;
};

inline int32_t EntryOfPoint(CurvePoint p) { return p.h - kCurveLeft; }
inline float ValueOfPoint(CurvePoint p) { return 1.0f - static_cast<float>(p.v - kCurveTop) / kCurveRows; }
// The row a value is drawn up to.
int32_t RowOfValue(float value);

// Paints the segment between two mouse positions: every entry from the first point's column
// to the second's gets the straight line between their values (combined with the present
// entry by max or min in edit mode 1), limited to 0..1. Columns outside the curve are passed
// over. Answers whether the curve may have changed.
bool UpdateGraphDataFromMotion(GraphData& curve, CurvePoint from, CurvePoint to, StrokeState& state);

}  // namespace freehand

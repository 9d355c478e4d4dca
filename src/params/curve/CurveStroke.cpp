#include "params/curve/CurveStroke.h"

#include <algorithm>
#include <cmath>

namespace freehand {

namespace {

float Combined(float y, float present, const StrokeState& state) {
  if (state.editMode == kEditRaiseOrLower) {
    if (state.mouseRelative == kStrokeRaises) y = std::max(y, present);
    if (state.mouseRelative == kStrokeLowers) y = std::min(y, present);
  }
  return std::isnan(y) ? 0.0f : std::clamp(y, 0.0f, 1.0f);
}

}  // namespace

int32_t RowOfValue(float value) {
  const float y = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  return kCurveBottom - static_cast<int32_t>(kCurveRows * y);
}

bool UpdateGraphDataFromMotion(GraphData& curve, CurvePoint from, CurvePoint to, StrokeState& state) {
  // 64-bit, so that points far outside the control cannot overflow the differences.
  const int64_t a = EntryOfPoint(from);
  const int64_t b = EntryOfPoint(to);
  const float va = ValueOfPoint(from);
  const float vb = ValueOfPoint(to);
  float* e = curve.mData;

  if (state.editMode == kEditRaiseOrLower && state.mouseRelative == kStrokeUndecided) {
    if (b < 0 || b > kGraphGuard) return false;
    state.mouseRelative = vb <= e[b] ? kStrokeRaises : kStrokeLowers;
  }

  if (a == b) {
    // A point outside the curve's columns has no entry to write.
    if (a < 0 || a >= kGraphEntries) return false;
    e[a] = Combined(vb, e[a], state);
    return true;
  }

  // The walk from a toward b writes only the indices inside 0..255, each once.
  const int64_t low = std::max<int64_t>(std::min(a, b), 0);
  const int64_t high = std::min<int64_t>(std::max(a, b), kGraphEntries - 1);
  const float span = static_cast<float>(b - a);
  for (int64_t i = low; i <= high; ++i) {
    const float k = static_cast<float>(a < b ? i - a : a - i);
    const float y = va + (vb - va) * k / std::fabs(span);
    e[i] = Combined(y, e[i], state);
  }
  return true;
}

}  // namespace freehand

#pragma once
// The rules both gradient forms share: where a new stop goes and how two stops blend.

#include "ui/gradient/FlatColorGradient.h"

namespace GEN2 {

struct StopSlot {
  int index;     // where the stop goes
  bool replace;  // overwrite the stop at index instead of inserting before it
};

// Insertion place of position p among n >= 1 ordered stops: before the first, after the last,
// on an equal stop when replaceEqual, else before the first larger one. A new stop goes after
// all stops of its own position.
inline StopSlot FindStopSlot(const ColorAtPosition* stops, int n, float p, bool replaceEqual) {
  if (p < stops[0].position) return {0, false};
  if (p > stops[n - 1].position) return {n, false};
  for (int i = 0; i < n; ++i) {
    if (replaceEqual && stops[i].position == p) return {i, true};
    if (stops[i].position > p) return {i, false};
  }
  return {n, false};
}

// The colour at x between two stops whose positions differ by at least 1e-9, in float.
inline OGL_KRV6_AE::Color BlendStops(const ColorAtPosition& low, const ColorAtPosition& high, float x) {
  const float d = high.position - low.position;
  const float u = (x - low.position) / d;
  const float v = 1.0f - u;
  return {v * low.color.r + u * high.color.r, v * low.color.g + u * high.color.g,
          v * low.color.b + u * high.color.b, v * low.color.a + u * high.color.a};
}

// True when the range first..last is too small to blend over. A NaN difference is not.
inline bool IsDegenerateRange(float first, float last) {
  return static_cast<double>(last - first) < 1e-9;
}

}  // namespace GEN2

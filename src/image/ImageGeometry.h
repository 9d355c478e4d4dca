#pragma once

#include <cstdint>

#include "aesdk/mac_types.h"  // Rect
#include "platform/math/Geometry.h"  // ShortRect, Fixed24Point

// The toolbox rectangle (same layout as ShortRect): image storage keeps its bounds in one and
// CopyTo takes its area as one.
inline bool operator==(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

inline Rect ToToolboxRect(const ShortRect& r) { return Rect{r.top, r.left, r.bottom, r.right}; }

// Swaps top with bottom and left with right where they are reversed; nothing for null.
void RectNormalize(Rect* rect);

// A Fixed24Point coordinate c stands for c / 256 pixels (vertical first; as one 64-bit value
// the vertical coordinate is the low 32 bits).
// truncate(x x 256) and truncate(y x 256), toward zero, saturated to the 32-bit range.
Fixed24Point MakeFixed24Point(float x, float y);

// Image error codes the storage reports.
inline constexpr int kImageParamErr = -50;
inline constexpr int kImageMemFullErr = -108;

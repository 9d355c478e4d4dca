#pragma once

// Four-corner shapes of the image plane: integer bounds, classification, the sampling cell
// of a rectangle mapped onto them and the span of a scan line across them. Corners hold the
// vertical position first (x) and the horizontal second (y).

#include <cstdint>

#include "platform/math/FloatRect.h"
#include "platform/math/Geometry.h"

class QuadriLateral {
 public:
  // The mark of a corner not yet set: the float whose bits are 0xCD60E0E1.
  static constexpr float kUnsetCoordinate = -235802128.0f;

  QuadriLateral();

  void SetCornersFromPoly(const Vector2* corners);

  // The integer bounds of the corners clipped to clip. Coordinates beyond the 16-bit range
  // saturate, and a corner that is not a number widens the bounds to the clip.
  void ComputeBounds(const ShortRect& clip);

  // For lines 0..count − 1: lines within top..bottom are flagged and get left..right; the
  // others are unflagged (their start and end are left alone).
  void ComputeLineArrays(int* starts, int* ends, bool* flags, int count) const;

  Vector2 corners[4];
  std::int16_t top = 0;
  std::int16_t left = 0;
  std::int16_t bottom = 0;
  std::int16_t right = 0;
};

// 0: axis-aligned with the first edge horizontal; 1: axis-aligned with the first edge
// vertical; 2: a rotated rectangle; 3: any other quadrilateral (also corners that are not
// numbers).
int ComputeQuadriLateralType(const Vector2* corners, float angleTolerance, float coordinateTolerance);

// The sampling step (24.8, at least one pixel) and start offset of the source rectangle
// mapped onto the destination corners. Returns 0 without scaling, 2 or 1 when only the
// vertical or only the horizontal scale is 1, and 3 otherwise (always for types 1 to 3).
// A general quadrilateral gets the one-pixel step and only the origin as its offset.
int ComputeResampleCell(const Vector2* corners, const FloatRect& source, Fixed24Point& step,
                        Vector2& offset, bool addOrigin);

// The horizontal span of a rectangle (corners 0, 1 and 3 used) on scan line `line`, written
// to span[0..1]; found tells whether the line meets it. The fourth argument is unused.
void IntersectLineWithRect(const Vector2* corners, float* span, int line, int unused, bool& found);

#pragma once

#include "platform/math/Geometry.h"

struct FloatRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  // This rectangle becomes r with the four fractions of its width and height cropped from
  // the left, top, right and bottom.
  void CropRect(float leftFraction, float topFraction, float rightFraction, float bottomFraction,
                const ShortRect& r);

  // A rectangle of this one's size centred in other.
  FloatRect CenterRect(const FloatRect& other) const;

  // The enclosing 16-bit rectangle: values limited to −32768..32767, top and left truncated,
  // bottom and right rounded up when positive and fractional; NaN counts as 0.
  ShortRect EnclosingRect() const;
};

// The bounding rectangle of count points (vertical first, horizontal second); count 0
// leaves the rectangle as it was.
void EnclosingRectFromPoly(FloatRect& bounds, const Vector2* points, int count);

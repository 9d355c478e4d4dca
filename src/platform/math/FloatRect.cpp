/*
 * Moves between 16-bit rectangles, float rectangles and point lists. Cropping and centring stay in
 * float without rounding; EnclosingRect goes back to 16 bits through helpers that limit each value
 * before it is cast.
 */
#include "platform/math/FloatRect.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Saturate.h"

void FloatRect::CropRect(float leftFraction, float topFraction, float rightFraction,
                         float bottomFraction, const ShortRect& r) {
  // 32-bit differences: a rectangle wider than 32767 keeps its true size.
  const auto width = static_cast<float>(static_cast<int>(r.right) - r.left);
  const auto height = static_cast<float>(static_cast<int>(r.bottom) - r.top);
  // Each fraction counts inwards from its own edge: r from 10 to 110 with 0.1 off the left and 0.2
  // off the right becomes 20 to 90.
  left = r.left + leftFraction * width;
  top = r.top + topFraction * height;
  right = r.right - rightFraction * width;
  bottom = r.bottom - bottomFraction * height;
}

FloatRect FloatRect::CenterRect(const FloatRect& other) const {
  const float width = right - left;
  const float height = bottom - top;
  FloatRect centred;
  // Half the spare width goes to each side. If this rectangle is the wider one, the spare width is
  // negative and it sticks out equally on both sides.
  centred.left = other.left + ((other.right - other.left) - width) / 2.0f;
  centred.top = other.top + ((other.bottom - other.top) - height) / 2.0f;
  centred.right = centred.left + width;
  centred.bottom = centred.top + height;
  return centred;
}

namespace {

// NaN needs its own test, since converting it to an integer is undefined behaviour.
float Limit16(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, -32768.0f, 32767.0f); }

std::int16_t RoundUpWhenPositive(float value) {
  const float limited = Limit16(value);
  const auto whole = static_cast<std::int32_t>(limited);
  // The cast cuts toward zero, which already moves negative values up, so only positive fractions
  // get the extra 1: 2.25 gives 3, -2.25 gives -2.
  return ClampToInt16(whole + (limited > 0.0f && limited != static_cast<float>(whole) ? 1 : 0));
}

}  // namespace

ShortRect FloatRect::EnclosingRect() const {
  ShortRect r;
  r.top = static_cast<std::int16_t>(Limit16(top));
  r.left = static_cast<std::int16_t>(Limit16(left));
  r.bottom = RoundUpWhenPositive(bottom);
  r.right = RoundUpWhenPositive(right);
  return r;
}

void EnclosingRectFromPoly(FloatRect& bounds, const Vector2* points, int count) {
  for (int i = 0; i < count; ++i) {
    const float v = points[i].x;
    const float h = points[i].y;
    // The first point overwrites whatever bounds held, so an old rectangle cannot widen the new
    // one. Points (1, 5) and (3, 2) give left 2, top 1, right 5, bottom 3.
    if (i == 0) {
      bounds.left = bounds.right = h;
      bounds.top = bounds.bottom = v;
      continue;
    }
    bounds.left = std::min(bounds.left, h);
    bounds.right = std::max(bounds.right, h);
    bounds.top = std::min(bounds.top, v);
    bounds.bottom = std::max(bounds.bottom, v);
  }
}

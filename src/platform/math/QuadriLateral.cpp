/*
 * Maps rectangles onto four-corner shapes and finds which lines and columns those shapes touch.
 * The class keeps corners and their clipped integer bounds; ComputeBounds must run after the
 * corners are set and before ComputeLineArrays, which reads only the bounds. The free functions
 * work on plain corner arrays instead: ComputeResampleCell first classifies the shape and then
 * derives step and offset for that class, while IntersectLineWithRect assumes right angles and
 * does not check them.
 */
#include "platform/math/QuadriLateral.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/math/Distances.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

QuadriLateral::QuadriLateral() {
  for (Vector2& c : corners) c = Vector2{kUnsetCoordinate, kUnsetCoordinate};
}

void QuadriLateral::SetCornersFromPoly(const Vector2* source) {
  for (int i = 0; i < 4; ++i) corners[i] = source[i];
}

namespace {

// The truncated value of a coordinate as its low bound, rounded up when positive and
// fractional as its high bound, both within 16 bits; NaN spans the whole 16-bit range.
void CoordinateBounds(float value, std::int32_t& low, std::int32_t& high) {
  if (std::isnan(value)) {
    low = -32768;
    high = 32767;
    return;
  }
  // Limited before the cast, since converting an out-of-range float to an integer is undefined.
  const float limited = std::clamp(value, -32768.0f, 32767.0f);
  low = static_cast<std::int32_t>(limited);
  // 2.3 gives 2..3, while -2.3 truncates toward zero and gives -2..-2.
  high = low + (limited > 0.0f && limited != static_cast<float>(low) ? 1 : 0);
}

}  // namespace

void QuadriLateral::ComputeBounds(const ShortRect& clip) {
  // The bounds start inverted so that the first corner replaces them.
  std::int32_t minV = 32767, maxV = -32768, minH = 32767, maxH = -32768;
  for (const Vector2& c : corners) {
    std::int32_t low = 0, high = 0;
    CoordinateBounds(c.x, low, high);
    minV = std::min(minV, low);
    maxV = std::max(maxV, high);
    CoordinateBounds(c.y, low, high);
    minH = std::min(minH, low);
    maxH = std::max(maxH, high);
  }
  top = ClampToInt16(std::max<std::int32_t>(minV, clip.top));
  left = ClampToInt16(std::max<std::int32_t>(minH, clip.left));
  bottom = ClampToInt16(std::min<std::int32_t>(maxV, clip.bottom));
  right = ClampToInt16(std::min<std::int32_t>(maxH, clip.right));
}

void QuadriLateral::ComputeLineArrays(int* starts, int* ends, bool* flags, int count) const {
  for (int i = 0; i < count; ++i) {
    flags[i] = top <= i && i <= bottom;
    if (flags[i]) {
      starts[i] = left;
      ends[i] = right;
    }
  }
}

namespace {

bool Near(float a, float b, float tolerance) { return tolerance > std::fabs(a - b); }

float EdgeDirection(const Vector2& from, const Vector2& to) {
  const float dv = to.x - from.x;
  const float dh = to.y - from.y;
  // Coincident corners also come here and count as pointing to kPi2.
  if (dh == 0.0f) return dv >= 0.0f ? kPi2 : -kPi2;
  return std::atan2(dv, dh);
}

}  // namespace

int ComputeQuadriLateralType(const Vector2* p, float angleTolerance, float coordinateTolerance) {
  const float t = coordinateTolerance;
  if (Near(p[0].y, p[3].y, t) && Near(p[1].y, p[2].y, t) && Near(p[0].x, p[1].x, t) &&
      Near(p[2].x, p[3].x, t)) {
    return 0;
  }
  if (Near(p[0].x, p[3].x, t) && Near(p[1].x, p[2].x, t) && Near(p[0].y, p[1].y, t) &&
      Near(p[2].y, p[3].y, t)) {
    return 1;
  }
  const float d30 = EdgeDirection(p[3], p[0]);
  const float d01 = EdgeDirection(p[0], p[1]);
  const float d12 = EdgeDirection(p[1], p[2]);
  const float d23 = EdgeDirection(p[2], p[3]);
  // Each turn is an edge's direction minus that of the edge before it. Depending on the winding, a
  // right angle appears as a quarter turn or, once brought into 0..2π, as three quarters, so both
  // are accepted.
  const float turns[4] = {d30 - d23, d01 - d30, d12 - d01, d23 - d12};
  for (float turn : turns) {
    while (turn < 0.0f) turn += kTwoPi;
    while (turn > kTwoPi) turn -= kTwoPi;
    // Written so that a turn that is not a number counts as no right angle.
    if (!(std::fabs(turn - kPi2) <= angleTolerance) && !(std::fabs(turn - kPi3over2) <= angleTolerance)) {
      return 3;
    }
  }
  return 2;
}

namespace {

constexpr float kMinimumTolerance = 1e-6f;

// A small negative value becomes the positive tolerance; a larger one keeps its sign, which
// carries mirroring into the scale.
float AtLeast(float value, float tolerance) { return std::fabs(value) < tolerance ? tolerance : value; }

std::int32_t StepOf(float scale) {
  // In 24.8 format a scale of 2.5 gives 640, while 0.5 would give 128 and is raised to one pixel,
  // 256. A scale that is not a number also gives 256.
  return std::max<std::int32_t>(256, TruncateToInt32(static_cast<double>(std::fabs(scale)) * 256.0));
}

float CentreOffset(float offset, float scale) {
  // When enlarging, the start moves back by half the missing part of a pixel: scale 0.5 shifts it
  // by -0.25.
  if (std::fabs(scale) < 1.0f) offset += -(1.0f - std::fabs(scale)) / 2.0f;
  return std::isnan(offset) ? 0.0f : offset;
}

// The sign is ignored, so a mirrored axis of unit size counts as unscaled.
bool IsOne(float scale) { return std::fabs(1.0f - std::fabs(scale)) < 0.0001f; }

}  // namespace

int ComputeResampleCell(const Vector2* p, const FloatRect& source, Fixed24Point& step,
                        Vector2& offset, bool addOrigin) {
  const float width = source.right - source.left;
  const float height = source.bottom - source.top;
  // A source of no size would make the tolerance, and a divisor, zero.
  float tolerance = std::max(std::fabs(width), std::fabs(height)) * 0.002f;
  if (!(tolerance >= kMinimumTolerance)) tolerance = kMinimumTolerance;

  const int type = ComputeQuadriLateralType(p, 0.0001f, 0.001f);
  float sv = 1.0f, sh = 1.0f;
  Vector2 start{0.0f, 0.0f};
  if (type == 0 || type == 1) {
    const float dv = AtLeast(type == 0 ? p[2].x - p[0].x : p[2].y - p[0].y, tolerance);
    const float dh = AtLeast(type == 0 ? p[2].y - p[0].y : p[2].x - p[0].x, tolerance);
    // Scales are source pixels per destination pixel: 200 source lines on 100 destination lines
    // give 2.
    sv = height / dv;
    sh = width / dh;
    start = Vector2{std::min(sv, 0.0f), std::min(sh, 0.0f)};
  } else if (type == 2) {
    const Vector2 e1{p[1].x - p[0].x, p[1].y - p[0].y};
    const Vector2 e3{p[3].x - p[0].x, p[3].y - p[0].y};
    // The edges e1 (source width) and e3 (source height) form a matrix that is inverted here. a
    // and c are the vertical source movement per destination step in x and y; d and b are the
    // horizontal one.
    const float det = AtLeast(e3.x * e1.y - e3.y * e1.x, tolerance);
    const float a = height * e1.y / det;
    const float c = -e1.x * height / det;
    const float b = e3.x * width / det;
    const float d = -width * e3.y / det;
    // The cell is the bounding box of one destination pixel carried back into the source. At 45
    // degrees and unit size, a and c have magnitude 0.707, so the box is 1.414 high.
    const float vMin = std::min({0.0f, a, c, a + c});
    const float vMax = std::max({0.0f, a, c, a + c});
    const float hMin = std::min({0.0f, b, d, b + d});
    const float hMax = std::max({0.0f, b, d, b + d});
    sv = vMax - vMin;
    sh = hMax - hMin;
    start = Vector2{vMin, hMin};
  }
  step = Fixed24Point{StepOf(sv), StepOf(sh)};
  if (type != 3) start = Vector2{CentreOffset(start.x, sv), CentreOffset(start.y, sh)};
  offset = addOrigin ? Vector2{start.x + source.top, start.y + source.left}
                     : Vector2{source.top, source.left};

  if (type != 0) return 3;
  const bool verticalOne = IsOne(sv);
  const bool horizontalOne = IsOne(sh);
  if (verticalOne && horizontalOne) return 0;
  if (verticalOne) return 2;
  if (horizontalOne) return 1;
  return 3;
}

void IntersectLineWithRect(const Vector2* p, float* span, int line, int /*unused*/, bool& found) {
  found = false;
  const auto c = static_cast<float>(line);
  auto between = [c](float a, float b) { return std::min(a, b) <= c && c <= std::max(a, b); };
  // The first edge runs along the scan line, so its two ends give the span directly. Handling this
  // and the upright case first keeps k away from zero and from a zero divisor.
  if (std::fabs(p[0].x - p[1].x) < 0.1f) {
    if (between(p[0].x, p[3].x)) {
      span[0] = std::min(p[0].y, p[1].y);
      span[1] = std::max(p[0].y, p[1].y);
      found = true;
    }
    return;
  }
  if (std::fabs(p[0].y - p[1].y) < 0.1f) {
    if (between(p[0].x, p[1].x)) {
      span[0] = std::min(p[0].y, p[3].y);
      span[1] = std::max(p[3].y, p[0].y);
      found = true;
    }
    return;
  }
  const float k = (p[1].x - p[0].x) / (p[1].y - p[0].y);
  // The first two values are crossings with the sides through corners 0 and 1, perpendicular to
  // the first edge; the last two are crossings with the first edge's line and its parallel through
  // corner 3.
  float crossings[4] = {
      (p[0].x - c) * k + p[0].y,
      (p[1].x - c) * k + p[1].y,
      p[0].y - (p[0].x - c) / k,
      p[3].y - (p[3].x - c) / k,
  };
  const float lowSides = std::min(crossings[0], crossings[1]);
  const float highSides = std::max(crossings[0], crossings[1]);
  const float lowEdges = std::min(crossings[2], crossings[3]);
  const float highEdges = std::max(crossings[2], crossings[3]);
  // Each pair bounds a strip, and the line meets the rectangle only where both strips overlap.
  if (highEdges < lowSides || lowEdges > highSides) return;
  // For overlapping strips the middle two sorted values bound the overlap: 2..8 and 5..12 sort to
  // 2, 5, 8, 12 and give 5..8.
  std::qsort(crossings, 4, sizeof(float), CompareFloats);
  span[0] = crossings[1];
  span[1] = crossings[2];
  found = true;
}

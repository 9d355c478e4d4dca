#include "filters/distort/powerpin/PinEdgeLine.h"

#include <cmath>

PinEdgeLine PinEdgeLine::Through(const PinPoint& p, const PinPoint& q) {
  const float A = static_cast<float>(q.y - p.y);
  const float B = static_cast<float>(p.x - q.x);
  float length = std::sqrt(A * A + B * B);
  if (length == 0.0f) length = 0.0001f;
  PinEdgeLine line;
  line.a = A / length;
  line.b = B / length;
  line.c = -(line.a * static_cast<float>(p.x) + line.b * static_cast<float>(p.y));
  return line;
}

/*
 * Builds normalised edge lines from pairs of pins and finds where the layer's centre lands among
 * the four pins.
 */
#include "filters/distort/powerpin/PinEdgeLine.h"

#include <cmath>

PinEdgeLine PinEdgeLine::Through(const PinPoint& p, const PinPoint& q) {
  const float A = static_cast<float>(q.y - p.y);
  const float B = static_cast<float>(p.x - q.x);
  float length = std::sqrt(A * A + B * B);
  // Coincident pins make A and B zero; the substitute avoids dividing by zero and gives a line
  // whose distance is 0 everywhere.
  if (length == 0.0f) length = 0.0001f;
  PinEdgeLine line;
  line.a = A / length;
  line.b = B / length;
  line.c = -(line.a * static_cast<float>(p.x) + line.b * static_cast<float>(p.y));
  return line;
}

PinPoint PinCentre(const PinPoint& tl, const PinPoint& tr, const PinPoint& bl, const PinPoint& br, float perspective) {
  double cx = (tl.x + tr.x + bl.x + br.x) * 0.25, cy = (tl.y + tr.y + bl.y + br.y) * 0.25;
  if (perspective > 0.0f) {
    const double den = (bl.y - tr.y) * (br.x - tl.x) - (bl.x - tr.x) * (br.y - tl.y);
    if (den != 0.0) {
      // How far along the diagonal from tl to br the other diagonal crosses it; a unit square
      // gives 1 / 2 = 0.5.
      const double k = ((tl.y - tr.y) * (bl.x - tr.x) - (tl.x - tr.x) * (bl.y - tr.y)) / den;
      const double p = perspective;
      cx = (tl.x + k * (br.x - tl.x)) * p + cx * (1.0 - p);
      cy = (tl.y + k * (br.y - tl.y)) * p + cy * (1.0 - p);
    }
  }
  return {std::trunc(cx), std::trunc(cy)};
}

/*
 * Gives a pixel the luma of the colour while keeping the pixel's own offsets from grey, shrunk
 * where they would leave 0..1. The pixel is overwritten in place and its alpha is untouched.
 */
#include "pixelops/processmap/ApplyPixelColor.h"

#include <algorithm>
#include <cmath>


namespace {

float Luma(float r, float g, float b) { return (77.0f * r + 150.0f * g + 29.0f * b) / 256.0f; }

// On fractions of white.
void ApplyColour(float& r, float& g, float& b, float cr, float cg, float cb) {
  const float lp = Luma(r, g, b), lc = Luma(cr, cg, cb);
  const float lcClamped = std::clamp(lc, 0.0f, 1.0f);
  float d[3] = {r - lp, g - lp, b - lp};
  float kMin = 1.0f;
  for (float v : d) {
    float k = 1.0f;
    // v is above 0 here, as the clamped luma is at most 1. Luma 0.9 with offset 0.4 gives k =
    // 0.25.
    if (lcClamped + v > 1.0f) k = (1.0f - lcClamped) / v;
    else if (lcClamped + v < 0.0f) k = -lcClamped / v;
    kMin = std::min(kMin, k);
  }
  // One factor for all three offsets keeps their proportions, and so the hue.
  if (kMin < 1.0f)
    for (float& v : d) v *= kMin;
  // Shifts the base so that the result, weighted 0.3, 0.59 and 0.11, comes to lc.
  const float l = lc - (0.3f * d[0] + 0.59f * d[1] + 0.11f * d[2]);
  r = d[0] + l;
  g = d[1] + l;
  b = d[2] + l;
}

}  // namespace

void ApplyPixelColor(BuildTraits::Base& pixel, const BuildTraits::Base& colour) {
#if defined(KRV_BUILD_FLOAT)
  ApplyColour(pixel.red, pixel.green, pixel.blue, colour.red, colour.green, colour.blue);
#else
  // The integer builds work on fractions of their white and round back.
  const float white = float(BuildTraits::kWhite);
  float r = pixel.red / white, g = pixel.green / white, b = pixel.blue / white;
  ApplyColour(r, g, b, colour.red / white, colour.green / white, colour.blue / white);
  const auto channel = [white](float v) { return BuildTraits::Channel(std::lround(std::clamp(v, 0.0f, 1.0f) * white)); };
  pixel.red = channel(r);
  pixel.green = channel(g);
  pixel.blue = channel(b);
#endif
}

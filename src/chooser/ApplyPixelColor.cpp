/*
 * Recolours a pixel by splitting it into its luma and three offsets from that luma, then adding
 * the offsets to the reference colour's luma. The float overload hands its channels straight to
 * ApplyColour and may return values outside 0..1, while the integer overloads go through fractions
 * of white in ApplyInteger, which clamps and rounds.
 */
#include "chooser/ApplyPixelColor.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "image/PixelTraits.h"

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
    // With a reference luma of 0.8, an offset of 0.5 gives 0.2 / 0.5 = 0.4. The smallest factor
    // then scales all three offsets, which keeps their ratios.
    if (lcClamped + v > 1.0f) k = (1.0f - lcClamped) / v;
    else if (lcClamped + v < 0.0f) k = -lcClamped / v;
    kMin = std::min(kMin, k);
  }
  if (kMin < 1.0f)
    for (float& v : d) v *= kMin;
  // Takes out whatever luma the offsets still carry. lc is unclamped here, so a reference brighter
  // than white stays brighter.
  const float l = lc - (0.3f * d[0] + 0.59f * d[1] + 0.11f * d[2]);
  r = d[0] + l;
  g = d[1] + l;
  b = d[2] + l;
}

template <typename P>
void ApplyInteger(P& pixel, const P& colour) {
  using T = PixelTraits<typename std::conditional<sizeof(P) == 4, Pix32, Pix64>::type>;
  const float white = float(T::kWhite);
  float r = pixel.red / white, g = pixel.green / white, b = pixel.blue / white;
  ApplyColour(r, g, b, colour.red / white, colour.green / white, colour.blue / white);
  const auto channel = [white](float v) {
    return static_cast<typename T::Channel>(std::lround(std::clamp(v, 0.0f, 1.0f) * white));
  };
  pixel.red = channel(r);
  pixel.green = channel(g);
  pixel.blue = channel(b);
}

}  // namespace

void ApplyPixelColor(PixFloatBase& pixel, const PixFloatBase& colour) {
  ApplyColour(pixel.red, pixel.green, pixel.blue, colour.red, colour.green, colour.blue);
}

void ApplyPixelColor(Pix32Base& pixel, const Pix32Base& colour) { ApplyInteger(pixel, colour); }
void ApplyPixelColor(Pix64Base& pixel, const Pix64Base& colour) { ApplyInteger(pixel, colour); }

/*
 * Samples the source at a single map point, either mixing the four surrounding pixels with 8-bit
 * weights or taking one rounded position. Neither function keeps state, and both do their own
 * bounds checks, so callers can pass points that lie anywhere.
 */
#include "resample/distort/DistortionPointSampler.h"

#include <cstdint>

#include "resample/area/BaseResample.h"

namespace {

struct Neighbour {
  Pix pixel = Pix::Transparent;
  // True when the pixel holds a usable colour, its own or a borrowed one.
  bool inside = false;
};

// A neighbour outside the source takes its partner's colour with alpha 0.
void LendColour(Neighbour& outside, const Neighbour& partner) {
  if (outside.inside || !partner.inside) return;
  outside.pixel = partner.pixel;
  outside.pixel.alpha = 0;
  outside.inside = true;  // it can lend on in turn
}

}  // namespace

Pix DistortionBilinearPoint(const BaseResample& source, Fixed24Point p) {
  // The shift rounds down and the mask gives the matching remainder, also for negatives: -64
  // becomes column -1 with fraction 192, so column 0 gets three quarters of the weight.
  const int32_t x = p.h >> 8, y = p.v >> 8;
  const int32_t width = source.PixelWidth(), height = source.PixelHeight();
  if (x < -1 || y < -1 || x >= width || y >= height) return Pix::Transparent;
  const int32_t fx = p.h & 255, fy = p.v & 255;
  Neighbour n[4];  // upper-left, upper-right, lower-left, lower-right
  for (int k = 0; k < 4; ++k) {
    const int32_t column = x + (k & 1), row = y + (k >> 1);
    if (column >= 0 && column < width && row >= 0 && row < height) n[k] = {source.Row(row)[column], true};
  }
  const bool upperRow = n[0].inside || n[1].inside, lowerRow = n[2].inside || n[3].inside;
  // Lending runs along rows first, then between rows. At the upper-left corner only the
  // lower-right neighbour is real: it lends to the lower-left one, and then both can lend upwards.
  LendColour(n[0], n[1]);
  LendColour(n[1], n[0]);
  LendColour(n[2], n[3]);
  LendColour(n[3], n[2]);
  if (!upperRow) {
    LendColour(n[0], n[2]);
    LendColour(n[1], n[3]);
  }
  if (!lowerRow) {
    LendColour(n[2], n[0]);
    LendColour(n[3], n[1]);
  }
  // Deriving the weights from one truncated product keeps their sum at exactly 256. Fractions 128
  // and 64 give both = 32 and the weights 96, 96, 32 and 32.
  const int32_t both = (fx * fy) >> 8;
  const int32_t weight[4] = {256 - fx - fy + both, fx - both, fy - both, both};
  Pix out;
#if defined(KRV_BUILD_FLOAT)
  float a = 0, r = 0, g = 0, b = 0;
  for (int k = 0; k < 4; ++k) {
    const float w = static_cast<float>(weight[k]) * (1.0f / 256.0f);
    a += w * n[k].pixel.alpha;
    r += w * n[k].pixel.red;
    g += w * n[k].pixel.green;
    b += w * n[k].pixel.blue;
  }
  out.alpha = a;
  out.red = r;
  out.green = g;
  out.blue = b;
#else
  // Starting at 128, half of the divisor 256, makes the final shift round to nearest.
  int64_t a = 128, r = 128, g = 128, b = 128;
  for (int k = 0; k < 4; ++k) {
    a += int64_t(weight[k]) * n[k].pixel.alpha;
    r += int64_t(weight[k]) * n[k].pixel.red;
    g += int64_t(weight[k]) * n[k].pixel.green;
    b += int64_t(weight[k]) * n[k].pixel.blue;
  }
  using Channel = BuildTraits::Channel;
  out.alpha = static_cast<Channel>(a >> 8);
  out.red = static_cast<Channel>(r >> 8);
  out.green = static_cast<Channel>(g >> 8);
  out.blue = static_cast<Channel>(b >> 8);
#endif
  return out;
}

// Adding 128 before dividing by 256 rounds to a pixel: 383 gives 1 and 384 gives 2. The sum is
// taken in 64 bits so that a point near the 32-bit limit can't overflow.
Pix DistortionNearestPoint(const BaseResample& source, Fixed24Point p) {
  // Divisions truncating toward zero: points up to half a pixel before the source still
  // land on its first row or column.
  const int64_t row = (int64_t(p.v) + 128) / 256, column = (int64_t(p.h) + 128) / 256;
  if (row < 0 || column < 0 || row >= source.PixelHeight() || column >= source.PixelWidth()) return Pix::Transparent;
  return source.Row(int32_t(row))[column];
}

/*
 * Copies the image's alpha into a map, blurs the map onto itself and writes it back through the
 * same inset, so each value returns to the pixel it came from.
 */
#include "pixelops/channel/BlurAlpha.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "image/PixWorld.h"
#include "pixelops/channel/ProcessMapBlurring.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "host/Host.h"

namespace {

// Maps beyond this many cells are refused as out of memory rather than attempted.
constexpr int64_t kMaxMapCells = int64_t(1) << 31;

// The cap at 1e9 keeps the caller's sums within int64_t, so a tiny divisor still ends in its size
// test; a zero or negative radius gives no margin. Radius 512 with divisor 1 gives ceil(3.08) = 4.
int64_t Pad(double radius256, double divisor) {
  const double p = std::ceil(radius256 * double(TriangleProcessMapBlurring::kRadiusWidening) / (divisor * 256.0));
  return p > 0.0 ? (p < 1e9 ? int64_t(p) : int64_t(1e9)) : 0;
}

}  // namespace

void BlurAlpha(const PixWorld& image, int horizontal, int vertical, unsigned char fields, bool pad, Host* host) {
  const int64_t width = image.GetWidth(), height = image.GetHeight();
  if (width <= 0 || height <= 0 || !image.GetBaseAddress()) return;
  int64_t padH = 0, padV = 0;
  if (pad) {
    const float aspect = host ? host->GetPixelAspect() : 1.0f;
    padH = Pad(horizontal, aspect > 0.0f ? aspect : 1.0);
    padV = Pad(fields ? (vertical >> 1) : vertical, 1.0);
  }
  const int64_t rows = height + 2 * padV, columns = width + 2 * padH;
  // With 32767 as the ceiling neither pad can exceed 16383, so the int16_t casts of the inset lose
  // nothing.
  if (rows > INT16_MAX || columns > INT16_MAX || rows * columns > kMaxMapCells) throw std::bad_alloc();
  ChannelProcessMap map(int(rows), int(columns), fields != 0, true);
  const ShortRect inset{int16_t(padV), int16_t(padH), int16_t(padV), int16_t(padH)};
  map.MakeChannelMap(image, kMapChannelAlpha, inset, false);
  GetProcessMapBlurring().BlurMapToMap(map, float(horizontal) / 256.0f, float(vertical) / 256.0f, host, fields != 0);
  map.SetAlphaWithInset(image, inset);
}

/*
 * Binds the pixel-generic kernels to the build's Pix type; the whole-image function converts its
 * thresholds once, then runs the line kernel over each shared row.
 */
#include "pixelops/blend/ThresholdMix.h"

#include <algorithm>

#include "image/PixWorld.h"
#include "pixelops/blend/RoundingHelpers.h"
#include "pixelops/blend/ThresholdMixForms.h"

void MixAmbientLight(Pix* line, int count, int ambient) { ThresholdMixForms::MixAmbient<Pix>(line, count, ambient); }

void MixLineThreshold(const Pix* source, Pix* result, int count, ApplyAmount low, ApplyAmount high) {
  ThresholdMixForms::MixLine<Pix>(source, result, count, low, high);
}

ApplyAmount ThresholdFrom255Scale(float v) {
#if defined(KRV_BUILD_FLOAT)
  return BlendRounding::NanToZero(v) / 255.0f;
#elif defined(KRV_BUILD_8BIT)
  // 255 stays 255, short of the 256 that turns the limit off, so MixLine still clamps to +-255.
  return BlendRounding::RoundToNearest(v);
#else
  // 255 gives exactly 32768, where MixLine skips its limit; 128 gives 16448.25, rounded to 16448.
  return BlendRounding::RoundToNearest(v * 32768.0f / 255.0f);
#endif
}

void MixPixMapsThreshold(const PixWorld& source, const PixWorld& result, float low, float high) {
  // With either base address null, the result is left as it was.
  if (!source.GetBaseAddress() || !result.GetBaseAddress()) return;
  const long rows = std::min(source.GetHeight(), result.GetHeight());
  const int width = int(std::min(source.GetWidth(), result.GetWidth()));
  const ApplyAmount lo = ThresholdFrom255Scale(low), hi = ThresholdFrom255Scale(high);
  for (long y = 0; y < rows; ++y)
    MixLineThreshold(source.Line(int(y)).pixels, result.Line(int(y)).pixels, width, lo, hi);
}

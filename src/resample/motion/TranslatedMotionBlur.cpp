/*
 * Averages a line over several shifted positions: each mapper's line goes into a shared scratch
 * line, is added to the accumulators weighted by alpha, and the sums are mixed down once at the
 * end.
 */
#include "resample/motion/TranslatedMotionBlur.h"

#include "resample/geometry/TranslationClass.h"

#if !defined(KRV_BUILD_FLOAT)

bool ResampleOptimizedMotionBlur2DLine(RectangleMapper* const* mappers, int sampleCount, const PixWorld& source,
                                       DisplaceLineSettings settings, int line, Pix* out, int length,
                                       std::vector<Pix>& sampleLine, MotionBlurPixelLine& sums) {
  if (sampleCount <= 0 || length <= 0 || sums.Count() != length) return false;
  for (int k = 0; k < sampleCount; ++k)
    if (mappers[k]->mKind == kMapperGeneral) return false;
  // The scratch line is reused, so without clearing, pixels outside one sample's source would
  // still hold the previous sample's colours and be added again.
  settings.severalSamples = true;
  if (sampleLine.size() < size_t(length)) sampleLine.resize(size_t(length));
  sums.Reset();
  MotionBlurPixel* acc = sums.Pixels();
  for (int k = 0; k < sampleCount; ++k) {
    ResampleTranslatedLine(*mappers[k], source, settings, line, sampleLine.data(), length);
    for (int x = 0; x < length; ++x) {
      const Pix& p = sampleLine[size_t(x)];
      if (p.alpha == 0) continue;
      const float a = float(p.alpha);
      MotionBlurPixel& s = acc[x];
      s.red += a * float(p.red);
      s.green += a * float(p.green);
      s.blue += a * float(p.blue);
      s.alpha += a;
      s.weight += a;
    }
  }
  sums.MixDown(out, sampleCount);
  return true;
}

#endif

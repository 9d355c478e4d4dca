#pragma once

#include <vector>

#include "resample/motion/TranslatedLine.h"
#include "resample/records/MotionBlurPixel.h"

#if !defined(KRV_BUILD_FLOAT)

// Motion blur of samples that are all pure translations: each sample's line is rendered by
// its displacer into the scratch line and accumulated by alpha; the mix-down divides the
// alpha by the number of samples, so a pixel covered at k of n samples gets alpha k/n.
// `settings.severalSamples` is forced on (uncovered pixels of a sample count as transparent).
// `sums` holds exactly `length` accumulators. Returns false, writing nothing, when one of the
// mappers is of the general kind or the sizes do not fit.
bool ResampleOptimizedMotionBlur2DLine(RectangleMapper* const* mappers, int sampleCount, const PixWorld& source,
                                       DisplaceLineSettings settings, int line, Pix* out, int length,
                                       std::vector<Pix>& sampleLine, MotionBlurPixelLine& sums);

#endif

/*
 * Applies the curve with one filter pass from source to destination, then lets a mixer put source
 * channels back according to the output choice. The table has to be made before the pass that
 * reads it, and the mixer has to come last because it works over what the curve wrote.
 */
#include "pixelops/filter/LevelsGamma.h"

#include "pixelops/filter/ChannelMixer.h"
#include "pixelops/filter/PixelFilter.h"

bool LevelsGamma(Host* host, const PixWorld& source, const PixWorld& destination, const PixWorld& third,
                 const PcParms*, float skip, float inBlack, float inWhite, float gamma, float outBlack,
                 float outWhite, OutputChannelChoice choice, unsigned char flag, AEHost*, const ShortRect* limit,
                 LevelsClipping low, LevelsClipping high) {
  if (!source.GetBaseAddress() || !destination.GetBaseAddress()) return false;
  bool stopped = false;
  {
    PixelFilter filter(source, destination, third, 0.0f, PixelFilter::kLevelsKind, flag != 0,
                       choice == kOutputAlpha, limit);
    filter.MakeLGLookup(inBlack, inWhite, gamma, outBlack, outWhite, choice, low, high);
    // The negated test lets a NaN skip apply the curve. SetLevels repeats the table's values
    // because the float build computes colours outside the table from them.
    if (!(skip > 0)) {
      filter.SetLevels(inBlack, inWhite, gamma, outBlack, outWhite, low, high);
      if (choice == kOutputAlpha) stopped = filter.DoAlphaLookup(host);
#if defined(KRV_BUILD_FLOAT)
      else stopped = filter.DoProcessingForFloat(host, PixelFilter::kLevelsStrip);
#else
      else stopped = filter.DoRGBLookup(host);
#endif
    }
  }
  if (!stopped && choice != kOutputAllColours) {
    ChannelMixer mixer(source, destination, third, choice);
    mixer.CopySource();
  }
  return stopped;
}

#include "pixelops/convolve/ConvolutionApply.h"

#include <algorithm>
#include <cmath>

#include "image/PixWorldServices.h"
#include "pixelops/blend/PixMapApply.h"

namespace {

// A share of 1 (0..1) in the build's amount units, limited to 0..full; NaN gives 0.
ApplyAmount AmountFromShare(float share) {
  if (!(share > 0.0f)) return ApplyAmount(0);
  const float s = std::min(share, 1.0f);
#if defined(KRV_BUILD_FLOAT)
  return s;
#else
  return ApplyAmount(std::lround(double(s) * double(kApplyAmountFull)));
#endif
}

// The convolution lab gives its two amounts on a 0..256 scale (256: full), whatever the build.
void ApplyConvolutionResult(Host*, const PixWorld& source, const PixWorld& destination, int applyMode, float a,
                            float b) {
  if (applyMode < 0 || applyMode >= kApplyModeCount) throw kImageParamErr;
  PixMapApply apply(source, destination, PixelApplyMode(applyMode), AmountFromShare(a / 256.0f),
                    AmountFromShare(b / 256.0f), 0);
  apply.Apply(false);
}

// Amount and threshold arrive as shares of 1 (the filter's 0..255 over 256); the choosers
// weigh the sharpening through their maps.
void ApplyUnsharpResult(Host*, const PixWorld& source, const PixWorld& destination, float amount, float threshold,
                        int chooserOption, ChooserWeightSource* const* choosers, int chooserCount,
                        const ShortRect& area) {
  const auto option = UnSharpPixelChooserOption(std::clamp(chooserOption, 0, 2));
  PixMapApply apply(source, destination, UnsharpSettings{AmountFromShare(amount), AmountFromShare(threshold)}, option,
                    choosers, choosers ? chooserCount : 0, &area);
  apply.ApplyUnSharpMask();
}

}  // namespace

ConvolutionServices WithConvolutionApply(ConvolutionServices services) {
  services.pixMapApply = &ApplyConvolutionResult;
  services.unsharpApply = &ApplyUnsharpResult;
  return services;
}

#pragma once

#include <cstdint>

#include "filters/blur/common/BlurPassPlan.h"
#include "image/render/BaseGenericXYParams.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "shell/host/ProgressReporter.h"
#include "shell/host/ReporterPassProgress.h"

class FilterShell;
class Host;
class PixWorld;

namespace ChannelBlurFilterNS {

// The parameters the renderer reads from the key frame.
inline constexpr uint32_t kBlurTypeID = 0x8F0001;
inline constexpr uint32_t kLinkVerticalID = 0x8F0003;
inline constexpr uint32_t kRedHorizontalID = 0x8F0006;  // the eight amounts follow in mAmount's order
inline constexpr uint32_t kPremultiplyAlphaID = 0x840024;

// "Blur Type" items as they reach the key frame.
using blurfamily::BlurType;
using blurfamily::kBlurBox;
using blurfamily::kBlurFast;
using blurfamily::kBlurGaussian;

// Indices into mAmount: each channel's horizontal amount, then its vertical one.
enum ChannelBlurAmount : int {
  kRedHorizontal = 0,
  kRedVertical,
  kGreenHorizontal,
  kGreenVertical,
  kBlueHorizontal,
  kBlueVertical,
  kAlphaHorizontal,
  kAlphaVertical,
  kAmountCount
};

// One render's settings, filled by the renderer from the key frame: amounts in pixels of the
// render (scaled by downsampling, pixel aspect and fields), and the progress the passes report
// through.
class ChannelBlurParams : public BaseGenericXYParams {
 public:
  ChannelBlurParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the same scales from the host, progress reported nowhere.
  ChannelBlurParams(Host* host, const PixWorld& dest);

  // The passes' view of the reporter (which throws 517 when the user stops).
  PassProgress* Progress() { return &mPassProgress; }

  int32_t mBlurType = kBlurGaussian;
  float mAmount[kAmountCount] = {};
  bool mPremultiply = true;
  ProgressReporter mProgress;

 private:
  ReporterPassProgress mPassProgress{mProgress};
};

}  // namespace ChannelBlurFilterNS

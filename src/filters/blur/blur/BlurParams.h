#pragma once

#include <cstdint>

#include "filters/blur/common/BlurPassPlan.h"
#include "image/render/BaseGenericXYParams.h"
#include "shell/host/ProgressReporter.h"
#include "shell/host/ReporterPassProgress.h"

class FilterShell;
class Host;
class PixWorld;

namespace KRVBlurFilterNS {

// The parameters the renderer reads from whatever key frame it is given.
inline constexpr uint32_t kBlurTypeID = 0x8F0001;
inline constexpr uint32_t kChannelID = 0x8F0002;
inline constexpr uint32_t kLinkVerticalID = 0x8F0003;
inline constexpr uint32_t kHorizontalID = 0x8F0004;
inline constexpr uint32_t kVerticalID = 0x8F0005;

// The popups' items, as every filter with these controls lists them.
inline constexpr const char* kBlurTypeItems = "Box|Fast|Gaussian";
inline constexpr const char* kChannelItems =
    "Luminance|Chroma|In Phase Chrominance|Quadrature Chrominance|(-|RGBA|RGB|Red|Green|Blue|Alpha";

// "Blur Type" items as they reach the key frame.
using blurfamily::BlurType;
using blurfamily::kBlurBox;
using blurfamily::kBlurFast;
using blurfamily::kBlurGaussian;
// "Channel" items; 4 is the popup's separator.
enum BlurChannel : int32_t {
  kLuminance = 0,
  kChroma = 1,
  kInPhase = 2,
  kQuadrature = 3,
  kSeparator = 4,
  kRGBA = 5,
  kRGB = 6,
  kRed = 7,
  kGreen = 8,
  kBlue = 9,
  kAlpha = 10,
};

// One render's settings, filled by the renderer: amounts in pixels of the render, and the
// progress every pass reports through.
class BlurParams : public BaseGenericXYParams {
 public:
  BlurParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the host's scales, progress reported nowhere.
  BlurParams(Host* host, const PixWorld& dest);

  PassProgress* Progress() { return &mPassProgress; }

  int32_t mBlurType = kBlurGaussian;
  int32_t mChannel = kRGBA;
  float mHorizontal = 0.0f;
  float mVertical = 0.0f;
  ProgressReporter mProgress;

 private:
  ReporterPassProgress mPassProgress{mProgress};
};

}  // namespace KRVBlurFilterNS

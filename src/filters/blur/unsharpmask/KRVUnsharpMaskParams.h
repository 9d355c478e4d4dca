#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"
#include "shell/host/ProgressReporter.h"

class FilterShell;
class Host;
class PixWorld;

namespace KRVUnsharpMaskFilterNS {

// The parameters the renderer reads from the key frame.
inline constexpr uint32_t kChannelID = 0x8F0018;
inline constexpr uint32_t kAmountID = 0x8F0019;
inline constexpr uint32_t kThresholdID = 0x8F001A;
inline constexpr uint32_t kLinkVerticalID = 0x8F0003;
inline constexpr uint32_t kHorizontalRadiusID = 0x8F0004;
inline constexpr uint32_t kVerticalRadiusID = 0x8F0005;
inline constexpr uint32_t kReduceFlickerID = 0x840025;

// "Channel" items as they reach the key frame.
enum UnsharpChannel : int32_t { kRGB = 0, kRGBA = 1, kRed = 2, kGreen = 3, kBlue = 4, kAlpha = 5 };

// One render's settings, filled by the renderer from the key frame.
class KRVUnsharpMaskParams : public BaseGenericXYParams {
 public:
  KRVUnsharpMaskParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the host's scales, progress reported nowhere.
  KRVUnsharpMaskParams(Host* host, const PixWorld& dest);

  int32_t mChannelMode = kRGB;
  float mHorizontalRadius = 0.0f;  // triangle radius of each of the two blurs, render pixels
  float mVerticalRadius = 0.0f;
  float mAmount = 0.0f;          // "Amount" / 100
  float mThresholdRatio = 0.0f;  // "Threshold" / amount: the threshold before amplification
  ProgressReporter mProgress;
};

}  // namespace KRVUnsharpMaskFilterNS

// "KRV Threshold RGB Dissolve": the layer dissolves into "Layer to Reveal" on the effect
// dissolves' road while R, G and B are each thresholded against their own level (or all
// against the red one while locked), rising on the outgoing layer and falling on the
// incoming one (or rising and falling on the dissolved picture).
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/thresholddissolve/ThresholdDissolveBase.h"

namespace ThresholdRGBDissolveFilterNS {

inline constexpr int32_t kFilterID = 456;
inline constexpr uint32_t kLockThresholdsID = 0x7C0002;  // "Lock Thresholds"
inline constexpr uint32_t kRedThresholdID = 0x7C0003;    // "Red Threshold"
inline constexpr uint32_t kGreenThresholdID = 0x7C0004;  // "Green Threshold"
inline constexpr uint32_t kBlueThresholdID = 0x7C0005;   // "Blue Threshold"
inline constexpr uint32_t kInvertRedID = 0x7C000A;       // "Invert Red Channel"
inline constexpr uint32_t kInvertGreenID = 0x7C000B;     // "Invert Green Channel"
inline constexpr uint32_t kInvertBlueID = 0x7C000C;      // "Invert Blue Channel"

std::span<const AEParamInfo> sParamArray();
extern const int32_t kThresholdEZModeControls[20];
extern const int32_t kThresholdRGBDissolveCheckOutParams[1];

class ThresholdRGBDissolveFilter : public ThresholdDissolveBase {
 public:
  ThresholdRGBDissolveFilter();
  ~ThresholdRGBDissolveFilter() override;

 protected:
  void FillThresholdParams(ThresholdParams& params) override;
  // Green and blue greyed out while "Lock Thresholds" is on; their values stay.
  void EnableOwnControls() override;
};

}  // namespace ThresholdRGBDissolveFilterNS

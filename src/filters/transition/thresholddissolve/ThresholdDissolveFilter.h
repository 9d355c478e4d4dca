// "KRV Threshold Dissolve": the layer dissolves into "Layer to Reveal" on the effect
// dissolves' road while one measure of each pixel (or each of R, G and B) is thresholded
// against one level with a softness, rising on the outgoing layer and falling on the
// incoming one (or rising and falling on the dissolved picture).
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/thresholddissolve/ThresholdDissolveBase.h"

namespace ThresholdDissolveFilterNS {

inline constexpr int32_t kFilterID = 455;
inline constexpr uint32_t kThresholdLevelID = 0x7C0001;  // "Threshold", the level slider
inline constexpr uint32_t kThresholdModeID = 0x7C0008;   // "Threshold", the measure popup
inline constexpr uint32_t kInvertID = 0x7C0009;          // "Invert"

std::span<const AEParamInfo> sParamArray();
extern const int32_t kThresholdEZModeControls[20];
extern const int32_t kThresholdDissolveCheckOutParams[1];

class ThresholdDissolveFilter : public ThresholdDissolveBase {
 public:
  ThresholdDissolveFilter();
  ~ThresholdDissolveFilter() override;

 protected:
  void FillThresholdParams(ThresholdParams& params) override;
};

}  // namespace ThresholdDissolveFilterNS

// The obsolete "KRV Threshold" of older projects: a hard threshold in 0..256 units on the
// luminance or on each colour channel, no softness and no apply mode.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"
#include "pixelops/threshold/Threshold.h"

namespace ThresholdFilterObsNS {

inline constexpr int32_t kFilterID = 306;
inline constexpr uint32_t kThresholdID = 1;
inline constexpr uint32_t kMeasureID = 2;  // also named "Threshold"
inline constexpr uint32_t kInvertID = 3;
inline constexpr uint32_t kMixID = 4;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ThresholdFilter : public ColorCorrectionFilter {
 public:
  ThresholdFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  // The old mix runs 0 to 1.
  float MixWithOriginalAmount() override;

  // The record the threshold pass gets from the old controls.
  ThresholdParams ReadThresholdParams();
};

}  // namespace ThresholdFilterObsNS

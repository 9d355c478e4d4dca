// "KRV Threshold": measures each pixel (luminance, lightness, saturation, a colour channel, the
// three channels apart, or alpha), ramps it from 0 below the threshold to 1 above, and may lay
// the result over the source in one of the apply modes.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"
#include "filters/common/ApplyModeComposite.h"
#include "pixelops/threshold/Threshold.h"

namespace ThresholdFilterNS {

inline constexpr int32_t kFilterID = 188;

inline constexpr uint32_t kThresholdID = 0x7C0001;
inline constexpr uint32_t kSoftnessID = 0x7C0006;
inline constexpr uint32_t kClampSoftnessID = 0x7C0007;
inline constexpr uint32_t kMeasureID = 0x7C0008;  // also named "Threshold"
inline constexpr uint32_t kInvertID = 0x7C0009;
using applymode::kApplyMixID;
using applymode::kApplyModeID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ThresholdFilter : public ColorCorrectionFilter {
 public:
  ThresholdFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The alpha measures write alpha.
  bool WouldPreserveOpacity() override;

  // The record the threshold pass gets from the controls.
  ThresholdParams ReadThresholdParams();
};

}  // namespace ThresholdFilterNS

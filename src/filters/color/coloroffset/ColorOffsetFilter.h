// "KRV Color Offset": shifts each colour channel around its range by an angle, wrapping,
// folding or phase-shifting what leaves it; the Beat Reactor may drive the three offsets.
// Alpha unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/coloroffset/ColorOffsetRenderer.h"
#include "filters/color/common/ReactiveColorFilter.h"

namespace ColorOffsetFilterNS {

inline constexpr int32_t kFilterID = 212;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kRedOffsetID, kGreenOffsetID, kBlueOffsetID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ColorOffsetFilter : public ReactiveColorFilter {
 public:
  ColorOffsetFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using ColorCorrectionFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};

}  // namespace ColorOffsetFilterNS

// "KRV Directional Blur": blurs evenly along a line of a direction and length centred on each
// pixel, or smears it into a fading one-sided trail; the Beat Reactor may drive the length.
#pragma once

#include <cstdint>
#include <span>

#include "filters/blur/common/SmearBlurFilter.h"
#include "filters/blur/directional/DirectionalBlurParams.h"
#include "filters/common/WithBeatReactor.h"

namespace DirectionalBlurFilterNS {

inline constexpr int32_t kFilterID = 219;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kBlurLengthID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class DirectionalBlurFilter : public WithBeatReactor<SmearBlurFilter> {
 public:
  DirectionalBlurFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_OutFlags GetMyOutFlags() const override { return OutFlagsForIntegratedAudio(0x100004, this); }
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};

}  // namespace DirectionalBlurFilterNS

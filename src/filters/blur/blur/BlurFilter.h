// "KRV Blur": blurs by separate horizontal and vertical amounts with a box, fast or Gaussian
// kind, on the colour channels or on the luma or chroma of a YIQ form; the Beat Reactor may
// drive both amounts.
#pragma once

#include <cstdint>
#include <span>

#include "filters/blur/blur/BlurParams.h"
#include "filters/blur/common/BlurSharpenFilter.h"
#include "filters/common/WithBeatReactor.h"

namespace KRVBlurFilterNS {

inline constexpr int32_t kFilterID = 216;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kHorizontalID, kVerticalID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class BlurFilter : public WithBeatReactor<BlurSharpenFilter> {
 public:
  BlurFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_OutFlags GetMyOutFlags() const override { return OutFlagsForIntegratedAudio(0x100004, this); }
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Whether the Beat Reactor is on and one of its apply slots names "Vertical".
  bool driveVertical();

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};

}  // namespace KRVBlurFilterNS

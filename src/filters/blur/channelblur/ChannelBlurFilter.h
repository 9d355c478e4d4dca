// "KRV Channel Blur": blurs red, green, blue and alpha each by its own horizontal and vertical
// amount, with a box, fast or Gaussian kind, optionally between a premultiplication and an
// un-premultiplication by alpha.
#pragma once

#include <cstdint>
#include <span>

#include "filters/blur/channelblur/ChannelBlurParams.h"
#include "filters/blur/common/BlurSharpenFilter.h"

namespace ChannelBlurFilterNS {

inline constexpr int32_t kFilterID = 217;

// The filter's own parameters beyond those the renderer reads.
static_assert(kLinkVerticalID == blurfamily::kLinkVerticalID);
inline constexpr uint32_t kRedVerticalID = 0x8F0007;
inline constexpr uint32_t kGreenHorizontalID = 0x8F0008;
inline constexpr uint32_t kGreenVerticalID = 0x8F0009;
inline constexpr uint32_t kBlueHorizontalID = 0x8F000A;
inline constexpr uint32_t kBlueVerticalID = 0x8F000B;
inline constexpr uint32_t kAlphaHorizontalID = 0x8F000C;
inline constexpr uint32_t kAlphaVerticalID = 0x8F000D;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ChannelBlurFilter : public BlurSharpenFilter {
 public:
  ChannelBlurFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace ChannelBlurFilterNS

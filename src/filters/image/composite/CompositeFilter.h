// "KRV Composite": a second layer ("Mix Layer") composited with the filter's own layer in one
// of 35 transfer modes at an opacity, optionally transferring the composite's alpha, then
// mixed back with the source through the pixel chooser and "Mix with Original". A missing
// "Mix Layer" composites the layer with itself.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/common/ImageFamilyFilter.h"

namespace KRVCompositeFilterNS {

inline constexpr int32_t kFilterID = 252;

inline constexpr uint32_t kMixLayerID = 0x7E000C;
inline constexpr uint32_t kOpacityID = 0x7E0009;
inline constexpr uint32_t kTransferModeID = 0x7E000A;
inline constexpr uint32_t kTransferAlphaID = 0x7E000B;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class CompositeFilter : public ImageFamilyFilter {
 public:
  CompositeFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // The opacity handle while "Show Overlay Controls" is on.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace KRVCompositeFilterNS

// "KRV Bulge": swells or pinches the layer inside an ellipse around "Center" by a radial
// profile whose strength is "Depth"; outside the ellipse the source stays as it is. The Beat
// Reactor may drive "Height", "Depth" and the centre.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"

namespace KRVBulgeFilterNS {

inline constexpr int32_t kFilterID = 225;

inline constexpr uint32_t kCenterID = 0x8E0059;  // Y under the next identifier
inline constexpr uint32_t kCenterYID = 0x8E005A;
inline constexpr uint32_t kWidthFollowsHeightID = 0x8E005B;
inline constexpr uint32_t kHeightID = 0x8E005C;
inline constexpr uint32_t kWidthID = 0x8E005D;
inline constexpr uint32_t kDepthID = 0x8E005E;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kHeightID, kDepthID, kCenterID, kCenterYID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class KRVBulgeFilter : public ReactiveDistortMember<KRVBulgeFilter> {
 public:
  KRVBulgeFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace KRVBulgeFilterNS

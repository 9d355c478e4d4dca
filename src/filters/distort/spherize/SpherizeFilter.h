// "KRV Spherize": the layer inside an ellipse around "Center" mapped as if it lay on a
// sphere, bulged for positive "Depth %" and pinched for negative; outside the ellipse the
// source stays, or turns transparent with "Clip to Sphere".
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"

namespace SpherizeFilterNS {

inline constexpr int32_t kFilterID = 236;

inline constexpr uint32_t kCenterID = 0x8E0022;  // Y under the next identifier
inline constexpr uint32_t kWidthFollowsHeightID = 0x8E0024;
inline constexpr uint32_t kClipToSphereID = 0x8E0025;
inline constexpr uint32_t kHeightID = 0x8E0026;
inline constexpr uint32_t kWidthID = 0x8E0027;
inline constexpr uint32_t kDepthID = 0x8E0028;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SpherizeFilter : public DistortFilter {
 public:
  SpherizeFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace SpherizeFilterNS

// "KRV Lens": the layer seen through a round lens around "Center", drawn toward the centre
// (or pushed away) by the square of the distance; outside the lens the output is transparent.
// The Beat Reactor may drive the centre and "Undistort".
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"

namespace LensFilterNS {

inline constexpr int32_t kFilterID = 230;

inline constexpr uint32_t kCenterID = 0x8E000F;  // Y under the next identifier
inline constexpr uint32_t kCenterYID = 0x8E0010;
inline constexpr uint32_t kSizeID = 0x8E0011;
inline constexpr uint32_t kConvergenceID = 0x8E0012;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kCenterID, kCenterYID, distortfamily::kUndistortID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class LensFilter : public ReactiveDistortMember<LensFilter> {
 public:
  LensFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace LensFilterNS

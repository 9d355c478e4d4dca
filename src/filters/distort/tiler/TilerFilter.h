// "KRV Tiler": the layer repeated as an endless grid of scaled tiles from "Center", with
// mirrored or turned alternate tiles, cleared checkers, a softer averaging box and a blend
// with the original. The Beat Reactor may drive the scale, the centre and "Undistort"; the
// tracker drives "Center" alone.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"
#include "filters/distort/tiler/TilerParamIds.h"

namespace TilerFilterNS {

// The parameters the Beat Reactor may drive, by "Apply Parameter" item; "Scale Y" follows
// "Scale X" while "Lock Scale" is on.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kScaleXID, kCenterID, kCenterYID, distortfamily::kUndistortID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class TilerFilter : public ReactiveDistortMember<TilerFilter> {
 public:
  TilerFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace TilerFilterNS

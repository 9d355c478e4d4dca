// "KRV Bender": bends the layer about the line from "Point A" to "Point B" by one of ten
// shapes. The Beat Reactor may drive "Bend" and the two points; a tracker may drive either
// point or the chooser's.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/bender/BenderParamIds.h"
#include "filters/distort/common/DistortFilter.h"

namespace BenderFilterNS {

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kBendID, kPointAID, kPointAYID, kPointBID, kPointBYID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class BenderFilter : public ReactiveDistortMember<BenderFilter> {
 public:
  BenderFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace BenderFilterNS

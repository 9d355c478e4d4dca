// "KRV Split": tears the layer open along the segment from "Point A" to "Point B", the gap
// widest at the segment's middle. The Beat Reactor may drive "Split" and the two points; a
// tracker may drive either point or the chooser's.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"
#include "filters/distort/split/SplitParamIds.h"

namespace SplitFilterNS {

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kSplitID, kPointAID, kPointAYID, kPointBID, kPointBYID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SplitFilter : public ReactiveDistortMember<SplitFilter> {
 public:
  SplitFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace SplitFilterNS

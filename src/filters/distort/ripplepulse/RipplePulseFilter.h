// "KRV Ripple Pulse": rings sent out from "Center" by the recent history of the animated
// "Pulse (Must Animate)", read from the host at past times; they push the layer radially or,
// with "Render Bump Map", are drawn as a grey bump map in its place. The filter carries the
// Beat Reactor's mix-in and descriptions but no rows of it, and its render leaves the reactor
// alone.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"
#include "filters/distort/ripplepulse/RipplePulseParamIds.h"
#include "shell/params/KRVFilterShell.h"

namespace RipplePulseFilterNS {

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class RipplePulseFilter : public ReactiveDistortFilter, public KRVFilterShell {
 public:
  RipplePulseFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
  // No row of the reactor: it neither drives the key frame nor draws its graph.
  bool OutputReactorToKeyFrame(const PixWorld&) override { return false; }
  void RenderReactorGraph(const PixWorld&) override {}
};

}  // namespace RipplePulseFilterNS

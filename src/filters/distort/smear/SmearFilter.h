// "KRV Smear": the picture at "Smear From" dragged toward "Smear To" like a finger pulled
// through wet paint; "Completion" says how far the stroke's head has travelled and "Radius"
// how wide the stroke is.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"
#include "filters/distort/smear/SmearParamIds.h"

namespace SmearFilterNS {

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SmearFilter : public DistortFilter {
 public:
  SmearFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace SmearFilterNS

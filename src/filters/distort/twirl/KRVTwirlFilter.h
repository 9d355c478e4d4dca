// "KRV Twirl": turns the layer about "Twirl Center" inside a circle, most at the centre and
// none at the rim; outside the circle the source stays as it is.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"

namespace KRVTwirlFilterNS {

inline constexpr int32_t kFilterID = 240;

inline constexpr uint32_t kAngleID = 0x8E005F;
inline constexpr uint32_t kTwirlRadiusID = 0x8E0060;
inline constexpr uint32_t kTwirlCenterID = 0x8E0061;  // Y under the next identifier

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class KRVTwirlFilter : public DistortFilter {
 public:
  KRVTwirlFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace KRVTwirlFilterNS

// "KRV Water Waves": the whole wave model over the layer (waves, their spreads, the edge, a
// slope texture view, a spotlight, four slope colours, reflections and alpha from the slope),
// and the descriptions the two simplified wave filters share with it.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"
#include "filters/distort/waterwaves/WaterWavesParamIds.h"

namespace WaterWavesFilterNS {

inline constexpr int32_t kFilterID = 241;

inline constexpr const char* kEdgeTreatmentItems = "Repeat|Reflect|Transparent";

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// Descriptions the wave filters give alike, each with the filter's default.
void DescribeAngle(ParamDescription& map, uint32_t id, float dephault);
void DescribeEdgeTreatment(ParamDescription& map);
void DescribeRandomSeed(ParamDescription& map);
void DescribeCheckbox(ParamDescription& map, uint32_t id);
void DescribeReflections(ParamDescription& map);
void DescribeSpotIntensity(ParamDescription& map, float dephault);

// The wave model's sliders whose ranges the simplified filters keep, a wider slider where
// the host keeps values inside the slider range (the simplified filters never ask for that).
struct WaveShape {
  float waves, amplitude, directionSpread, wavelength, wavelengthSpread;
};
void DescribeWaveShape(ParamDescription& map, const WaveShape& defaults, bool limited);

class WaterWavesFilter : public DistortFilter {
 public:
  WaterWavesFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace WaterWavesFilterNS

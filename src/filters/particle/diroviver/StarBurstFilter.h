// "KRV Diro Viver": the layer as a grid of shaded spheres in the colours of their cells,
// flying in depth toward the viewer about "Source Position" on a cyclic path, scattered by
// random offsets per cell, over a transparent frame. "Speed" is summed from time 0 on every
// render, so any frame renders alone. The pixel chooser either weighs the result against the
// source or thins the spheres themselves ("Apply PixelChooser").
#pragma once

#include <cstdint>
#include <span>

#include "filters/particle/common/WeatherFilter.h"

namespace StarBurstFilterNS {

inline constexpr int32_t kFilterID = particlefamily::kDiroViverID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The cycle units travelled since time 0 from the summed raw 16.16 "Speed" samples.
float Travel(float speedSum, const familytime::StepClock& clock);

class StarBurstFilter : public WeatherFilter {
 public:
  StarBurstFilter();
  ~StarBurstFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // The chooser's supervision, then "X Scatter" and "Y Scatter" by "Scatter Linking" and
  // "Apply PixelChooser" only while the chooser is not "Off".
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  int GetPCSpecialControlNumber() override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The travel of the last render that reached the renderer (tests).
  float LastTravel() const { return mLastTravel; }

 protected:
  float MixWithOriginalAmount() override;

 private:
  float mLastTravel = 0.0f;
};

}  // namespace StarBurstFilterNS

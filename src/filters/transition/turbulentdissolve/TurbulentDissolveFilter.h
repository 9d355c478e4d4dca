// "KRV Dazazived Overazuv": the layer dissolves into "Layer to Reveal" on the effect
// dissolves' road while drifting vortices swirl the outgoing layer, the incoming one or the
// dissolved picture; the strength scales the distortion amplitude, the vortex size or both.
// There is no mix with the original and no apply mode of the effect.
#pragma once

#include <cstdint>

#include "filters/transition/common/FilteredDissolveFilter.h"
#include "filters/transition/turbulentdissolve/TurbulentDissolveTable.h"

class BaseKeyFrame;
namespace SpotTurbulenceFilterNS {
class SpotTurbulenceParams;
}

namespace TurbulentDissolveFilterNS {

inline constexpr uint32_t kFilterAnimationID = 0x710113;   // "Filter Animation"
inline constexpr uint32_t kIndependentSeedsID = 0x710114;  // "Independent Seeds"
inline constexpr uint32_t kReverseDirectionID = 0x710112;  // "Reverse Direction on Reveal"

// "Filter Animation" items: what the strength scales.
enum FilterAnimation : unsigned { kAnimateAmplitude = 0, kAnimateSize = 1, kAnimateBoth = 2 };

// The call's time in seconds: current time over time scale; 0 without a call or a scale.
float CallSeconds(const PF_InData* in);

class TurbulentDissolveFilter : public FilteredDissolveFilter {
 public:
  TurbulentDissolveFilter();
  ~TurbulentDissolveFilter() override;

  // The frame's descriptions, then the spot's without a shape.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;

 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override;
  void CaptureRoadValues(RoadPoint point) override;
  void EnableFilterControls() override;
  // Swirls input into output by the settings of keyFrame.
  virtual void RunTurbulence(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output,
                             SpotTurbulenceFilterNS::SpotTurbulenceParams& params);
  // "Distortion Amplitude" and "Vortex Size" as the render began, before any step scaled them.
  float mBaseAmplitude = 0.0f;
  float mBaseVortexSize = 0.0f;
};

}  // namespace TurbulentDissolveFilterNS

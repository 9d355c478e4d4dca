// "KRV Daridar": the layer seen through translucent bubbles that drift, wobble and swerve
// around a deflector (BubblesRenderer), on transparency; "Mix with Original" and the pixel
// chooser blend the layer back in. The drift and the wobble phase are integrated from time 0
// on every render, so any frame renders alone.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/DescriptorRows.h"
#include "filters/common/SliderIntegral.h"
#include "filters/particle/bubbles/BubblesParamIds.h"
#include "filters/particle/bubbles/BubblesParams.h"
#include "filters/particle/common/ParticleFilter.h"

namespace BubblesFilterNS {

inline constexpr int32_t kFilterID = particlefamily::kDaridarID;
// Below this "Bubble Amount" nothing is drawn.
inline constexpr float kLeastAmount = 0.00001f;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The drift distance and the wobble phase of the record from the integrated raw sums of
// "Drift Speed" and "Wobble Frequency" (16.16 values summed over the frame steps).
void SetTravel(BubblesParams& params, float speedSum, float frequencySum, const familytime::StepClock& clock);

// What both Daridar classes share: the light group's defaults, the rows of the second descriptor
// routine (seed, mix, chooser options), the light brightened for a fading transparency map and
// the travel integrated from time 0 by the speed and frequency sliders `speedID` and
// `frequencyID` (false: a zero time scale or step, nothing to draw).
KRVLightParamInitData LightDefaults();
std::span<const familydescriptors::DescriptorRow> LateDescriptors();
void BrightenForTransparency(BubblesParams& params);
bool IntegrateTravel(KRVFilterShell& shell, uint32_t speedID, uint32_t frequencyID, BubblesParams& params);

class BubblesFilter : public ParticleFilter {
 public:
  BubblesFilter();
  ~BubblesFilter() override;

  // The bubble parameters and the overlay checkbox, each where the map holds none yet.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // The seed, the mix and the chooser options, each where missing.
  void InitParameterMap2(ParamDescription& map, unsigned flags);
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The record of the last render that reached the renderer (for tests).
  const BubblesParams& LastParams() const { return mLast; }

 private:
  BubblesParams mLast;
};

}  // namespace BubblesFilterNS

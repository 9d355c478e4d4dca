// "KRV Snow": soft white flakes in perspective falling along "Angular Offset" and swaying
// across it, over the layer (nearer than "Source Depth") or under it, optionally drawn as
// copies along their path in the shutter. The travel and the sway phase are integrated from
// time 0 on every render; the chooser's weight map mixes the source back at the end.
#pragma once

#include <cstdint>
#include <span>

#include "filters/particle/common/WeatherFilter.h"
#include "filters/particle/snow/SnowParams.h"

namespace SnowFilterNS {

inline constexpr int32_t kFilterID = particlefamily::kSnowID;

std::span<const AEParamInfo> sParamArray();

// The shutter's part of the record (motion blur, streak length, phase step) from the shutter
// fraction f of the frame, "Snow Speed" and "Frequency"; f = 0 turns motion blur off.
void SetShutter(SnowParams& params, float f, float speed, float frequency, const familytime::StepClock& clock);
// The travel and the common phase from the integrated raw 16.16 sums of "Snow Speed" and
// "Frequency".
void SetTravel(SnowParams& params, float speedSum, float frequencySum, const familytime::StepClock& clock);

class SnowFilter : public WeatherFilter {
 public:
  SnowFilter();
  ~SnowFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The shutter, travel and phase of the last render that reached the renderer (tests).
  struct Motion {
    bool motionBlur = false;
    float streakLength = 0.0f, phaseStep = 0.0f, travel = 0.0f, phase = 0.0f;
  };
  const Motion& LastMotion() const { return mLast; }

 private:
  Motion mLast;
};

}  // namespace SnowFilterNS

// "KRV Rain": falling rain streaks over the layer in perspective, drops nearer than "Source
// Depth" over it and the others under it, blurred by a shutter. The travel is integrated from
// time 0 on every render, so any frame renders alone; the chooser's weight map mixes the
// source back at the end.
#pragma once

#include <cstdint>
#include <span>

#include "filters/particle/common/WeatherFilter.h"

namespace RainFilterNS {

inline constexpr int32_t kFilterID = particlefamily::kRainID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The streak length of one frame step in box units, by "Motion Blur" (`blur`), the host's
// shutter fraction and "Shutter Angle" in degrees.
float StreakLength(float speed, const familytime::StepClock& clock, uint32_t blur, float hostShutter,
                   float shutterAngle);
// The travel since time 0 in box units from the integrated raw 16.16 sum of "Rain Speed".
float Travel(float speedSum, const familytime::StepClock& clock);

class RainFilter : public WeatherFilter {
 public:
  RainFilter();
  ~RainFilter() override;

  // The rain's descriptions and the overlay checkbox, each where the map holds none yet.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The travel and the streak length of the last render that reached the renderer (tests).
  float LastTravel() const { return mLastTravel; }
  float LastStreakLength() const { return mLastStreak; }

 private:
  float mLastTravel = 0.0f;
  float mLastStreak = 0.0f;
};

}  // namespace RainFilterNS

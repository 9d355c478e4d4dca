// "KRV Zururiviva": scatters the pixels of a layer into a cloud of streaks. For motion blur the
// amount and twists are also read one shutter interval later and the renderer draws each
// pixel as a streak between its two places. The pixel chooser may pick the pixels to scatter
// (before the effect), weight the result (after) or both.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/zururiviva/ZururivivaParams.h"

namespace KRVZururivivaFilterNS {

inline constexpr int32_t kFilterID = 278;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The shutter interval in host time units: the host's shutter (a 16.16 fraction of a frame)
// when it is above 0, else "Shutter Angle" / 360, of the local time step; 0 with motion blur off.
long ShutterOffset(bool motionBlurOn, int32_t hostShutter, float shutterAngle, long timeStep);

class KRVZururivivaFilter : public StylizeFilter {
 public:
  KRVZururivivaFilter();

  PF_OutFlags GetMyOutFlags() const override { return 0x80002; }
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 private:
  // Writes the amount and twists at the end of the shutter into the key frame.
  void WriteShutterValues();
};

}  // namespace KRVZururivivaFilterNS

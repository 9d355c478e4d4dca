// "KRV Dedir Oridiz Izad": motion blur made of equally weighted samples of the layer inside
// the shutter interval that opens at the current time, the shutter being the filter's own
// "Shutter Angle" or the host's; the host's motion blur of each sample switched off, kept,
// or stretched over one sample spacing. Only After Effects from interface 12.10 on.
#pragma once

#include <cstdint>
#include <span>

#include "filters/time/common/TimeBlurFilter.h"

namespace ForceMotionBlurFilterNS {

inline constexpr int32_t kFilterID = timefamily::kDedirOridizIzadID;
inline constexpr const char* kUnsupportedHostMessage = "Dedir Oridiz Izad is not supported on this host.\n";

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

struct PlanInputs {
  float levels = 8.0f;        // "Motionblur Levels"
  bool override = true;       // "Override Host Shutter"
  uint32_t geometric = timefamily::kSwitchedOff;
  float angle = 180.0f;       // "Shutter Angle" in degrees
  long step = 100;            // the layer's local time step
  int32_t shutter = 0;        // the host's shutter, a 16.16 fraction of a frame
};

struct Plan {
  int32_t count = 0;      // samples
  float spacing = 0.0f;   // d, in host time units
  int32_t checkoutStep = 0;
  bool compensateWithoutShutter = false;
  bool singleFrame = true;
};

Plan PlanSamples(const PlanInputs& in);
// Sample i's host time: now + i x spacing in single precision, truncated (saturating).
int32_t SampleTime(int32_t now, int32_t i, float spacing);
// The weight of every sample: 1, divided by full scale in the integer builds.
float SampleWeight();

class ForceMotionBlurFilter : public TimeBlurFilter {
 public:
  ForceMotionBlurFilter();
  ~ForceMotionBlurFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // "Shutter Angle" enabled while "Override Host Shutter" is on.
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace ForceMotionBlurFilterNS

// "KRV Ruvo Zize": the layer blended with its own frames before and after the current time,
// taken one frame apart at a chosen rate (twice per frame when the layer runs at more than
// 1.9 times that rate) and weighted by a triangle centred on the middle of the series; the
// host's motion blur of each frame switched off, kept, or stretched over one spacing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/time/common/TimeBlurFilter.h"

namespace WideTimeFilterNS {

inline constexpr int32_t kFilterID = timefamily::kRuvoZizeID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// "Frame Rate" items as they reach the key frame; item 3 is a separator.
enum FrameRate : uint32_t { kRate25 = 0, kRate2997 = 1, kRate30 = 2, kRateOther = 4 };

// A step count limited to 0 ... largest (NaN as 0), then + 0.5 truncated.
int32_t LimitedSteps(float value, float largest);

// What a render reads before it checks anything out.
struct PlanInputs {
  float forward = 1.0f;   // "Forward Steps"
  float backward = 1.0f;  // "Backward Steps"
  uint32_t rate = kRate30;
  uint32_t geometric = timefamily::kSwitchedOff;
  long step = 100;       // the layer's local time step
  uint32_t scale = 3000;  // the host's time scale
  int32_t shutter = 0;    // the host's shutter, a 16.16 fraction of a frame
};

// Where the frames lie and how the host blurs each of them.
struct Plan {
  int32_t frames = 1;     // n
  int32_t before = 0;     // o, the frames before the current one
  double spacing = 0.0;   // m, in host time units
  int32_t checkoutStep = 0;
  // "Compensate" without the host's motion blur: the source passes with a message.
  bool compensateWithoutShutter = false;
  bool singleFrame = true;
};

Plan PlanFrames(const PlanInputs& in);
// The triangle's weights of n frames, adding up to n; divided by full scale in the integer
// builds.
std::vector<float> TriangleWeights(int32_t n);
// Frame j's host time: now + (j - before) x spacing truncated, negative times taken at 0.
int32_t FrameTime(int32_t now, int32_t j, int32_t before, double spacing);

class WideTimeFilter : public TimeBlurFilter {
 public:
  WideTimeFilter();
  ~WideTimeFilter() override;

  // The own descriptions and the overlay checkbox, each where the map holds none yet.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace WideTimeFilterNS

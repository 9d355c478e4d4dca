// "KRV Rain Wipe": the layer fades out under falling rain, then the drops thin out until
// nothing is left ("Auto Wipe In" the other way round), on the wipe base with the rain
// renderer in its alpha-only mode, the drop shadow and the ease-curve preview.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/BaseWipeFilter.h"
#include "shell/params/KRVFilterShell.h"

namespace RainWipeFilterNS {

inline constexpr int32_t kFilterID = 318;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
// The check-out list (empty) and the EZ-mode list, each ending with -1.
extern const int32_t kRainCheckOutParams[1];
extern const int32_t kRainEZModeControls[31];

// The "Rain Amount" drawn at the layer's share b still present: b^(1 / (onset × 0.01)) ×
// (amount × 100 / drop size), at most kMostRainAmount; 0 where that is not a number or not
// finite (a "Drop Size" of 0 from a damaged project).
float WipeRainAmount(float b, float onsetRate, float rainAmount, float dropSize);

// The percentage at which the source's alpha is screened back in at share b with "Fade %"
// `fade`: (b − f) × 100 / (1 − f) with f = fade × 0.01 while b > f; otherwise 0.
float ScreenPercent(float b, float fade);

class RainWipeFilter : public BaseWipeFilter, public KRVFilterShell {
 public:
  RainWipeFilter();
  ~RainWipeFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  const char* GetPresetMatchName() const override { return GetFilterName(); }
  // The table's controls, then the "Motion Blur" items for this host.
  PF_Err InitParamObjects() override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using BaseWipeFilter::HandleUserChangedSupervisorParameter;
  int GetMTApplyParam(unsigned) override { return 0; }
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // What the last render handed the rain (nothing when it drew none): the amount written into
  // "Rain Amount", the fall distance and the streak length.
  struct RainHandedOver {
    bool drawn = false;
    float amount = 0.0f, travel = 0.0f, streak = 0.0f;
  };
  const RainHandedOver& LastRain() const { return mLastRain; }

 private:
  RainHandedOver mLastRain;
};

}  // namespace RainWipeFilterNS

/*
 * Binds the frame-step summation to a shell's sliders: the clock comes from the owner's host data,
 * and each sample time becomes one legacy read per slider.
 */
#include "filters/common/SliderIntegral.h"

#include "shell/FilterShell.h"
#include "shell/params/KRVFilterShell.h"

namespace familytime {

StepClock LayerClock(KRVFilterShell& shell) {
  StepClock clock;
  FilterShell* owner = shell.Owner();
  const PF_InData* in = owner != nullptr ? owner->GetInData() : nullptr;
  // Without an owner or its host data the clock stays all zero, and that zero step makes the
  // summation clear the sums and answer false.
  if (in == nullptr) return clock;
  clock.now = int32_t(in->current_time);
  clock.step = int32_t(owner->GetLocalTimeStep(true));
  clock.scale = int32_t(in->time_scale);
  return clock;
}

bool IntegrateSliders(KRVFilterShell& shell, const StepClock& clock, std::span<const uint32_t> ids,
                      std::span<float> sums) {
  return IntegrateSlidersTo(shell, clock, clock.now, FractionSample::kAtZeroBeforeStart, ids, sums);
}

bool IntegrateSlidersTo(KRVFilterShell& shell, const StepClock& clock, int32_t end, FractionSample where,
                        std::span<const uint32_t> ids, std::span<float> sums) {
  FilterShell* owner = shell.Owner();
  PF_InData* in = owner != nullptr ? owner->GetInData() : nullptr;
  return IntegrateRawSlidersTo(clock, end, where, sums, [&](int32_t time, std::span<int32_t> raw) {
    // A sum without a matching identifier reads as 0, so an `ids` shorter than `sums` is not
    // overrun.
    for (size_t i = 0; i < raw.size(); ++i)
      raw[i] = i < ids.size() ? int32_t(shell.Get_RawFix_Slider(in, int(ids[i]), time, clock.step, clock.scale)) : 0;
  });
}

}  // namespace familytime

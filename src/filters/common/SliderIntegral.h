// Animated sliders summed over the frame steps from time 0: the running totals (a distance
// travelled, a phase turned) that let a particle frame render alone, in any order. Every
// whole step k × step below the current time adds the slider's raw 16.16 value at that time,
// in single precision; the part of the step the current time has entered adds that fraction
// of the value at its start (at time 0 before time 0). Nothing is cached: a late frame reads
// the sliders at every step since time 0.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

class KRVFilterShell;
struct PF_InData;

namespace familytime {

// The layer's clock in host time units.
struct StepClock {
  int32_t now = 0;    // the current time
  int32_t step = 0;   // the local time step
  int32_t scale = 0;  // units per second
};

// Where the fractional step's sample is read while no whole step lies below the end.
enum class FractionSample : uint8_t {
  kAtZeroBeforeStart,  // at time 0 (every caller but one)
  kAtWholeStep,        // at whole × step even then
};

// Sums into `sums` (one per slider, set to 0 first) the raw values `readAt(time, raw)` gives
// at the host times 0, step, 2 × step, … below `end`, plus the fraction of the step that `end`
// has entered, weighted by the value at that step's start; `raw` holds one value per slider.
// n = end ÷ step in double; the count of whole steps is floor(n) taken in single precision;
// the samples are added in single precision and the fractional one in double, rounded to
// single. Answers false, reading nothing, when the step or the scale is 0. At most eight
// sliders; sums past the eighth stay 0.
template <class ReadAt>
bool IntegrateRawSlidersTo(const StepClock& clock, int32_t end, FractionSample where, std::span<float> sums,
                           ReadAt&& readAt) {
  for (float& s : sums) s = 0.0f;
  if (clock.step == 0 || clock.scale == 0) return false;
  constexpr size_t kMaxSliders = 8;
  int32_t raw[kMaxSliders] = {};
  const size_t count = sums.size() < kMaxSliders ? sums.size() : kMaxSliders;
  const std::span<int32_t> values(raw, count);
  const double n = double(end) / double(clock.step);
  const float whole = float(std::floor(n));
  const int64_t steps = int64_t(whole);
  for (int64_t k = 0; k < steps; ++k) {
    readAt(int32_t(k * int64_t(clock.step)), values);
    for (size_t i = 0; i < count; ++i) sums[i] += float(raw[i]);
  }
  const double fraction = n - double(whole);
  if (fraction > 0.0) {
    const bool atZero = steps <= 0 && where == FractionSample::kAtZeroBeforeStart;
    readAt(atZero ? 0 : int32_t(steps * int64_t(clock.step)), values);
    for (size_t i = 0; i < count; ++i) sums[i] = float(double(sums[i]) + fraction * double(raw[i]));
  }
  return true;
}

// The sums up to the clock's current time, the fractional sample at time 0 before time 0.
template <class ReadAt>
bool IntegrateRawSliders(const StepClock& clock, std::span<float> sums, ReadAt&& readAt) {
  return IntegrateRawSlidersTo(clock, clock.now, FractionSample::kAtZeroBeforeStart, sums,
                               std::forward<ReadAt>(readAt));
}

// The layer's clock of the current render: the current time, the local time step (the step of
// both fields when rendering fields) and the time scale.
StepClock LayerClock(KRVFilterShell& shell);

// The sums of the sliders `ids` read through the shell's legacy reader (raw 16.16 values), up
// to the clock's current time, or up to `end` with the fractional sample where `where` says.
bool IntegrateSliders(KRVFilterShell& shell, const StepClock& clock, std::span<const uint32_t> ids,
                      std::span<float> sums);
bool IntegrateSlidersTo(KRVFilterShell& shell, const StepClock& clock, int32_t end, FractionSample where,
                        std::span<const uint32_t> ids, std::span<float> sums);

}  // namespace familytime

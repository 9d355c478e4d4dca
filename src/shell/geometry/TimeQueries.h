// Time arithmetic shared by the filter object's time queries.
#pragma once

#include <cstdint>

class FilterShell;

// Choices of the Combustion field-rendering popup (1-based, as the host stores them).
inline constexpr int kCombustionFieldsOn = 1;
inline constexpr int kCombustionFieldsOff = 2;
inline constexpr int kCombustionFieldsVideoFrameRates = 3;

// Half a time step, at least 1.
long CombustionHalvedStep(long step);

// Splits a time (host units) at the frame grid of step: the frame start at or before it, the
// next frame start and the remainder. A step below 1 counts as 1.
inline void SplitTimeAtSteps(long time, long step, long& before, long& after, long& rest) {
  if (step < 1) step = 1;
  rest = time % step;
  before = time - rest;
  after = before + step;
}

// The filter object's time step (GetTimeStep) as the sequence data sizes its flat reserve
// with it.
int64_t SequenceLayerTimeStep(FilterShell& shell, bool useFieldControl);

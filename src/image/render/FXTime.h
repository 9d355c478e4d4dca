// The time record of one frame that time-based filters build from the host's times.
#pragma once

#include <cstdint>

struct FX_Time {
  int32_t currentTime = 0;
  int32_t frameTime = 0;  // current time truncated to a whole time step
  int32_t remainder = 0;
  int32_t timeScale = 0;
  int32_t timeStep = 0;
  int32_t localTimeStep = 0;
  double shutter = 1.0;  // fraction of a full turn
  double fraction = 0.0;
  float frameRatio = 0.0f;  // frame duration in thirtieths of a second
  int32_t prestartTime = 0;
};

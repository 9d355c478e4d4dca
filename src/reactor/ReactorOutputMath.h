// The arithmetic of the Beat Reactor's outputs that needs no filter: the analysed band and
// transform length, the ends a target parameter is driven between, one slot's new value, and
// the propagation proportion.
#pragma once

#include <cstdint>

#include "reactor/AudioReactor.h"

namespace GEN2 {

// The transform length stops growing here (64 MB per buffer); below the "Max Freq" that
// reaches it, the band is analysed with the bins this length gives.
inline constexpr int64_t kMaxReactorFFTSize = int64_t(1) << 24;

struct ReactorBand {
  int32_t fftSize = 0;
  float binWidth = 0.0f;
  int32_t lowBin = 0;
  int32_t highBin = 0;  // exclusive
};

// The transform length M = 4 N 2^d, d the fewest doublings with rate / 2 <= hi x 2^d, and
// the bins above lo up to hi. False for an empty band (lo at or above hi, or no bin between).
bool ComputeReactorBand(int32_t graphSize, float rate, float lo, float hi, ReactorBand& band);

// The ends a target is driven between and the scale of its values: angles within +-180,
// point coordinates (types 2 and 3, fractions of the frame) as percent about the centre
// within +-50, anything else its slider range.
struct ReactorTargetRange {
  float minEnd = 0.0f;
  float maxEnd = 0.0f;
  float scale = 1.0f;
  bool centred = false;
};
ReactorTargetRange ReactorTargetRangeFor(uint8_t type, float sliderMin, float sliderMax);

// Limits a written value to the target's valid range; a value that is not finite keeps the
// target's old value, which renderers would otherwise take for an extreme amount.
float LimitReactorOutput(float value, float oldValue, float validMin, float validMax);

}  // namespace GEN2

// Where a slot's propagation delay falls for one object: kind, the object's position and
// extent, the offsets (half extents for the mirrored kinds), switches for x, y, z and the
// distance, the largest distance, the random seed and a fixed proportion.
struct ReactorPropagation {
  int32_t kind = 0;
  const float* position = nullptr;  // x, y, z
  const float* extent = nullptr;    // width, height, depth
  float offset[3] = {0.0f, 0.0f, 0.0f};
  bool switchedOff[4] = {false, false, false, false};  // x, y, z, distance
  float maxDistance = 0.0f;
  uint32_t* seed = nullptr;
  float fixedProportion = 0.0f;
};

// The proportion 0..1 of the propagation delay for the record's kind.
float Internal_CalculatePropagationProportion(const ReactorPropagation& record);

// Turns a target's current value into the slot's new value: the slot's output range between
// the target's ends, the reactor's level for the slot, the effect and the strength.
void CalculateAudioOutput(float& value, GEN2::AudioReactor& reactor, int32_t slot, bool centred, float scale,
                          float minEnd, float maxEnd, const ReactorPropagation* propagation = nullptr);

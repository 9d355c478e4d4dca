// The effect dissolves' timing: "Percent Done" turned into the dissolve's progress and the
// effect's, with "Filter Delay" holding one back against the other, the strengths the effect
// follows, the apply-mix ramp of the blends, and the limits put on values a damaged project
// may hold.
#pragma once

#include <cstdint>

namespace effectdissolve {

// "Filter Image" ("Blur Image") items: where the effect runs.
enum FilterImage : unsigned {
  kOnDissolve = 0,
  kOnSource = 1,
  kOnReveal = 2,
  kOnSourceAndReveal = 3,
  kOff = 4,
};

// Whether the effect touches the outgoing side (source) or the incoming side (reveal).
bool TouchesSource(unsigned filterImage);
bool TouchesReveal(unsigned filterImage);

struct Progress {
  float dissolve = 0.0f;  // g, the cross-fade's
  float filter = 0.0f;    // m, what the strengths follow
};

// The two progress values at percent done p (0..1) with the delay in percent (-100..100).
// The shift s = |delay / 100| × 0.4999 moves the ramp's start by s where the effect touches
// the source and its end where it touches the reveal; a negative delay holds the dissolve
// back, a positive one the effect.
Progress TimeProgress(float p, unsigned filterImage, float delayPercent);

// How the outgoing and incoming strengths follow m: 2m and 2(1 − m), or m and 1 − m.
enum class StrengthScale { kDoubled, kLinear };
float SourceStrength(float m, StrengthScale scale);
float RevealStrength(float m, StrengthScale scale);
// The dissolved picture's strength: 2m up to m = 0.5, then 2(1 − m).
float DissolveStrength(float m);

// The ramp of an apply mix over a progress or strength t: 0 up to 0.05, then rising to 1 at
// 0.5, 1 above.
float ApplyMixRamp(float t);

// An amount out of 256 as this build hands it to the composites: whole (truncated toward
// zero) in the integer builds.
float WholeAmountInBuild(float amount);

// value limited to min..max; not a number reads as `dephault`, ±∞ as the end of the range.
float Settled(float value, float min, float max, float dephault);

}  // namespace effectdissolve

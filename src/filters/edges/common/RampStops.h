// What the four-stop ramps of the edge filters share: the stops sorted together with what
// each carries, and the ramp coordinate folded over the span by the cycle.
#pragma once

#include <cmath>
#include <utility>

namespace edgeramp {

// Spans and segments shorter than this count as empty.
inline constexpr float kShortestSpan = 1.1920929e-07f;

// Neighbours swapped into ascending order, `carried` with them; equal stops keep their order.
template <typename T>
void SortStops(float stops[4], T carried[4]) {
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 3; ++i) {
      if (stops[i] > stops[i + 1]) {
        std::swap(stops[i], stops[i + 1]);
        std::swap(carried[i], carried[i + 1]);
      }
    }
  }
}

// The coordinate t stretched; when cycled, moved by the phase first and repeated (or, with
// `mirror`, mirrored every other time) over the span. Without a span there is nothing to
// fold over (t x span scale would overflow to infinity and the fold give NaN).
inline float FoldRampCoordinate(float t, bool cycled, bool mirror, float phase, float stretch, float span,
                                float spanScale) {
  if (!cycled) return t * stretch;
  const float s = (t + phase) * stretch;
  if (!(span >= kShortestSpan)) return s;
  const float n = std::floor(s * spanScale);
  const float r = s - n * span;
  if (mirror && std::fmod(n, 2.0f) != 0.0f) return span - r;
  return r;
}

}  // namespace edgeramp

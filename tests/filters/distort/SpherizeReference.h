// The sphere's rim laid over the source in straight colour, in the build's units, beside the
// mapping of SpherizeMappingReference.h.
#pragma once

#include "SpherizeMappingReference.h"
#include "filters/blur/MultiPassReference.h"

namespace distorttest {

// The sample p laid over the source pixel q with coverage fraction times p's alpha, in
// straight colour (channels in the build's units, alpha first).
inline multipasstest::Px OverInStraightColour(const multipasstest::Px& p, const multipasstest::Px& q, double fraction) {
  using multipasstest::kWhite;
  const double f = fraction * p[0] / kWhite, qa = q[0] / kWhite;
  if (f == 0.0) return q;
  if (qa == 0.0) return {f * kWhite, p[1], p[2], p[3]};
  const double alpha = f + (1.0 - f) * qa;
  multipasstest::Px out{alpha * kWhite, 0.0, 0.0, 0.0};
  for (size_t c = 1; c < 4; ++c) out[c] = (f * p[c] + (1.0 - f) * qa * q[c]) / alpha;
  return out;
}

}  // namespace distorttest

// The spotlight's per-pixel geometry for a run of pixels of one row: the distance to the light,
// the cone test and the gel position. A scalar form and an AVX2 one (four pixels at a time in
// double precision, the same operations in the same order, so bit-identical to the scalar).
#pragma once

#include <cstdint>

namespace KRVSpotlightFilterNS {

class KRVSpotlightParams;

struct SpotRun {
  static constexpr int kLength = 64;
  float distance[kLength];  // d = |V| + 2^-23, in single precision
  double inverseDistance[kLength];
  float cone[kLength];  // (V / d) . axis - cone cosine, in single precision
  // Gel modes only: the sample position in gel pixels, and as the sampler's fixed point.
  float gelU[kLength], gelV[kLength];
  int32_t gelFixedU[kLength], gelFixedV[kLength];
};

// Fills the first `count` (at most kLength) entries of `run` for the pixels x0 .. x0 + count - 1
// of the row whose vertical offset from the light is `vy` (plane units).
using SpotRunKernel = void (*)(const KRVSpotlightParams& p, double vy, long x0, int count, bool gel, SpotRun& run);

void SpotRunScalar(const KRVSpotlightParams& p, double vy, long x0, int count, bool gel, SpotRun& run);
// Only where the processor has AVX2.
void SpotRunAvx2(const KRVSpotlightParams& p, double vy, long x0, int count, bool gel, SpotRun& run);

// SpotRunAvx2 where the processor has it, else SpotRunScalar.
SpotRunKernel ChooseSpotRunKernel();

}  // namespace KRVSpotlightFilterNS

#include "filters/distort/waterwaves/WaterWavesWideSlope.h"

#include <immintrin.h>

#include <cmath>

namespace WaterWavesFilterNS {

namespace {

// Below this the quotient j stays under 2^12, where j times each of the first two parts of pi
// (8 and 11 significant bits) is exact. Lanes beyond, and NaN or infinite ones, take sinf.
constexpr float kReducedLimit = 12800.0f;
// A run whose arguments are bounded below this (with room for the rounding of the bound's own
// terms) needs no lane check at all.
constexpr float kSafeBound = 12000.0f;

// Whether every argument (x kx + ys ky) - phase of the run lies well inside the reduction's
// range, x being at most xMax in size; a NaN anywhere fails the test.
bool RunWithinRange(const WaveSlopeTerms& waves, float xMax, float ys) {
  for (int i = 0; i < waves.count; ++i) {
    const float bound = xMax * fabsf(waves.kx[i]) + fabsf(ys * waves.ky[i]) + fabsf(waves.phase[i]);
    if (!(bound < kSafeBound)) return false;
  }
  return true;
}

}  // namespace

#include "platform/cpu/Avx2Begin.h"
#define KRV_WAVES_MUL_ADD(a, b, c) _mm256_add_ps(_mm256_mul_ps(a, b), c)
#define KRV_WAVES_NEG_MUL_ADD(a, b, c) _mm256_sub_ps(c, _mm256_mul_ps(a, b))
namespace {
namespace separate {
#include "filters/distort/waterwaves/WaterWavesSlopeKernel.inc"
}  // namespace separate
}  // namespace
void SeparateRowSlopes(const WaveSlopeTerms& waves, const float* xs, float ys, int count, float* dx, float* dy) {
  separate::RunSlopes(waves, xs, ys, count, dx, dy);
}
#undef KRV_WAVES_MUL_ADD
#undef KRV_WAVES_NEG_MUL_ADD
#include "platform/cpu/Avx2End.h"

// The same kernel with the multiplications and additions fused, for processors with FMA.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
// Only the explicit fused operations fuse: the arguments stay rounded as the plain loop rounds them.
#pragma GCC optimize("fp-contract=off")
#endif
#define KRV_WAVES_MUL_ADD(a, b, c) _mm256_fmadd_ps(a, b, c)
#define KRV_WAVES_NEG_MUL_ADD(a, b, c) _mm256_fnmadd_ps(a, b, c)
namespace {
namespace fused {
#include "filters/distort/waterwaves/WaterWavesSlopeKernel.inc"
}  // namespace fused
}  // namespace
void FusedRowSlopes(const WaveSlopeTerms& waves, const float* xs, float ys, int count, float* dx, float* dy) {
  fused::RunSlopes(waves, xs, ys, count, dx, dy);
}
#undef KRV_WAVES_MUL_ADD
#undef KRV_WAVES_NEG_MUL_ADD
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

}  // namespace WaterWavesFilterNS

#include "filters/distort/waterwaves/WaterWavesWideLight.h"

#include <immintrin.h>

namespace WaterWavesFilterNS {

#include "platform/cpu/Avx2Begin.h"

namespace {

constexpr float kHalfPi = 1.57079632679489662f, kQuarterPi = 0.785398163397448310f;

// atan on eight lanes of t in [0, 1] (a NaN stays one): above tan(pi/8) through
// pi/4 + atan((t - 1) / (t + 1)), then the odd polynomial on [-tan(pi/8), tan(pi/8)].
[[gnu::always_inline]] inline __m256 AtanUnit8(__m256 t) {
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 upper = _mm256_cmp_ps(t, _mm256_set1_ps(0.414213562373095f), _CMP_GT_OQ);
  const __m256 folded = _mm256_div_ps(_mm256_sub_ps(t, one), _mm256_add_ps(t, one));
  const __m256 x = _mm256_blendv_ps(t, folded, upper);
  const __m256 z = _mm256_mul_ps(x, x);
  __m256 p = _mm256_set1_ps(8.05374449538e-2f);
  p = _mm256_add_ps(_mm256_mul_ps(p, z), _mm256_set1_ps(-1.38776856032e-1f));
  p = _mm256_add_ps(_mm256_mul_ps(p, z), _mm256_set1_ps(1.99777106478e-1f));
  p = _mm256_add_ps(_mm256_mul_ps(p, z), _mm256_set1_ps(-3.33329491539e-1f));
  p = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(p, z), x), x);
  return _mm256_add_ps(p, _mm256_and_ps(upper, _mm256_set1_ps(kQuarterPi)));
}

// atan2(y, x): the arctangent of the smaller size over the larger (0 when both are 0), then
// the octant by which is larger, the sign of x and the sign of y.
[[gnu::always_inline]] inline __m256 Atan2_8(__m256 y, __m256 x) {
  const __m256 sign = _mm256_set1_ps(-0.0f);
  const __m256 ax = _mm256_andnot_ps(sign, x), ay = _mm256_andnot_ps(sign, y);
  const __m256 steep = _mm256_cmp_ps(ay, ax, _CMP_GT_OQ);
  const __m256 small = _mm256_min_ps(ax, ay), large = _mm256_max_ps(ax, ay);
  const __m256 both0 = _mm256_cmp_ps(large, _mm256_setzero_ps(), _CMP_EQ_OQ);
  const __m256 t = _mm256_andnot_ps(both0, _mm256_div_ps(small, large));
  __m256 a = AtanUnit8(t);
  a = _mm256_blendv_ps(a, _mm256_sub_ps(_mm256_set1_ps(kHalfPi), a), steep);
  // blendv reads the sign bit, so x = -0 takes the far side as atan2f does.
  a = _mm256_blendv_ps(a, _mm256_sub_ps(_mm256_set1_ps(2.0f * kHalfPi), a), x);
  a = _mm256_or_ps(a, _mm256_and_ps(sign, y));
  return _mm256_or_ps(a, _mm256_cmp_ps(x, y, _CMP_UNORD_Q));  // a NaN in gives a NaN
}

// atan of t >= 0 (or a NaN): beyond 1 through pi/2 - atan(1/t).
[[gnu::always_inline]] inline __m256 AtanPositive8(__m256 t) {
  const __m256 beyond = _mm256_cmp_ps(t, _mm256_set1_ps(1.0f), _CMP_GT_OQ);
  const __m256 a = AtanUnit8(_mm256_blendv_ps(t, _mm256_div_ps(_mm256_set1_ps(1.0f), t), beyond));
  return _mm256_blendv_ps(a, _mm256_sub_ps(_mm256_set1_ps(kHalfPi), a), beyond);
}

}  // namespace

void WideRunAngles(const float* dx, const float* dy, int count, float* tilt, float* azimuth) {
  const __m256 weight = _mm256_set1_ps(0.003f), two = _mm256_set1_ps(2.0f), sign = _mm256_set1_ps(-0.0f);
  for (int p = 0; p < count; p += 8) {
    const __m256 x = _mm256_loadu_ps(dx + p), y = _mm256_loadu_ps(dy + p);
    const __m256 steep = _mm256_sqrt_ps(
        _mm256_add_ps(_mm256_mul_ps(weight, _mm256_mul_ps(x, x)), _mm256_mul_ps(weight, _mm256_mul_ps(y, y))));
    _mm256_storeu_ps(tilt + p, _mm256_mul_ps(two, AtanPositive8(steep)));
    _mm256_storeu_ps(azimuth + p, Atan2_8(_mm256_xor_ps(y, sign), x));
  }
}

#include "platform/cpu/Avx2End.h"

}  // namespace WaterWavesFilterNS

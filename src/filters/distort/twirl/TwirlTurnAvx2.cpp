#include <immintrin.h>

#include "filters/distort/twirl/TwirlTurn.h"

namespace twirl {

namespace {

#include "platform/cpu/Avx2Begin.h"

// Turned angles beyond this go through the scalar kernel.
constexpr float kLargestAngle = 1.0e6f;

[[gnu::always_inline]] inline __m256 Splat(float v) { return _mm256_set1_ps(v); }
[[gnu::always_inline]] inline __m256 Abs(__m256 v) { return _mm256_andnot_ps(Splat(-0.0f), v); }

// atan2(y, x): the octant by comparisons, then a polynomial of atan on [0, tan(pi / 8)] after
// the reduction a -> (a - 1) / (a + 1) above it. At (0, 0) it gives 0.
[[gnu::always_inline]] inline __m256 Atan2(__m256 y, __m256 x) {
  const __m256 ax = Abs(x), ay = Abs(y);
  const __m256 swap = _mm256_cmp_ps(ay, ax, _CMP_GT_OQ);
  const __m256 num = _mm256_blendv_ps(ay, ax, swap), den = _mm256_blendv_ps(ax, ay, swap);
  __m256 a = _mm256_div_ps(num, den);
  a = _mm256_andnot_ps(_mm256_cmp_ps(den, _mm256_setzero_ps(), _CMP_EQ_OQ), a);
  const __m256 reduce = _mm256_cmp_ps(a, Splat(0.41421356237f), _CMP_GT_OQ);
  const __m256 reduced = _mm256_div_ps(_mm256_sub_ps(a, Splat(1.0f)), _mm256_add_ps(a, Splat(1.0f)));
  a = _mm256_blendv_ps(a, reduced, reduce);
  const __m256 z = _mm256_mul_ps(a, a);
  __m256 p = Splat(8.05374449538e-2f);
  p = _mm256_sub_ps(_mm256_mul_ps(p, z), Splat(1.38776856032e-1f));
  p = _mm256_add_ps(_mm256_mul_ps(p, z), Splat(1.99777106478e-1f));
  p = _mm256_sub_ps(_mm256_mul_ps(p, z), Splat(3.33329491539e-1f));
  p = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(p, z), a), a);
  __m256 r = _mm256_add_ps(p, _mm256_and_ps(reduce, Splat(0.78539816339f)));
  r = _mm256_blendv_ps(r, _mm256_sub_ps(Splat(1.57079632679f), r), swap);
  r = _mm256_blendv_ps(r, _mm256_sub_ps(Splat(3.14159265359f), r), _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_LT_OQ));
  return _mm256_or_ps(r, _mm256_and_ps(y, Splat(-0.0f)));
}

// F and the turned angle in double, four lanes at a time, as the scalar kernel forms them.
[[gnu::always_inline]] inline __m128 Turned(__m128 theta, __m128 u3, __m128 d, const TurnSettings& in) {
  const __m256d turn = _mm256_add_pd(
      _mm256_add_pd(_mm256_div_pd(_mm256_cvtps_pd(u3), _mm256_set1_pd(10.0)),
                    _mm256_mul_pd(_mm256_set1_pd(in.slope), _mm256_cvtps_pd(d))),
      _mm256_set1_pd(1.1));
  return _mm256_cvtpd_ps(
      _mm256_sub_pd(_mm256_cvtps_pd(theta), _mm256_mul_pd(_mm256_set1_pd(double(in.angle)), turn)));
}

// The angle reduced by whole quarter turns in double (q of them), left in single precision.
[[gnu::always_inline]] inline __m128 ReduceQuarter(__m128 angle, __m128i& q) {
  const __m256d a = _mm256_cvtps_pd(angle);
  const __m256d n = _mm256_round_pd(_mm256_mul_pd(a, _mm256_set1_pd(0.63661977236758134)), _MM_FROUND_TO_NEAREST_INT);
  q = _mm256_cvtpd_epi32(n);
  return _mm256_cvtpd_ps(_mm256_sub_pd(a, _mm256_mul_pd(n, _mm256_set1_pd(1.5707963267948966))));
}

// Sine and cosine: the polynomials on [-pi / 4, pi / 4] and the quadrant.
[[gnu::always_inline]] inline void SinCos(__m256 angle, __m256& sine, __m256& cosine) {
  __m128i qLow, qHigh;
  const __m128 low = ReduceQuarter(_mm256_castps256_ps128(angle), qLow);
  const __m128 high = ReduceQuarter(_mm256_extractf128_ps(angle, 1), qHigh);
  const __m256 r = _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
  const __m256i q = _mm256_insertf128_si256(_mm256_castsi128_si256(qLow), qHigh, 1);
  const __m256 z = _mm256_mul_ps(r, r);
  __m256 s = Splat(-1.9515295891e-4f);
  s = _mm256_add_ps(_mm256_mul_ps(s, z), Splat(8.3321608736e-3f));
  s = _mm256_sub_ps(_mm256_mul_ps(s, z), Splat(1.6666654611e-1f));
  s = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(s, z), r), r);
  __m256 c = Splat(2.443315711809948e-5f);
  c = _mm256_sub_ps(_mm256_mul_ps(c, z), Splat(1.388731625493765e-3f));
  c = _mm256_add_ps(_mm256_mul_ps(c, z), Splat(4.166664568298827e-2f));
  c = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(_mm256_mul_ps(c, z), z), _mm256_mul_ps(z, Splat(0.5f))), Splat(1.0f));
  // Odd quadrants swap the two; quadrants 2 and 3 negate the sine, 1 and 2 the cosine.
  const __m256 odd = _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(q, _mm256_set1_epi32(1)), _mm256_set1_epi32(1)));
  const __m256 sineSign = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_and_si256(q, _mm256_set1_epi32(2)), 30));
  const __m256 cosineSign =
      _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_and_si256(_mm256_add_epi32(q, _mm256_set1_epi32(1)), _mm256_set1_epi32(2)), 30));
  sine = _mm256_xor_ps(_mm256_blendv_ps(s, c, odd), sineSign);
  cosine = _mm256_xor_ps(_mm256_blendv_ps(c, s, odd), cosineSign);
}

// Eight pixels; false (nothing written) when a turned angle is too large or not a number.
bool TurnEight(const TurnSettings& in, const float* dx, const float* d, float* c, float* s) {
  const __m256 vd = _mm256_loadu_ps(d), h = Splat(in.halfRadius);
  const __m256 theta = Atan2(Splat(in.dy), _mm256_loadu_ps(dx));
  const __m256 u = _mm256_div_ps(_mm256_sub_ps(vd, h), h);
  const __m256 u3 = _mm256_mul_ps(_mm256_mul_ps(u, u), u);
  const __m128 low = Turned(_mm256_castps256_ps128(theta), _mm256_castps256_ps128(u3), _mm256_castps256_ps128(vd), in);
  const __m128 high = Turned(_mm256_extractf128_ps(theta, 1), _mm256_extractf128_ps(u3, 1), _mm256_extractf128_ps(vd, 1), in);
  const __m256 turned = _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
  // Also true for a NaN.
  if (_mm256_movemask_ps(_mm256_cmp_ps(Abs(turned), Splat(kLargestAngle), _CMP_NLE_UQ)) != 0) return false;
  __m256 sine, cosine;
  SinCos(turned, sine, cosine);
  _mm256_storeu_ps(c, cosine);
  _mm256_storeu_ps(s, sine);
  return true;
}

#include "platform/cpu/Avx2End.h"

}  // namespace

void TurnAvx2(const TurnSettings& in, const float* dx, const float* d, int n, float* c, float* s) {
  for (int i = 0; i < n; i += 8) {
    const int count = n - i < 8 ? n - i : 8;
    if (count == 8) {
      if (!TurnEight(in, dx + i, d + i, c + i, s + i)) TurnScalar(in, dx + i, d + i, 8, c + i, s + i);
      continue;
    }
    // The last few pixels padded to eight.
    float padX[8], padD[8], padC[8], padS[8];
    for (int k = 0; k < 8; ++k) {
      padX[k] = k < count ? dx[i + k] : 1.0f;
      padD[k] = k < count ? d[i + k] : in.halfRadius;
    }
    if (!TurnEight(in, padX, padD, padC, padS)) TurnScalar(in, padX, padD, count, padC, padS);
    for (int k = 0; k < count; ++k) {
      c[i + k] = padC[k];
      s[i + k] = padS[k];
    }
  }
}

}  // namespace twirl

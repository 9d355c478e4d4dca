#include "filters/distort/waterwaves/WaterWavesWideSlope.h"

#include <immintrin.h>

#include <cmath>

namespace WaterWavesFilterNS {

#include "platform/cpu/Avx2Begin.h"

namespace {

// Below this the quotient j stays under 2^13, where j times each of the first two parts of pi/2
// (8 and 11 significant bits) is exact. Lanes beyond, and NaN or infinite ones, take sinf.
constexpr float kReducedLimit = 12800.0f;

// sin on eight lanes: x - j pi/2 in three parts (Cody and Waite), the sine or cosine polynomial
// of the remainder on [-pi/4, pi/4] by the quadrant j mod 4.
[[gnu::always_inline]] inline __m256 Sine8(__m256 x) {
  const __m256 j = _mm256_round_ps(_mm256_mul_ps(x, _mm256_set1_ps(0.63661977236758134f)),
                                   _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  __m256 r = _mm256_sub_ps(x, _mm256_mul_ps(j, _mm256_set1_ps(1.5703125f)));
  r = _mm256_sub_ps(r, _mm256_mul_ps(j, _mm256_set1_ps(4.837512969970703125e-4f)));
  r = _mm256_sub_ps(r, _mm256_mul_ps(j, _mm256_set1_ps(7.54978995489188216e-8f)));
  const __m256 r2 = _mm256_mul_ps(r, r);

  __m256 s = _mm256_set1_ps(-1.9515295891e-4f);
  s = _mm256_add_ps(_mm256_mul_ps(s, r2), _mm256_set1_ps(8.3321608736e-3f));
  s = _mm256_add_ps(_mm256_mul_ps(s, r2), _mm256_set1_ps(-1.6666654611e-1f));
  s = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(s, r2), r), r);

  __m256 c = _mm256_set1_ps(2.443315711809948e-5f);
  c = _mm256_add_ps(_mm256_mul_ps(c, r2), _mm256_set1_ps(-1.388731625493765e-3f));
  c = _mm256_add_ps(_mm256_mul_ps(c, r2), _mm256_set1_ps(4.166664568298827e-2f));
  c = _mm256_mul_ps(_mm256_mul_ps(c, r2), r2);
  c = _mm256_add_ps(_mm256_sub_ps(c, _mm256_mul_ps(r2, _mm256_set1_ps(0.5f))), _mm256_set1_ps(1.0f));

  const __m256i quadrant = _mm256_cvtps_epi32(j);
  const __m256 useCosine =
      _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(quadrant, _mm256_set1_epi32(1)), _mm256_set1_epi32(1)));
  const __m256 negate = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_and_si256(quadrant, _mm256_set1_epi32(2)), 30));
  return _mm256_xor_ps(_mm256_blendv_ps(s, c, useCosine), negate);
}

}  // namespace

void WideRowSlopes(const WaveSlopeTerms& waves, const float* xs, float ys, int count, float* dx, float* dy) {
  const __m256 sign = _mm256_set1_ps(-0.0f), limit = _mm256_set1_ps(kReducedLimit);
  for (int p = 0; p < count; p += 8) {
    const __m256 x = _mm256_loadu_ps(xs + p);
    __m256 sx = _mm256_setzero_ps(), sy = _mm256_setzero_ps();
    for (int i = 0; i < waves.count; ++i) {
      const float across = ys * waves.ky[i];
      __m256 arg = _mm256_add_ps(_mm256_mul_ps(x, _mm256_set1_ps(waves.kx[i])), _mm256_set1_ps(across));
      arg = _mm256_sub_ps(arg, _mm256_set1_ps(waves.phase[i]));
      __m256 sine = Sine8(arg);
      // Not below the limit, or not a number: the plain sine for those lanes.
      const __m256 far = _mm256_cmp_ps(_mm256_andnot_ps(sign, arg), limit, _CMP_NLT_UQ);
      if (_mm256_movemask_ps(far) != 0) {
        alignas(32) float a[8], out[8];
        _mm256_store_ps(a, arg);
        _mm256_store_ps(out, sine);
        const int lanes = _mm256_movemask_ps(far);
        for (int k = 0; k < 8; ++k)
          if (lanes & (1 << k)) out[k] = sinf(a[k]);
        sine = _mm256_load_ps(out);
      }
      sx = _mm256_add_ps(sx, _mm256_mul_ps(_mm256_set1_ps(waves.slopeX[i]), sine));
      sy = _mm256_add_ps(sy, _mm256_mul_ps(_mm256_set1_ps(waves.slopeY[i]), sine));
    }
    _mm256_storeu_ps(dx + p, sx);
    _mm256_storeu_ps(dy + p, sy);
  }
}

#include "platform/cpu/Avx2End.h"

}  // namespace WaterWavesFilterNS

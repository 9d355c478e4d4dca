#include "filters/distort/waterwaves/WaterWavesWideSlope.h"

#include <immintrin.h>

#include <cmath>

namespace WaterWavesFilterNS {

#include "platform/cpu/Avx2Begin.h"

namespace {

// Below this the quotient j stays under 2^12, where j times each of the first two parts of pi
// (8 and 11 significant bits) is exact. Lanes beyond, and NaN or infinite ones, take sinf.
constexpr float kReducedLimit = 12800.0f;
// A run whose arguments are bounded below this (with room for the rounding of the bound's own
// terms) needs no lane check at all.
constexpr float kSafeBound = 12000.0f;

// sin on eight lanes: r = x - j pi in three parts (Cody and Waite), then (-1)^j sin r by one odd
// polynomial on [-pi/2, pi/2] (Taylor to the eleventh power: within 6e-8 there).
[[gnu::always_inline]] inline __m256 Sine8(__m256 x) {
  const __m256 j = _mm256_round_ps(_mm256_mul_ps(x, _mm256_set1_ps(0.318309886183790672f)),
                                   _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  __m256 r = _mm256_sub_ps(x, _mm256_mul_ps(j, _mm256_set1_ps(3.140625f)));
  r = _mm256_sub_ps(r, _mm256_mul_ps(j, _mm256_set1_ps(9.67502593994140625e-4f)));
  r = _mm256_sub_ps(r, _mm256_mul_ps(j, _mm256_set1_ps(1.509957990978376432e-7f)));
  const __m256 r2 = _mm256_mul_ps(r, r);

  __m256 s = _mm256_set1_ps(-2.5052108385e-8f);
  s = _mm256_add_ps(_mm256_mul_ps(s, r2), _mm256_set1_ps(2.7557319224e-6f));
  s = _mm256_add_ps(_mm256_mul_ps(s, r2), _mm256_set1_ps(-1.9841269841e-4f));
  s = _mm256_add_ps(_mm256_mul_ps(s, r2), _mm256_set1_ps(8.3333333333e-3f));
  s = _mm256_add_ps(_mm256_mul_ps(s, r2), _mm256_set1_ps(-1.6666666667e-1f));
  s = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(s, r2), r), r);

  const __m256 negate = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_cvtps_epi32(j), 31));
  return _mm256_xor_ps(s, negate);
}

// Whether every argument (x kx + ys ky) - phase of the run lies well inside the reduction's
// range, x being at most xMax in size; a NaN anywhere fails the test.
bool RunWithinRange(const WaveSlopeTerms& waves, float xMax, float ys) {
  for (int i = 0; i < waves.count; ++i) {
    const float bound = xMax * fabsf(waves.kx[i]) + fabsf(ys * waves.ky[i]) + fabsf(waves.phase[i]);
    if (!(bound < kSafeBound)) return false;
  }
  return true;
}

// V blocks of eight pixels at once, with no lane check: each wave's factors are broadcast once
// for all of them and the blocks' sines overlap.
template <int V>
[[gnu::always_inline]] inline void NearBlocks(const WaveSlopeTerms& waves, const float* xs, float ys, float* dx,
                                              float* dy) {
  __m256 x[V], sx[V], sy[V];
  for (int v = 0; v < V; ++v) {
    x[v] = _mm256_loadu_ps(xs + 8 * v);
    sx[v] = _mm256_setzero_ps();
    sy[v] = _mm256_setzero_ps();
  }
  for (int i = 0; i < waves.count; ++i) {
    const __m256 kx = _mm256_set1_ps(waves.kx[i]), across = _mm256_set1_ps(ys * waves.ky[i]);
    const __m256 phase = _mm256_set1_ps(waves.phase[i]);
    const __m256 ax = _mm256_set1_ps(waves.slopeX[i]), ay = _mm256_set1_ps(waves.slopeY[i]);
    for (int v = 0; v < V; ++v) {
      const __m256 sine = Sine8(_mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(x[v], kx), across), phase));
      sx[v] = _mm256_add_ps(sx[v], _mm256_mul_ps(ax, sine));
      sy[v] = _mm256_add_ps(sy[v], _mm256_mul_ps(ay, sine));
    }
  }
  for (int v = 0; v < V; ++v) {
    _mm256_storeu_ps(dx + 8 * v, sx[v]);
    _mm256_storeu_ps(dy + 8 * v, sy[v]);
  }
}

// Eight pixels whose lanes may lie beyond the reduction's range: those lanes take sinf.
void FarBlock(const WaveSlopeTerms& waves, const float* xs, float ys, float* dx, float* dy) {
  const __m256 sign = _mm256_set1_ps(-0.0f), limit = _mm256_set1_ps(kReducedLimit);
  const __m256 x = _mm256_loadu_ps(xs);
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
  _mm256_storeu_ps(dx, sx);
  _mm256_storeu_ps(dy, sy);
}

}  // namespace

void WideRowSlopes(const WaveSlopeTerms& waves, const float* xs, float ys, int count, float* dx, float* dy) {
  float xMax = 0.0f;
  for (int k = 0; k < count; ++k) xMax = fmaxf(xMax, fabsf(xs[k]));
  int p = 0;
  if (RunWithinRange(waves, xMax, ys)) {
    for (; p + 32 <= count; p += 32) NearBlocks<4>(waves, xs + p, ys, dx + p, dy + p);
    for (; p < count; p += 8) NearBlocks<1>(waves, xs + p, ys, dx + p, dy + p);
    return;
  }
  for (; p < count; p += 8) FarBlock(waves, xs + p, ys, dx + p, dy + p);
}

#include "platform/cpu/Avx2End.h"

}  // namespace WaterWavesFilterNS

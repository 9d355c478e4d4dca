#include "filters/stylize/relief/ReliefShadeRows.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "filters/stylize/relief/ReliefArctangent.h"
#include "platform/cpu/CpuFeatures.h"
#include "platform/math/MathConstants.h"

namespace ThreeDReliefFilterNS {

namespace {

// A turn's inverse and 1/pi, each rounded once from the double.
constexpr float kShadeTurnInverse = float(1.0 / (2.0 * kPiDouble));
constexpr float kShadePiInverse = float(1.0 / kPiDouble);

// One normal sample from its slopes: the tilt by the two-piece fast arctangent, the face
// coordinate F = 4 (theta + pi) / (2 pi) (sum and product in double) and the direction in turns.
inline void SampleAngle(float gx, float gy, float& tilt, float& face, float& turn) {
  const float E = std::sqrt(gx * gx + gy * gy);
  const float near = 1.06839f * E + (-0.28239f) * E * E;
  const float far = 1.570796f + (-0.89376f) / (E + 0.000001f);
  tilt = 2.0f * (E <= 1.4f ? near : far);
  const float theta = RowAtan2(-gy, gx + 0.000001f);
  face = 4.0f * float((double(theta) + kPiDouble) * double(kShadeTurnInverse));
  turn = theta * kShadeTurnInverse;
}

// One sample's colour from its tilt T and face coordinate F: the side colours of face k and
// k + 1 (k = trunc F limited to 0 .. 4, NaN as 0) weighted by the fraction, then the front
// colour by the tilt unless the normal looks past the side.
inline void ShadeOne(float T, float F, const float (*sides)[6], const float* front, float& r, float& g, float& b) {
  const float k = F > 0.0f ? std::min(std::trunc(F), 4.0f) : 0.0f;
  const float f = F - k;
  const float wLow = 1.0f - f * f, wHigh = 1.0f - (1.0f - f) * (1.0f - f);
  const float I = (T + T) * kShadePiInverse;
  const float sideWeight = 1.0f - (1.0f - I) * (1.0f - I), frontWeight = 1.0f - I * I;
  // The side colours by selection rather than by index, so a loop of these vectorises.
  const bool past1 = k >= 1.0f, past2 = k >= 2.0f, past3 = k >= 3.0f, past4 = k >= 4.0f;
  const auto shade = [&](const float* t, float frontColour) {
    float lo = t[0], hi = t[1];
    lo = past1 ? t[1] : lo;
    hi = past1 ? t[2] : hi;
    lo = past2 ? t[2] : lo;
    hi = past2 ? t[3] : hi;
    lo = past3 ? t[3] : lo;
    hi = past3 ? t[4] : hi;
    lo = past4 ? t[4] : lo;
    hi = past4 ? t[5] : hi;
    const float side = wLow * lo + wHigh * hi;
    const float lit = sideWeight * side + frontWeight * frontColour;
    return I <= 1.0f ? lit : side;
  };
  r = shade(sides[0], front[0]);
  g = shade(sides[1], front[1]);
  b = shade(sides[2], front[2]);
}

// SampleAngle over columns i .. n - 1; without a direction array the directions are dropped.
inline void SampleAnglesFrom(int i, const float* gx, const float* gy, int n, float* tilt, float* face, float* turn) {
  float unused = 0.0f;
  for (; i < n; ++i) SampleAngle(gx[i], gy[i], tilt[i], face[i], turn != nullptr ? turn[i] : unused);
}

// ShadeOne over columns i .. n - 1, into the colour arrays or (kAdd) added to them.
template <bool kAdd>
inline void ShadeSampleFrom(int i, const float* tilt, const float* face, int n, const float (*sides)[6],
                            const float* front, float (*colour)[kShadeChunk]) {
  for (; i < n; ++i) {
    float rgb[3];
    ShadeOne(tilt[i], face[i], sides, front, rgb[0], rgb[1], rgb[2]);
    for (int c = 0; c < 3; ++c) colour[c][i] = kAdd ? colour[c][i] + rgb[c] : rgb[c];
  }
}

namespace plain {

inline void SampleAngles(const float* gx, const float* gy, int n, float* tilt, float* face, float* turn) {
  SampleAnglesFrom(0, gx, gy, n, tilt, face, turn);
}

template <bool kAdd>
inline void ShadeSample(const float* tilt, const float* face, int n, const float (*sides)[6], const float* front,
                        float (*colour)[kShadeChunk]) {
  ShadeSampleFrom<kAdd>(0, tilt, face, n, sides, front, colour);
}

#include "filters/stylize/relief/ReliefShadeKernel.inc"

}  // namespace plain

}  // namespace

#include "platform/cpu/Avx2Begin.h"
namespace {
namespace wide {

// SampleAngle on eight lanes: the same operations in the same order, so the same values.
inline void SampleAngles(const float* gx, const float* gy, int n, float* tilt, float* face, float* turn) {
  const __m256 sign = _mm256_set1_ps(-0.0f), zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 sx = _mm256_load_ps(gx + i), sy = _mm256_load_ps(gy + i);
    const __m256 E = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(sx, sx), _mm256_mul_ps(sy, sy)));
    const __m256 near = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(1.06839f), E),
                                      _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(-0.28239f), E), E));
    // The far piece and the arctangent's fold each cost a division: made only where a lane takes them.
    const __m256 isNear = _mm256_cmp_ps(E, _mm256_set1_ps(1.4f), _CMP_LE_OQ);
    __m256 bent = near;
    if (_mm256_movemask_ps(isNear) != 0xFF) {
      const __m256 far = _mm256_add_ps(
          _mm256_set1_ps(1.570796f), _mm256_div_ps(_mm256_set1_ps(-0.89376f), _mm256_add_ps(E, _mm256_set1_ps(0.000001f))));
      bent = _mm256_blendv_ps(far, near, isNear);
    }
    _mm256_store_ps(tilt + i, _mm256_mul_ps(_mm256_set1_ps(2.0f), bent));

    // RowAtan2(-gy, gx + 0.000001f).
    const __m256 y = _mm256_xor_ps(sy, sign), x = _mm256_add_ps(sx, _mm256_set1_ps(0.000001f));
    const __m256 ay = _mm256_andnot_ps(sign, y), ax = _mm256_andnot_ps(sign, x);
    const __m256 wider = _mm256_cmp_ps(ax, ay, _CMP_GT_OQ);
    const __m256 hi = _mm256_blendv_ps(ay, ax, wider), lo = _mm256_blendv_ps(ax, ay, wider);
    const __m256 ratio = _mm256_div_ps(lo, hi);
    const __m256 t = _mm256_blendv_ps(ratio, zero, _mm256_cmp_ps(hi, zero, _CMP_EQ_OQ));
    const __m256 upper = _mm256_cmp_ps(t, _mm256_set1_ps(kAtanFoldAbove), _CMP_GT_OQ);
    __m256 u = t;
    if (_mm256_movemask_ps(upper) != 0)
      u = _mm256_blendv_ps(t, _mm256_div_ps(_mm256_sub_ps(t, one), _mm256_add_ps(t, one)), upper);
    const __m256 z = _mm256_mul_ps(u, u);
    __m256 p = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(kAtanP[0]), z), _mm256_set1_ps(kAtanP[1]));
    p = _mm256_add_ps(_mm256_mul_ps(p, z), _mm256_set1_ps(kAtanP[2]));
    p = _mm256_sub_ps(_mm256_mul_ps(p, z), _mm256_set1_ps(kAtanP[3]));
    p = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(p, z), u), u);
    __m256 a = _mm256_add_ps(_mm256_and_ps(upper, _mm256_set1_ps(kAtanQuarterPi)), p);
    a = _mm256_blendv_ps(a, _mm256_sub_ps(_mm256_set1_ps(kAtanHalfPi), a), _mm256_cmp_ps(ay, ax, _CMP_GT_OQ));
    a = _mm256_blendv_ps(a, _mm256_sub_ps(_mm256_set1_ps(kAtanPi), a), x);  // by the sign bit of x
    const __m256 theta = _mm256_or_ps(_mm256_andnot_ps(sign, a), _mm256_and_ps(sign, y));

    const __m256d pi = _mm256_set1_pd(kPiDouble), inverse = _mm256_set1_pd(double(kShadeTurnInverse));
    const __m256d low = _mm256_mul_pd(_mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(theta)), pi), inverse);
    const __m256d high = _mm256_mul_pd(_mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(theta, 1)), pi), inverse);
    const __m256 F = _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
    _mm256_store_ps(face + i, _mm256_mul_ps(_mm256_set1_ps(4.0f), F));
    if (turn != nullptr) _mm256_store_ps(turn + i, _mm256_mul_ps(theta, _mm256_set1_ps(kShadeTurnInverse)));
  }
  SampleAnglesFrom(i, gx, gy, n, tilt, face, turn);
}

// ShadeOne on eight lanes, the side colours of faces k and k + 1 picked by permutation.
template <bool kAdd>
inline void ShadeSample(const float* tilt, const float* face, int n, const float (*sides)[6], const float* front,
                        float (*colour)[kShadeChunk]) {
  alignas(32) float table[3][8] = {};
  for (int c = 0; c < 3; ++c) std::copy(sides[c], sides[c] + 6, table[c]);
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 T = _mm256_load_ps(tilt + i), F = _mm256_load_ps(face + i);
    const __m256 k = _mm256_and_ps(_mm256_cmp_ps(F, zero, _CMP_GT_OQ),
                                   _mm256_min_ps(_mm256_round_ps(F, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC),
                                                 _mm256_set1_ps(4.0f)));
    const __m256 f = _mm256_sub_ps(F, k), rest = _mm256_sub_ps(one, f);
    const __m256 wLow = _mm256_sub_ps(one, _mm256_mul_ps(f, f)), wHigh = _mm256_sub_ps(one, _mm256_mul_ps(rest, rest));
    const __m256 I = _mm256_mul_ps(_mm256_add_ps(T, T), _mm256_set1_ps(kShadePiInverse));
    const __m256 restI = _mm256_sub_ps(one, I);
    const __m256 sideWeight = _mm256_sub_ps(one, _mm256_mul_ps(restI, restI));
    const __m256 frontWeight = _mm256_sub_ps(one, _mm256_mul_ps(I, I));
    const __m256 lit = _mm256_cmp_ps(I, one, _CMP_LE_OQ);
    const __m256i low = _mm256_cvttps_epi32(k), high = _mm256_add_epi32(low, _mm256_set1_epi32(1));
    for (int c = 0; c < 3; ++c) {
      const __m256 t = _mm256_load_ps(table[c]);
      const __m256 side = _mm256_add_ps(_mm256_mul_ps(wLow, _mm256_permutevar8x32_ps(t, low)),
                                        _mm256_mul_ps(wHigh, _mm256_permutevar8x32_ps(t, high)));
      const __m256 shaded =
          _mm256_add_ps(_mm256_mul_ps(sideWeight, side), _mm256_mul_ps(frontWeight, _mm256_set1_ps(front[c])));
      __m256 value = _mm256_blendv_ps(side, shaded, lit);
      if constexpr (kAdd) value = _mm256_add_ps(_mm256_load_ps(colour[c] + i), value);
      _mm256_store_ps(colour[c] + i, value);
    }
  }
  ShadeSampleFrom<kAdd>(i, tilt, face, n, sides, front, colour);
}

#include "filters/stylize/relief/ReliefShadeKernel.inc"

}  // namespace wide
void ShadeRowWide(const ShadeRowInput& in) { wide::ShadeRowKernel(in); }
void SoftenRowWide(const float* const rows[3], int columns, int first, int end, float* out) {
  wide::SoftenRowKernel(rows, columns, first, end, out);
}
}  // namespace
#include "platform/cpu/Avx2End.h"

#include "platform/cpu/Avx512Begin.h"
namespace {
namespace wide16 {

// AVX-512F alone has no float logic: the sign operations go through the integer forms.
inline __m512 Xor(__m512 a, __m512 b) {
  return _mm512_castsi512_ps(_mm512_xor_epi32(_mm512_castps_si512(a), _mm512_castps_si512(b)));
}
inline __m512 And(__m512 a, __m512 b) {
  return _mm512_castsi512_ps(_mm512_and_epi32(_mm512_castps_si512(a), _mm512_castps_si512(b)));
}
inline __m512 AndNot(__m512 a, __m512 b) {
  return _mm512_castsi512_ps(_mm512_andnot_epi32(_mm512_castps_si512(a), _mm512_castps_si512(b)));
}
inline __m512 Or(__m512 a, __m512 b) {
  return _mm512_castsi512_ps(_mm512_or_epi32(_mm512_castps_si512(a), _mm512_castps_si512(b)));
}
// The lanes whose sign bit is set (negative zero and negative NaN included).
inline __mmask16 SignSet(__m512 v) { return _mm512_cmplt_epi32_mask(_mm512_castps_si512(v), _mm512_setzero_si512()); }

// SampleAngle on sixteen lanes, step for step the eight-lane form.
inline void SampleAngles(const float* gx, const float* gy, int n, float* tilt, float* face, float* turn) {
  const __m512 sign = _mm512_set1_ps(-0.0f), zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512 sx = _mm512_load_ps(gx + i), sy = _mm512_load_ps(gy + i);
    const __m512 E = _mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(sx, sx), _mm512_mul_ps(sy, sy)));
    const __m512 near = _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(1.06839f), E),
                                      _mm512_mul_ps(_mm512_mul_ps(_mm512_set1_ps(-0.28239f), E), E));
    const __mmask16 isNear = _mm512_cmp_ps_mask(E, _mm512_set1_ps(1.4f), _CMP_LE_OQ);
    __m512 bent = near;
    if (isNear != 0xFFFF) {
      const __m512 far = _mm512_add_ps(
          _mm512_set1_ps(1.570796f), _mm512_div_ps(_mm512_set1_ps(-0.89376f), _mm512_add_ps(E, _mm512_set1_ps(0.000001f))));
      bent = _mm512_mask_blend_ps(isNear, far, near);
    }
    _mm512_store_ps(tilt + i, _mm512_mul_ps(_mm512_set1_ps(2.0f), bent));

    // RowAtan2(-gy, gx + 0.000001f).
    const __m512 y = Xor(sy, sign), x = _mm512_add_ps(sx, _mm512_set1_ps(0.000001f));
    const __m512 ay = AndNot(sign, y), ax = AndNot(sign, x);
    const __mmask16 wider = _mm512_cmp_ps_mask(ax, ay, _CMP_GT_OQ);
    const __m512 hi = _mm512_mask_blend_ps(wider, ay, ax), lo = _mm512_mask_blend_ps(wider, ax, ay);
    const __m512 ratio = _mm512_div_ps(lo, hi);
    const __m512 t = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(hi, zero, _CMP_EQ_OQ), ratio, zero);
    const __mmask16 upper = _mm512_cmp_ps_mask(t, _mm512_set1_ps(kAtanFoldAbove), _CMP_GT_OQ);
    __m512 u = t;
    if (upper != 0)
      u = _mm512_mask_blend_ps(upper, t, _mm512_div_ps(_mm512_sub_ps(t, one), _mm512_add_ps(t, one)));
    const __m512 z = _mm512_mul_ps(u, u);
    __m512 p = _mm512_sub_ps(_mm512_mul_ps(_mm512_set1_ps(kAtanP[0]), z), _mm512_set1_ps(kAtanP[1]));
    p = _mm512_add_ps(_mm512_mul_ps(p, z), _mm512_set1_ps(kAtanP[2]));
    p = _mm512_sub_ps(_mm512_mul_ps(p, z), _mm512_set1_ps(kAtanP[3]));
    p = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(p, z), u), u);
    __m512 a = _mm512_add_ps(_mm512_maskz_mov_ps(upper, _mm512_set1_ps(kAtanQuarterPi)), p);
    a = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(ay, ax, _CMP_GT_OQ), a, _mm512_sub_ps(_mm512_set1_ps(kAtanHalfPi), a));
    a = _mm512_mask_blend_ps(SignSet(x), a, _mm512_sub_ps(_mm512_set1_ps(kAtanPi), a));
    const __m512 theta = Or(AndNot(sign, a), And(sign, y));

    const __m512d pi = _mm512_set1_pd(kPiDouble), inverse = _mm512_set1_pd(double(kShadeTurnInverse));
    const __m256 thetaLow = _mm512_castps512_ps256(theta);
    const __m256 thetaHigh = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(theta), 1));
    const __m256 low = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_add_pd(_mm512_cvtps_pd(thetaLow), pi), inverse));
    const __m256 high = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_add_pd(_mm512_cvtps_pd(thetaHigh), pi), inverse));
    const __m512 F = _mm512_castpd_ps(
        _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_castps_pd(low)), _mm256_castps_pd(high), 1));
    _mm512_store_ps(face + i, _mm512_mul_ps(_mm512_set1_ps(4.0f), F));
    if (turn != nullptr) _mm512_store_ps(turn + i, _mm512_mul_ps(theta, _mm512_set1_ps(kShadeTurnInverse)));
  }
  SampleAnglesFrom(i, gx, gy, n, tilt, face, turn);
}

// ShadeOne on sixteen lanes, step for step the eight-lane form.
template <bool kAdd>
inline void ShadeSample(const float* tilt, const float* face, int n, const float (*sides)[6], const float* front,
                        float (*colour)[kShadeChunk]) {
  alignas(64) float table[3][16] = {};
  for (int c = 0; c < 3; ++c) std::copy(sides[c], sides[c] + 6, table[c]);
  const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512 T = _mm512_load_ps(tilt + i), F = _mm512_load_ps(face + i);
    const __m512 k = _mm512_maskz_mov_ps(
        _mm512_cmp_ps_mask(F, zero, _CMP_GT_OQ),
        _mm512_min_ps(_mm512_roundscale_ps(F, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), _mm512_set1_ps(4.0f)));
    const __m512 f = _mm512_sub_ps(F, k), rest = _mm512_sub_ps(one, f);
    const __m512 wLow = _mm512_sub_ps(one, _mm512_mul_ps(f, f)), wHigh = _mm512_sub_ps(one, _mm512_mul_ps(rest, rest));
    const __m512 I = _mm512_mul_ps(_mm512_add_ps(T, T), _mm512_set1_ps(kShadePiInverse));
    const __m512 restI = _mm512_sub_ps(one, I);
    const __m512 sideWeight = _mm512_sub_ps(one, _mm512_mul_ps(restI, restI));
    const __m512 frontWeight = _mm512_sub_ps(one, _mm512_mul_ps(I, I));
    const __mmask16 lit = _mm512_cmp_ps_mask(I, one, _CMP_LE_OQ);
    const __m512i low = _mm512_cvttps_epi32(k), high = _mm512_add_epi32(low, _mm512_set1_epi32(1));
    for (int c = 0; c < 3; ++c) {
      const __m512 t = _mm512_load_ps(table[c]);
      const __m512 side = _mm512_add_ps(_mm512_mul_ps(wLow, _mm512_permutexvar_ps(low, t)),
                                        _mm512_mul_ps(wHigh, _mm512_permutexvar_ps(high, t)));
      const __m512 shaded =
          _mm512_add_ps(_mm512_mul_ps(sideWeight, side), _mm512_mul_ps(frontWeight, _mm512_set1_ps(front[c])));
      __m512 value = _mm512_mask_blend_ps(lit, side, shaded);
      if constexpr (kAdd) value = _mm512_add_ps(_mm512_load_ps(colour[c] + i), value);
      _mm512_store_ps(colour[c] + i, value);
    }
  }
  ShadeSampleFrom<kAdd>(i, tilt, face, n, sides, front, colour);
}

#include "filters/stylize/relief/ReliefShadeKernel.inc"

}  // namespace wide16
void ShadeRowWide16(const ShadeRowInput& in) { wide16::ShadeRowKernel(in); }
void SoftenRowWide16(const float* const rows[3], int columns, int first, int end, float* out) {
  wide16::SoftenRowKernel(rows, columns, first, end, out);
}
}  // namespace
#include "platform/cpu/Avx512End.h"

bool ShadeKernelAvailable(ShadeKernel kernel) {
  switch (kernel) {
    case ShadeKernel::kPlain: return true;
    case ShadeKernel::kAvx2: return CpuHasAvx2();
    case ShadeKernel::kAvx512: return CpuHasAvx512();
  }
  return false;
}

void ShadeRowWith(ShadeKernel kernel, const ShadeRowInput& in) {
  if (in.columns <= 0 || !ShadeKernelAvailable(kernel)) return;
  switch (kernel) {
    case ShadeKernel::kAvx512: ShadeRowWide16(in); return;
    case ShadeKernel::kAvx2: ShadeRowWide(in); return;
    case ShadeKernel::kPlain: plain::ShadeRowKernel(in); return;
  }
}

ShadeKernel WidestShadeKernel() {
  static const ShadeKernel sKernel = ShadeKernelAvailable(ShadeKernel::kAvx512) ? ShadeKernel::kAvx512
                                     : ShadeKernelAvailable(ShadeKernel::kAvx2)  ? ShadeKernel::kAvx2
                                                                                 : ShadeKernel::kPlain;
  return sKernel;
}

void ShadeRow(const ShadeRowInput& in) { ShadeRowWith(WidestShadeKernel(), in); }

void SoftenRowWith(ShadeKernel kernel, const float* const rows[3], int columns, int first, int end, float* out) {
  if (columns <= 0 || first >= end || !ShadeKernelAvailable(kernel)) return;
  switch (kernel) {
    case ShadeKernel::kAvx512: SoftenRowWide16(rows, columns, first, end, out); return;
    case ShadeKernel::kAvx2: SoftenRowWide(rows, columns, first, end, out); return;
    case ShadeKernel::kPlain: plain::SoftenRowKernel(rows, columns, first, end, out); return;
  }
}

void SoftenRowValues(const float* const rows[3], int columns, int first, int end, float* out) {
  SoftenRowWith(WidestShadeKernel(), rows, columns, first, end, out);
}

}  // namespace ThreeDReliefFilterNS

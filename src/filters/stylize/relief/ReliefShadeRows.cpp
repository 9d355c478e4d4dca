/*
 * Turns rows of surface slopes into tilt, face coordinate and direction, then blends side and
 * front colours from them, and also hands rows to a softening kernel. The kernel text is included
 * once in each of three namespaces, so the same steps exist as a scalar form and as eight- and
 * sixteen-lane forms built on a Lanes struct. ShadeRow and SoftenRowValues pick the widest form
 * the processor can run, while the forms ending in With take a named kernel and write nothing if
 * it cannot run. The one piece of lasting state is that pick, made on first use.
 */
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
  // E is the slope's length. Both arms below approximate atan(E), near for small slopes and far
  // for steep ones, and both are computed before one is chosen.
  const float E = std::sqrt(gx * gx + gy * gy);
  const float near = 1.06839f * E + (-0.28239f) * E * E;
  // The small addend keeps the quotient finite at E = 0, where this arm is still evaluated
  // although the near one is taken.
  const float far = 1.570796f + (-0.89376f) / (E + 0.000001f);
  // The arms nearly meet at the limit: at E = 1.4 near gives about 0.942 and far about 0.932.
  // Doubling makes the tilt run from 0 on flat ground towards pi; E = 1 gives about pi / 2. A NaN
  // slope fails the comparison and stays NaN through the far arm.
  tilt = 2.0f * (E <= 1.4f ? near : far);
  // The addend gives flat ground a positive x even when gx is -0, so the angle there is a zero.
  // With x = -0 the arctangent would answer pi or -pi and move the pixel to another face.
  const float theta = RowAtan2(-gy, gx + 0.000001f);
  // An angle of -pi maps to about 0, 0 to 2 and pi to about 4, so the whole part names a face and
  // the fraction the way to the next.
  face = 4.0f * float((double(theta) + kPiDouble) * double(kShadeTurnInverse));
  turn = theta * kShadeTurnInverse;
}

// One sample's colour from its tilt T and face coordinate F: the side colours of face k and
// k + 1 (k = trunc F limited to 0 .. 4, NaN as 0) weighted by the fraction, then the front
// colour by the tilt unless the normal looks past the side.
inline void ShadeOne(float T, float F, const float (*sides)[6], const float* front, float& r, float& g, float& b) {
  // The limit of 4 keeps face k + 1 within the six side colours.
  const float k = F > 0.0f ? std::min(std::trunc(F), 4.0f) : 0.0f;
  const float f = F - k;
  // Each weight is 1 at its own face and 0 at the other, but between them they sum to more than 1:
  // F = 2.25 gives k = 2, f = 0.25, wLow = 0.9375 and wHigh = 0.4375.
  const float wLow = 1.0f - f * f, wHigh = 1.0f - (1.0f - f) * (1.0f - f);
  const float I = (T + T) * kShadePiInverse;
  // At I = 0 only the front colour counts and at I = 1 only the side; halfway both weigh 0.75.
  // Past 1 the front weight turns negative, which is why shade then returns the plain side colour.
  const float sideWeight = 1.0f - (1.0f - I) * (1.0f - I), frontWeight = 1.0f - I * I;
  // The side colours by selection rather than by index, so a loop of these vectorises.
  const bool past1 = k >= 1.0f, past2 = k >= 2.0f, past3 = k >= 3.0f, past4 = k >= 4.0f;
  // Later selections override earlier ones, so the highest threshold reached wins: k = 2 sets
  // past1 and past2 and ends with t[2] and t[3].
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
  // Gives the call a place to write the direction when the caller wants none, so SampleAngle needs
  // no second form.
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
    // The overwriting form needs no cleared arrays, so it suits a first sample; the adding form
    // needs earlier values in place. Column n - 1 must lie below kShadeChunk.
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

// Eight lanes; a mask is a vector whose lanes' sign bits select.
struct Lanes {
  static constexpr int kWidth = 8;
  using V = __m256;
  using M = __m256;
  using Index = __m256i;
  // Load and Store are the aligned forms: the address must be a multiple of 32 bytes or the access
  // faults.
  static V Load(const float* p) { return _mm256_load_ps(p); }
  static void Store(float* p, V v) { _mm256_store_ps(p, v); }
  static V Set(float v) { return _mm256_set1_ps(v); }
  static V Add(V a, V b) { return _mm256_add_ps(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_ps(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
  static V Div(V a, V b) { return _mm256_div_ps(a, b); }
  static V Sqrt(V a) { return _mm256_sqrt_ps(a); }
  // When either operand is NaN the instruction returns b, so the order of the arguments matters.
  static V Min(V a, V b) { return _mm256_min_ps(a, b); }
  static V Truncate(V a) { return _mm256_round_ps(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
  static V Xor(V a, V b) { return _mm256_xor_ps(a, b); }
  static V And(V a, V b) { return _mm256_and_ps(a, b); }
  // The complement applies to the first operand: (not a) and b. With a sign mask as a, this clears
  // the signs of b.
  static V AndNot(V a, V b) { return _mm256_andnot_ps(a, b); }
  static V Or(V a, V b) { return _mm256_or_ps(a, b); }
  // Ordered comparisons are false for NaN, as the scalar operators <=, > and == are.
  static M LessEqual(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
  static M Greater(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static M Equal(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
  // The value serves as its own mask because Select, All and Any read just the sign bit of each
  // lane.
  static M SignOf(V a) { return a; }
  static bool All(M m) { return _mm256_movemask_ps(m) == 0xFF; }
  static bool Any(M m) { return _mm256_movemask_ps(m) != 0; }
  // `yes` where the mask is set, else `no`; Zeroed only for a comparison's masks.
  static V Select(M m, V no, V yes) { return _mm256_blendv_ps(no, yes, m); }
  // A bitwise and needs every bit of a lane set or clear; a mask from SignOf holds ordinary float
  // bits and would garble the value.
  static V Zeroed(M m, V v) { return _mm256_and_ps(m, v); }
  // (theta + pi) / (2 pi) with the sum and product in double.
  static V FaceTurns(V theta) {
    const __m256d pi = _mm256_set1_pd(kPiDouble), inverse = _mm256_set1_pd(double(kShadeTurnInverse));
    // Four floats fill a vector of doubles, so each half is widened, worked out and rounded back
    // separately. The factor 4 of the scalar face coordinate is not applied here.
    const __m256d low = _mm256_mul_pd(_mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(theta)), pi), inverse);
    const __m256d high = _mm256_mul_pd(_mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(theta, 1)), pi), inverse);
    return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
  }
  static Index IndexOf(V whole) { return _mm256_cvttps_epi32(whole); }
  static Index NextIndex(Index i) { return _mm256_add_epi32(i, _mm256_set1_epi32(1)); }
  // Looks up eight entries at once from a table held in one register; just the low three bits of
  // each index count, so indices must stay in 0 .. 7.
  static V Pick(V table, Index i) { return _mm256_permutevar8x32_ps(table, i); }
};

#include "filters/stylize/relief/ReliefLaneSteps.inc"
#include "filters/stylize/relief/ReliefShadeKernel.inc"

}  // namespace wide
void ShadeRowWide(const ShadeRowInput& in) { wide::ShadeRowKernel(in); }
void SoftenRowWide(const float* const rows[3], int columns, int first, int end, float* out, bool onGrid) {
  wide::SoftenRowKernel(rows, columns, first, end, out, onGrid);
}
}  // namespace
#include "platform/cpu/Avx2End.h"

#include "platform/cpu/Avx512Begin.h"
namespace {
namespace wide16 {

// Sixteen lanes with mask registers. AVX-512F alone has no float logic: the sign operations
// go through the integer forms.
struct Lanes {
  static constexpr int kWidth = 16;
  using V = __m512;
  using M = __mmask16;
  using Index = __m512i;
  // The aligned forms here require addresses that are multiples of 64 bytes, twice what the
  // eight-lane struct needs.
  static V Load(const float* p) { return _mm512_load_ps(p); }
  static void Store(float* p, V v) { _mm512_store_ps(p, v); }
  static V Set(float v) { return _mm512_set1_ps(v); }
  static V Add(V a, V b) { return _mm512_add_ps(a, b); }
  static V Sub(V a, V b) { return _mm512_sub_ps(a, b); }
  static V Mul(V a, V b) { return _mm512_mul_ps(a, b); }
  static V Div(V a, V b) { return _mm512_div_ps(a, b); }
  static V Sqrt(V a) { return _mm512_sqrt_ps(a); }
  static V Min(V a, V b) { return _mm512_min_ps(a, b); }
  // The upper four bits of the immediate are zero, meaning no fraction bits are kept, so this
  // rounds to whole numbers.
  static V Truncate(V a) { return _mm512_roundscale_ps(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
  static __m512i Bits(V a) { return _mm512_castps_si512(a); }
  static V Xor(V a, V b) { return _mm512_castsi512_ps(_mm512_xor_epi32(Bits(a), Bits(b))); }
  static V And(V a, V b) { return _mm512_castsi512_ps(_mm512_and_epi32(Bits(a), Bits(b))); }
  static V AndNot(V a, V b) { return _mm512_castsi512_ps(_mm512_andnot_epi32(Bits(a), Bits(b))); }
  static V Or(V a, V b) { return _mm512_castsi512_ps(_mm512_or_epi32(Bits(a), Bits(b))); }
  static M LessEqual(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
  static M Greater(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
  static M Equal(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
  // The lanes whose sign bit is set (negative zero and negative NaN included).
  static M SignOf(V a) { return _mm512_cmplt_epi32_mask(Bits(a), _mm512_setzero_si512()); }
  static bool All(M m) { return m == 0xFFFF; }
  static bool Any(M m) { return m != 0; }
  static V Select(M m, V no, V yes) { return _mm512_mask_blend_ps(m, no, yes); }
  static V Zeroed(M m, V v) { return _mm512_maskz_mov_ps(m, v); }
  static V FaceTurns(V theta) {
    const __m512d pi = _mm512_set1_pd(kPiDouble), inverse = _mm512_set1_pd(double(kShadeTurnInverse));
    const __m256 thetaLow = _mm512_castps512_ps256(theta);
    // The upper half is taken through a cast to doubles because the matching float extract needs
    // AVX-512DQ; the casts leave the bits unchanged.
    const __m256 thetaHigh = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(theta), 1));
    const __m256 low = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_add_pd(_mm512_cvtps_pd(thetaLow), pi), inverse));
    const __m256 high = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_add_pd(_mm512_cvtps_pd(thetaHigh), pi), inverse));
    // The widening cast leaves the upper half undefined until the insert fills it with the high
    // lanes.
    return _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_castps_pd(low)), _mm256_castps_pd(high), 1));
  }
  static Index IndexOf(V whole) { return _mm512_cvttps_epi32(whole); }
  static Index NextIndex(Index i) { return _mm512_add_epi32(i, _mm512_set1_epi32(1)); }
  // The intrinsic takes the index first, the reverse of the eight-lane one, and uses the low four
  // bits of each index.
  static V Pick(V table, Index i) { return _mm512_permutexvar_ps(i, table); }
};

#include "filters/stylize/relief/ReliefLaneSteps.inc"
#include "filters/stylize/relief/ReliefShadeKernel.inc"

}  // namespace wide16
void ShadeRowWide16(const ShadeRowInput& in) { wide16::ShadeRowKernel(in); }
void SoftenRowWide16(const float* const rows[3], int columns, int first, int end, float* out, bool onGrid) {
  wide16::SoftenRowKernel(rows, columns, first, end, out, onGrid);
}
}  // namespace
#include "platform/cpu/Avx512End.h"

// Guards every dispatch below, since running instructions the processor lacks would stop the
// program. A value outside the enumeration answers false.
bool ShadeKernelAvailable(ShadeKernel kernel) {
  switch (kernel) {
    case ShadeKernel::kPlain: return true;
    case ShadeKernel::kAvx2: return CpuHasAvx2();
    case ShadeKernel::kAvx512: return CpuHasAvx512();
  }
  return false;
}

void ShadeRowWith(ShadeKernel kernel, const ShadeRowInput& in) {
  // An empty row or a kernel that cannot run leaves the output untouched, with no fallback to a
  // narrower kernel and no report to the caller.
  if (in.columns <= 0 || !ShadeKernelAvailable(kernel)) return;
  switch (kernel) {
    case ShadeKernel::kAvx512: ShadeRowWide16(in); return;
    case ShadeKernel::kAvx2: ShadeRowWide(in); return;
    case ShadeKernel::kPlain: plain::ShadeRowKernel(in); return;
  }
}

ShadeKernel WidestShadeKernel() {
  // Tested from widest to narrowest, ending in the plain kernel that is available everywhere. The
  // static is initialised once, even with several threads calling, so later rows skip the tests.
  static const ShadeKernel sKernel = ShadeKernelAvailable(ShadeKernel::kAvx512) ? ShadeKernel::kAvx512
                                     : ShadeKernelAvailable(ShadeKernel::kAvx2)  ? ShadeKernel::kAvx2
                                                                                 : ShadeKernel::kPlain;
  return sKernel;
}

void ShadeRow(const ShadeRowInput& in) { ShadeRowWith(WidestShadeKernel(), in); }

void SoftenRowWith(ShadeKernel kernel, const float* const rows[3], int columns, int first, int end, float* out,
                   bool onGrid) {
  // The columns written run from first up to but not including end, so first = end is an empty
  // range. Neither bound is compared with columns here.
  if (columns <= 0 || first >= end || !ShadeKernelAvailable(kernel)) return;
  switch (kernel) {
    case ShadeKernel::kAvx512: SoftenRowWide16(rows, columns, first, end, out, onGrid); return;
    case ShadeKernel::kAvx2: SoftenRowWide(rows, columns, first, end, out, onGrid); return;
    case ShadeKernel::kPlain: plain::SoftenRowKernel(rows, columns, first, end, out, onGrid); return;
  }
}

void SoftenRowValues(const float* const rows[3], int columns, int first, int end, float* out, bool onGrid) {
  SoftenRowWith(WidestShadeKernel(), rows, columns, first, end, out, onGrid);
}

}  // namespace ThreeDReliefFilterNS

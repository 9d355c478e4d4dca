/*
 * Folds whole groups of sixteen columns of one row with the same steps as the eight-wide fold,
 * using AVX-512 masks in place of blend vectors. Each group takes wrapped tile offsets, turns them
 * into radius and angle, mirrors the angle inside its segment, goes back to x and y through the
 * sine table, then places and reflects the result. The helpers share one `apart` word: a nonzero
 * bit means some lane needs the scalar road, and the group is dropped before anything is stored.
 * Callers pick up from the returned count.
 */
#include "filters/stylize/zodazoz/ZodazozPolarSixteens.h"

#include <immintrin.h>

#include "platform/cpu/CpuFeatures.h"
#include "platform/math/LookupTables.h"
#include "platform/math/MathConstants.h"

namespace ZodazozFilterNS {

// Must hold before PolarSixteens is called: a processor without these instructions faults on them.
bool PolarSixteensAvailable() { return CpuHasAvx512(); }

#include "platform/cpu/Avx512Begin.h"

namespace {

// Sixteen floats as two eights of doubles, and back (rounded to nearest, as float(double)).
struct Wide {
  __m512d lo, hi;
};
inline Wide Widen(__m512 v) {
  // The casts only relabel bits. Extracting eight floats directly would need AVX-512DQ, while the
  // four-double extract is in the base set.
  const __m256 high = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(v), 1));
  return {_mm512_cvtps_pd(_mm512_castps512_ps256(v)), _mm512_cvtps_pd(high)};
}
inline __m512 Narrow(__m512d lo, __m512d hi) {
  // The widening cast leaves the upper half undefined; the insert below fills it.
  const __m512d low = _mm512_castpd256_pd512(_mm256_castps_pd(_mm512_cvtpd_ps(lo)));
  return _mm512_castpd_ps(_mm512_insertf64x4(low, _mm256_castps_pd(_mm512_cvtpd_ps(hi)), 1));
}

// The eight-wide fold's Remainder: w ≥ 0 modulo the period through its inverse; lanes whose
// quotient reaches 2^22 (or is not a number) set bits in `apart`.
inline __m512d Remainder(__m512d w, const ZodazozGeometry::Period& period, int& apart) {
  const __m512d size = _mm512_set1_pd(period.size);
  const __m512d q = _mm512_roundscale_pd(_mm512_mul_pd(w, _mm512_set1_pd(period.inverse)), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  // The "not less than, unordered" compare is also true for NaN. Both halves of a vector set the
  // same low eight bits, so `apart` tells that a lane failed, not which one.
  apart |= _mm512_cmp_pd_mask(q, _mm512_set1_pd(4194304.0), _CMP_NLT_UQ);
  __m512d r = _mm512_sub_pd(w, _mm512_mul_pd(q, size));
  // The rounded inverse can put q one off near a whole multiple. With w = 3 · size, q may come out
  // as 2, leaving r = size, which the second correction takes to 0; a q one too large leaves r
  // below 0, which this one lifts.
  r = _mm512_mask_add_pd(r, _mm512_cmp_pd_mask(r, _mm512_setzero_pd(), _CMP_LT_OQ), r, size);
  return _mm512_mask_sub_pd(r, _mm512_cmp_pd_mask(r, size, _CMP_GE_OQ), r, size);
}

// w wrapped into [0, size) from above 0, into (0, size] from below.
inline __m512 Wrap(__m512 w, const ZodazozGeometry::Period& period, int& apart) {
  const Wide a = Widen(_mm512_abs_ps(w));
  const __m512 r = Narrow(Remainder(a.lo, period, apart), Remainder(a.hi, period, apart));
  // For size 100, w = −30 has remainder 30 and gives 70, while w = −100 has remainder 0 and gives
  // 100 itself.
  const __m512 below = _mm512_sub_ps(_mm512_set1_ps(float(period.size)), r);
  return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(w, _mm512_setzero_ps(), _CMP_GE_OQ), below, r);
}

// The interpolated 16.16 table read at the 16.16 positions p, each lane's two neighbouring
// entries gathered as one 64-bit element.
inline __m512 TableRead(const int32_t* entries, __m512i p) {
  // For p = 0x28000, i is 2 and f is 128, so the result lies halfway between e[2] and e[3]. Entry
  // i + 1 is loaded even when f is 0, so the table must extend one entry past the highest index
  // read.
  const __m512i i = _mm512_srai_epi32(p, 16);
  const __m512i f = _mm512_and_si512(_mm512_srai_epi32(p, 8), _mm512_set1_epi32(0xFF));
  const __m512i low = _mm512_i32gather_epi64(_mm512_castsi512_si256(i), entries, 4);
  const __m512i high = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(i, 1), entries, 4);
  // Lanes 0..7 in `low`, 8..15 in `high`, each as (e[i], e[i + 1]).
  const __m512i evens = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i odds = _mm512_add_epi32(evens, _mm512_set1_epi32(1));
  // Indices 0 to 15 pick from `low` and 16 to 31 from `high`, so the entries arrive already in
  // lane order.
  const __m512i e0 = _mm512_permutex2var_epi32(low, evens, high);
  const __m512i e1 = _mm512_permutex2var_epi32(low, odds, high);
  const __m512i sum = _mm512_add_epi32(_mm512_mullo_epi32(f, e1), _mm512_mullo_epi32(_mm512_sub_epi32(_mm512_set1_epi32(256), f), e0));
  return _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_srai_epi32(sum, 8)), _mm512_set1_ps(1.0f / 65536.0f));
}

// The arc-tangent table's Lookup: positions at or past the last entry read it, others at or
// below 0 (or not numbers) read entry 0.
inline __m512 ArcTanRead(const PolarFoldSetup& s, __m512 x) {
  const __m512 position = _mm512_mul_ps(
      _mm512_mul_ps(_mm512_add_ps(x, _mm512_set1_ps(s.arcTanOffset)), _mm512_set1_ps(s.arcTanScale)),
      _mm512_set1_ps(65536.0f));
  constexpr int32_t kLast = InterpolatedFixedLookup::kLastEntry << 16;
  // A position too large for int32 converts to a meaningless value here, but it is also at or past
  // kLast, so the next blend replaces it.
  __m512i p = _mm512_maskz_cvttps_epi32(_mm512_cmp_ps_mask(position, _mm512_setzero_ps(), _CMP_GT_OQ), position);
  p = _mm512_mask_blend_epi32(_mm512_cmp_ps_mask(position, _mm512_set1_ps(float(kLast)), _CMP_GE_OQ), p,
                              _mm512_set1_epi32(kLast));
  return TableRead(s.arcTan, p);
}

// ArcTan2(y, x).
inline __m512 ArcTan2(const PolarFoldSetup& s, __m512 y, __m512 x) {
  const __m512 zero = _mm512_setzero_ps();
  const __m512 ax = _mm512_abs_ps(x), ay = _mm512_abs_ps(y);
  const __mmask16 steep = _mm512_cmp_ps_mask(ay, ax, _CMP_GT_OQ);
  // With x and y both 0 the division gives NaN; neither mask is set for that lane, so its angle
  // becomes 0.
  const __mmask16 flat = __mmask16(~steep & _mm512_cmp_ps_mask(ax, zero, _CMP_GT_OQ));
  // Dividing the smaller magnitude by the larger keeps the ratio within 0 to 1; steep lanes then
  // take π/2 minus the looked-up angle.
  const __m512 looked =
      ArcTanRead(s, _mm512_div_ps(_mm512_mask_blend_ps(steep, ay, ax), _mm512_mask_blend_ps(steep, ax, ay)));
  __m512 angle = _mm512_mask_blend_ps(steep, _mm512_maskz_mov_ps(flat, looked), _mm512_sub_ps(_mm512_set1_ps(kPi2), looked));
  const Wide a = Widen(angle);
  const __m512d pi = _mm512_set1_pd(kPiDouble);
  // For x = −1, y = 1 the looked-up angle is about π/4 and becomes 3π/4. The subtraction is done
  // in double and rounded once.
  const __m512 turned = Narrow(_mm512_sub_pd(pi, a.lo), _mm512_sub_pd(pi, a.hi));
  angle = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(x, zero, _CMP_LT_OQ), angle, turned);
  const __m512i bits = _mm512_castps_si512(angle);
  // Flipping the sign bit negates the angle where y < 0. The integer form is used because the
  // float xor needs AVX-512DQ.
  return _mm512_castsi512_ps(
      _mm512_mask_xor_epi32(bits, _mm512_cmp_ps_mask(y, zero, _CMP_LT_OQ), bits, _mm512_set1_epi32(INT32_MIN)));
}

// The fold's table sine of d degrees; lanes off the table's single turn are flagged.
inline __m512 FoldSine(const PolarFoldSetup& s, __m512 degrees, int& apart) {
  const __m512 fixed = _mm512_mul_ps(degrees, _mm512_set1_ps(65536.0f));
  const __mmask16 on = _mm512_cmp_ps_mask(fixed, _mm512_setzero_ps(), _CMP_GE_OQ) &
                       _mm512_cmp_ps_mask(fixed, _mm512_set1_ps(float(360 * 65536)), _CMP_LT_OQ);
  // Without the 0xFFFF the inverted upper bits would flag every group.
  apart |= ~int(on) & 0xFFFF;
  return TableRead(s.sine, _mm512_cvttps_epi32(fixed));
}

// Reflect on eight doubles; lanes not finite give 0, finite lanes whose multiple of the period
// reaches 2^30 (which the scalar road divides for) are flagged.
inline __m512d ReflectEight(__m512d v, double size, const ZodazozGeometry::Period& period, int& apart) {
  const __mmask8 finite = _mm512_cmp_pd_mask(_mm512_abs_pd(v), _mm512_set1_pd(__builtin_inf()), _CMP_LT_OQ);
  const __m512d p = _mm512_set1_pd(period.size), one = _mm512_set1_pd(1.0);
  __m512d k = _mm512_floor_pd(_mm512_mul_pd(v, _mm512_set1_pd(period.inverse)));
  // Lanes that are not finite are masked out, since their answer is 0 anyway and needs no scalar
  // pass.
  apart |= _mm512_mask_cmp_pd_mask(finite, _mm512_abs_pd(k), _mm512_set1_pd(1073741824.0), _CMP_NLT_UQ);
  const __m512d rest = _mm512_sub_pd(v, _mm512_mul_pd(k, p));
  const __mmask8 below = _mm512_cmp_pd_mask(rest, _mm512_setzero_pd(), _CMP_LT_OQ);
  const __mmask8 above = _mm512_cmp_pd_mask(rest, p, _CMP_GE_OQ);
  const __m512d r = _mm512_mask_add_pd(_mm512_mask_sub_pd(rest, above, rest, p), below, rest, p);
  // k moves together with the corrected rest, because its parity decides the direction of the
  // bounce.
  k = _mm512_mask_sub_pd(_mm512_mask_add_pd(k, above, k, one), below, k, one);
  // Whole numbers below 2^30 + 1 in magnitude convert exactly; their lowest bit is the parity.
  const __m256i parity = _mm256_and_si256(_mm512_cvttpd_epi32(_mm512_maskz_mov_pd(finite, k)), _mm256_set1_epi32(1));
  const __mmask8 odd = _mm512_cmpeq_epi64_mask(_mm512_cvtepi32_epi64(parity), _mm512_set1_epi64(1));
  // For size 100 the period is 99: v = 150 gives k = 1, rest 51 and result 48; v = −10 gives k =
  // −1, rest 89 and result 10.
  const __m512d mirrored = _mm512_sub_pd(_mm512_sub_pd(_mm512_set1_pd(size), r), one);
  return _mm512_maskz_mov_pd(finite, _mm512_mask_blend_pd(odd, r, mirrored));
}

// Reflect(v, size): 0 for an axis too short to bounce on and for lanes that are not finite.
inline __m512 Reflect(__m512 v, int32_t size, const ZodazozGeometry::Period& period, int& apart) {
  if (size < 2) return _mm512_setzero_ps();
  // Within [0, size − 1) the position is its own reflection (−0 turned into +0).
  const __mmask16 within = _mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_GE_OQ) &
                           _mm512_cmp_ps_mask(v, _mm512_set1_ps(float(period.size)), _CMP_LT_OQ);
  // One lane outside, or NaN, sends all sixteen through the double road.
  if (within == 0xFFFF) return _mm512_add_ps(v, _mm512_setzero_ps());
  const Wide w = Widen(v);
  return Narrow(ReflectEight(w.lo, double(size), period, apart), ReflectEight(w.hi, double(size), period, apart));
}

// float(double(P)·a + double(Q)·b) + c.
inline __m512 Place(__m512 P, __m512 Q, double a, double b, float c) {
  const Wide p = Widen(P), q = Widen(Q);
  const __m512d da = _mm512_set1_pd(a), db = _mm512_set1_pd(b);
  const __m512 sum = Narrow(_mm512_add_pd(_mm512_mul_pd(p.lo, da), _mm512_mul_pd(q.lo, db)),
                            _mm512_add_pd(_mm512_mul_pd(p.hi, da), _mm512_mul_pd(q.hi, db)));
  // The centre is added in float after the sum is narrowed; adding it in double could change the
  // last bit.
  return _mm512_add_ps(sum, _mm512_set1_ps(c));
}

}  // namespace

int PolarSixteens(const PolarFoldSetup& s, const ZodazozGeometry::Row& row, int first, int count, float aspect,
                  float* sx, float* sy, bool* primary) {
  const ZodazozInfo& info = *s.info;
  // Written as a negation so that a NaN period is refused too; 0 leaves the whole run to the
  // caller.
  if (!(s.tile.size > 0.0 && s.turn.size > 0.0)) return 0;
  const __m512 half = _mm512_set1_ps(info.mHalfTile);
  const __m512 Y = _mm512_set1_ps(row.wrapped - info.mHalfTile);
  const bool rowPrimary = row.wrapped == row.v;
  const __m512 segment = _mm512_set1_ps(s.segment), twice = _mm512_set1_ps(2.0f * s.segment);
  const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  int done = 0;
  // A remainder under sixteen is left undone: count = 40 gives at most 32.
  for (; done + 16 <= count; done += 16) {
    int apart = 0;
    const int column = first + done;
    __m512 X;
    int kept = 0;
    if (s.columnOffsets != nullptr) {
      // Offsets are indexed by absolute column, while sx, sy and primary start at `first`.
      X = _mm512_loadu_ps(s.columnOffsets + column);
    } else {
      const __m512 x = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(column), lanes)),
                                     _mm512_set1_ps(aspect));
      const __m512 u = _mm512_add_ps(_mm512_sub_ps(x, _mm512_set1_ps(info.mOriginX)), _mm512_set1_ps(0.5f));
      const __m512 wu = Wrap(u, s.tile, apart);
      X = _mm512_sub_ps(wu, half);
      // With prepared offsets `kept` stays 0 and WritePrimaries reads columnKept instead, so the
      // set-up has to supply both arrays together.
      kept = _mm512_cmp_ps_mask(wu, u, _CMP_EQ_OQ);
    }
    const __m512 r = _mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(X, X), _mm512_mul_ps(Y, Y)));
    const __m512 t = Wrap(ArcTan2(s, Y, X), s.turn, apart);
    // Mirrors the angle about the segment's edge: with segment 0.5, t = 0.7 becomes 1.0 − 0.7 =
    // 0.3.
    const __m512 phi = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(t, segment, _CMP_LT_OQ), _mm512_sub_ps(twice, t), t);
    const __m512 d = _mm512_mul_ps(phi, _mm512_set1_ps(k180Pi));
    const __m512 P = _mm512_mul_ps(r, FoldSine(s, d, apart));
    // The cosine is read as the sine 90 degrees further on, so d + 90 must also stay below 360.
    const __m512 Q = _mm512_mul_ps(r, FoldSine(s, _mm512_add_ps(d, _mm512_set1_ps(90.0f)), apart));
    const __m512 px = Place(P, Q, info.mRot00, info.mRot01, info.mCenterX);
    const __m512 py = Place(P, Q, info.mRot10, info.mRot11, info.mCenterY);
    const __m512 outX = Reflect(px, info.mWidth, s.bounceX, apart);
    const __m512 outY = Reflect(py, info.mHeight, s.bounceY, apart);
    // Leaving before the stores keeps `done` equal to the number of columns written, so the caller
    // can resume at first + done.
    if (apart != 0) break;
    _mm512_storeu_ps(sx + done, outX);
    _mm512_storeu_ps(sy + done, outY);
    if (primary != nullptr) WritePrimaries(s, rowPrimary, column, 16, kept, primary + done);
  }
  return done;
}

#include "platform/cpu/Avx512End.h"

}  // namespace ZodazozFilterNS

#include "filters/stylize/zodazoz/ZodazozPolarEights.h"

#include <immintrin.h>

#include "platform/cpu/CpuFeatures.h"
#include "platform/math/LookupTables.h"
#include "platform/math/MathConstants.h"

namespace ZodazozFilterNS {

bool PolarEightsAvailable() { return CpuHasAvx2(); }

#include "platform/cpu/Avx2Begin.h"

namespace {

// Eight floats as two quadruples of doubles, and back (rounded to nearest, as float(double)).
struct Wide {
  __m256d lo, hi;
};
inline Wide Widen(__m256 v) {
  return {_mm256_cvtps_pd(_mm256_castps256_ps128(v)), _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1))};
}
inline __m256 Narrow(__m256d lo, __m256d hi) { return _mm256_set_m128(_mm256_cvtpd_ps(hi), _mm256_cvtpd_ps(lo)); }

inline __m256 Abs(__m256 v) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v); }

// The scalar remainder of w ≥ 0 by the period through its inverse, with its corrections;
// lanes whose quotient reaches 2^22 (or is not a number), which the scalar road hands to
// fmod, set bits in `apart`.
inline __m256d Remainder(__m256d w, const ZodazozGeometry::Period& period, int& apart) {
  const __m256d size = _mm256_set1_pd(period.size);
  const __m256d q = _mm256_round_pd(_mm256_mul_pd(w, _mm256_set1_pd(period.inverse)), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  apart |= _mm256_movemask_pd(_mm256_cmp_pd(q, _mm256_set1_pd(4194304.0), _CMP_NLT_UQ));
  __m256d r = _mm256_sub_pd(w, _mm256_mul_pd(q, size));
  r = _mm256_blendv_pd(r, _mm256_add_pd(r, size), _mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_LT_OQ));
  return _mm256_blendv_pd(r, _mm256_sub_pd(r, size), _mm256_cmp_pd(r, size, _CMP_GE_OQ));
}

// w wrapped into [0, size) from above 0, into (0, size] from below.
inline __m256 Wrap(__m256 w, const ZodazozGeometry::Period& period, int& apart) {
  const Wide a = Widen(Abs(w));
  const __m256 r = Narrow(Remainder(a.lo, period, apart), Remainder(a.hi, period, apart));
  const __m256 below = _mm256_sub_ps(_mm256_set1_ps(float(period.size)), r);
  return _mm256_blendv_ps(below, r, _mm256_cmp_ps(w, _mm256_setzero_ps(), _CMP_GE_OQ));
}

// An interpolated 16.16 table read at the 16.16 positions p: (f·e[i + 1] + (256 − f)·e[i]) >> 8
// with i = p >> 16 and f the next 8 bits, as a float. Each lane's two neighbouring entries
// come in one 64-bit element: half the gathered elements of gathering each entry alone.
inline __m256 TableRead(const int32_t* entries, __m256i p) {
  const __m256i i = _mm256_srai_epi32(p, 16);
  const __m256i f = _mm256_and_si256(_mm256_srai_epi32(p, 8), _mm256_set1_epi32(0xFF));
  const auto* pairs = reinterpret_cast<const long long*>(entries);
  const __m256 low = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(i), 4));
  const __m256 high = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(i, 1), 4));
  // (e[i], e[i + 1]) of lanes 0..3, then 4..7: the even elements are e[i], the odd e[i + 1],
  // in the lane order 0, 1, 4, 5, 2, 3, 6, 7 until the quarters are put back.
  const __m256i e0 = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(low, high, 0x88)), 0xD8);
  const __m256i e1 = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(low, high, 0xDD)), 0xD8);
  const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(f, e1), _mm256_mullo_epi32(_mm256_sub_epi32(_mm256_set1_epi32(256), f), e0));
  return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srai_epi32(sum, 8)), _mm256_set1_ps(1.0f / 65536.0f));
}

// The arc-tangent table's Lookup: positions at or past the last entry read it, others at or
// below 0 (or not numbers) read entry 0.
inline __m256 ArcTanRead(const PolarFoldSetup& s, __m256 x) {
  const __m256 position = _mm256_mul_ps(
      _mm256_mul_ps(_mm256_add_ps(x, _mm256_set1_ps(s.arcTanOffset)), _mm256_set1_ps(s.arcTanScale)),
      _mm256_set1_ps(65536.0f));
  constexpr int32_t kLast = InterpolatedFixedLookup::kLastEntry << 16;
  __m256i p = _mm256_and_si256(_mm256_cvttps_epi32(position),
                               _mm256_castps_si256(_mm256_cmp_ps(position, _mm256_setzero_ps(), _CMP_GT_OQ)));
  p = _mm256_blendv_epi8(p, _mm256_set1_epi32(kLast),
                         _mm256_castps_si256(_mm256_cmp_ps(position, _mm256_set1_ps(float(kLast)), _CMP_GE_OQ)));
  return TableRead(s.arcTan, p);
}

// ArcTan2(y, x).
inline __m256 ArcTan2(const PolarFoldSetup& s, __m256 y, __m256 x) {
  const __m256 zero = _mm256_setzero_ps();
  const __m256 ax = Abs(x), ay = Abs(y);
  const __m256 steep = _mm256_cmp_ps(ay, ax, _CMP_GT_OQ);
  const __m256 flat = _mm256_andnot_ps(steep, _mm256_cmp_ps(ax, zero, _CMP_GT_OQ));
  const __m256 looked = ArcTanRead(s, _mm256_div_ps(_mm256_blendv_ps(ay, ax, steep), _mm256_blendv_ps(ax, ay, steep)));
  __m256 angle = _mm256_blendv_ps(_mm256_and_ps(looked, flat), _mm256_sub_ps(_mm256_set1_ps(kPi2), looked), steep);
  const Wide a = Widen(angle);
  const __m256d pi = _mm256_set1_pd(kPiDouble);
  const __m256 turned = Narrow(_mm256_sub_pd(pi, a.lo), _mm256_sub_pd(pi, a.hi));
  angle = _mm256_blendv_ps(angle, turned, _mm256_cmp_ps(x, zero, _CMP_LT_OQ));
  return _mm256_xor_ps(angle, _mm256_and_ps(_mm256_cmp_ps(y, zero, _CMP_LT_OQ), _mm256_set1_ps(-0.0f)));
}

// The fold's table sine of d degrees; lanes off the table's single turn are flagged.
inline __m256 FoldSine(const PolarFoldSetup& s, __m256 degrees, int& apart) {
  const __m256 fixed = _mm256_mul_ps(degrees, _mm256_set1_ps(65536.0f));
  const __m256 on = _mm256_and_ps(_mm256_cmp_ps(fixed, _mm256_setzero_ps(), _CMP_GE_OQ),
                                  _mm256_cmp_ps(fixed, _mm256_set1_ps(float(360 * 65536)), _CMP_LT_OQ));
  apart |= ~_mm256_movemask_ps(on) & 0xFF;
  return TableRead(s.sine, _mm256_cvttps_epi32(fixed));
}

// Reflect on four doubles of finite lanes; lanes whose multiple of the period reaches 2^30
// (which the scalar road divides for) are flagged.
inline __m256d ReflectFour(__m256d v, __m256d finite, double size, const ZodazozGeometry::Period& period, int& apart) {
  const __m256d p = _mm256_set1_pd(period.size), one = _mm256_set1_pd(1.0);
  __m256d k = _mm256_floor_pd(_mm256_mul_pd(v, _mm256_set1_pd(period.inverse)));
  const __m256d far = _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), k), _mm256_set1_pd(1073741824.0), _CMP_NLT_UQ);
  apart |= _mm256_movemask_pd(_mm256_and_pd(far, finite));
  const __m256d rest = _mm256_sub_pd(v, _mm256_mul_pd(k, p));
  const __m256d below = _mm256_cmp_pd(rest, _mm256_setzero_pd(), _CMP_LT_OQ), above = _mm256_cmp_pd(rest, p, _CMP_GE_OQ);
  const __m256d r = _mm256_blendv_pd(_mm256_blendv_pd(rest, _mm256_sub_pd(rest, p), above), _mm256_add_pd(rest, p), below);
  k = _mm256_blendv_pd(_mm256_blendv_pd(k, _mm256_add_pd(k, one), above), _mm256_sub_pd(k, one), below);
  // Whole numbers below 2^30 + 1 in magnitude convert exactly; their lowest bit is the parity.
  const __m128i parity = _mm_and_si128(_mm256_cvttpd_epi32(_mm256_and_pd(k, finite)), _mm_set1_epi32(1));
  const __m256d odd = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(parity, _mm_set1_epi32(1))));
  const __m256d mirrored = _mm256_sub_pd(_mm256_sub_pd(_mm256_set1_pd(size), r), one);
  return _mm256_and_pd(_mm256_blendv_pd(r, mirrored, odd), finite);
}

// Reflect(v, size): 0 for an axis too short to bounce on and for lanes that are not finite.
// The period is size − 1, a whole number that float holds.
inline __m256 Reflect(__m256 v, int32_t size, const ZodazozGeometry::Period& period, int& apart) {
  if (size < 2) return _mm256_setzero_ps();
  // Within [0, size − 1) the multiple is 0 and the rest is v itself, exactly (the double
  // road's product and corrections are exact there; its difference turns −0 into +0, as the
  // addition does): most positions stay in the frame.
  const __m256 within = _mm256_and_ps(_mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GE_OQ),
                                      _mm256_cmp_ps(v, _mm256_set1_ps(float(period.size)), _CMP_LT_OQ));
  if (_mm256_movemask_ps(within) == 0xFF) return _mm256_add_ps(v, _mm256_setzero_ps());
  const __m256 finite = _mm256_cmp_ps(Abs(v), _mm256_set1_ps(__builtin_inff()), _CMP_LT_OQ);
  const Wide w = Widen(v);
  const Wide f = {_mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(_mm256_castps_si256(finite)))),
                  _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_extracti128_si256(_mm256_castps_si256(finite), 1)))};
  const __m256 r = Narrow(ReflectFour(w.lo, f.lo, double(size), period, apart),
                          ReflectFour(w.hi, f.hi, double(size), period, apart));
  return _mm256_and_ps(r, finite);
}

// float(double(P)·a + double(Q)·b) + c.
inline __m256 Place(__m256 P, __m256 Q, double a, double b, float c) {
  const Wide p = Widen(P), q = Widen(Q);
  const __m256d da = _mm256_set1_pd(a), db = _mm256_set1_pd(b);
  const __m256 sum = Narrow(_mm256_add_pd(_mm256_mul_pd(p.lo, da), _mm256_mul_pd(q.lo, db)),
                            _mm256_add_pd(_mm256_mul_pd(p.hi, da), _mm256_mul_pd(q.hi, db)));
  return _mm256_add_ps(sum, _mm256_set1_ps(c));
}

}  // namespace

int PolarEights(const PolarFoldSetup& s, const ZodazozGeometry::Row& row, int first, int count, float aspect,
                float* sx, float* sy, bool* primary) {
  const ZodazozInfo& info = *s.info;
  // The wraps need periods to divide by; otherwise the scalar road's fmod answers.
  if (!(s.tile.size > 0.0 && s.turn.size > 0.0)) return 0;
  const __m256 half = _mm256_set1_ps(info.mHalfTile);
  const __m256 Y = _mm256_set1_ps(row.wrapped - info.mHalfTile);
  const bool rowPrimary = row.wrapped == row.v;
  const __m256 segment = _mm256_set1_ps(s.segment), twice = _mm256_set1_ps(2.0f * s.segment);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  int done = 0;
  for (; done + 8 <= count; done += 8) {
    int apart = 0;
    const int column = first + done;
    __m256 X;
    int kept = 0;  // the lanes whose wrap kept their position, when worked out here
    if (s.columnOffsets != nullptr) {
      X = _mm256_loadu_ps(s.columnOffsets + column);
    } else {
      const __m256 x = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(column), lanes)),
                                     _mm256_set1_ps(aspect));
      const __m256 u = _mm256_add_ps(_mm256_sub_ps(x, _mm256_set1_ps(info.mOriginX)), _mm256_set1_ps(0.5f));
      const __m256 wu = Wrap(u, s.tile, apart);
      X = _mm256_sub_ps(wu, half);
      kept = _mm256_movemask_ps(_mm256_cmp_ps(wu, u, _CMP_EQ_OQ));
    }
    const __m256 r = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(X, X), _mm256_mul_ps(Y, Y)));
    const __m256 t = Wrap(ArcTan2(s, Y, X), s.turn, apart);
    const __m256 phi = _mm256_blendv_ps(_mm256_sub_ps(twice, t), t, _mm256_cmp_ps(t, segment, _CMP_LT_OQ));
    const __m256 d = _mm256_mul_ps(phi, _mm256_set1_ps(k180Pi));
    const __m256 P = _mm256_mul_ps(r, FoldSine(s, d, apart));
    const __m256 Q = _mm256_mul_ps(r, FoldSine(s, _mm256_add_ps(d, _mm256_set1_ps(90.0f)), apart));
    const __m256 px = Place(P, Q, info.mRot00, info.mRot01, info.mCenterX);
    const __m256 py = Place(P, Q, info.mRot10, info.mRot11, info.mCenterY);
    const __m256 outX = Reflect(px, info.mWidth, s.bounceX, apart);
    const __m256 outY = Reflect(py, info.mHeight, s.bounceY, apart);
    if (apart != 0) break;
    _mm256_storeu_ps(sx + done, outX);
    _mm256_storeu_ps(sy + done, outY);
    if (primary != nullptr) WritePrimaries(s, rowPrimary, column, 8, kept, primary + done);
  }
  return done;
}

#include "platform/cpu/Avx2End.h"

}  // namespace ZodazozFilterNS

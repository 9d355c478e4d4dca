/*
 * Computes, for a stretch of one row, how far each pixel is from the light, how far inside the
 * cone it lies and, on request, which gel position it sees. The vector path takes pixels in fours
 * and the scalar path finishes the remainder, both writing to the same SpotRun arrays. One row can
 * therefore mix the two, so a change to the arithmetic of one path has to be repeated in the
 * other, down to the points where values are narrowed to single precision.
 */
#include "filters/light/spotlight/SpotlightRun.h"

#include <immintrin.h>

#include <cmath>

#include "filters/light/spotlight/KRVSpotlightRenderer.h"
#include "image/ImageGeometry.h"
#include "platform/cpu/CpuFeatures.h"

namespace KRVSpotlightFilterNS {

namespace {

constexpr double kEpsilon = 1.1920928955078125e-07;  // keeps the distance above 0

inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

#include "platform/cpu/Avx2Begin.h"

[[gnu::always_inline]] inline __m256d Splat(double v) { return _mm256_set1_pd(v); }
[[gnu::always_inline]] inline __m256d Add(__m256d a, __m256d b) { return _mm256_add_pd(a, b); }
// Multiply and add stay separate steps: a fused form rounds once instead of twice and could differ
// from the scalar result in the last bits.
[[gnu::always_inline]] inline __m256d Mul(__m256d a, __m256d b) { return _mm256_mul_pd(a, b); }

// a . b for a = (x, y, z) lanes and a constant b, summed left to right.
[[gnu::always_inline]] inline __m256d Dot(__m256d x, __m256d y, __m256d z, const Vec3& b) {
  return Add(Add(Mul(x, Splat(b.x)), Mul(y, Splat(b.y))), Mul(z, Splat(b.z)));
}

// MakeFixed24Point's conversion of four positions: truncated 256ths, saturated, not a number 0.
[[gnu::always_inline]] inline __m128i ToFixed24(__m128 v) {
  // 1.5 becomes 384; -0.3 becomes -76.8, which truncates to -76.
  const __m128 scaled = _mm_mul_ps(v, _mm_set1_ps(256.0f));
  __m128i r = _mm_cvttps_epi32(scaled);  // INT32_MIN where out of range or not a number
  // The conversion gives INT32_MIN for positive overflow too, which would throw the position to
  // the far negative side. The limit is the largest float below 2^31; negative overflow already
  // has its saturated value.
  r = _mm_blendv_epi8(r, _mm_set1_epi32(INT32_MAX),
                      _mm_castps_si128(_mm_cmpge_ps(scaled, _mm_set1_ps(2147483520.0f))));
  return _mm_andnot_si128(_mm_castps_si128(_mm_cmpunord_ps(scaled, scaled)), r);
}

// float(a) for four doubles.
[[gnu::always_inline]] inline __m128 Single(__m256d a) { return _mm256_cvtpd_ps(a); }

void RunFours(const KRVSpotlightParams& p, double vy, long x0, int fours, bool gel, SpotRun& run) {
  const double h = p.mLightHeight;
  const __m256d vY = Splat(vy), vZ = Splat(h), tail = Splat(vy * vy), hh = Splat(h * h);
  const __m128 steps = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f), iX = _mm_set1_ps(p.mInverseScaleX);
  const __m256d axisX = Splat(p.mAxis.x), axisY = Splat(p.mAxis.y), axisZ = Splat(p.mAxis.z);
  for (int i = 0; i < 4 * fours; i += 4) {
    // Whole numbers up to 2^24 are exact in single precision, so adding the steps gives the same
    // columns as converting each pixel number directly.
    const __m128 column = _mm_add_ps(_mm_set1_ps(float(x0 + i)), steps);
    const __m256d vX = _mm256_sub_pd(Splat(p.mLightX), _mm256_cvtps_pd(_mm_mul_ps(column, iX)));
    const __m256d squares = Add(Add(Mul(vX, vX), tail), hh);
    // Narrowed first and inverted afterwards, so the inverse belongs to the distance that is
    // stored.
    const __m128 d = Single(Add(_mm256_sqrt_pd(squares), Splat(kEpsilon)));
    const __m256d inverse = _mm256_div_pd(Splat(1.0), _mm256_cvtps_pd(d));
    const __m256d nX = Mul(vX, inverse), nY = Mul(vY, inverse), nZ = Mul(vZ, inverse);
    _mm_storeu_ps(run.distance + i, d);
    _mm256_storeu_pd(run.inverseDistance + i, inverse);
    _mm_storeu_ps(run.cone + i, Single(_mm256_sub_pd(Dot(nX, nY, nZ, p.mAxis), Splat(double(p.mConeCosine)))));
    // The light modes leave the gel arrays unwritten, so their contents mean nothing there.
    if (!gel) continue;
    const __m256d rX = _mm256_sub_pd(nX, axisX), rY = _mm256_sub_pd(nY, axisY), rZ = _mm256_sub_pd(nZ, axisZ);
    const __m128 u =
        Single(Mul(Add(Dot(rX, rY, rZ, p.mGelU), Splat(double(p.mGelHalfWidth))), Splat(double(p.mScaleX))));
    const __m128 v =
        Single(Mul(Add(Dot(rX, rY, rZ, p.mGelV), Splat(double(p.mGelHalfHeight))), Splat(double(p.mScaleY))));
    _mm_storeu_ps(run.gelU + i, u);
    _mm_storeu_ps(run.gelV + i, v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run.gelFixedU + i), ToFixed24(u));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run.gelFixedV + i), ToFixed24(v));
  }
}

#include "platform/cpu/Avx2End.h"

// Entries first .. count - 1.
void ScalarFrom(const KRVSpotlightParams& p, double vy, long x0, int first, int count, bool gel, SpotRun& run) {
  const double h = p.mLightHeight;
  const float iX = p.mInverseScaleX;
  for (int i = first; i < count; ++i) {
    const Vec3 V{p.mLightX - double(float(x0 + i) * iX), vy, h};
    const float d = float(std::sqrt(Dot(V, V)) + kEpsilon);
    const double inverse = 1.0 / double(d);
    const Vec3 n{V.x * inverse, V.y * inverse, V.z * inverse};
    run.distance[i] = d;
    run.inverseDistance[i] = inverse;
    // Positive inside the cone and 0 on its edge: with a cone cosine of 0.5, a pixel on the axis
    // gives about 0.5.
    run.cone[i] = float(Dot(n, p.mAxis) - double(p.mConeCosine));
    if (!gel) continue;
    // Close to zero for a pixel on the axis, which therefore samples the centre of the gel.
    const Vec3 rel{n.x - p.mAxis.x, n.y - p.mAxis.y, n.z - p.mAxis.z};
    const float u = float((Dot(rel, p.mGelU) + double(p.mGelHalfWidth)) * double(p.mScaleX));
    const float v = float((Dot(rel, p.mGelV) + double(p.mGelHalfHeight)) * double(p.mScaleY));
    const Fixed24Point at = MakeFixed24Point(u, v);
    run.gelU[i] = u;
    run.gelV[i] = v;
    run.gelFixedU[i] = at.h;
    run.gelFixedV[i] = at.v;
  }
}

}  // namespace

void SpotRunScalar(const KRVSpotlightParams& p, double vy, long x0, int count, bool gel, SpotRun& run) {
  ScalarFrom(p, vy, x0, 0, count, gel, run);
}

void SpotRunAvx2(const KRVSpotlightParams& p, double vy, long x0, int count, bool gel, SpotRun& run) {
  // For 22 pixels the vector path fills entries 0 to 19 and the scalar path 20 and 21; fewer than
  // 4 pixels all go to the scalar path.
  const int fours = count / 4;
  RunFours(p, vy, x0, fours, gel, run);
  ScalarFrom(p, vy, x0, 4 * fours, count, gel, run);
}

SpotRunKernel ChooseSpotRunKernel() { return CpuHasAvx2() ? &SpotRunAvx2 : &SpotRunScalar; }

}  // namespace KRVSpotlightFilterNS

// Per-line work of the projective mapping, run by the resample tasks: corner points of a row
// and nearest-pixel (draft) sampling.
#include <algorithm>
#include <cmath>

#if defined(__SSE4_1__)
#include <immintrin.h>
#endif

#include "platform/cpu/CpuFeatures.h"
#include "resample/motion/MotionBlurResample.h"
#include "resample/polygon/PolygonMatrix.h"
#include "resample/records/FixedDistortionMap.h"
#include "resample/records/MotionBlurPixel.h"
#include "resample/tasks/DraftResample.h"

namespace {

constexpr int32_t kNoPoint = INT32_MIN;

int32_t ToFixedCoordinate(double value) {
  if (!(value >= -8388608.0)) return kNoPoint;  // also not a number
  if (value > 8388608.0) return INT32_MAX;
  return static_cast<int32_t>(value * 256.0);
}

#if defined(__SSE4_1__)
// ToFixedCoordinate of two values, in the two low lanes. The truncation gives 0x80000000 (no
// point) for a value below the int32 range and for not a number, as the scalar test does;
// only values past the top need their own lanes.
inline __m128i ToFixedCoordinates(__m128d value) {
  const __m128i fixed = _mm_cvttpd_epi32(_mm_mul_pd(value, _mm_set1_pd(256.0)));
  const __m128i high = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpgt_pd(value, _mm_set1_pd(8388608.0))), 0x08);
  return _mm_blendv_epi8(fixed, _mm_set1_epi32(INT32_MAX), high);
}
#endif

// The terms of RowSourcePoints on one row: a point's (h, v) is
// origin + size · ((along · x + down) + offset) / q with q = (g · x + qDown) + i.
struct RowTerms {
  double along[2], down[2], offset[2], size[2], origin[2];
  double g, qDown, i;
  double limit, noPoint;
};

// One point by the rule of RowSourcePoints.
inline void RowSourcePoint(const RowTerms& t, int column, float& row, float& sourceColumn) {
  const double x = double(column);
  const double q = t.g * x + t.qDown + t.i;
  float out[2];
  for (int k = 0; k < 2; ++k) {
    const double value = t.origin[k] + t.size[k] * (t.along[k] * x + t.down[k] + t.offset[k]) / q;
    out[k] = q != 0.0 && value == value ? float(std::min(std::max(value, -t.limit), t.limit)) : float(t.noPoint);
  }
  sourceColumn = out[0];
  row = out[1];
}

#if defined(__SSE4_1__)

#include "platform/cpu/Avx2Begin.h"

// The points first, first + 4, ... while four remain, each lane by RowSourcePoint's operations;
// returns the first point left.
int RowSourcePointFours(const RowTerms& t, int first, int end, float* rows, float* columns) {
  auto pair = [&](const double* v) { return _mm256_setr_pd(v[0], v[1], v[0], v[1]); };
  const __m256d along = pair(t.along), down = pair(t.down), offset = pair(t.offset), size = pair(t.size);
  const __m256d origin = pair(t.origin);
  const __m256d g = _mm256_set1_pd(t.g), qDown = _mm256_set1_pd(t.qDown), qi = _mm256_set1_pd(t.i);
  const __m256d low = _mm256_set1_pd(-t.limit), high = _mm256_set1_pd(t.limit), none = _mm256_set1_pd(t.noPoint);
  const __m256d zero = _mm256_setzero_pd();
  // (h, v, h, v) of points x and x + 1, as floats.
  auto two = [&](int x) {
    const __m256d at = _mm256_setr_pd(double(x), double(x), double(x + 1), double(x + 1));
    const __m256d q = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(g, at), qDown), qi);
    const __m256d n = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(along, at), down), offset);
    const __m256d value = _mm256_add_pd(origin, _mm256_div_pd(_mm256_mul_pd(size, n), q));
    const __m256d kept = _mm256_and_pd(_mm256_cmp_pd(q, zero, _CMP_NEQ_UQ), _mm256_cmp_pd(value, value, _CMP_EQ_OQ));
    const __m256d held = _mm256_min_pd(_mm256_max_pd(value, low), high);
    return _mm256_cvtpd_ps(_mm256_blendv_pd(none, held, kept));
  };
  int x = first;
  for (; x + 4 <= end; x += 4) {
    const __m128 a = two(x), b = two(x + 2);
    _mm_storeu_ps(columns + x, _mm_shuffle_ps(a, b, 0x88));
    _mm_storeu_ps(rows + x, _mm_shuffle_ps(a, b, 0xDD));
  }
  return x;
}

// The map points first, first + 4, ... while four remain up to last, each lane by the
// operations of ComputeDistortionMapLine's loop; returns the first point left.
int MapPointFours(double a, double d, double g, double u0, double w0, double q0, double width, double height,
                  double offH, double offV, int first, int last, Fixed24Point* out) {
  const __m256d va = _mm256_set1_pd(a), vd = _mm256_set1_pd(d), vg = _mm256_set1_pd(g);
  const __m256d uRow = _mm256_set1_pd(u0), wRow = _mm256_set1_pd(w0), qRow = _mm256_set1_pd(q0);
  const __m256d vw = _mm256_set1_pd(width), vh = _mm256_set1_pd(height);
  const __m256d oh = _mm256_set1_pd(offH), ov = _mm256_set1_pd(offV);
  const __m256d top = _mm256_set1_pd(8388608.0), scale = _mm256_set1_pd(256.0);
  // ToFixedCoordinates of four values.
  auto fixed = [&](__m256d value) {
    const __m128i whole = _mm256_cvttpd_epi32(_mm256_mul_pd(value, scale));
    const __m256i high = _mm256_castpd_si256(_mm256_cmp_pd(value, top, _CMP_GT_OQ));
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0);
    const __m128i highs = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(high, lowHalves));
    return _mm_blendv_epi8(whole, _mm_set1_epi32(INT32_MAX), highs);
  };
  int i = first;
  for (; i + 3 <= last; i += 4) {
    const __m256d x = _mm256_setr_pd(double(i), double(i + 1), double(i + 2), double(i + 3));
    const __m256d u = _mm256_add_pd(_mm256_mul_pd(va, x), uRow), w = _mm256_add_pd(_mm256_mul_pd(vd, x), wRow);
    const __m256d q = _mm256_add_pd(_mm256_mul_pd(vg, x), qRow);
    const __m256d r = _mm256_div_pd(_mm256_set1_pd(1.0), q);
    const __m128i v = fixed(_mm256_add_pd(ov, _mm256_mul_pd(_mm256_mul_pd(vh, w), r)));
    const __m128i h = fixed(_mm256_add_pd(oh, _mm256_mul_pd(_mm256_mul_pd(vw, u), r)));
    const __m256i none = _mm256_castpd_si256(_mm256_cmp_pd(q, _mm256_setzero_pd(), _CMP_EQ_OQ));  // per point
    const __m256i points = _mm256_set_m128i(_mm_unpackhi_epi32(v, h), _mm_unpacklo_epi32(v, h));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_blendv_epi8(points, _mm256_set1_epi32(kNoPoint), none));
  }
  return i;
}

#include "platform/cpu/Avx2End.h"

#endif

}  // namespace

void PolygonMatrix::RowSourcePoints(double y, int first, int end, double limit, float noPoint, float* rows,
                                    float* columns) const {
  const RowTerms t = {{mA, mD}, {mB * y, mE * y}, {mC, mF}, {mSourceWidth, mSourceHeight}, {mOffH, mOffV},
                      mG, mH * y, mI, limit, double(noPoint)};
  int x = first;
#if defined(__SSE4_1__)
  if (CpuHasAvx2()) x = RowSourcePointFours(t, first, end, rows, columns);
#endif
  for (; x < end; ++x) RowSourcePoint(t, x, rows[x], columns[x]);
}

void PolygonMatrix::ComputeDistortionMapLine(int line, const FixedDistortionMap& map, Fixed24Point* out) const {
  if (line < 0 || line >= map.Height()) return;
  const FixedDistortionMap::Span& span = map.SecondSpan(line);
  if (!span.used) return;
  const int first = std::max(span.left, 0), last = std::min(span.right, map.Width() - 1);
  const double y = line;
  const double u0 = mB * y + mC, w0 = mE * y + mF, q0 = mH * y + mI;
  int i = first;
#if defined(__SSE4_1__)
  if (CpuHasAvx2()) {
    i = MapPointFours(mA, mD, mG, u0, w0, q0, mSourceWidth, mSourceHeight, mOffH, mOffV, first, last, out);
  }
  // Two points at a time, each lane formed by the operations of the loop below in its order.
  {
    const __m128d a = _mm_set1_pd(mA), d = _mm_set1_pd(mD), g = _mm_set1_pd(mG);
    const __m128d uRow = _mm_set1_pd(u0), wRow = _mm_set1_pd(w0), qRow = _mm_set1_pd(q0);
    const __m128d width = _mm_set1_pd(mSourceWidth), height = _mm_set1_pd(mSourceHeight);
    const __m128d offH = _mm_set1_pd(mOffH), offV = _mm_set1_pd(mOffV);
    for (; i + 1 <= last; i += 2) {
      const __m128d x = _mm_setr_pd(double(i), double(i + 1));
      const __m128d u = _mm_add_pd(_mm_mul_pd(a, x), uRow), w = _mm_add_pd(_mm_mul_pd(d, x), wRow);
      const __m128d q = _mm_add_pd(_mm_mul_pd(g, x), qRow);
      const __m128d r = _mm_div_pd(_mm_set1_pd(1.0), q);
      const __m128i v = ToFixedCoordinates(_mm_add_pd(offV, _mm_mul_pd(_mm_mul_pd(height, w), r)));
      const __m128i h = ToFixedCoordinates(_mm_add_pd(offH, _mm_mul_pd(_mm_mul_pd(width, u), r)));
      const __m128i none = _mm_castpd_si128(_mm_cmpeq_pd(q, _mm_setzero_pd()));  // per point, both halves
      const __m128i points = _mm_blendv_epi8(_mm_unpacklo_epi32(v, h), _mm_set1_epi32(kNoPoint), none);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), points);
    }
  }
#endif
  for (; i <= last; ++i) {
    const double u = mA * i + u0, w = mD * i + w0, q = mG * i + q0;
    if (q == 0.0) {
      out[i] = Fixed24Point{kNoPoint, kNoPoint};
      continue;
    }
    const double r = 1.0 / q;
    out[i] = Fixed24Point{ToFixedCoordinate(mOffV + mSourceHeight * w * r),
                          ToFixedCoordinate(mOffH + mSourceWidth * u * r)};
  }
}

void PolygonMatrix::DraftSourcePixel(int line, int column, double& h, double& v) const {
  const double x = column + 0.5, y = line + 0.5;
  // The denominator at the pixel's centre, like the numerators.
  const double q = mG * x + mH * y + mI;
  const double r = q == 0.0 ? 100.0 : 1.0 / q;
  h = std::floor(mOffH + mSourceWidth * (mA * x + mB * y + mC) * r);
  v = std::floor(mOffV + mSourceHeight * (mD * x + mE * y + mF) * r);
}

template <typename Visit>
void PolygonMatrix::ForDraftPixels(int line, const FixedDistortionMap& map, const DraftResample& draft,
                                   Visit visit) const {
  if (line < 0 || line >= map.Height() || !map.FirstSpan(line).used) return;
  const FixedDistortionMap::Span& span = map.FirstSpan(line);
  // The source rectangle, held inside the source image once for the line.
  const int64_t left = std::max<int64_t>(mBoundsLeft, 0), right = std::min<int64_t>(mBoundsRight, draft.width);
  const int64_t top = std::max<int64_t>(mBoundsTop, 0), bottom = std::min<int64_t>(mBoundsBottom, draft.height);
  const int first = std::max(span.left, 0), end = std::min(span.right, map.Width() - 1);
  for (int i = first; i < end; ++i) {
    double h, v;
    DraftSourcePixel(line, i, h, v);
    if (!(h >= double(left) && h < double(right) && v >= double(top) && v < double(bottom))) continue;
    visit(i, draft.rows[static_cast<size_t>(v)][static_cast<size_t>(h)]);
  }
}

void PolygonMatrix::ResampleDraftPolygonLine(int line, Pix* out, const FixedDistortionMap& map,
                                             const DraftResample& draft) const {
  ForDraftPixels(line, map, draft, [out](int i, const Pix& p) { out[i] = p; });
}

void PolygonMatrix::AccumulateDraftPolygonLine(int line, MotionBlurPixel* sums, const FixedDistortionMap& map,
                                               const DraftResample& draft) const {
  ForDraftPixels(line, map, draft, [sums](int i, const Pix& p) { AddToMotionBlurPixel(p, sums[i]); });
}

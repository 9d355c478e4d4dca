// Per-line work of the projective mapping, run by the resample tasks: corner points of a row
// and nearest-pixel (draft) sampling.
#include <algorithm>
#include <cmath>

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

}  // namespace

void PolygonMatrix::ComputeDistortionMapLine(int line, const FixedDistortionMap& map, Fixed24Point* out) const {
  if (line < 0 || line >= map.Height()) return;
  const FixedDistortionMap::Span& span = map.SecondSpan(line);
  if (!span.used) return;
  const int first = std::max(span.left, 0), last = std::min(span.right, map.Width() - 1);
  const double y = line;
  const double u0 = mB * y + mC, w0 = mE * y + mF, q0 = mH * y + mI;
  for (int i = first; i <= last; ++i) {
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

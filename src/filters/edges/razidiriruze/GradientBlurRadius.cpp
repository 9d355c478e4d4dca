/*
 * Computes a row of radii by turning each pixel into a gradient coordinate, folding it by the
 * cycle and easing between the neighbouring stops. The stops must already be ascending and in the
 * same unit as the coordinate.
 */
#include "filters/edges/razidiriruze/GradientBlurRadius.h"

#include <algorithm>
#include <cmath>

#include "filters/common/ChooserWeight.h"
#include "filters/edges/common/RampStops.h"
#include "filters/edges/razidiriruze/GradientBlurIds.h"

namespace GradientBlurFilterNS {

// Keeps a reference, so the parameters must outlive this object.
GradientRadius::GradientRadius(const GradientBlurParams& params)
    : mParams(params), mEase(params.mEase, params.mEase) {}

float GradientRadius::Fold(float t) const {
  const GradientBlurParams& p = mParams;
  const bool cycled = p.mCycle == kCycleMirror || p.mCycle == kCycleRepeat;
  // With a span of 100, a stretched coordinate of 130 becomes 30 when repeated and 70 when
  // mirrored.
  return edgeramp::FoldRampCoordinate(t, cycled, p.mCycle == kCycleMirror, p.mPhase, p.mStretch, p.mSpan,
                                      p.mSpanScale);
}

float GradientRadius::Coordinate(int x, int y, float w) const {
  const GradientBlurParams& p = mParams;
  float t;
  if (p.mUseChooserMap) {
    t = p.mSpan * w;
  } else {
    const float u = float(x) * p.mInverseScaleX - p.mOrigin[0];
    const float v = float(y) * p.mInverseScaleY - p.mOrigin[1];
    // The radial coordinate is the squared distance, which saves a root: offsets 30 and 40 give
    // 2500, so radial stops must be squares too.
    t = p.mGeometry != 0 ? u * u + v * v : u * p.mDirCos + v * p.mDirSin;
  }
  return Fold(t);
}

float GradientRadius::At(float t) const {
  const float* stops = mParams.mStops;
  const float* radii = mParams.mStopRadii;
  if (t <= stops[0]) return radii[0];
  for (int i = 0; i < 3; ++i) {
    // Written as a negation so that a NaN fails every segment and reaches the final 0.
    if (!(t <= stops[i + 1])) continue;
    // Between stops 0 and 10 with a segment scale of 0.1, t = 4 gives u = 0.4.
    const float u = 1.0f - (stops[i + 1] - t) * mParams.mSegmentScales[i];
    const float e = std::clamp(mEase.k0 + mEase.k1 * u + mEase.k2 * u * u + mEase.k3 * u * u * u, 0.0f, 1.0f);
    const float r = e * radii[i + 1] + (1.0f - e) * radii[i];
    return std::isfinite(r) ? r : 0.0f;
  }
  if (t > stops[3]) return radii[3];
  return 0.0f;  // t or a stop is not a number
}

void GradientRadius::Row(int y, int width, float* radii) const {
  const familychooser::ChooserWeightRow weights(mParams.mChooserMap, y);
  for (int x = 0; x < width; ++x) {
    const float w = mParams.mUseChooserMap ? weights.At(x) : 1.0f;
    radii[x] = At(Coordinate(x, y, w));
  }
}

}  // namespace GradientBlurFilterNS

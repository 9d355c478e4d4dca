/*
 * Derives the projective mapping from destination pixels back to source points, and which side of
 * its horizon shows the layer. InitCommon builds the coefficients and marks the mapping affine or
 * degenerate; only then are the corner depths and the horizon worked out, since both flags steer
 * those steps. A mapping that is planar only, has no layer or is degenerate skips them and stays
 * all visible.
 */
#include "resample/polygon/PolygonMatrix.h"

#include <algorithm>
#include <cmath>

#include "params/geometry/Matrix4.h"

PolygonMatrix::PolygonMatrix(const Vector2* destCorners, const Vector2* sourceCorners, const Matrix4* layer,
                             PolygonBlur* owner, Host* host, ShortRect destBox, bool, bool twoDOnly)
    : mTwoDOnly(twoDOnly) {
  Init(destCorners, sourceCorners, layer, owner, host, destBox);
}

void PolygonMatrix::Init(const Vector2* destCorners, const Vector2* sourceCorners, const Matrix4* layer,
                         PolygonBlur* owner, Host* host, ShortRect destBox) {
  mHost = host;
  mOwner = owner;
  mLayer = layer;
  std::copy(destCorners, destCorners + 4, mDestCorners);
  InitCommon(sourceCorners);
  std::fill(mBehind, mBehind + 4, false);
  mAnyBehind = false;
  mOrientation = kAllVisible;
  if (mTwoDOnly || layer == nullptr || mDegenerate) return;
  for (int i = 0; i < 4; ++i) {
    mCornerDepth[i] = DepthOf(mSourceCorners[i].x, mSourceCorners[i].y);
    mBehind[i] = IsBehindEye(mCornerDepth[i]);
    mAnyBehind = mAnyBehind || mBehind[i];
  }
  ComputeHorizonOrientation(layer, destBox);
}

void PolygonMatrix::InitCommon(const Vector2* sourceCorners) {
  // The source rectangle's four corners from its top-left and bottom-right.
  const Vector2 s0 = sourceCorners[0], s2 = sourceCorners[2];
  mSourceCorners[0] = s0;
  mSourceCorners[1] = Vector2{s0.x, s2.y};
  mSourceCorners[2] = s2;
  mSourceCorners[3] = Vector2{s2.x, s0.y};
  mSourceH = s0.y;
  mSourceV = s0.x;
  mSourceWidth = double(s2.y) - s0.y;
  mSourceHeight = double(s2.x) - s0.x;
  auto truncated = [](double v) { return static_cast<int32_t>(std::clamp(v, -1e9, 1e9)); };
  mBoundsLeft = truncated(std::min(mSourceH, mSourceH + mSourceWidth));
  mBoundsRight = truncated(std::max(mSourceH, mSourceH + mSourceWidth));
  mBoundsTop = truncated(std::min(mSourceV, mSourceV + mSourceHeight));
  mBoundsBottom = truncated(std::max(mSourceV, mSourceV + mSourceHeight));

  mDegenerate = false;
  mAffine = false;
  const double x0 = mDestCorners[0].y, x1 = mDestCorners[1].y, x2 = mDestCorners[2].y, x3 = mDestCorners[3].y;
  const double y0 = mDestCorners[0].x, y1 = mDestCorners[1].x, y2 = mDestCorners[2].x, y3 = mDestCorners[3].x;
  const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
  double a, b, c, d, e, f, g, h;
  // Both sums vanish for a parallelogram, which needs no perspective terms: for x of 0, 10, 10, 0
  // the sum is 0 - 10 + 10 - 0 = 0.
  if (sx == 0.0 && sy == 0.0) {
    a = x1 - x0, b = x2 - x1, c = x0;
    d = y1 - y0, e = y2 - y1, f = y0;
    g = h = 0.0;
    mAffine = true;
  } else {
    const double den = (x1 - x2) * (y3 - y2) - (x3 - x2) * (y1 - y2);
    if (den == 0.0 || !std::isfinite(den)) {
      mDegenerate = true;
      return;
    }
    g = (sx * (y3 - y2) - (x3 - x2) * sy) / den;
    h = ((x1 - x2) * sy - sx * (y1 - y2)) / den;
    a = x1 - x0 + g * x1, b = x3 - x0 + h * x3, c = x0;
    d = y1 - y0 + g * y1, e = y3 - y0 + h * y3, f = y0;
  }
  // The adjugate of the matrix that maps the unit square to the destination: its inverse up to a
  // scale, which drops out on dividing by mG x + mH y + mI. For a 10 by 5 rectangle at the origin,
  // mA is 5 and mI is 50, so x = 10 gives 5 * 10 / 50 = 1, the square's right side.
  mA = e - f * h;
  mB = c * h - b;
  mC = b * f - c * e;
  mD = f * g - d;
  mE = a - c * g;
  mF = c * d - a * f;
  mG = d * h - e * g;
  mH = b * g - a * h;
  mI = a * e - b * d;
  const double coefficients[9] = {mA, mD, mB, mE, mC, mF, mG, mH, mI};
  std::copy(coefficients, coefficients + 9, mCoefficients);

  // Zero here also catches a parallelogram collapsed to a line, which has mI = 0 and no
  // perspective terms.
  const double q0 = mG * x0 + mH * y0 + mI;
  if (q0 == 0.0 || !std::isfinite(q0)) {
    mDegenerate = true;
    return;
  }
  const double u0 = (mA * x0 + mB * y0 + mC) / q0, w0 = (mD * x0 + mE * y0 + mF) / q0;
  // The offsets tie the first destination corner to the first source corner, taking up any
  // rounding left in u0 and w0.
  mOffH = mSourceH - u0 * mSourceWidth;
  mOffV = mSourceV - w0 * mSourceHeight;
}

double PolygonMatrix::DepthOf(double v, double h) const {
  const Matrix4& m = *mLayer;
  const double hl = h + m.mPolygonOffsetH;
  const double vl = (v + m.mPolygonOffsetV) * m.mFieldScale;
  return hl * m.mLayer[0][2] + vl * m.mLayer[1][2] + m.mLayer[3][2];
}

// A depth equal to the eye plane already counts as behind.
bool PolygonMatrix::IsBehindEye(double depth) const { return depth <= -double(mLayer->mDistance); }

void PolygonMatrix::ComputeHorizonOrientation(const Matrix4* layer, ShortRect destBox) {
  if (layer == nullptr) return;
  // An affine mapping has no horizon to split it, so one corner behind the eye hides the whole
  // layer.
  if (mAffine) {
    mOrientation = mAnyBehind ? kNoneVisible : kAllVisible;
    return;
  }
  // A layer wholly behind the eye shows nothing, wherever its horizon falls.
  const bool allBehind = mBehind[0] && mBehind[1] && mBehind[2] && mBehind[3];
  if (allBehind) {
    mOrientation = kNoneVisible;
    return;
  }
  const double bw = double(destBox.right) - destBox.left, bh = double(destBox.bottom) - destBox.top;
  double probes[2][2];  // (x, y) of the two probes
  bool far = false;
  if (mG != 0.0) {
    // The horizon is where the denominator is zero; these are its x at the top and bottom of the
    // box. It is ignored only when both lie over ten widths away, past 10000 for a 1000-wide box.
    const double xa = -mI / mG, xb = (-mI - mH * bh) / mG;
    far = std::fabs(xa) > 10.0 * bw && std::fabs(xb) > 10.0 * bw;
    probes[0][0] = xa - 1000.0, probes[0][1] = 0.0;
    probes[1][0] = xa + 1000.0, probes[1][1] = 0.0;
  } else if (mH != 0.0) {
    const double yh = -mI / mH;
    far = std::fabs(yh) > 10.0 * bh;
    probes[0][0] = 0.0, probes[0][1] = yh - 10.0;
    probes[1][0] = 0.0, probes[1][1] = yh + 10.0;
  } else {
    far = true;
    probes[0][0] = probes[0][1] = probes[1][0] = probes[1][1] = 0.0;
  }
  double depth[2];
  for (int i = 0; i < 2; ++i) {
    double h = 8388608.0, v = 8388608.0;
    SourcePoint(probes[i][0], probes[i][1], h, v);
    depth[i] = DepthOf(v, h);
  }
  // The probe with the greater depth marks the visible side, since points behind the eye have the
  // smaller depths. A difference of 1 or less decides nothing and leaves all visible.
  if (std::fabs(depth[0] - depth[1]) > 1.0 && !far) {
    if (mG != 0.0) mOrientation = depth[1] > depth[0] ? kRightOfHorizon : kLeftOfHorizon;
    else mOrientation = depth[1] > depth[0] ? kBelowHorizon : kAboveHorizon;
    return;
  }
  mOrientation = kAllVisible;
}

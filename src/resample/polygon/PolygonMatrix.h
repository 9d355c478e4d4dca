#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"
#include "host/HostDependent.h"

class FixedDistortionMap;
class Matrix4;
class PolygonBlur;
struct DraftResample;
struct LineSpans;
struct MotionBlurPixel;

// The projective mapping of one destination quadrilateral onto the source rectangle (after
// Heckbert's square-to-quadrilateral mapping, inverted), with the 3-D facts that decide which
// lines can be drawn: source corners behind the eye and the side of the horizon (q = 0) the
// visible layer lies on.
//
// A destination point (x, y) = (h, v) maps to the unit square as u = (A·x + B·y + C)/q,
// w = (D·x + E·y + F)/q with q = G·x + H·y + I, and to the source point
// (offH + L·u, offV + M·w); corner 0 lands exactly on the source origin.
//
// Immutable after Init; the tasks of a render share it.
class PolygonMatrix : public HostDependent {
 public:
  // Horizon orientations: 0 all visible, 1 nothing visible, 2/3 visible right/left of a
  // vertical-ish horizon, 4/5 visible below/above a horizontal horizon.
  enum Orientation { kAllVisible = 0, kNoneVisible = 1, kRightOfHorizon = 2, kLeftOfHorizon = 3,
                     kBelowHorizon = 4, kAboveHorizon = 5 };

  PolygonMatrix() = default;
  // Without a layer transform (or with twoDOnly) the corners are never behind the eye.
  PolygonMatrix(const Vector2* destCorners, const Vector2* sourceCorners, const Matrix4* layer, PolygonBlur* owner,
                Host* host, ShortRect destBox, bool unused, bool twoDOnly);
  void Init(const Vector2* destCorners, const Vector2* sourceCorners, const Matrix4* layer, PolygonBlur* owner,
            Host* host, ShortRect destBox);

  void InitCommon(const Vector2* sourceCorners);
  void ComputeHorizonOrientation(const Matrix4* layer, ShortRect destBox);

  // Narrows the spans of `lines` destination lines to the visible side of the horizon (an
  // unused line gets left = width).
  void LimitBounds(bool* used, int* left, int* right, int lines, int width) const;
  // Narrows the spans to the scan conversion of the destination quadrilateral (only when no
  // corner is behind the eye); rows it drops get left = 999999.
  void LimitBoundsHard(bool* used, int* left, int* right, int lines) const;
  // Some corner is behind the eye and no horizon limits the lines.
  bool IsUnbounded() const { return mAnyBehind && mOrientation == kAllVisible; }

  // The map's spans from the process's lines: first span per pixel line, second span over the
  // corner columns that rows i − 1 and i need (widened by the light union when given).
  void ComputeDistortionMapBounds(const LineSpans& lines, FixedDistortionMap& map, const LineSpans* lightUnion) const;
  // The source points of the corners of row `line` over the map's second span, in 1/256 pixel;
  // 0x80000000 where no point exists (outside every source).
  void ComputeDistortionMapLine(int line, const FixedDistortionMap& map, Fixed24Point* out) const;
  // Nearest source pixel of every pixel of the line's span; pixels outside the source rectangle
  // are left as they are.
  void ResampleDraftPolygonLine(int line, Pix* out, const FixedDistortionMap& map, const DraftResample& draft) const;
  // The same pixels added to motion-blur accumulators.
  void AccumulateDraftPolygonLine(int line, MotionBlurPixel* sums, const FixedDistortionMap& map,
                                  const DraftResample& draft) const;

  // The source pixel (column h, row v, whole numbers or not numbers) draft sampling takes for
  // destination pixel (column, line).
  void DraftSourcePixel(int line, int column, double& h, double& v) const;
  // The source point (h, v) of the destination point (x, y); false where q is 0. Inline: the
  // lights ask for it at every pixel of a lit row.
  bool SourcePoint(double x, double y, double& h, double& v) const {
    const double q = mG * x + mH * y + mI;
    if (q == 0.0) return false;
    h = mOffH + mSourceWidth * (mA * x + mB * y + mC) / q;
    v = mOffV + mSourceHeight * (mD * x + mE * y + mF) / q;
    return true;
  }
  // SourcePoint of the destination points (x, y) for x = first .. end − 1, as floats: the
  // row's terms formed once, each point's operations those of SourcePoint in its order, the
  // coordinates held to ±limit and converted to the nearest float; noPoint in both where q is
  // 0 or a coordinate is not a number. Four points at a time with AVX2 where the processor has it.
  void RowSourcePoints(double y, int first, int end, double limit, float noPoint, float* rows, float* columns) const;

  bool IsDegenerate() const { return mDegenerate; }
  bool IsAffine() const { return mAffine; }
  int GetOrientation() const { return mOrientation; }
  bool IsBehind(int corner) const { return mBehind[corner]; }
  bool AnyBehind() const { return mAnyBehind; }
  const double* Coefficients() const { return mCoefficients; }  // A, D, B, E, C, F, G, H, I

 private:
  // The depth of a source point taken into layer space through the layer transform.
  double DepthOf(double v, double h) const;
  bool IsBehindEye(double depth) const;
  template <typename Visit>
  void ForDraftPixels(int line, const FixedDistortionMap& map, const DraftResample& draft, Visit visit) const;

  double mCoefficients[9] = {};
  double mA = 0, mB = 0, mC = 0, mD = 0, mE = 0, mF = 0, mG = 0, mH = 0, mI = 0;
  bool mDegenerate = false;
  bool mAffine = false;
  Vector2 mDestCorners[4];
  Vector2 mSourceCorners[4];
  double mSourceWidth = 0;   // L
  double mSourceHeight = 0;  // M
  double mSourceH = 0;       // hs
  double mSourceV = 0;       // vs
  int32_t mBoundsLeft = 0, mBoundsRight = 0, mBoundsTop = 0, mBoundsBottom = 0;
  double mOffH = 0;
  double mOffV = 0;
  double mCornerDepth[4] = {};
  bool mBehind[4] = {};
  bool mAnyBehind = false;
  int mOrientation = kAllVisible;
  PolygonBlur* mOwner = nullptr;
  const Matrix4* mLayer = nullptr;
  bool mTwoDOnly = false;
};

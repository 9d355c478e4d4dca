// The geometry of a spot: the shape of the spot-shape parameter group in full-resolution,
// square-pixel layer space (x right, y down), and the signed distance of any point to its
// outline (negative inside). Built and initialised once on the host thread; afterwards
// read-only, so render tasks may query it concurrently. The queries allocate nothing and use
// no trigonometry: everything shape-dependent is prepared by InitSpotShape.
#pragma once

#include "platform/math/Geometry.h"
#include "ui/spot/SpotShapeTypes.h"

class BaseKeyFrame;
class BaseGenericXYParams;
class PixWorld;

struct SpotXY {
  float x = 0.0f;
  float y = 0.0f;
};

// A direction with a flag: 1 when normalised, 0 when too short and kept raw.
struct SpotDir {
  float x = 0.0f;
  float y = 0.0f;
  float flag = 0.0f;
};

class SpotShape {
 public:
  // Reads the group's values from the key frame and converts the positions to spot space
  // with the image size (0 when the image has no pixels) and the pass's inverse scales.
  SpotShape(BaseKeyFrame& keyFrame, const PixWorld& image, BaseGenericXYParams& xyParams);
  // The same from values already read: positions as (vertical, horizontal) in spot space.
  SpotShape(int32_t shape, Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, float borderWidth,
            int32_t borderPosition, float angleDegrees, int32_t rotateAbout,
            float cornerRounding);
  virtual ~SpotShape();

  // Collapses degenerate input, rotates and prepares every derived value. Call once.
  void InitSpotShape();

  // out[0]: signed distance to the unrounded shape; out[1] the edge for polygons; out[2..3]
  // the outward direction for the ellipse. Needs four items.
  void GetSpotDistance(float x, float y, float* out) const;
  // The distance to the shape with rounded corners. Needs six items: 0 distance, 1 edge,
  // 2..3 outward direction, 4 rounded corner and 5 = 1.0 when a rounded corner decided.
  void GetSpotDistanceRounded(float x, float y, float* out) const;
  // The rounded distance with a direction, for frame renderers. Needs six items.
  void GetSpotDistanceFrame(float x, float y, float* out) const;
  float GetSpotDistanceRoundedSimple(float x, float y) const;

  // Writes mShape and mCorner from the kind and the four points; angle and anchor unused.
  void RemoveDegeneracy(int shape, float x1, float y1, float x2, float y2, float x3, float y3,
                        float x4, float y4, float angle, int rotateAbout);

  KRVSpotShape mShape = kSpotNone;
  Vector2 mPoint1, mPoint2, mPoint3, mPoint4;  // (vertical, horizontal)
  float mBorderWidth = 2.0f;
  int32_t mBorderPosition = 0;
  float mAngle = 0.0f;
  KRVSpotRotationAnchor mRotateAbout = kRotateAboutCenter;
  float mCornerRounding = 0.0f;
  bool mInitialized = false;

  SpotXY mCorner[4];
  SpotDir mEdgeDir[4][4];
  SpotXY mEdgeNormal[4][4];
  SpotXY mCrossNormal[4];
  SpotDir mBisector[4];
  float mHalfAngle[4] = {};
  float mMaxRounding = 0.0f;
  float mRounding = 0.0f;
  SpotXY mRoundCenter[4];
  int mReflexCorner = 0;
  int mCrossCorner = 0;
  SpotXY mCrossPoint;
  float mRadius = 0.0f;
  float mMajorRadius = 0.0f;
  float mMinorRadius = 0.0f;
  float mMajorAngle = 0.0f;
  float mMajorSin = 0.0f;
  float mMajorCos = 1.0f;

 private:
  void ChooseRotationCenter(float& cx, float& cy) const;
  void Rotate(float cx, float cy);
  void SetEdgeDir(int i, int j);
  void InitSegment();
  void InitEllipse();
  void InitTriangle();
  void InitQuadrilateral();
  void InitBisectors(int count);
  void InitConcaveNormals();
  void InitCrossed();
  void InitQuadRounding();
  // The corner radius edge (a, b) allows, or limit when smaller or the edge sets none.
  float EdgeRoundingLimit(int a, int b, float limit) const;
  void SetRoundCenters(int count);

  // These return the index of the edge they report.
  int ConvexDistance(int count, float x, float y, float* out) const;
  int NonConvexDistance(float x, float y, float* out) const;
  int PolygonDistance(float x, float y, float* out) const;
  void EllipseDistance(float x, float y, float* out) const;
  void SegmentDistance(float x, float y, float* out) const;
};

#pragma once

// Where a spot light's cone meets the image plane: an ellipse while the whole cone points
// below the horizon, a hyperbola branch (only when unclamped) when its far edge passes it.
// Keeps the geometry the light renderers need for their falloff and, per image line, the
// span of columns the footprint covers. Points hold the vertical position first (x) and the
// horizontal second (y).

#include <cstdint>
#include <memory>

#include "platform/math/Geometry.h"

class SpotLightConic {
 public:
  static constexpr int kEllipse = 0;
  static constexpr int kHyperbola = 2;

  // lines: the last line number (the line arrays hold lines + 1 entries); width: the
  // largest column a span may reach; fields: the image is one field of an interlaced frame
  // (vertical positions in frame lines); height: the light above the plane in pixels;
  // coneDegrees: the full opening angle. The fifth flag is not consulted.
  SpotLightConic(int lines, int width, bool fields, Vector2 lightPosition, Vector2 target,
                 float height, float coneDegrees, bool skipLineBounds, bool unused,
                 bool unclamped, bool nearEdgeOnly);
  virtual ~SpotLightConic() = default;
  SpotLightConic(const SpotLightConic&) = delete;
  SpotLightConic& operator=(const SpotLightConic&) = delete;

  // Fills the line arrays from the geometry. Every line starts uncovered with span 0..0; a
  // degenerate footprint (no opening, a zero axis, a direction or centre that is not a
  // number) covers no line.
  void MakeLineBounds();

  int Lines() const { return mLines; }
  int Width() const { return mWidth; }
  int ConicType() const { return mConicType; }
  bool LineCovered(int line) const { return mLineCovered[line]; }
  std::int32_t LineStart(int line) const { return mLineStarts[line]; }
  std::int32_t LineEnd(int line) const { return mLineEnds[line]; }

  float Direction() const { return mDirection; }
  float DirectionDegrees() const { return mDirectionDegrees; }
  std::int32_t DirectionDegrees24() const { return mDirectionDegrees24; }
  float Tilt() const { return mTilt; }
  std::int32_t TiltDegreesFixed() const { return mTiltDegreesFixed; }
  float NearDistance() const { return mNearDistance; }
  float FarDistance() const { return mFarDistance; }
  float PlaneDistance() const { return mPlaneDistance; }
  float LightDistance() const { return mLightDistance; }
  Vector3 UnitVectorToLight() const { return mUnitToLight; }
  Vector2 Centre() const { return mCentre; }
  Vector2 LightPosition() const { return mLightPosition; }
  Vector2 Target() const { return mTarget; }
  float SemiMajor() const { return mSemiMajor; }
  float SemiMinor() const { return mSemiMinor; }
  float AxisRatio() const { return mAxisRatio; }
  float HyperbolaAlong() const { return mHyperbolaAlong; }
  float HyperbolaAcross() const { return mHyperbolaAcross; }
  float HyperbolaCentreOffset() const { return mHyperbolaCentreOffset; }
  float SinDirection() const { return mSinDirection; }
  float CosDirection() const { return mCosDirection; }

 protected:
  bool mFields;
  int mLineStep;
  float mScanSemiMinor = 0.0f;
  float mAxisRatio = 0.0f;
  int mLines;
  int mWidth;
  int mConicType = kEllipse;
  float mHeight;
  float mConeAngle;
  float mMinorAxis = 0.0f;
  Vector3 mUnitToLight;  // (horizontal, vertical, height)
  std::unique_ptr<std::int32_t[]> mLineStarts;
  std::unique_ptr<std::int32_t[]> mLineEnds;
  std::unique_ptr<bool[]> mLineCovered;
  float mTilt = 0.0f;
  float mDirection = 0.0f;
  Vector2 mLightPosition;
  float mMajorAxisSquared = 0.0f;
  float mMajorAxis = 0.0f;
  Vector2 mCentre;
  std::int32_t mTiltDegreesFixed = 0;
  float mDirectionDegrees = 0.0f;
  float mSemiMajor = 0.0f;
  float mSemiMinor = 0.0f;
  float mMinorAxisSquared = 0.0f;
  float mSemiMajorSquared = 0.0f;
  float mSemiMinorSquared = 0.0f;
  std::int32_t mDirectionDegrees24 = 0;
  float mCosDirection = 0.0f;
  float mSinDirection = 0.0f;
  Vector2 mTarget;
  float mFarDistance = 0.0f;
  float mNearDistance = 0.0f;
  float mCentreDistance = 0.0f;
  float mLightDistance = 0.0f;
  float mPlaneDistance = 0.0f;
  float mHyperbolaAlong = 0.0f;
  float mHyperbolaAcross = 0.0f;
  float mHyperbolaCentreOffset = 0.0f;

 private:
  void BuildEllipse(float planeDistance, float sinDirection, float cosDirection, float halfAngle);
  void BuildHyperbola(float planeDistance, float sinDirection, float cosDirection, float halfAngle);
  void SetSpan(int line, float x1, float x2);
  void SetWholeLine(int line);
  bool IsDegenerate() const;
};

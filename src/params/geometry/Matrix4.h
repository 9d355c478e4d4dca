#pragma once

#include <cstdint>

#include "params/ParamDescriptionOwner.h"
#include "platform/math/Geometry.h"
#include "host/HostDependent.h"

class BaseKeyFrame;

// The 3-D geometry of one layer: the layer matrix built from a key frame's scale, position,
// rotation and pivot, its normal matrix for lighting, a camera set by one of three camera
// modes, and the projection of layer corners or points to output pixels with pixel aspect
// and field rendering taken into account.
//
// Points are row vectors multiplied on the left (p' = p·M), so M1·M2 applies M1 first. x grows
// to the right, y downwards, z away from the viewer. Corner polygons hold the vertical
// coordinate first.
class Matrix4 : public HostDependent, public ParamDescriptionOwner {
 public:
  using Rows = float[4][4];

  // The parameters the geometry reads.
  static constexpr uint32_t kScaleX = 1, kScaleY = 2, kScaleZ = 19;
  static constexpr uint32_t kPositionX = 4, kPositionY = 5, kPositionZ = 20;
  static constexpr uint32_t kRotationZ = 6, kRotationX = 7, kRotationY = 8;
  static constexpr uint32_t kPivotX = 9, kPivotY = 10, kPivotZ = 18;
  static constexpr uint32_t kPerspectiveDistance = 42;
  static constexpr uint32_t kPivotMode = 0x8E00B0;
  static constexpr uint32_t kCameraInstance = 0x3EE0CCB;
  // Members of the camera group, combined with the instance number (k << 12) | n.
  static constexpr uint32_t kCameraMode = 0xB21, kCameraX = 40, kCameraY = 41, kCameraZ = 749,
                            kCameraDistance = 42, kCameraOrientation = 804, kCameraAngleZ = 750,
                            kCameraAngleX = 751, kCameraAngleY = 752, kLookAtX = 806, kLookAtY = 807,
                            kLookAtZ = 808, kOrbitY = 753, kOrbitX = 754, kOrbitZ = 755,
                            kOrbitDistance = 756, kPanX = 757, kPanZ = 758;

  // The running totals, in this order.
  enum Total { kTotalScaleX, kTotalScaleY, kTotalPositionX, kTotalPositionY, kTotalPositionZ,
               kTotalRotationX, kTotalRotationY, kTotalRotationZ, kTotalPivotX, kTotalPivotY,
               kTotalPivotZ, kTotalCount };

  explicit Matrix4(Host* host);
  // Without a host: every matrix identity, every other value zero until assigned.
  Matrix4();
  Matrix4(const Matrix4& other);
  Matrix4& operator=(const Matrix4& other);
  ~Matrix4() override;

  // The untransformed layer.
  void Identity();
  // Writes the identity into m, refreshing the polygon offset and the host's aspect and field
  // values first as Identity() does.
  void Identity(Rows m);
  void InitGeometry(BaseKeyFrame& kf, float depth);
  // Composes the key frame's geometry onto the layer matrix and sets the camera; depth is the
  // thickness of a layer box (0 for a flat layer).
  void PostGeometry(BaseKeyFrame& kf, float depth, ShortRect frame);
  void SetToCameraCoord(BaseKeyFrame& kf);
  void ProcessPositionMode(BaseKeyFrame& kf);
  void ProcessOrbitMode(BaseKeyFrame& kf);
  void ProcessPanMode(BaseKeyFrame& kf);

  // Replaces the four corners by their projected output positions (on a 1/256 grid, in the
  // frame's own pixels).
  void TransformPoly(Vector2* quad) const;
  // Projects a layer-space point (the layer matrix not applied); vertical first.
  Vector2 ProjectPoint(Vector3 p) const;

  Rows mLayer;
  Rows mCameraNormal;
  Rows mNormal;
  Rows mCameraRotation;
  Rows mView;
  float mPixelAspect = 1.0f;
  float mInversePixelAspect = 1.0f;
  float mFieldScale = 1.0f;
  float mOutputFieldScale = 1.0f;
  bool mFieldRendering = false;
  Vector3 mCamera;
  float mWidth = 0.0f;
  float mHeight = 0.0f;
  float mDistance = 0.0f;
  float mTotals[kTotalCount] = {};
  Vector3 mCameraAngles;
  Vector3 mForward;
  Vector3 mUp;
  Vector3 mRight;
  Vector3 mTarget;
  Vector3 mStoredTarget;
  float mPolygonOffsetV = 0.0f;
  float mPolygonOffsetH = 0.0f;

 private:
  void CopyFields(const Matrix4& other);
  void ResetMatrices();
  void RefreshFromHost();
  Vector2 Project(float x, float y, float z) const;
  void SetCameraFromVectors();
};

// The camera modes of the layer transform: a positioned camera (by angles or looking at a
// point), an orbit around the frame centre, and a pan.
#include <cmath>

#include "params/BaseKeyFrame.h"
#include "params/geometry/Matrix4.h"
#include "params/geometry/Matrix4Ops.h"
#include "params/geometry/Vector3Ops.h"

using namespace matrix4ops;

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Instance 1 and member 40 give 0x1028. A member number must stay below 4096 or it would run into
// the instance bits.
uint32_t CameraId(BaseKeyFrame& kf, uint32_t n) {
  const auto instance = static_cast<uint32_t>(kf.GetParamValue(Matrix4::kCameraInstance).Int());
  return (instance << 12) | n;
}

struct Quaternion {
  double w, x, y, z;
};

// The axis must have length 1 for a unit quaternion to result; 90 degrees about X gives w = x =
// 0.7071.
Quaternion HalfAngle(float degrees, double ax, double ay, double az) {
  const double half = degrees * kRadiansPerDegree / 2.0;
  const double s = std::sin(half);
  return Quaternion{std::cos(half), ax * s, ay * s, az * s};
}

Quaternion Product(const Quaternion& a, const Quaternion& b) {
  return Quaternion{a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                    a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

}  // namespace

// Expects mWidth, mHeight and mNormal from PostGeometry(). Both matrices are cleared before the
// mode is known, so an unknown mode leaves them as identity while mCamera, mDistance and the
// direction vectors keep their values.
void Matrix4::SetToCameraCoord(BaseKeyFrame& kf) {
  SetIdentity(mCameraRotation);
  SetIdentity(mView);
  switch (kf.GetParamValue(CameraId(kf, kCameraMode)).Int()) {
    case 0:
      ProcessPositionMode(kf);
      break;
    case 1:
      ProcessOrbitMode(kf);
      break;
    case 2:
      ProcessPanMode(kf);
      break;
    default:
      break;  // an unknown mode leaves the camera as it was
  }
}

// Camera rotation := columns right, up, forward; view := T(−camera) · rotation.
void Matrix4::SetCameraFromVectors() {
  // With the vectors as columns, a row vector times this matrix gives its dot products with right,
  // up and forward, which are the point's coordinates as the camera sees them.
  const Vector3 columns[3] = {mRight, mUp, mForward};
  SetIdentity(mCameraRotation);
  for (int j = 0; j < 3; ++j) {
    mCameraRotation[0][j] = columns[j].x;
    mCameraRotation[1][j] = columns[j].y;
    mCameraRotation[2][j] = columns[j].z;
  }
  Rows move;
  SetIdentity(move);
  move[3][0] = -mCamera.x;
  move[3][1] = -mCamera.y;
  move[3][2] = -mCamera.z;
  Multiply(move, mCameraRotation, mView);
}

void Matrix4::ProcessPositionMode(BaseKeyFrame& kf) {
  auto value = [&](uint32_t n) { return kf.GetParamValue(CameraId(kf, n)).Float(); };
  mCamera = Vector3{value(kCameraX) * mWidth, value(kCameraY) * mHeight, value(kCameraZ) * mWidth};
  mDistance = value(kCameraDistance) * mWidth;

  bool lookAt = false;
  switch (kf.GetParamValue(CameraId(kf, kCameraOrientation)).Int()) {
    case 0: {
      mCameraAngles = Vector3{value(kCameraAngleX), value(kCameraAngleY), value(kCameraAngleZ)};
      Rows r;
      SetIdentity(r);
      RotateX(r, mCameraAngles.x);
      RotateY(r, mCameraAngles.y);
      RotateZ(r, mCameraAngles.z);
      // The rows of r are the turned axes. SetCameraFromVectors() stores them as columns, the
      // transpose and thus the inverse of a rotation, so the view undoes the camera's turn.
      mRight = Vector3{r[0][0], r[0][1], r[0][2]};
      mUp = Vector3{r[1][0], r[1][1], r[1][2]};
      mForward = Vector3{r[2][0], r[2][1], r[2][2]};
      break;
    }
    case 1:
      mTarget = Vector3{value(kLookAtX) * mWidth, value(kLookAtY) * mHeight, value(kLookAtZ) * mWidth};
      lookAt = true;
      break;
    case 2:
      // Taken as stored, without the scaling by frame size that case 1 applies.
      mTarget = mStoredTarget;
      lookAt = true;
      break;
    default:
      break;  // keeps the previous orientation
  }
  if (lookAt) {
    // Right has to be known before up. Forward (0, 0, 1) gives right (1, 0, 0) and up (0, 1, 0);
    // up is the cross product of two perpendicular unit vectors and needs no normalising.
    mForward = NormalisedIfLong(Subtract(mTarget, mCamera));
    mRight = NormalisedIfLong(Cross(Vector3{0.0f, 1.0f, 0.0f}, mForward));
    mUp = Cross(mForward, mRight);
  }
  // Runs for an unknown orientation too, rebuilding from the kept vectors the matrices that
  // SetToCameraCoord() cleared.
  SetCameraFromVectors();
  Multiply(mNormal, mCameraRotation, mCameraNormal);
}

void Matrix4::ProcessOrbitMode(BaseKeyFrame& kf) {
  auto value = [&](uint32_t n) { return kf.GetParamValue(CameraId(kf, n)).Float(); };
  mDistance = value(kCameraDistance) * mWidth;
  const float radius = value(kOrbitDistance) * mWidth;
  const Quaternion q = Product(Product(HalfAngle(value(kOrbitX), 1, 0, 0), HalfAngle(value(kOrbitY), 0, 1, 0)),
                               HalfAngle(value(kOrbitZ), 0, 0, 1));
  const double norm = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  // Dividing by the norm keeps the rows a proper rotation even when rounding moves the quaternion
  // off unit length.
  const double s = norm > 0.0 ? 2.0 / norm : 0.0;
  const double r10 = s * (q.x * q.y + q.w * q.z), r11 = 1.0 - s * (q.x * q.x + q.z * q.z),
               r12 = s * (q.y * q.z - q.w * q.x);
  const double r20 = s * (q.x * q.z - q.w * q.y), r21 = s * (q.y * q.z + q.w * q.x),
               r22 = 1.0 - s * (q.x * q.x + q.y * q.y);
  mUp = Vector3{float(r10), float(r11), float(r12)};
  // With angles of 0, width 1000 and orbit distance 2, the radius is 2000 and the camera sits at z
  // = -2000 facing +z. The centre comes from defaults, looked up by plain member number without
  // the instance.
  mForward = NormalisedIfLong(Vector3{float(radius * r20), float(radius * r21), float(radius * r22)});
  // The camera circles the frame centre at the orbit distance.
  mCamera = Vector3{float(GetDefFloat(kCameraX) * mWidth - radius * r20),
                    float(GetDefFloat(kCameraY) * mHeight - radius * r21), float(-radius * r22)};
  mRight = NormalisedIfLong(Cross(mUp, mForward));
  SetCameraFromVectors();
  SetIdentity(mCameraNormal);
}

void Matrix4::ProcessPanMode(BaseKeyFrame& kf) {
  auto value = [&](uint32_t n) { return kf.GetParamValue(CameraId(kf, n)).Float(); };
  // Pan values are offsets from the default camera place: default 0.5, pan 0.1 and width 1000 give
  // x = 600. The view is a pure shift, so it is written directly and the direction vectors keep
  // their earlier values.
  mCamera = Vector3{(value(kPanX) + GetDefFloat(kCameraX)) * mWidth, GetDefFloat(kCameraY) * mHeight,
                    (GetDefFloat(kCameraZ) + value(kPanZ)) * mWidth};
  mDistance = value(kCameraDistance) * mWidth;
  SetIdentity(mCameraRotation);
  SetIdentity(mView);
  mView[3][0] = -mCamera.x;
  mView[3][1] = -mCamera.y;
  mView[3][2] = -mCamera.z;
  SetIdentity(mCameraNormal);
}

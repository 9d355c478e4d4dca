/*
 * Turns layer corners and points into output pixels through a layer matrix and a perspective
 * divide. Identity() takes aspect, field scale and distance from the host and resets matrices and
 * totals. PostGeometry() multiplies a key frame's steps onto what is already there, so calls
 * without a reset in between accumulate, and then sets the camera. The projection uses that
 * camera's x, y and distance, so it has to come last.
 */
#include "params/geometry/Matrix4.h"

#include <cmath>
#include <cstring>

#include "params/BaseKeyFrame.h"
#include "params/geometry/Matrix4Ops.h"
#include "host/Host.h"

using namespace matrix4ops;

Matrix4::Matrix4(Host* host) : HostDependent(host) { Identity(); }

Matrix4::Matrix4() { ResetMatrices(); }

void Matrix4::ResetMatrices() {
  SetIdentity(mLayer);
  SetIdentity(mCameraNormal);
  SetIdentity(mNormal);
  SetIdentity(mCameraRotation);
  SetIdentity(mView);
}

Matrix4::Matrix4(const Matrix4& other) : HostDependent(other.mHost), ParamDescriptionOwner() { CopyFields(other); }

Matrix4& Matrix4::operator=(const Matrix4& other) {
  if (this != &other) {
    mHost = other.mHost;
    CopyFields(other);
  }
  return *this;
}

Matrix4::~Matrix4() = default;

// The copy constructor and the assignment both rely on this list, so a new member has to be added
// here; the ParamDescriptionOwner part is not copied. The matrices are array members, so sizeof
// gives their full 64 bytes.
void Matrix4::CopyFields(const Matrix4& o) {
  std::memcpy(mLayer, o.mLayer, sizeof mLayer);
  std::memcpy(mCameraNormal, o.mCameraNormal, sizeof mCameraNormal);
  std::memcpy(mNormal, o.mNormal, sizeof mNormal);
  std::memcpy(mCameraRotation, o.mCameraRotation, sizeof mCameraRotation);
  std::memcpy(mView, o.mView, sizeof mView);
  mPixelAspect = o.mPixelAspect;
  mInversePixelAspect = o.mInversePixelAspect;
  mFieldScale = o.mFieldScale;
  mOutputFieldScale = o.mOutputFieldScale;
  mFieldRendering = o.mFieldRendering;
  mCamera = o.mCamera;
  mWidth = o.mWidth;
  mHeight = o.mHeight;
  mDistance = o.mDistance;
  std::memcpy(mTotals, o.mTotals, sizeof mTotals);
  mCameraAngles = o.mCameraAngles;
  mForward = o.mForward;
  mUp = o.mUp;
  mRight = o.mRight;
  mTarget = o.mTarget;
  mStoredTarget = o.mStoredTarget;
  mPolygonOffsetV = o.mPolygonOffsetV;
  mPolygonOffsetH = o.mPolygonOffsetH;
}

void Matrix4::RefreshFromHost() {
  mPolygonOffsetV = 0.0f;
  mPolygonOffsetH = 0.0f;
  if (mHost == nullptr) return;
  float aspect = mHost->GetPixelAspect();
  // An aspect that is not a positive number would make every projection infinite.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
  mPixelAspect = aspect;
  mInversePixelAspect = 1.0f / aspect;
  mFieldRendering = mHost->GetFieldRendering();
  // Heights are doubled for a field and Project() halves the result: 240 lines are worked on as
  // 480.
  mFieldScale = mFieldRendering ? 2.0f : 1.0f;
  mOutputFieldScale = mFieldRendering ? 0.5f : 1.0f;
  const ShortRect dest = mHost->GetDestRect();
  mDistance = static_cast<float>(dest.right - dest.left) * GetDefFloat(kPerspectiveDistance);
}

void Matrix4::Identity() {
  RefreshFromHost();
  ResetMatrices();
  for (int i = 0; i < 4; ++i) {
    // Brings horizontal frame pixels to square units, which Project() undoes: with an aspect of 2,
    // 100 pixels become 200 units.
    mLayer[i][0] *= mPixelAspect;
    mLayer[i][2] *= mPixelAspect;
  }
  const uint32_t ids[kTotalCount] = {kScaleX, kScaleY, kPositionX, kPositionY, kPositionZ, kRotationX,
                                     kRotationY, kRotationZ, kPivotX, kPivotY, kPivotZ};
  for (int i = 0; i < kTotalCount; ++i) mTotals[i] = GetDefFloat(ids[i]);
}

void Matrix4::Identity(Rows m) {
  RefreshFromHost();
  SetIdentity(m);
}

void Matrix4::InitGeometry(BaseKeyFrame& kf, float depth) {
  Identity();
  PostGeometry(kf, depth, mHost != nullptr ? mHost->GetDestRect() : ShortRect{});
}

void Matrix4::PostGeometry(BaseKeyFrame& kf, float depth, ShortRect frame) {
  auto value = [&kf](uint32_t id) { return kf.GetParamValue(id).Float(); };
  const float W = static_cast<float>(frame.right - frame.left) * mPixelAspect;
  const float H = static_cast<float>(frame.bottom - frame.top) * mFieldScale;
  const float d = depth * mPixelAspect;
  mWidth = W;
  mHeight = H;

  const float sx = value(kScaleX) / 100.0f, sy = value(kScaleY) / 100.0f, sz = value(kScaleZ) / 100.0f;
  const Vector3 t{value(kPositionX) * W, value(kPositionY) * H, value(kPositionZ) * W};
  // A locked pivot lies half the scaled thickness behind the layer's position: d = 40 at a Z scale
  // of 50 adds 10.
  const float pz = (d != 0.0f && kf.GetParamLock(kPivotZ)) ? value(kPositionZ) * W + d * value(kScaleZ) / 200.0f
                                                           : value(kPivotZ) * W;
  const Vector3 p{value(kPivotX) * W, value(kPivotY) * H, pz};
  const Vector3 c{W / 2.0f, H / 2.0f, 0.0f};
  const bool scaleAboutPivot = kf.GetParamValue(kPivotMode).Int() != 0;
  // q1 is the fixed point of the scaling, q2 is subtracted before the rotation. With c.x = 100,
  // p.x = 50, t.x = 100, half scale and no rotation, x = 50 stays at 50 in pivot mode; in the
  // other mode it moves to 75 and x = 100 stays.
  const Vector3 q1 = scaleAboutPivot ? p : c;
  const Vector3 q2 = scaleAboutPivot ? c : p;

  Translate(mLayer, Vector3{-q1.x, -q1.y, -q1.z});
  ScaleColumns(mLayer, sx, sy, sz);
  // Normals scale by the inverse factors times the determinant, which needs no division and so
  // allows a factor of 0: 2, 1, 1 gives 1, 2, 2. Translations are left out because they do not
  // turn a direction.
  ScaleColumns(mNormal, sy * sz, sx * sz, sx * sy);
  Translate(mLayer, t);
  Translate(mLayer, Vector3{-q2.x, -q2.y, -q2.z});
  RotateX(mLayer, value(kRotationX));
  RotateX(mNormal, value(kRotationX));
  RotateY(mLayer, value(kRotationY));
  RotateY(mNormal, value(kRotationY));
  RotateZ(mLayer, value(kRotationZ));
  RotateZ(mNormal, value(kRotationZ));
  Translate(mLayer, p);

  // Has to follow the lines above: the camera modes read mWidth, mHeight and the finished mNormal.
  SetToCameraCoord(kf);

  mTotals[kTotalScaleX] *= value(kScaleX) / 100.0f;
  mTotals[kTotalScaleY] *= value(kScaleY) / 100.0f;
  const uint32_t summed[] = {kPositionX, kPositionY, kPositionZ, kRotationX, kRotationY,
                             kRotationZ, kPivotX, kPivotY, kPivotZ};
  // Adds the departure from the default, since the total began there: default 0.5 with key frames
  // of 0.6 and 0.7 gives 0.8. The list must keep the order of Total.
  for (int i = 0; i < 9; ++i) mTotals[kTotalPositionX + i] += value(summed[i]) - GetDefFloat(summed[i]);
}

Vector2 Matrix4::Project(float x, float y, float z) const {
  // z is the depth from the eye, so z = mDistance keeps the size. With mDistance 500, camera x 100
  // and z 1000, x = 200 lands at 150. A depth of 0 cannot be divided by and gives the origin.
  if (z != 0.0f) {
    x = (x - mCamera.x) * mDistance / z + mCamera.x;
    y = (y - mCamera.y) * mDistance / z + mCamera.y;
  } else {
    x = 0.0f;
    y = 0.0f;
  }
  // Outputs lie on a 1/256-pixel grid, in the frame's own (non-square, possibly field) pixels.
  return Vector2{std::round(y * mOutputFieldScale * 256.0f) / 256.0f, std::round(x / mPixelAspect * 256.0f) / 256.0f};
}

void Matrix4::TransformPoly(Vector2* quad) const {
  for (int i = 0; i < 4; ++i) {
    const float v = quad[i].x, h = quad[i].y;
    // Corners lie in the plane z = 0, so row 2 of the matrix plays no part.
    const float z = h * mLayer[0][2] + v * mLayer[1][2] + mLayer[3][2] + mDistance;
    const float x = h * mLayer[0][0] + v * mLayer[1][0] + mLayer[3][0];
    const float y = h * mLayer[0][1] + v * mLayer[1][1] + mLayer[3][1];
    quad[i] = Project(x, y, z);
  }
}

Vector2 Matrix4::ProjectPoint(Vector3 p) const { return Project(p.x, p.y, p.z + mDistance); }

/*
 * Binds a light in space to one layer face and limits each row to the part the light reaches. The
 * constructor builds the face's plane, realigns a strip light that is targeted on the layer, and
 * records whether the face stands between light and eye. Row by row, LimitLightToFootprint then
 * cuts the line through two points of the row with the light's cone, using MakeRoots once for the
 * outer cone and once for the region without falloff. The layer matrix is held by pointer and not
 * owned, so it must outlive the light.
 */
#include "lighting/ThreeDSpotLight.h"

#include <algorithm>
#include <cmath>

#include "params/geometry/Matrix4.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

using namespace threed;

namespace {

bool IsFinite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The integer part, plus 1 when a fraction is left of a positive value; saturated.
int32_t CeilingOf(float v) {
  const int32_t whole = TruncateToInt32(double(v));
  // 2.25 becomes 3 and 2 stays 2; −1.5 has already been truncated to −1, its ceiling. The limit
  // test keeps the increment from overflowing.
  return v > 0.0f && float(whole) < v && whole < INT32_MAX ? whole + 1 : whole;
}

}  // namespace

ThreeDSpotLight::ThreeDSpotLight(Host* host, const PixWorld& source, const PixWorld& destination, const PixWorld*,
                                 SpotLightDataBlock& settings, LightApplyDataBlock& apply, FindEdgesDataBlock*,
                                 const Matrix4* layer, const Vector3* aim, const Vector2* corners, int light)
    : ThreeDLight(host, source, destination, settings, apply, aim, light),
      mLayerMatrix(layer),
      mClipToCone(settings.mClipToCone) {
  const Matrix4 identity;
  // Lets the plane and the strip code below work without a null case. The pointer refers to a
  // local, so it is set back to null before the constructor ends.
  if (mLayerMatrix == nullptr) mLayerMatrix = &identity;
  mLayerPlane = std::make_unique<Plane>(mLayerMatrix, corners);
  if (mLightType == kStripLight && settings.mTargetOnLayer && mStripPlane != nullptr) {
    // The strip turns with the face: its direction is taken from the face itself.
    const Vector3 v = aim != nullptr ? *aim : Vector3{};
    // A second point on the face, one unit from the target along the strip's angle; its offset
    // from the aim point gives the strip's direction in space, tilted as the face is.
    const Vector3 s = FacePoint(settings.mTargetX + std::cos(mStripAngle), settings.mTargetY + std::sin(mStripAngle));
    const Vector3 d = Sub(v, s);
    const Vector3& n = mStripPlane->Normal();
    // Drops the part along the strip plane's normal so that the axis lies in that plane.
    mStripAxis = NormalisedIfLong(Sub(d, Scale(n, Dot(d, n))));
  }
  mLightDistance = mLayerPlane->DistanceToPoint(mLightPosition);
  Vector3 l = mLightPosition, e = mEye;
  mLightBehindLayer = mLayerPlane->BetweenPoints(l, e);
  if (mLayerMatrix == &identity) mLayerMatrix = nullptr;
}

ThreeDSpotLight::~ThreeDSpotLight() {
  mLayerPlane.reset();
  mStripPlane.reset();
}

Vector3 ThreeDSpotLight::FacePoint(float x, float y) const { return threed::FacePoint(mLayerMatrix, x, y); }

bool ThreeDSpotLight::MakeRoots(float cosHalf, const Vector3& origin, const Vector3& direction, const Vector3& apex,
                                const Vector3& axis, int& count, int& last, Vector2* roots, bool) const {
  count = 0;
  last = 0;
  const Vector3 w = Sub(origin, apex);
  const double k = double(cosHalf) * cosHalf;
  const double da = DotD(direction, axis), wa = DotD(w, axis);
  const double a2 = k * DotD(direction, direction) - da * da;
  const double a1 = k * (2.0 * DotD(w, direction)) - 2.0 * da * wa;
  const double a0 = k * DotD(w, w) - wa * wa;
  const double disc = a1 * a1 - 4.0 * a2 * a0;
  // No real crossing: the count stays 0, which the caller takes as a miss.
  if (!(disc >= 0.0)) return false;  // also not a number
  const double root = std::sqrt(disc);
  const double t[3] = {0.0, (-a1 - root) / (2.0 * a2), (root - a1) / (2.0 * a2)};
  const float focal = mLayerMatrix != nullptr ? mLayerMatrix->mDistance : 0.0f;
  for (int slot = 1; slot <= 2; ++slot) {
    // A row parallel to the cone's surface (a2 = 0) has no second root: it does not count.
    if (!std::isfinite(t[slot])) continue;
    const Vector3 p{float(origin.x + t[slot] * direction.x), float(origin.y + t[slot] * direction.y),
                    float(origin.z + t[slot] * direction.z)};
    if (!IsFinite(p)) continue;
    roots[slot] = mLayerMatrix != nullptr ? mLayerMatrix->ProjectPoint(p) : Vector2{p.y, p.x};
    // The axis points back toward the light, so lit points have a negative product; the others
    // belong to the cone's mirror image. Testing this before the depth keeps mirror crossings from
    // causing a true result.
    if (!(DotD(Sub(p, apex), axis) < 0.0)) continue;
    if (!(p.z > -focal)) return true;
    ++count;
    last = slot;
  }
  return false;
}

// p0 and p1 only fix the row's line: crossings beyond them count too, and ClipLightLimit gets the
// span unclamped.
void ThreeDSpotLight::LimitLightToFootprint(int row, const Vector3& p0, const Vector3& p1) {
  if (row < 0 || row >= mHeight) return;
  if (mLightBehindLayer || (mIntensity == 0 && mSpecularAmount == 0)) {
    // An end before the start marks an empty span.
    SetLightLimit(row, 0, -1);
    return;
  }
  // Point and strip lights have no cone edge to fall off toward, so the whole row is free of
  // falloff.
  if (mLightType != kSpotLight) {
    SetNoFalloffLimit(row, 0, mWidth);
    return;
  }
  // Starts out empty, so each early return below leaves the row without such a region.
  SetNoFalloffLimit(row, 0, -1);
  if (!mClipToCone) return;
  const Vector3 direction = Sub(p1, p0);
  Vector2 roots[3];
  int count = 0, last = 0;
  // The setting is the full cone angle; dividing by 360 rather than 180 halves it, so 90 degrees
  // gives cos 45°.
  if (MakeRoots(std::cos(mConeAngleDegrees * float(kPiDouble / 360.0)), p0, direction, mLightPosition,
                mAimDirection, count, last, roots, false))
    return;
  if (count == 0) {
    SetLightLimit(row, 0, -1);
    return;
  }
  // The lit span is rounded outward, the no-falloff region inward.
  if (count == 2) {
    // Columns are in the roots' y, and the roots come in no fixed left-to-right order.
    const float lo = std::min(roots[1].y, roots[2].y), hi = std::max(roots[1].y, roots[2].y);
    ClipLightLimit(row, TruncateToInt32(double(lo)), CeilingOf(hi));
  }
  if (mNoFalloffAngle == 0.0f) return;
  if (MakeRoots(mNoFalloffCos, p0, direction, mLightPosition, mAimDirection, count, last, roots, false)) return;
  if (count != 2) return;
  const float lo = std::min(roots[1].y, roots[2].y), hi = std::max(roots[1].y, roots[2].y);
  // Crossings at 10.7 and 20.2 give 11 and 20 here, where the lit span would take 10 and 21, so
  // rounding cannot extend full light past the inner cone.
  SetNoFalloffLimit(row, CeilingOf(lo), TruncateToInt32(double(hi)));
}

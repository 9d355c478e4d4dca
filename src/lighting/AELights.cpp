/*
 * Converts host lights to shading units and computes one light's contribution at a pixel. The
 * AELights constructor reads the tuning first, because Add needs it for each light's cone, and the
 * surface terms last. RenderLight reads those shared terms, the feather curve and the specular
 * table through the light's owner, so it needs a fully built AELights.
 */
#include "lighting/AELights.h"

#include <cmath>

#include "lighting/LightGroupIDs.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/MathConstants.h"

namespace {

float ValueOf(BaseKeyFrame& keyFrame, uint32_t id) { return keyFrame.GetParamValue(id).Float(); }

// A percentage as a fraction: the product with 0.01 in double, rounded to single.
float Percent(float value) { return float(double(value) * 0.01); }

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector is returned unchanged, which avoids a division by zero.
Vector3 Normalised(Vector3 v) {
  const float length = std::sqrt(Dot(v, v));
  if (length > 0.0f) v = {v.x / length, v.y / length, v.z / length};
  return v;
}

}  // namespace

void AELightKRV::SetLightData(int32_t code, float intensity, const PixFloat& colour, float coneAngle,
                              float coneFeather, const Vector3& position, const Vector3& pointOfInterest, float a,
                              float b, float oneMinusB, float c) {
  mType = code;
  mIntensity = intensity / 100.0f;
  mRed = colour.red, mGreen = colour.green, mBlue = colour.blue;
  // The feather percentage fills the range from the floor b up to 1: b 0.2 with feather 50 gives
  // 0.2 + 0.8 * 0.5 = 0.6.
  mFeather = b + float(double(oneMinusB) * 0.01 * double(coneFeather));
  // The feather narrows the outer cone, and the inner cone is a share of that result, so the order
  // matters. With feather 0.6, c 0.1, a 0.5 and a cone of 90 degrees, the outer is 0.94 * 90 =
  // 84.6 and the inner 0.7 * 84.6 = 59.22.
  mOuterCone = (1.0f - mFeather * c) * coneAngle;
  mInnerCone = (1.0f - mFeather * (1.0f - a)) * mOuterCone;
  // Stored as cosines of the half angles, so RenderLight can compare them directly with a dot
  // product of unit vectors.
  mCosOuterHalf = float(std::cos(double(mOuterCone) * 0.5 * double(kPi180)));
  mCosInnerHalf = float(std::cos(double(mInnerCone) * 0.5 * double(kPi180)));
  mPosition = {position.x, position.y, -position.z};
  mPointOfInterest = pointOfInterest;
  if (code == kDirectional) mPointOfInterest.z = -mPointOfInterest.z;
  mDirection = Normalised({mPosition.x - mPointOfInterest.x, mPosition.y - mPointOfInterest.y,
                           mPosition.z - mPointOfInterest.z});
}

void AELightKRV::RenderLight(OpaquePixFloat& out, const OpaquePixFloat& s, const Vector3& n, int x, int y,
                             float& highlight) const {
  highlight = 0.0f;
  if (mType < kDirectional || mType > kAmbient) return;
  const AELights& owner = *mOwner;
  if (mType == kAmbient) {
    const float k = mIntensity * owner.mAmbient;
    out = {s.red * mRed * k, s.green * mGreen * k, s.blue * mBlue * k};
    return;
  }
  if (owner.mDiffuse == 0.0f && owner.mSpecular == 0.0f) return;
  // A directional light has the same direction at every pixel. For the others it runs from the
  // pixel, taken to lie at z = 0, to the light.
  const Vector3 l = mType == kDirectional
                        ? mDirection
                        : Normalised({mPosition.x - float(x) * owner.mScaleX, mPosition.y - float(y) * owner.mScaleY,
                                      mPosition.z});
  const float d = Dot(n, l);
  const float facing = d >= 0.0f ? d : 0.0f;  // NaN faces away
  float k = 1.0f;
  if (mType == kSpot) {
    const float g = Dot(l, mDirection);
    if (mCosOuterHalf > g) return;  // outside the cone
    if (g < mCosInnerHalf) {
      // u runs from 0 at the inner cone to 1 at the outer. The cosine here is at least the outer
      // one and below the inner one, so the divisor is above zero.
      const float u = 1.0f - (g - mCosOuterHalf) / (mCosInnerHalf - mCosOuterHalf);
      k = 1.0f - (u * owner.mFeatherSlope + u * u * owner.mFeatherQuadratic + u * u * u * owner.mFeatherCubic);
    }
  }
  const float diffuse = mIntensity * owner.mDiffuse * facing * k;
  out = {s.red * mRed * diffuse, s.green * mGreen * diffuse, s.blue * mBlue * diffuse};
  if (owner.mSpecular == 0.0f) return;
  // Mirrors the light direction about the normal, which must have unit length for this formula to
  // hold.
  const Vector3 r{2.0f * d * n.x - l.x, 2.0f * d * n.y - l.y, 2.0f * d * n.z - l.z};
  const float sv = owner.Highlight(Dot(r, owner.mViewVector));
  // Written as a negation so that a NaN highlight also stops here, leaving the diffuse part and a
  // weight of 0.
  if (!(sv > 0.0f)) return;
  const float w = owner.mSpecular * mIntensity * sv * k;
  highlight = w;
  // The metallic share tints the highlight with the surface colour and the rest keeps the light's
  // own. With shares 0.25 and 0.75, a surface red of 0.4 gives a factor of 0.85.
  out.red += (s.red * owner.mMetallic + owner.mNonMetallic) * mRed * w;
  out.green += (s.green * owner.mMetallic + owner.mNonMetallic) * mGreen * w;
  out.blue += (s.blue * owner.mMetallic + owner.mNonMetallic) * mBlue * w;
}

AELights::Tuning AELights::ReadTuning(BaseKeyFrame& keyFrame) {
  using namespace lightgroup;
  const Tuning t{Percent(ValueOf(keyFrame, kInnerConeShareID)), Percent(ValueOf(keyFrame, kFeatherFloorID)),
                 Percent(ValueOf(keyFrame, kOuterConeShrinkID))};
  const float e = ValueOf(keyFrame, kFeatherSlopeID) / 100.0f;
  // The three coefficients add up to 1 for any slope e, so the falloff reaches exactly full
  // strength at the inner edge and zero at the outer, apart from rounding. With e = 0 they are 0,
  // 3 and -2, and u = 0.5 gives 0.75 - 0.25 = 0.5.
  mFeatherSlope = e;
  mFeatherQuadratic = 3.0f - 2.0f * e;
  mFeatherCubic = (1.0f - mFeatherQuadratic) - e;
  return t;
}

void AELights::Add(int32_t hostCode, float intensity, const PixFloat& colour, float coneAngle, float coneFeather,
                   const Vector3& position, const Vector3& pointOfInterest, const Tuning& t) {
  constexpr int32_t kHostAmbient = 4;
  AELightKRV& light = mLights.emplace_back();
  // The host's ambient code 4 becomes 3 here; other codes pass through unchanged, and RenderLight
  // ignores those outside its range.
  light.SetLightData(hostCode == kHostAmbient ? AELightKRV::kAmbient : hostCode, intensity, colour, coneAngle,
                     coneFeather, position, pointOfInterest, t.a, t.b, 1.0f - t.b, t.c);
  // RenderLight dereferences the owner without a test, so each light must get it here.
  light.mOwner = this;
}

void AELights::ReadSurfaceTerms(BaseKeyFrame& keyFrame) {
  using namespace lightgroup;
  mAmbient = Percent(ValueOf(keyFrame, kAmbientID));
  mDiffuse = Percent(ValueOf(keyFrame, kDiffuseID));
  mSpecular = Percent(ValueOf(keyFrame, kSpecularID));
  mSpecularPower = 1.0f / ValueOf(keyFrame, kSpecularSpreadID);
  // The table is built from the power, which therefore has to be set first.
  if (mSpecular != 0.0f) mSpecularTable = std::make_unique<KRVSpecularTable>(mSpecularPower);
  // A metallic value of 25 gives 0.75 here and 0.25 for the metallic share.
  mNonMetallic = float(1.0 - double(ValueOf(keyFrame, kMetallicID)) * 0.01);
  mMetallic = 1.0f - mNonMetallic;
  mViewVector = {0.0f, 0.0f, 1.0f};
}

// The host's composition lights of one frame in shading form: each light converted to the
// shaders' units, with the surface terms and the spot-feather curve they share.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lighting/KRVLight.h"
#include "platform/math/Geometry.h"
#include "platform/pixels/PixelTypes.h"

class BaseKeyFrame;
class AELights;

// A colour without alpha.
struct OpaquePixFloat {
  float red = 0.0f, green = 0.0f, blue = 0.0f;
};

// One host light. Codes: 0 directional, 1 spot, 2 point without a cone, 3 ambient.
class AELightKRV {
 public:
  enum Code : int32_t { kDirectional = 0, kSpot = 1, kPoint = 2, kAmbient = 3 };

  // The colour's red, green and blue are fractions of full (its alpha is dropped). a, b and c
  // are the inner-cone share, the feather floor and the outer-cone shrink.
  void SetLightData(int32_t code, float intensity, const PixFloat& colour, float coneAngle, float coneFeather,
                    const Vector3& position, const Vector3& pointOfInterest, float a, float b, float oneMinusB,
                    float c);

  // Writes this light's contribution at pixel (x, y) of a surface of colour S and unit normal N,
  // and the highlight weight it added. Leaves out untouched where the light gives nothing (a
  // code out of range, no diffuse or specular term, outside a spot's cone): callers clear it.
  void RenderLight(OpaquePixFloat& out, const OpaquePixFloat& surface, const Vector3& normal, int x, int y,
                   float& highlight) const;

  int32_t mType = kDirectional;
  float mIntensity = 0.0f;
  float mRed = 0.0f, mGreen = 0.0f, mBlue = 0.0f;
  float mOuterCone = 0.0f;  // full angles in degrees
  float mFeather = 0.0f;
  float mInnerCone = 0.0f;
  float mCosOuterHalf = 0.0f;
  float mCosInnerHalf = 0.0f;
  Vector3 mPosition;         // z toward the viewer
  Vector3 mPointOfInterest;  // z negated for directional lights only
  Vector3 mDirection;        // unit, point of interest to position; zero when they coincide
  const AELights* mOwner = nullptr;
};

// The lights of one pass; owns its records and its table, which refer back to it, so it is
// neither copied nor moved.
class AELights {
 public:
  // Any record with the host light's fields: mType (host codes, ambient 4), mIntensity
  // (percent), mRed, mGreen, mBlue (fractions), mConeAngle, mConeFeather, mPosition and
  // mPointOfInterest. scaleX and scaleY turn a pixel position into the lights' units.
  template <class HostLight>
  AELights(const std::vector<HostLight>& hostLights, BaseKeyFrame& keyFrame, float scaleX, float scaleY)
      : mScaleX(scaleX), mScaleY(scaleY) {
    mCount = int32_t(hostLights.size());
    if (mCount == 0) return;
    const Tuning tuning = ReadTuning(keyFrame);
    mLights.reserve(hostLights.size());
    for (const HostLight& h : hostLights)
      Add(h.mType, float(h.mIntensity), PixFloat{1.0f, h.mRed, h.mGreen, h.mBlue}, h.mConeAngle, h.mConeFeather,
          h.mPosition, h.mPointOfInterest, tuning);
    ReadSurfaceTerms(keyFrame);
  }
  AELights(const AELights&) = delete;
  AELights& operator=(const AELights&) = delete;

  int Count() const { return int(mLights.size()); }
  const AELightKRV& Light(int i) const { return mLights[size_t(i)]; }

  // The highlight at reflection cosine r; 0 without a table.
  float Highlight(float r) const { return mSpecularTable ? mSpecularTable->At(r) : 0.0f; }

  std::vector<AELightKRV> mLights;  // in the host's order
  int32_t mCount = 0;
  float mScaleX, mScaleY;
  float mAmbient = 0.0f, mDiffuse = 0.0f, mSpecular = 0.0f;
  float mNonMetallic = 0.0f, mMetallic = 0.0f;
  float mSpecularPower = 0.0f;
  float mFeatherSlope = 0.0f, mFeatherQuadratic = 0.0f, mFeatherCubic = 0.0f;
  std::unique_ptr<KRVSpecularTable> mSpecularTable;  // only when there is a specular term
  Vector3 mViewVector{};

 private:
  struct Tuning {
    float a, b, c;
  };
  Tuning ReadTuning(BaseKeyFrame& keyFrame);
  void Add(int32_t hostCode, float intensity, const PixFloat& colour, float coneAngle, float coneFeather,
           const Vector3& position, const Vector3& pointOfInterest, const Tuning& tuning);
  void ReadSurfaceTerms(BaseKeyFrame& keyFrame);
};

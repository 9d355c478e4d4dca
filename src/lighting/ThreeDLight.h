// A spot light placed in the 3D space of a transformed layer: from one light's records it
// derives the light's position, the direction from its aim point toward it, the eye, a strip
// light's strip axis and the specular table. ThreeDSpotLight binds it to one layer face.
//
// Space is in pixels, x right, y down, z away from the viewer; the eye sits at negative z.
#pragma once

#include <cstdint>
#include <memory>

#include "lighting/SpotLight.h"
#include "platform/math/Geometry.h"
#include "resample/geometry/Plane.h"

class Matrix4;

namespace threed {

inline Vector3 Sub(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 Scale(const Vector3& a, float k) { return Vector3{a.x * k, a.y * k, a.z * k}; }
inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double DotD(const Vector3& a, const Vector3& b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}
// a / |a| when |a| > 0, else a.
Vector3 NormalisedIfLong(const Vector3& a);

// The face point of layer position (x right, y down): x + m's horizontal polygon offset and
// (y + its vertical one) × its field scale through m's affine layer matrix; (x, y, 0) without m.
Vector3 FacePoint(const Matrix4* m, float x, float y);

inline constexpr int kSpecularEntries = 101;

// 65536 · min((i/100)^exponent, 1), truncated; entries that are not numbers read 0.
void BuildSpecularTable(float exponent, int32_t* table);
// The table read at the viewing cosine x: index trunc(100 · x · 65536) (100 · 65536 from 1 on),
// entry index >> 16 interpolated by (index >> 8) & 255; T[100] at the end.
int32_t SpecularTableValue(const int32_t* table, float x);

#if !defined(KRV_BUILD_FLOAT)
// Full light in the integer light values: 256 in the 8-bit build; the 16-bit build computes
// the same formulas on its 0..32768 scale, with the factor 128 inside them.
#if defined(KRV_BUILD_16BIT)
inline constexpr int64_t kLightScale = 128;
#else
inline constexpr int64_t kLightScale = 1;
#endif
// trunc(scale · intensity · distance / r), saturated (0 for r = 0 or not a number).
int64_t IntegerBase(uint32_t intensity, float distance, float r);
// (falloff · base) >> 16, at most scale · 65535; 0 when the falloff or the intensity is 0.
uint32_t IntegerFalloffLight(int32_t falloff, uint32_t intensity, int64_t base);
// base + ((specular amount · table value) >> 16 / scale), at most 2^32 − 1.
uint32_t IntegerFlatLight(int64_t base, int32_t specularAmount, int32_t tableValue);
#endif

}  // namespace threed

class ThreeDLight : public SpotLight {
 public:
  enum LightType { kPointLight = 0, kSpotLight = 1, kStripLight = 2 };

  // aim: the point the light is aimed at, in space. light is not used.
  ThreeDLight(Host* host, const PixWorld& source, const PixWorld& destination, SpotLightDataBlock& settings,
              LightApplyDataBlock& apply, const Vector3* aim, int light);
  ~ThreeDLight() override;

  // The per-row light limits of the resampled area.
  void InitLightLimits(const bool* lit, const int32_t* first, const int32_t* end);
  void CleanUp();

  std::unique_ptr<int32_t[]> mSpecularTable;  // kSpecularEntries, when mSpecularAmount != 0
  Vector3 mEye;
  Vector3 mLightPosition;  // shadows the conic's 2D position, which this light does not use
  int32_t mLightType = kSpotLight;
  Vector3 mAimDirection;   // unit, from the aim point toward the light
  Vector3 mStripAxis;      // unit, along a strip light's strip
  std::unique_ptr<Plane> mStripPlane;
  float mStripAngle = 0.0f;
  float mIntensityScale = 0.0f;
  float mSpecularScale = 0.0f;

 protected:
  void ApplyIntensity(const LightApplyDataBlock& apply);

 private:
  void Construct(const SpotLightDataBlock& settings, const LightApplyDataBlock& apply, const Vector3& aim);
};

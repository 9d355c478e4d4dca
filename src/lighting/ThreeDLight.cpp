/*
 * Turns one light's settings into positions, directions and scale factors in space, and supplies
 * the arithmetic for lighting a face with them. The constructor lets SpotLight set itself up
 * first, then Construct derives the geometry, replaces the intensity, and builds the specular
 * table and scales from the results. In the integer builds, a base value from intensity and
 * distance feeds either the falloff or the flat formula, with saturation at each stage. Specular
 * table reads interpolate between whole hundredths of the cosine.
 */
#include "lighting/ThreeDLight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/Host.h"
#include "params/geometry/Matrix4.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

namespace threed {

// A zero vector comes back unchanged, so callers can get a result that is not of unit length.
Vector3 NormalisedIfLong(const Vector3& a) {
  const float length = std::sqrt(Dot(a, a));
  return length > 0.0f ? Scale(a, 1.0f / length) : a;
}

// The layer point is a row vector with z = 0, so the matrix's third row drops out and its fourth
// is the translation.
Vector3 FacePoint(const Matrix4* m, float x, float y) {
  if (m == nullptr) return Vector3{x, y, 0.0f};
  const float h = x + m->mPolygonOffsetH;
  const float v = (y + m->mPolygonOffsetV) * m->mFieldScale;
  const auto& a = m->mLayer;
  return Vector3{h * a[0][0] + v * a[1][0] + a[3][0], h * a[0][1] + v * a[1][1] + a[3][1],
                 h * a[0][2] + v * a[1][2] + a[3][2]};
}

// With exponent 2, entry 50 is .25 · 65536 = 16384. Entry 100 is 65536 for any exponent, and
// powers above 1 from a negative exponent are capped there.
void BuildSpecularTable(float exponent, int32_t* table) {
  for (int i = 0; i < kSpecularEntries; ++i) {
    const float p = std::pow(float(i) / 100.0f, exponent);
    table[i] = TruncateToInt32(65536.0 * double(p < 1.0f ? p : 1.0f));
  }
}

int32_t SpecularTableValue(const int32_t* table, float x) {
  // Not a number reads as 0.
  const int32_t index = x <= 1.0f ? TruncateToInt32(100.0 * double(x) * 65536.0) : 100 * 65536;
  // A negative cosine, from a surface turned away, reads entry 0.
  const int32_t clamped = std::clamp(index, 0, 100 * 65536);
  // For x = .125 the index is 12.5 · 65536, so k = 12 and f = 128: halfway between entries 12 and
  // 13.
  const int32_t k = clamped >> 16, f = (clamped >> 8) & 255;
  // The last entry has no successor to interpolate with.
  if (k >= kSpecularEntries - 1) return table[kSpecularEntries - 1];
  return table[k] + int32_t((int64_t(table[k + 1] - table[k]) * f) >> 8);
}

#if !defined(KRV_BUILD_FLOAT)
namespace {
// Keeping the base within 32 bits lets its product with a 31-bit falloff fit a signed 64-bit
// integer.
constexpr int64_t kLargestBase = int64_t(std::numeric_limits<uint32_t>::max());
}

// Intensity 256 at distance 100 and r = 200 gives 128 times the light scale. The limit is tested
// before the cast because converting an out-of-range double to an integer is undefined.
int64_t IntegerBase(uint32_t intensity, float distance, float r) {
  if (!(r > 0.0f)) return 0;
  const double v = double(kLightScale) * double(intensity) * double(distance) / double(r);
  if (!(v > 0.0)) return 0;  // not a number too
  return v >= double(kLargestBase) ? kLargestBase : int64_t(v);
}

uint32_t IntegerFalloffLight(int32_t falloff, uint32_t intensity, int64_t base) {
  if (falloff <= 0 || intensity == 0) return 0;
  const int64_t v = (int64_t(falloff) * base) >> 16;
  return uint32_t(std::min<int64_t>(v, kLightScale * 65535));
}

// A negative specular amount darkens, and the lower clamp stops it at 0.
uint32_t IntegerFlatLight(int64_t base, int32_t specularAmount, int32_t tableValue) {
  const int64_t term = (int64_t(specularAmount) * tableValue * kLightScale) >> 16;
  return uint32_t(std::clamp<int64_t>(base + term, 0, kLargestBase));
}
#endif

}  // namespace threed

using namespace threed;

ThreeDLight::ThreeDLight(Host* host, const PixWorld& source, const PixWorld& destination,
                         SpotLightDataBlock& settings, LightApplyDataBlock& apply, const Vector3* aim, int)
    : SpotLight(host, source, destination, source, nullptr, settings, apply, nullptr) {
  try {
    // When this throws, the destructor does not run for the unfinished object, so the catch block
    // releases what was built.
    Construct(settings, apply, aim != nullptr ? *aim : Vector3{});
  } catch (...) {
    CleanUp();
    throw;
  }
}

ThreeDLight::~ThreeDLight() { CleanUp(); }

void ThreeDLight::CleanUp() {
  mSpecularTable.reset();
  mStripPlane.reset();
}

void ThreeDLight::ApplyIntensity(const LightApplyDataBlock& apply) {
  // The settings' intensity again: a 3D light is not limited to full light.
#if defined(KRV_BUILD_FLOAT)
  mIntensity = apply.mIntensity;
#else
  // Clamped while still signed, so a negative intensity becomes 0 rather than a huge unsigned
  // value.
  mIntensity = IntensityValue(std::clamp<int32_t>(TruncateToInt32(double(apply.mIntensity)), 0, 65535));
#endif
}

void ThreeDLight::Construct(const SpotLightDataBlock& s, const LightApplyDataBlock& apply, const Vector3& aim) {
  const float fieldFactor = mFieldRendering ? 2.0f : 1.0f;
  mEye = Vector3{s.mEyeX, s.mEyeY * fieldFactor, -s.mEyeDistance};
  const float aspect = HostDependent::mHost != nullptr ? HostDependent::mHost->GetPixelAspect() : 1.0f;
  mLightPosition = Vector3{s.mLightX * aspect, LightY(), -s.mLightHeight};
  mLightType = s.mLightType;
  const Vector3 toLight = Sub(mLightPosition, aim);
  const float distance = std::sqrt(Dot(toLight, toLight));
  // A light exactly at its aim point has no direction and keeps the zero vector.
  mAimDirection = distance > 0.0f ? Scale(toLight, 1.0f / distance) : toLight;
  // Has to come before mIntensityScale is computed below, which reads the replaced intensity.
  ApplyIntensity(apply);
  mStripAngle = s.mStripDirection * kPi180;

  if (mLightType == kStripLight) {
    // Half the strip's width seen from the light's distance: width 400, strip width .5 and
    // distance 100 give atan2(100, 100), 45 degrees. Being atan2, it needs no guard for distance
    // 0.
    SetConeHalfAngle(std::atan2(0.5f * float(mWidth) * s.mStripWidth, distance));
    Vector3 aimPoint = aim;
    mStripPlane = std::make_unique<Plane>(mLightPosition, aimPoint);
    const Vector3& n = mStripPlane->Normal();
    const float c = std::cos(mStripAngle), sn = std::sin(mStripAngle);
    const Vector3 along{c, sn, 0.0f};
    // Removing the part along the normal lays the strip direction into the plane; this needs a
    // normal of unit length.
    mStripAxis = NormalisedIfLong(Sub(along, Scale(n, c * n.x + sn * n.y)));
  }

  // With no specular amount the table pointer stays null, so readers must test the amount first.
  if (mSpecularAmount != 0) {
    mSpecularTable = std::make_unique<int32_t[]>(kSpecularEntries);
    BuildSpecularTable(apply.mSpecularExponent, mSpecularTable.get());
  }
  mIntensityScale = float(mIntensity) * (1.0f / 256.0f);
  mSpecularScale = float(mSpecularAmount) * (1.0f / 256.0f);
}

void ThreeDLight::InitLightLimits(const bool* lit, const int32_t* first, const int32_t* end) {
  CopyLightLimits(lit, first, end);
}

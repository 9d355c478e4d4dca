// The light strength of the pixels of a row from their positions on the face: the falloff
// formula (spot and point lights), the flat formula inside the no-falloff region (with the
// specular term) and the strip formula.
#include <algorithm>
#include <cmath>

#include "lighting/ThreeDSpotLight.h"
#include "platform/math/Saturate.h"
#include "resample/mapper/RectangleMapper.h"

using namespace threed;

namespace {

#if defined(KRV_BUILD_FLOAT)
// Light far beyond full gives the same pixels in every applier; not a number gives none.
constexpr float kLargestLight = 65535.0f;
SpotLight::LightValue Saturated(float v) { return v > 0.0f ? std::min(v, kLargestLight) : 0.0f; }
#endif

}  // namespace

SpotLight::FalloffValue ThreeDSpotLight::FalloffOf(float c) const {
  // FalloffCos has no ring: a ring light reads its tabulated profile, as its 2D footprint does.
  if (!mRing || mFalloffValues == nullptr) return FalloffCos(c);
  const int32_t j = std::clamp(TruncateToInt32(double(c) * double(kFalloffEntries)), 0, kFalloffEntries);
  return mFalloffValues[size_t(j)];
}

SpotLight::LightValue ThreeDSpotLight::FromCosine(float c, float r) const {
#if defined(KRV_BUILD_FLOAT)
  // A pixel right under a light on the face plane (r = 0) gets no light.
  const float base = mIntensityScale != 0.0f && r > 0.0f ? mLightDistance / r * mIntensityScale : 0.0f;
  if (!(c > 0.0f)) return 0.0f;
  // A ring is dark on its axis too.
  if (c < 1.0f || mRing) {
    const FalloffValue f = FalloffOf(c);
    return f != 0.0f ? Saturated(f * base) : 0.0f;
  }
  return Saturated(base);
#else
  if (!(c > 0.0f)) return 0;
  const int64_t base = IntegerBase(mIntensity, mLightDistance, r);
  return IntegerFalloffLight(c < 1.0f || mRing ? FalloffOf(c) : 65536, mIntensity, base);
#endif
}

SpotLight::LightValue ThreeDSpotLight::FalloffLight(const Vector3& s) const {
  const Vector3 toLight = Sub(mLightPosition, s);
  const float r = std::sqrt(Dot(toLight, toLight));
  return FromCosine(Dot(toLight, mAimDirection) / r, r);
}

SpotLight::LightValue ThreeDSpotLight::StripLight(const Vector3& s) const {
  const Vector3 toLight = Sub(mLightPosition, s);
  const float r = std::sqrt(Dot(toLight, toLight));
  const Vector3 u = r > 0.0f ? Scale(toLight, 1.0f / r) : toLight;
  const Vector3 across = NormalisedIfLong(Sub(u, Scale(mStripAxis, Dot(u, mStripAxis))));
  return FromCosine(Dot(across, mAimDirection), r);
}

SpotLight::LightValue ThreeDSpotLight::FlatLight(const Vector3& s) const {
  const Vector3 toLight = Sub(mLightPosition, s);
  const float r = std::sqrt(Dot(toLight, toLight));
  int32_t table = 0;
  if (mSpecularAmount != 0 && mSpecularTable != nullptr) {
    const Vector3 u = Scale(toLight, 1.0f / r);
    const Vector3& n = mLayerPlane->Normal();
    const Vector3 reflection = Sub(Scale(n, 2.0f * Dot(u, n)), u);
    const Vector3 view = NormalisedIfLong(Sub(s, mEye));
    table = SpecularTableValue(mSpecularTable.get(), std::fabs(Dot(reflection, view)));
  }
#if defined(KRV_BUILD_FLOAT)
  const float base = mIntensityScale != 0.0f && r > 0.0f ? mLightDistance / r * mIntensityScale : 0.0f;
  return Saturated(base + mSpecularScale * float(table) * (1.0f / 256.0f) * (1.0f / 256.0f));
#else
  return IntegerFlatLight(IntegerBase(mIntensity, mLightDistance, r), mSpecularAmount, table);
#endif
}

template <typename PositionOf>
void ThreeDSpotLight::ComputeSpan(int row, float* out, PositionOf positionOf) const {
  if (row < 0 || row >= mHeight || !LineLit(row)) return;
  const int first = std::max(LineFirst(row), 0), end = std::min(LineEnd(row), mWidth);
  if (mLightType == kStripLight) {
    for (int i = first; i < end; ++i) out[i] = float(StripLight(positionOf(i)));
    return;
  }
  int flatStart = end, flatEnd = end;
  if (mNoFalloffLit[size_t(row)]) {
    flatStart = std::clamp(mNoFalloffStart[size_t(row)], first, end);
    flatEnd = std::clamp(mNoFalloffEnd[size_t(row)], flatStart, end);
  }
  for (int i = first; i < flatStart; ++i) out[i] = float(FalloffLight(positionOf(i)));
  for (int i = flatStart; i < flatEnd; ++i) out[i] = float(FlatLight(positionOf(i)));
  for (int i = flatEnd; i < end; ++i) out[i] = float(FalloffLight(positionOf(i)));
}

void ThreeDSpotLight::ComputeLightForLine(const float* ys, const float* xs, int row, float* out) const {
  ComputeSpan(row, out, [&](int i) { return FacePoint(xs[i], ys[i]); });
}

void ThreeDSpotLight::Compute2DLightForLine(const RectangleMapper& mapper, int row, float* out) const {
  const int columns = int(std::min(mapper.mColumnHFloat.size(), mapper.mColumnVFloat.size()));
  if (columns == 0) return;
  ComputeSpan(row, out, [&](int i) {
    const int c = std::min(i, columns - 1);
    return FacePoint(mapper.mLineSourceHFloat + mapper.mColumnHFloat[size_t(c)],
                     mapper.mLineSourceVFloat + mapper.mColumnVFloat[size_t(c)]);
  });
}

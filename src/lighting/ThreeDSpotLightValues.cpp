// The light strength of the pixels of a row from their positions on the face: the falloff
// formula (spot and point lights), the flat formula inside the no-falloff region (with the
// specular term) and the strip formula.
#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <immintrin.h>
#endif

#include "lighting/ThreeDSpotLight.h"
#include "params/geometry/Matrix4.h"
#include "platform/cpu/CpuFeatures.h"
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
  return FromBase(c, mIntensityScale != 0.0f && r > 0.0f ? mLightDistance / r * mIntensityScale : 0.0f);
#else
  if (!(c > 0.0f)) return 0;
  const int64_t base = IntegerBase(mIntensity, mLightDistance, r);
  return IntegerFalloffLight(c < 1.0f || mRing ? FalloffOf(c) : 65536, mIntensity, base);
#endif
}

#if defined(KRV_BUILD_FLOAT)
SpotLight::LightValue ThreeDSpotLight::FromBase(float c, float base) const {
  if (!(c > 0.0f)) return 0.0f;
  // A ring is dark on its axis too.
  if (c < 1.0f || mRing) {
    const FalloffValue f = FalloffOf(c);
    return f != 0.0f ? Saturated(f * base) : 0.0f;
  }
  return Saturated(base);
}
#endif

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

#if defined(KRV_BUILD_FLOAT)
namespace {

// Four pixels of a row at once, with the per-pixel formulas' operations in their order: the
// lanes give the scalar formulas' values bit for bit.
typedef float Floats __attribute__((vector_size(16)));
typedef int32_t Masks __attribute__((vector_size(16)));
constexpr int kLanes = 4;

Floats Broadcast(float v) { return Floats{v, v, v, v}; }
Floats Select(Masks keep, Floats a, Floats b) {
  return reinterpret_cast<Floats>((keep & reinterpret_cast<Masks>(a)) | (~keep & reinterpret_cast<Masks>(b)));
}
Floats SquareRoot(Floats v) {
#if defined(__SSE__)
  return reinterpret_cast<Floats>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#else
  Floats r;
  for (int k = 0; k < kLanes; ++k) r[k] = std::sqrt(v[k]);
  return r;
#endif
}
// Saturated of every lane.
Floats SaturatedLanes(Floats v) {
  const Floats largest = Broadcast(kLargestLight), zero = Broadcast(0.0f);
  return Select(v > zero, Select(largest < v, largest, v), zero);
}

#if defined(__SSE4_1__)

// What the flat formula without a specular term reads: the layer transform (none: the face
// point is the position), the light's position, distance and intensity, the specular term.
struct FlatTerms {
  const Matrix4* layer;
  float lx, ly, lz, distance, intensity, specular;
};

#include "platform/cpu/Avx2Begin.h"

// FlatSpan's lanes without a specular term eight pixels at a time, each lane by the four-lane
// operations in their order; returns the first pixel left.
int FlatEights(const FlatTerms& t, const float* ys, const float* xs, int first, int end, float* out) {
  const __m256 zero = _mm256_setzero_ps(), largest = _mm256_set1_ps(kLargestLight);
  const __m256 specular = _mm256_set1_ps(t.specular);
  int i = first;
  for (; i + 8 <= end; i += 8) {
    const __m256 x = _mm256_loadu_ps(xs + i), y = _mm256_loadu_ps(ys + i);
    __m256 px = x, py = y, pz = zero;
    if (t.layer != nullptr) {
      const Matrix4& m = *t.layer;
      const __m256 h = _mm256_add_ps(x, _mm256_set1_ps(m.mPolygonOffsetH));
      const __m256 row = _mm256_add_ps(y, _mm256_set1_ps(m.mPolygonOffsetV));
      const __m256 v = _mm256_mul_ps(row, _mm256_set1_ps(m.mFieldScale));
      auto axis = [&](int k) {
        const __m256 across = _mm256_mul_ps(h, _mm256_set1_ps(m.mLayer[0][k]));
        const __m256 down = _mm256_mul_ps(v, _mm256_set1_ps(m.mLayer[1][k]));
        return _mm256_add_ps(_mm256_add_ps(across, down), _mm256_set1_ps(m.mLayer[3][k]));
      };
      px = axis(0);
      py = axis(1);
      pz = axis(2);
    }
    const __m256 tx = _mm256_sub_ps(_mm256_set1_ps(t.lx), px), ty = _mm256_sub_ps(_mm256_set1_ps(t.ly), py);
    const __m256 tz = _mm256_sub_ps(_mm256_set1_ps(t.lz), pz);
    const __m256 r = _mm256_sqrt_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(tx, tx), _mm256_mul_ps(ty, ty)),
                                                  _mm256_mul_ps(tz, tz)));
    __m256 base = zero;
    if (t.intensity != 0.0f) {
      const __m256 quotient = _mm256_mul_ps(_mm256_div_ps(_mm256_set1_ps(t.distance), r), _mm256_set1_ps(t.intensity));
      base = _mm256_and_ps(quotient, _mm256_cmp_ps(r, zero, _CMP_GT_OQ));
    }
    const __m256 v = _mm256_add_ps(base, specular);
    const __m256 held = _mm256_blendv_ps(v, largest, _mm256_cmp_ps(largest, v, _CMP_LT_OQ));
    _mm256_storeu_ps(out + i, _mm256_and_ps(held, _mm256_cmp_ps(v, zero, _CMP_GT_OQ)));
  }
  return i;
}

#include "platform/cpu/Avx2End.h"

#endif

}  // namespace

// The face points of four pixels from their layer positions, the vectors from them to the
// light and their distances to it.
struct ThreeDSpotLight::LaneGeometry {
  Floats tx, ty, tz, r;
};

ThreeDSpotLight::LaneGeometry ThreeDSpotLight::GeometryOf(const float* xs, const float* ys) const {
  Floats x, y;
  std::memcpy(&x, xs, sizeof x);
  std::memcpy(&y, ys, sizeof y);
  Floats px = x, py = y, pz = Broadcast(0.0f);
  if (mLayerMatrix != nullptr) {
    const Matrix4& m = *mLayerMatrix;
    const Floats h = x + m.mPolygonOffsetH;
    const Floats v = (y + m.mPolygonOffsetV) * m.mFieldScale;
    const auto& a = m.mLayer;
    px = h * a[0][0] + v * a[1][0] + a[3][0];
    py = h * a[0][1] + v * a[1][1] + a[3][1];
    pz = h * a[0][2] + v * a[1][2] + a[3][2];
  }
  LaneGeometry g;
  g.tx = mLightPosition.x - px;
  g.ty = mLightPosition.y - py;
  g.tz = mLightPosition.z - pz;
  g.r = SquareRoot(g.tx * g.tx + g.ty * g.ty + g.tz * g.tz);
  return g;
}

// FromCosine's base for four pixels: 0 where r is not above 0 or the intensity is 0.
ThreeDSpotLight::Floats ThreeDSpotLight::BaseOf(Floats r) const {
  const Floats zero = Broadcast(0.0f);
  const Floats base = mLightDistance / r * mIntensityScale;
  return mIntensityScale != 0.0f ? Select(r > zero, base, zero) : zero;
}

template <typename PerLanes>
void ThreeDSpotLight::ForLanes(const float* ys, const float* xs, int first, int end, float* out,
                               PerLanes perLanes) const {
  int i = first;
  for (; i + kLanes <= end; i += kLanes) {
    const Floats v = perLanes(GeometryOf(xs + i, ys + i));
    std::memcpy(out + i, &v, sizeof v);
  }
  if (i >= end) return;
  // The last pixels through lanes of their own; the spare lanes repeat the last pixel.
  float x[kLanes], y[kLanes], values[kLanes];
  for (int k = 0; k < kLanes; ++k) {
    x[k] = xs[std::min(i + k, end - 1)];
    y[k] = ys[std::min(i + k, end - 1)];
  }
  const Floats v = perLanes(GeometryOf(x, y));
  std::memcpy(values, &v, sizeof v);
  std::copy(values, values + (end - i), out + i);
}

ThreeDSpotLight::Floats ThreeDSpotLight::SoftEdgeFromBase(Floats c, Floats base) const {
  const Floats zero = Broadcast(0.0f), one = Broadcast(1.0f);
  // FalloffProfile: the angle to the axis as a fraction of the half cone.
  Floats angle;
  for (int k = 0; k < kLanes; ++k) angle[k] = std::acos(c[k]);
  const Floats a = angle / mHalfConeAngle;
  // The spline at Quotient(1 − a, width), each lane's quotient in double.
  const Floats edge = one - a;
  Floats t;
  for (int k = 0; k < kLanes; ++k) t[k] = float(double(edge[k]) / double(mFalloffWidth));
  constexpr int kSpans = decltype(mFalloffSpline)::kSpanCount;
  Floats x;
  for (int k = 0; k < kLanes; ++k) x[k] = float(double(t[k]) * kSpans);
  // Lanes the spline does not read (t outside 0..1, not a number) take span 0.
  const Masks inside = (t >= zero) & (t <= one);
  Masks span;
  for (int k = 0; k < kLanes; ++k) span[k] = inside[k] != 0 ? std::min(int(x[k]), kSpans - 1) : 0;
  Floats f, c0, c1, c2, c3;
  for (int k = 0; k < kLanes; ++k) {
    f[k] = x[k] - float(span[k]);
    const float* p = mFalloffSpline.Span(span[k]);
    c0[k] = p[0], c1[k] = p[1], c2[k] = p[2], c3[k] = p[3];
  }
  const Floats curve = ((c0 * f + c1) * f + c2) * f + c3;
  const Floats spline = Select(t >= zero, Select(t > one, one, curve), zero);
  // Clamp01, then the profile's tests from the last to the first.
  const Floats clamped = Select(spline > zero, Select(spline >= one, one, spline), zero);
  Floats profile = Select(a < mFullLightFraction, one, clamped);
  profile = Select(a >= one, zero, profile);
  profile = Select(c < mConeCos, zero, profile);
  profile = Select(c > mNoFalloffCos, one, profile);
  // FromBase: the falloff times the base below the axis, the base on it, nothing at c ≤ 0.
  const Floats below = Select(profile != zero, SaturatedLanes(profile * base), zero);
  const Floats lit = Select(c < one, below, SaturatedLanes(base));
  return Select(c > zero, lit, zero);
}

void ThreeDSpotLight::FalloffSpan(const float* ys, const float* xs, int first, int end, float* out) const {
  const Floats ax = Broadcast(mAimDirection.x), ay = Broadcast(mAimDirection.y), az = Broadcast(mAimDirection.z);
  const bool softEdge = !mRing && !mHasFalloffBias;
  ForLanes(ys, xs, first, end, out, [&](const LaneGeometry& g) {
    const Floats c = (g.tx * ax + g.ty * ay + g.tz * az) / g.r;
    const Floats base = BaseOf(g.r);
    if (softEdge) return SoftEdgeFromBase(c, base);
    Floats v;
    for (int k = 0; k < kLanes; ++k) v[k] = FromBase(c[k], base[k]);
    return v;
  });
}

void ThreeDSpotLight::FlatSpan(const float* ys, const float* xs, int first, int end, float* out) const {
  if (mSpecularAmount != 0 && mSpecularTable != nullptr) {
    for (int i = first; i < end; ++i) out[i] = float(FlatLight(FacePoint(xs[i], ys[i])));
    return;
  }
  // Without a specular term the table value is 0.
  const float specular = mSpecularScale * 0.0f * (1.0f / 256.0f) * (1.0f / 256.0f);
#if defined(__SSE4_1__)
  if (CpuHasAvx2()) {
    const FlatTerms terms = {mLayerMatrix,   mLightPosition.x, mLightPosition.y, mLightPosition.z,
                             mLightDistance, mIntensityScale,  specular};
    first = FlatEights(terms, ys, xs, first, end, out);
  }
#endif
  ForLanes(ys, xs, first, end, out, [&](const LaneGeometry& g) { return SaturatedLanes(BaseOf(g.r) + specular); });
}

void ThreeDSpotLight::ComputeLightForLine(const float* ys, const float* xs, int row, float* out) const {
  if (mLightType == kStripLight || row < 0 || row >= mHeight || !LineLit(row)) {
    ComputeSpan(row, out, [&](int i) { return FacePoint(xs[i], ys[i]); });
    return;
  }
  const int first = std::max(LineFirst(row), 0), end = std::min(LineEnd(row), mWidth);
  int flatStart = end, flatEnd = end;
  if (mNoFalloffLit[size_t(row)]) {
    flatStart = std::clamp(mNoFalloffStart[size_t(row)], first, end);
    flatEnd = std::clamp(mNoFalloffEnd[size_t(row)], flatStart, end);
  }
  FalloffSpan(ys, xs, first, flatStart, out);
  FlatSpan(ys, xs, flatStart, flatEnd, out);
  FalloffSpan(ys, xs, flatEnd, end, out);
}
#else
void ThreeDSpotLight::ComputeLightForLine(const float* ys, const float* xs, int row, float* out) const {
  ComputeSpan(row, out, [&](int i) { return FacePoint(xs[i], ys[i]); });
}
#endif

void ThreeDSpotLight::Compute2DLightForLine(const RectangleMapper& mapper, int row, float* out) const {
  const int columns = int(std::min(mapper.mColumnHFloat.size(), mapper.mColumnVFloat.size()));
  if (columns == 0) return;
  ComputeSpan(row, out, [&](int i) {
    const int c = std::min(i, columns - 1);
    return FacePoint(mapper.mLineSourceHFloat + mapper.mColumnHFloat[size_t(c)],
                     mapper.mLineSourceVFloat + mapper.mColumnVFloat[size_t(c)]);
  });
}

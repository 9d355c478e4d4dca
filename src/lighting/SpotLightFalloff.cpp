// The spot light's falloff: the spline through its knots, the profile over a ray's angle to
// the cone axis (a soft edge, or a ring for a negative bias), and its table by cosine.
#include <cmath>
#include <cstdio>

#include "lighting/SpotLight.h"

namespace {

// Not a number gives 0.
float Clamp01(float v) {
  // Comparisons with NaN are false, so the negated test catches it here; v <= 0 would let it
  // through to the integer conversion in ToFalloff.
  if (!(v > 0.0f)) return 0.0f;
  if (v >= 1.0f) return 1.0f;
  return v;
}

// v is 0..1 here.
SpotLight::FalloffValue ToFalloff(float v) {
#if defined(KRV_BUILD_FLOAT)
  return v;
#else
  // Full falloff is 65536, one more than 16 bits hold; 0.5 gives 32768.
  return SpotLight::FalloffValue(v * 65536.0f);
#endif
}

float Quotient(float a, float b) { return float(double(a) / double(b)); }

}  // namespace

float CatmullRomSpline(float t, int n, const float* knots) {
  const int spans = n - 3;
  if (spans <= 0) {
    std::fputs("Spline has too few knots.\n", stderr);
    return 0.0f;
  }
  if (std::isnan(t) || t < 0.0f) return 0.0f;
  if (t > 1.0f) return 1.0f;
  const float x = float(double(t) * spans);
  int i = int(x);
  // At t = 1 the index lands one span too far. With six knots x = 3, so i drops from 3 to 2, f
  // becomes 1 and the curve ends on knots[4], with knots[5] shaping only the slope.
  if (i > n - 4) i = n - 4;
  const float f = x - float(i);
  const double p0 = knots[i], p1 = knots[i + 1], p2 = knots[i + 2], p3 = knots[i + 3];
  const float c3 = float(-0.5 * p0 + 1.5 * p1 - 1.5 * p2 + 0.5 * p3);
  const float c2 = float(p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3);
  const float c1 = float(0.5 * (p2 - p0));
  const float c0 = float(p1);
  return ((c3 * f + c2) * f + c1) * f + c0;
}

float SpotLight::FalloffProfile(float k) const {
  if (k > mNoFalloffCos) return 1.0f;
  if (k < mConeCos) return 0.0f;
  // The angle as a fraction of the half cone: 0 on the axis, 1 at the edge. The cosine tests above
  // settle the plain cases without an acos.
  const float a = std::acos(k) / mHalfConeAngle;
  if (a >= 1.0f) return 0.0f;
  if (a < mFullLightFraction) return 1.0f;
  float v;
  if (mHasFalloffBias) {
    const float s1 = mFalloffSpline(Quotient(1.0f - a, mBiasedWidth));
    if (a > mWidthStart) {
      v = mFalloffSpline(Quotient(1.0f - a, mFalloffWidth)) * mBiasWeight +
          s1 * mBiasWeightRest;
    } else {
      // At or inside mWidthStart the first spline counts as 1, so its weight is added whole.
      v = s1 * mBiasWeightRest + mBiasWeight;
    }
  } else {
    v = mFalloffSpline(Quotient(1.0f - a, mFalloffWidth));
  }
  // The weighted sum can leave 0..1, and ToFalloff relies on that range.
  return Clamp01(v);
}

float SpotLight::RingProfile(float k) const {
  const float a = std::acos(k) / mHalfConeAngle;
  if (a >= 1.0f || a <= mRingInner) return 0.0f;
  if (a > mRingFullStart) {
    if (a < mRingFullEnd) return 1.0f;
    // A zero width means a hard outer edge, with no division by it.
    if (mFalloffWidth == 0.0f) return 0.0f;
    return Clamp01(mFalloffSpline(Quotient(1.0f - a, mFalloffWidth)));
  }
  const float rise = mRingFullStart - mRingInner;
  if (rise == 0.0f) return 0.0f;
  return Clamp01(mFalloffSpline(Quotient(a - mRingInner, rise)));
}

SpotLight::FalloffValue SpotLight::FalloffCos(float k) const { return ToFalloff(FalloffProfile(k)); }

void SpotLight::BuildFalloffTable() {
  FalloffValue* values = mFalloffValues.get();
  for (int j = 0; j <= kFalloffEntries; ++j) {
    const float k = float(j) / float(kFalloffEntries);
    values[j] = ToFalloff(mRing ? RingProfile(k) : FalloffProfile(k));
  }
  // The buffer must hold kFalloffEntries + 2 values; the extra one gives the entry for cosine 1 an
  // equal right neighbour.
  values[kFalloffEntries + 1] = values[kFalloffEntries];
}

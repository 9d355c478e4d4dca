// The flat light's shading of one pixel in the build's units: floats in the float build, the
// same formulas on 16-bit channels (truncated and limited to 32768) in the 16-bit build, and
// bytes in fixed point in the 8-bit build.
#include <algorithm>
#include <cmath>
#include <limits>

#include "lighting/FlatLight.h"
#include "lighting/FlatLightShading.h"

namespace {

#if defined(KRV_BUILD_8BIT)
uint8_t ToByte(int64_t v) { return uint8_t(std::clamp<int64_t>(v, 0, 255)); }

// A non-negative factor in unsigned 32 bits: NaN gives 0, values past the range its limit.
uint32_t ToUnsigned32(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 4294967295.0) return std::numeric_limits<uint32_t>::max();
  return uint32_t(v);
}
#elif defined(KRV_BUILD_16BIT)
uint16_t ToChannel(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 32768.0f) return 32768;
  return uint16_t(v);
}
#endif

}  // namespace

void FlatLight::ProcessComponents(Pix& pixel, const Vector3& point) const {
  if (mNormal == nullptr || !(mDiffuseOn || mSpecularOn)) return;
  const Vector3& n = *mNormal;
  const Vector3 v = flatlight::Toward(point, mLightPosition, mHost);
  const Vector3 e = flatlight::Toward(point, mEyePosition, mHost);
  auto channel = [&pixel](int i) -> BuildTraits::Channel& {
    return i == 0 ? pixel.red : i == 1 ? pixel.green : pixel.blue;
  };
#if defined(KRV_BUILD_8BIT)
  const int64_t h = mDiffuseOn ? ToUnsigned32(double(flatlight::DiffuseCosine(v, n) * float(mDiffuseIntensity))) : 0;
  int64_t s = 0;
  if (mSpecularOn) {
    const int64_t t = flatlight::SpecularTableValue(mSpecularTable, flatlight::SpecularCosine(v, e, n));
    s = std::clamp<int64_t>((t * mSpecularIntensity) >> 16, 0, std::numeric_limits<uint32_t>::max());
  }
  for (int i = 0; i < 3; ++i) {
    const int64_t c = mLightColour[i], value = channel(i);
    int64_t out;
    if (mDiffuseOn && !mSpecularOn)
      out = mColouredLight ? ((mAmbient + h * c) * value) >> 16 : ((h + mAmbientMultiplier) * value) >> 8;
    else if (mDiffuseOn)
      out = mColouredLight ? ((mAmbient + h * c) * value + (s << 8) * c) >> 16
                           : ((mAmbient + h * c) * value + (s << 16)) >> 16;
    else if (mColouredLight)
      out = (c * s + value * mAmbientMultiplier) >> 8;
    else if (mSpecularAdds)
      out = ((s << 8) + value * mAmbientMultiplier) >> 8;
    else
      out = value + s;
    channel(i) = ToByte(out);
  }
#else
  const float d = mDiffuseOn ? std::fabs(flatlight::DiffuseCosine(v, n) * mDiffuseAmount) : 0.0f;
  float s = 0.0f;
  if (mSpecularOn)
    s = float(flatlight::SpecularTableValue(mSpecularTable, flatlight::SpecularCosine(v, e, n))) * (1.0f / 65536.0f) *
        mSpecularAmount;
  for (int i = 0; i < 3; ++i) {
    const float l = mLightColour[i], value = float(channel(i));
    float out = mDiffuseOn ? (mAmbient + d * l) * value : mAmbient * value;
    // Highlights of 2 or less are not drawn.
    if (mSpecularOn && s > 2.0f) out += l * s;
#if defined(KRV_BUILD_FLOAT)
    channel(i) = out;
#else
    channel(i) = ToChannel(out);
#endif
  }
#endif
}

void FlatLight::ProcessUnlit(Pix& pixel) const {
  for (auto* c : {&pixel.red, &pixel.green, &pixel.blue}) {
#if defined(KRV_BUILD_8BIT)
    *c = ToByte((int64_t(*c) * mAmbientMultiplier) >> 8);
#elif defined(KRV_BUILD_16BIT)
    *c = ToChannel(float(*c) * mAmbient);
#else
    *c *= mAmbient;
#endif
  }
}

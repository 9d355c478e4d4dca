// The bodies of the spot light's per-pixel apply functions. Each family is one template over
// the mode; a member differs from its neighbours only in its overdrive rule (scale the light
// colour by light above full, or only limit the light) and, in the pixel-colour families, in
// the colour it mixes back toward. Include this where the functions should inline; every
// member is also instantiated once in SpotLightApplyModes.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lighting/LightOperator.h"
#include "lighting/SpotLight.h"
#include "platform/math/Saturate.h"

namespace spotapply {

enum class Family { kDefault, kGeneral, kSecondLayer, kVariable, kVariableSecondLayer };

// Whether light above full scales the light colour (true) or is only limited to full.
constexpr bool ScalesOverdrive(Family f, int mode) {
  const bool clampable = mode == kApplyNormal || mode == kApplyMaximum || mode == kApplyMinimum ||
                         mode == kApplyLighter || mode == kApplyDarker;
  if (!clampable) return true;
  switch (f) {
    case Family::kDefault:
    case Family::kGeneral: return false;
    case Family::kSecondLayer: return mode == kApplyMaximum;
    case Family::kVariable: return true;
    case Family::kVariableSecondLayer: return mode == kApplyNormal;
  }
  return false;
}

constexpr bool IsVariable(Family f) { return f == Family::kVariable || f == Family::kVariableSecondLayer; }
constexpr bool IsSecondLayer(Family f) { return f == Family::kSecondLayer || f == Family::kVariableSecondLayer; }
// The pixel-colour families mix Add and ScaleMultiply toward the light's own colour.
constexpr bool MixesTowardLightColour(Family f, int mode) {
  return !IsVariable(f) || mode == kApplyAdd || mode == kApplyScaleMultiply;
}

#if defined(KRV_BUILD_FLOAT)
inline constexpr SpotLight::LightValue kFullLight = 1.0f;
#elif defined(KRV_BUILD_8BIT)
inline constexpr SpotLight::LightValue kFullLight = 256;
inline constexpr int kLightShift = 8;
#else
inline constexpr SpotLight::LightValue kFullLight = 32768;
inline constexpr int kLightShift = 15;
#endif

#if defined(KRV_BUILD_FLOAT)
inline FloatLanes Lanes(const PixFloat& p) {
  FloatLanes v;
  std::memcpy(&v, &p, sizeof v);
  return v;
}
inline PixFloat FromLanes(FloatLanes v) {
  PixFloat p;
  std::memcpy(&p, &v, sizeof p);
  return p;
}
#else
inline BuildTraits::Channel Store(int64_t v) {
  return BuildTraits::Channel(std::clamp<int64_t>(v, 0, int64_t(BuildTraits::kWhite)));
}
#endif

// d = s lit by l through mode M: k the light colour (the function's copy), base the pixel it
// combines with, the light's members for the mix and the ambient.
template <Family F, int M>
inline void LightPixel(const SpotLight& light, Pix& d, const Pix& s, const Pix& base, SpotLight::LightValue l,
                       Pix k) {
  static_assert(M >= kApplyNormal && M <= kApplyLuminosity);
  constexpr bool kScales = ScalesOverdrive(F, M);
#if defined(KRV_BUILD_FLOAT)
  // Whole pixels as four lanes (alpha first), so that no pixel is stored in part and then
  // read whole; the alpha lane is replaced at the end.
  FloatLanes kv = Lanes(k);
  if (l > 1.0f) {
    if constexpr (kScales) kv *= l;
    l = 1.0f;
  }
  Pix p = FromLanes(kv);
  lightop::Combine<M>(base, p);
  FloatLanes pv = Lanes(p);
  if constexpr (M == kApplyAdd && IsSecondLayer(F)) pv = pv > 1.0f ? FloatLanes{} + 1.0f : pv;
  if constexpr (F != Family::kDefault && M != kApplyNormal) {
    const float w = light.mMix / 256.0f;
    if (w < 1.0f) {
      const FloatLanes m = MixesTowardLightColour(F, M) ? Lanes(light.mLightColor) : kv;
      pv = m + (pv - m) * w;
    }
  }
  FloatLanes uv = Lanes(s);
  if constexpr (F != Family::kDefault) uv *= light.mAmbientLevel - l * light.mAmbientCutLevel;
  // Weighted so that no light gives u and full light p exactly.
  FloatLanes dv = uv * (1.0f - l) + pv * l;
  dv[0] = s.alpha;
  d = FromLanes(dv);
#else
  if (l > kFullLight) {
    if constexpr (kScales) {
#if defined(KRV_BUILD_8BIT)
      auto scale = [l](int64_t c) { return Store((c * int64_t(l)) >> 8); };
#else
      auto scale = [l](int64_t c) { return Store((int64_t(l / 32) * c) >> 10); };
#endif
      k.red = scale(k.red);
      k.green = scale(k.green);
      k.blue = scale(k.blue);
    }
    l = kFullLight;
  }
  Pix p = k;
  lightop::Combine<M>(base, p);  // Add saturates at white in the integer builds
  if constexpr (F != Family::kDefault && M != kApplyNormal) {
    const int64_t w = TruncateToInt32(double(light.mMix), 256);  // NaN as full, like the float build
    if (w <= 255) {
      const Pix& m = MixesTowardLightColour(F, M) ? light.mLightColor : k;
      auto mix = [w](int64_t from, int64_t to) { return Store(from + (((to - from) * w) >> 8)); };
      p.red = mix(m.red, p.red);
      p.green = mix(m.green, p.green);
      p.blue = mix(m.blue, p.blue);
    }
  }
  Pix u = s;
  if constexpr (F != Family::kDefault) {
#if defined(KRV_BUILD_8BIT)
    const int64_t level = light.mUnlitLevels[l];
#else
    const int64_t level = light.mUnlitLevels[l >> 7];
#endif
    if (level <= 255) {
      u.red = Store((level * u.red) >> 8);
      u.green = Store((level * u.green) >> 8);
      u.blue = Store((level * u.blue) >> 8);
    }
  }
  auto blend = [l](int64_t from, int64_t to) { return Store(from + (((to - from) * int64_t(l)) >> kLightShift)); };
  d.alpha = s.alpha;
  d.red = blend(u.red, p.red);
  d.green = blend(u.green, p.green);
  d.blue = blend(u.blue, p.blue);
#endif
}

}  // namespace spotapply

template <int M>
void SpotLight::ApplyDefaultLight(Pix& d, const Pix& s, LightValue l) const {
  spotapply::LightPixel<spotapply::Family::kDefault, M>(*this, d, s, s, l, mLightColor);
}

template <int M>
void SpotLight::ApplyGeneralLight(Pix& d, const Pix& s, LightValue l) const {
  spotapply::LightPixel<spotapply::Family::kGeneral, M>(*this, d, s, s, l, mLightColor);
}

template <int M>
void SpotLight::ApplySecondLayerLight(const Pix& t, Pix& d, const Pix& s, LightValue l) const {
  spotapply::LightPixel<spotapply::Family::kSecondLayer, M>(*this, d, s, t, l, mLightColor);
}

template <int M>
void SpotLight::ApplyVariableLight(Pix& d, const Pix& s, LightValue l, Pix c) const {
  spotapply::LightPixel<spotapply::Family::kVariable, M>(*this, d, s, s, l, c);
}

template <int M>
void SpotLight::ApplyVariableSecondLayerLight(const Pix& t, Pix& d, const Pix& s, LightValue l, Pix c) const {
  spotapply::LightPixel<spotapply::Family::kVariableSecondLayer, M>(*this, d, s, t, l, c);
}

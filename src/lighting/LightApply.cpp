#include "lighting/LightApply.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "image/render/RenderServices.h"
#include "lighting/LightColour.h"
#include "lighting/LightOperator.h"
#include "pixelops/blend/BlendMath.h"

namespace {

using Math = BlendMath<Pix>;

// v truncated toward zero and limited to lo..hi; NaN gives ifNaN. Key frame values are
// outside data, and an unguarded conversion of an infinite or huge float is undefined.
[[maybe_unused]] int32_t TruncateLimited(double v, int32_t lo, int32_t hi, int32_t ifNaN) {
  if (std::isnan(v)) return ifNaN;
  if (v <= double(lo)) return lo;
  if (v >= double(hi)) return hi;
  return int32_t(v);
}

// The mix as the object keeps it: a fraction in the float build; on the amount's scale in the
// integer builds (the value truncated, or 128 x it in the 16-bit build). A NaN mix compares
// like a full one in the float build and is full in the integer builds too.
LightApply::Weight MixWeight(float mix) {
#if defined(KRV_BUILD_FLOAT)
  return mix / 256.0f;
#elif defined(KRV_BUILD_8BIT)
  return TruncateLimited(mix, -(1 << 24), 1 << 24, Math::kAmountFull);
#else
  return TruncateLimited(128.0 * double(mix), -(1 << 24), 1 << 24, Math::kAmountFull);
#endif
}

// The ambient: a fraction in the float build, trunc(2.56 x percentage) out of 256 otherwise.
LightApply::Weight AmbientWeight(float percent) {
#if defined(KRV_BUILD_FLOAT)
  return percent * 0.01f;
#else
  return TruncateLimited(2.56 * double(percent), -(1 << 24), 1 << 24, 256);
#endif
}

void MixColours(Pix& p, const Pix& to, LightApply::Weight w) {
  p.red = Math::Mix(p.red, to.red, w);
  p.green = Math::Mix(p.green, to.green, w);
  p.blue = Math::Mix(p.blue, to.blue, w);
}

// The unlit colour: the source dimmed when the ambient is below full.
Pix Unlit(const Pix& s, LightApply::Weight ambient) {
  Pix u = s;
#if defined(KRV_BUILD_FLOAT)
  if (ambient < 1.0f) {
    u.red = s.red * ambient;
    u.green = s.green * ambient;
    u.blue = s.blue * ambient;
  }
#else
  if (ambient < 256) {
    u.red = Math::Ambient(s.red, ambient);
    u.green = Math::Ambient(s.green, ambient);
    u.blue = Math::Ambient(s.blue, ambient);
  }
#endif
  return u;
}

LightApply::Amount LimitAmount(LightApply::Amount a) { return a >= Math::kAmountFull ? Math::kAmountFull : a; }

Pix Load(const LightApply::Base* p) {
  Pix out;
  static_cast<LightApply::Base&>(out) = *p;
  return out;
}

}  // namespace

LightApply::LightApply(const Pix& colour, float mix, float ambientPercent)
    : mColor(colour), mMix(MixWeight(mix)), mAmbient(AmbientWeight(ambientPercent)) {}

void LightApply::ApplyLight(Base*, const Base*, const Base*, Amount) const {}

template <int M>
void LightApplyFor<M>::ApplyLight(Base* destination, const Base* source, const Base* base, Amount amount) const {
  if constexpr (M == kApplyAlphaSubtract) {
    *destination = *source;
    if (amount != 0) {
#if defined(KRV_BUILD_FLOAT)
      const float a = source->alpha - LimitAmount(amount);
      destination->alpha = a > 0.0f ? a : 0.0f;  // NaN too
#else
      destination->alpha = Math::AlphaLess(source->alpha, LimitAmount(amount));
#endif
    }
  } else {
    Pix p = mColor;
    if constexpr (M != kApplyNormal) {
      lightop::Combine<M>(Load(base), p);
      if (mMix < Math::kAmountFull) {
        Pix lit = p;
        p = mColor;
        MixColours(p, lit, mMix);
      }
    }
    Pix out = Unlit(Load(source), mAmbient);
    MixColours(out, p, LimitAmount(amount));
    out.alpha = source->alpha;
    *destination = out;
  }
}

namespace {

template <int... M>
constexpr auto MakeFactories(std::integer_sequence<int, M...>) {
  using Factory = LightApply* (*)(const Pix&, float, float);
  return std::array<Factory, sizeof...(M)>{
      [](const Pix& colour, float mix, float ambient) -> LightApply* {
        return new LightApplyFor<M>(colour, mix, ambient);
      }...};
}

constexpr auto kFactories = MakeFactories(std::make_integer_sequence<int, kApplyAlphaSubtract + 1>{});

LightApply* ForRenderer(PixFloat& colour, PixelApplyMode mode, float ambientPercent, float mix) {
  return CreateLightApply(lightcolour::FromFloat(colour), mode, ambientPercent, mix);
}

void DeleteLight(LightApply* light) { delete light; }

const bool sInstalledAtLoad = (InstallLightApplyService(), true);

}  // namespace

LightApply* CreateLightApply(const Pix& colour, int mode, float ambientPercent, float mix) {
  if (mode < 0 || mode >= int(kFactories.size())) return nullptr;
  return kFactories[size_t(mode)](colour, mix, ambientPercent);
}

void InstallLightApplyService() {
  RenderLightServices& services = GetRenderLightServices();
  services.createLightApply = &ForRenderer;
  services.deleteLightApply = &DeleteLight;
}

template class LightApplyFor<kApplyNormal>;
template class LightApplyFor<kApplyMaximum>;
template class LightApplyFor<kApplyMinimum>;
template class LightApplyFor<kApplyMultiply>;
template class LightApplyFor<kApplyScreen>;
template class LightApplyFor<kApplyDifference>;
template class LightApplyFor<kApplyLighter>;
template class LightApplyFor<kApplyDarker>;
template class LightApplyFor<kApplyScaleMultiply>;
template class LightApplyFor<kApplyScaleScreen>;
template class LightApplyFor<kApplyDifferenceX2>;
template class LightApplyFor<kApplyDifferenceX4>;
template class LightApplyFor<kApplyAdd>;
template class LightApplyFor<kApplySubtract>;
template class LightApplyFor<kApplyOverlay>;
template class LightApplyFor<kApplySoftLight>;
template class LightApplyFor<kApplyHardLight>;
template class LightApplyFor<kApplyHue>;
template class LightApplyFor<kApplySaturation>;
template class LightApplyFor<kApplyColor>;
template class LightApplyFor<kApplyLuminosity>;
template class LightApplyFor<kApplyAlphaSubtract>;

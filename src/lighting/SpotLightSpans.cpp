// The spot light's span appliers: one loop per mode over the lit pixels of a row, chosen
// once per span, each pixel lit by its family's function and then corrected for a partly
// transparent source; and the rule for the pixels of a row outside its lit span.
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
#include <immintrin.h>

#include "platform/cpu/CpuFeatures.h"
#endif

#include "image/PixWorld.h"
#include "lighting/SpotLight.h"
#include "lighting/SpotLightApplyModes.h"
#include "pixelops/rows/RowRoutines.h"

namespace {

using LightValue = SpotLight::LightValue;

template <int M>
using Mode = std::integral_constant<int, M>;

// Calls visit(Mode<m>) for mode 0..20, and visit(Mode<0>) for every other value.
template <typename Visit, int... M>
void DispatchMode(int mode, Visit&& visit, std::integer_sequence<int, M...>) {
  const bool found = ((mode == M ? (visit(Mode<M>{}), true) : false) || ...);
  if (!found) visit(Mode<kApplyNormal>{});
}

template <typename Visit>
void WithMode(int mode, Visit&& visit) {
  DispatchMode(mode, visit, std::make_integer_sequence<int, kApplyLuminosity + 1>{});
}

// The alpha modes: the source with its alpha lowered (21) or raised (22) by the light.
template <int M>
void AlphaSpan(const Pix* src, const Pix* srcEnd, Pix* dst, const LightValue* light) {
  for (; src != srcEnd; ++src, ++dst, ++light) {
    *dst = *src;
    const LightValue l = *light;
    if (l == 0) continue;
#if defined(KRV_BUILD_FLOAT)
    if constexpr (M == kApplyAlphaSubtract) dst->alpha = src->alpha > l ? src->alpha - l : 0.0f;
    else dst->alpha = std::min(src->alpha + l, 1.0f);
#else
    const int64_t a = src->alpha;
    if constexpr (M == kApplyAlphaSubtract) dst->alpha = spotapply::Store(a - int64_t(l));
    else dst->alpha = spotapply::Store(a + int64_t(l));
#endif
  }
}

// A pixel colour's alpha below full weakens the light of its pixel, in place.
void ScaleByColourAlpha(LightValue& l, const Pix& c) {
#if defined(KRV_BUILD_FLOAT)
  if (c.alpha < 1.0f) l *= c.alpha;
#elif defined(KRV_BUILD_8BIT)
  if (c.alpha != 255) l = LightValue((uint64_t(c.alpha) * l) >> 8);
#else
  if (c.alpha < 32768) l = LightValue((uint64_t(c.alpha) * l) >> 15);
#endif
}

// A span in the light's own colour: the alpha modes, or lit(mode, i) for pixel i by the
// mode's function, each pixel then corrected toward the light's colour.
template <typename Lit>
void LightColourSpan(const SpotLight& light, const Pix* src, const Pix* srcEnd, Pix* dst, const LightValue* values,
                     Lit lit) {
  if (light.mMode == kApplyAlphaSubtract) return AlphaSpan<kApplyAlphaSubtract>(src, srcEnd, dst, values);
  if (light.mMode == kApplyAlphaAdd) return AlphaSpan<kApplyAlphaAdd>(src, srcEnd, dst, values);
  const int n = int(srcEnd - src);
  WithMode(light.mMode, [&](auto mode) {
    for (int i = 0; i < n; ++i) {
      lit(mode, i);
      SpotLight::CorrectPartialAlpha(dst[i], values[i], src[i], light.mLightColor);
    }
  });
}

// A span in per-pixel colours: each colour's alpha first weakens its light value in place,
// then lit(mode, i) and the correction toward the pixel's colour. The alpha modes light as
// Normal here.
template <typename Lit>
void PixelColourSpan(int mode, const Pix* src, const Pix* srcEnd, Pix* dst, LightValue* values, const Pix* colors,
                     Lit lit) {
  const int n = int(srcEnd - src);
  WithMode(mode, [&](auto m) {
    for (int i = 0; i < n; ++i) {
      ScaleByColourAlpha(values[i], colors[i]);
      lit(m, i);
      SpotLight::CorrectPartialAlpha(dst[i], values[i], src[i], colors[i]);
    }
  });
}

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)

#include "platform/cpu/Avx2Begin.h"

// The Normal default span two pixels to a register, each lane as LightPixel forms it:
// (1 − l)·s + l·k with l held to at most 1 (not a number kept), the alpha the source's; each
// pixel then corrected as the span loop corrects it. Returns the pixels done.
int NormalDefaultPairs(const PixFloat* src, int n, PixFloat* dst, const float* light, const PixFloat& colour) {
  const __m256 k = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(&colour.alpha));
  const __m256 one = _mm256_set1_ps(1.0f);
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m256 s = _mm256_loadu_ps(&src[i].alpha);
    const __m256 l = _mm256_min_ps(one, _mm256_set_m128(_mm_broadcast_ss(light + i + 1), _mm_broadcast_ss(light + i)));
    const __m256 d = _mm256_add_ps(_mm256_mul_ps(s, _mm256_sub_ps(one, l)), _mm256_mul_ps(k, l));
    _mm256_storeu_ps(&dst[i].alpha, _mm256_blend_ps(d, s, 0x11));
    SpotLight::CorrectPartialAlpha(dst[i], light[i], src[i], colour);
    SpotLight::CorrectPartialAlpha(dst[i + 1], light[i + 1], src[i + 1], colour);
  }
  return i;
}

#include "platform/cpu/Avx2End.h"

#endif

}  // namespace

void SpotLight::CorrectPartialAlpha(Pix& pixel, LightValue light, const Pix& source, const Pix& colour) {
  if (light == 0 || !(source.alpha < BuildTraits::kWhite)) return;
  PullTowardColour(pixel, light, source, colour);
}

void SpotLight::ApplyLightColorDefault(const Pix* src, const Pix* srcEnd, Pix* dst, const LightValue* light) const {
#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
  if (mMode == kApplyNormal && CpuHasAvx2()) {
    const int done = NormalDefaultPairs(src, int(srcEnd - src), dst, light, mLightColor);
    src += done;
    dst += done;
    light += done;
  }
#endif
  LightColourSpan(*this, src, srcEnd, dst, light,
                  [&](auto mode, int i) { ApplyDefaultLight<decltype(mode)::value>(dst[i], src[i], light[i]); });
}

void SpotLight::ApplyLightColorGeneral(const Pix* src, const Pix* srcEnd, Pix* dst, LightValue* light) const {
  LightColourSpan(*this, src, srcEnd, dst, light,
                  [&](auto mode, int i) { ApplyGeneralLight<decltype(mode)::value>(dst[i], src[i], light[i]); });
}

void SpotLight::ApplyLightColorSecondLayer(const Pix* layer2, const Pix* src, const Pix* srcEnd, Pix* dst,
                                           LightValue* light) const {
  LightColourSpan(*this, src, srcEnd, dst, light, [&](auto mode, int i) {
    ApplySecondLayerLight<decltype(mode)::value>(layer2[i], dst[i], src[i], light[i]);
  });
}

void SpotLight::ApplyLightFromPixels(const Pix* src, const Pix* srcEnd, Pix* dst, LightValue* light,
                                     const Pix* colors) const {
  PixelColourSpan(mMode, src, srcEnd, dst, light, colors, [&](auto mode, int i) {
    ApplyVariableLight<decltype(mode)::value>(dst[i], src[i], light[i], colors[i]);
  });
}

void SpotLight::ApplyLightFromPixelsSecondLayer(const Pix* layer2, const Pix* src, const Pix* srcEnd, Pix* dst,
                                                LightValue* light, const Pix* colors) const {
  PixelColourSpan(mMode, src, srcEnd, dst, light, colors, [&](auto mode, int i) {
    ApplyVariableSecondLayerLight<decltype(mode)::value>(layer2[i], dst[i], src[i], light[i], colors[i]);
  });
}

void SpotLight::ApplyLightFromMatte(const Pix* src, const Pix* srcEnd, Pix* dst, LightValue* light, int row) const {
  const Pix* layer2 = SecondLayerRow(row);
  const int first = std::max(LineFirst(row), 0);
  const int n = int(srcEnd - src);
  // Columns the matte does not reach take the light's own colour.
  const bool hasMatte = mGelWorld != nullptr && mGelWorld->GetBaseAddress() != nullptr && row >= 0 &&
                        row < int(mGelWorld->GetHeight());
  const int covered = hasMatte ? std::clamp(int(mGelWorld->GetWidth()) - first, 0, n) : 0;
  if (covered > 0) {
    const Pix* m = mGelWorld->Line(row).pixels + first;
    if (layer2 != nullptr) ApplyLightFromPixelsSecondLayer(layer2 + first, src, src + covered, dst, light, m);
    else ApplyLightFromPixels(src, src + covered, dst, light, m);
  }
  if (covered == n) return;
  if (layer2 != nullptr) {
    ApplyLightColorSecondLayer(layer2 + first + covered, src + covered, srcEnd, dst + covered, light + covered);
  } else {
    ApplyLightColorGeneral(src + covered, srcEnd, dst + covered, light + covered);
  }
}

void SpotLight::RenderOutsideSpanDefault(const Pix* src, Pix* dst, int n) const {
  if (mAlphaFromLight) FillPixels(dst, Pix::Transparent, n);
  else CopyPixels(src, dst, n);
}

void SpotLight::RenderOutsideSpanGeneral(const Pix* src, Pix* dst, int n, bool litRow) const {
  if (mAlphaFromLight) {
    if (litRow && !mDarkenOutside) CopyPixelsTransparent(src, dst, n);
    else FillPixels(dst, Pix::Transparent, n);
  } else if (!mDarkenOutside) {
    CopyPixels(src, dst, n);
#if defined(KRV_BUILD_FLOAT)
  } else if (mAmbientLevel != 0.0f) {
    DarkenPixels(src, dst, n, mAmbientLevel);
#else
  } else if (mAmbientLevel > 0) {
    DarkenPixels(src, dst, n, uint32_t(mAmbientLevel));
#endif
  } else {
    BlackenPixels(dst, src, n);
  }
}

// The identifiers "KRV Vova Ziza" keeps its own parameters under.
#pragma once

#include <cstdint>

namespace SpotBlurFilterNS {
inline constexpr int32_t kFilterID = 260;
inline constexpr uint32_t kBlurAlpha = 0x920020;
inline constexpr uint32_t kCompositeOptions = 0x920021;
inline constexpr uint32_t kBlurQuality = 0x920023;
inline constexpr uint32_t kBlurAmount = 0x920039;
inline constexpr uint32_t kPreviewMode = 0x92008C;
inline constexpr uint32_t kApplyPixelChooser = 0x610022;

// "Blur Amount"'s valid range and default: damaged values are held to them.
inline constexpr float kBlurAmountMost = 200.0f;
inline constexpr float kBlurAmountDefault = 20.0f;

// "Preview Mode" items; any other value renders as Off.
inline constexpr int32_t kPreviewOff = 0;
inline constexpr int32_t kPreviewViewGradient = 1;
inline constexpr int32_t kPreviewMaskGradient = 2;
inline int32_t EffectivePreviewMode(int32_t value) {
  return value == kPreviewViewGradient || value == kPreviewMaskGradient ? value : kPreviewOff;
}
}  // namespace SpotBlurFilterNS

// The parameter identifiers of "KRV Burn Edges" and the valid ranges and defaults of its
// sliders, shared by the descriptions and the renderer's reading.
#pragma once

#include <cstdint>

namespace BurnEdgesFilterNS {

inline constexpr uint32_t kBurnWidthID = 0x92007D;
inline constexpr uint32_t kDisappearingEdgeID = 0x92007E;
inline constexpr uint32_t kColor1ID = 0x92007F;
inline constexpr uint32_t kColor2ID = 0x920080;
inline constexpr uint32_t kColor3ID = 0x920081;
inline constexpr uint32_t kColor4ID = 0x920082;
inline constexpr uint32_t kColorBlendID = 0x920083;
inline constexpr uint32_t kBurnProgressionID = 0x920084;
inline constexpr uint32_t kTextureAmountID = 0x920085;
inline constexpr uint32_t kTextureGrainSizeID = 0x920086;
inline constexpr uint32_t kBurnIntensityID = 0x920087;
inline constexpr uint32_t kLayerBorderOptionsID = 0x920088;
inline constexpr uint32_t kAddOriginalID = 0x920089;
inline constexpr uint32_t kConformAlphaID = 0x92008A;
inline constexpr uint32_t kFadeWidthID = 0x92008B;

// A slider's valid range and default, as entered (percentages and pixels).
struct SliderRange {
  float low, high, fallback;
};

inline constexpr SliderRange kBurnWidthRange{0.0f, 1000.0f, 40.0f};
inline constexpr SliderRange kFadeWidthRange{0.0f, 100.0f, 0.0f};
inline constexpr SliderRange kColorBlendRange{0.0f, 100.0f, 100.0f};
inline constexpr SliderRange kBurnProgressionRange{-1000.0f, 1000.0f, 0.0f};
inline constexpr SliderRange kTextureAmountRange{0.0f, 200.0f, 20.0f};
inline constexpr SliderRange kTextureGrainSizeRange{0.0f, 100.0f, 15.0f};
inline constexpr SliderRange kBurnIntensityRange{0.0f, 500.0f, 100.0f};
inline constexpr SliderRange kAddOriginalRange{0.0f, 100.0f, 100.0f};

}  // namespace BurnEdgesFilterNS

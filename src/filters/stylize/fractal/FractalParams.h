// The parameters of "KRV Fractal" and their popup items.
#pragma once

#include <cstdint>

namespace FractalFilterNS {

inline constexpr uint32_t kTypeID = 0x7A009F;
inline constexpr uint32_t kCenterID = 0x7A00A0;  // y under 0x7A00A1
inline constexpr uint32_t kZoomID = 0x7A00A2;
inline constexpr uint32_t kAspectRatioID = 0x7A00A3;
inline constexpr uint32_t kSeedAID = 0x7A00A4;
inline constexpr uint32_t kSeedBID = 0x7A00A5;
inline constexpr uint32_t kDetailID = 0x7A00A6;
inline constexpr uint32_t kColorPaletteID = 0x7A00A7;
inline constexpr uint32_t kRotatePaletteID = 0x7A00A8;
// Described without a control: a fixed setting nothing reads.
inline constexpr uint32_t kHiddenSwitchID = 0x7A00A9;
inline constexpr uint32_t kSoftenColorsID = 0x7A00AA;
inline constexpr uint32_t kSampleAID = 0x7A0074;  // y under 0x7A0075
inline constexpr uint32_t kSampleBID = 0x7A0076;  // y under 0x7A0077
// The chooser's "Blur Matte", described with this filter's own range.
inline constexpr uint32_t kBlurMatteID = 0x610017;

// "Type" items.
enum FractalType : int32_t { kMandelbrot, kMandelbrot4, kJulia, kJulia4, kBarnsleyJ1, kLambda, kTypeCount };
// "Color Palette" items: eight built-in palettes, then the four sampled loops.
enum ColorPalette : int32_t {
  kWild, kEarth, kCoolSpectrum, kPrism, kGrayscale, kSilver, kClouds, kIce,
  kLoopAB, kLoopBA, kLoopABA, kLoopBAB,
};
inline constexpr int32_t kBuiltInPaletteCount = 8;
// "Soften Colors" items.
enum SoftenColors : int32_t { kSoftenOff, kPaletteRotation, kRotationAndBorders };

}  // namespace FractalFilterNS

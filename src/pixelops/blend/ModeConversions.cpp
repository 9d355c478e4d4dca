/*
 * Turns the numbers of three blend menus into PixelApplyMode, two by arithmetic on the number and
 * one through a lookup table, with no state kept between calls.
 */
#include "pixelops/blend/ModeConversions.h"

#include <array>
#include <cstddef>

PixelApplyMode ConvertLightApplyMode(LightApplyMode mode) {
  const int m = mode;
  return m >= 0 && m <= kApplyAlphaAdd ? PixelApplyMode(m) : kApplyNormal;
}

PixelApplyMode ConvertCompositeApplyMode(CompositeApplyMode mode) {
  const int m = mode;
  // 21 becomes 29 and 26 becomes 34; other numbers are cast as they stand, with no fallback to
  // Normal.
  if (m >= 21 && m <= 26) return PixelApplyMode(m + 8);
  return PixelApplyMode(m);
}

PixelApplyMode ConvertKrvIceModeToPixelApplyMode(KrvIceApplyMode mode) {
  // Indexed directly by the menu number, so entry order matters: 5 gives kApplyMultiply, 34 gives
  // kApplyDancingSoftDissolve. The array size and the bound below must change together.
  static constexpr std::array<PixelApplyMode, 35> kTable = {
      kApplyNormal,        kApplyAdd,           kApplySubtractTop,      kApplySubtractBottom,
      kApplyDifference,    kApplyMultiply,      kApplyAnd,              kApplyOr,
      kApplyXor,           kApplyMaximum,       kApplyMinimum,          kApplyLighter,
      kApplyDarker,        kApplyScreen,        kApplyOverlay,          kApplySoftLight,
      kApplyHardLight,     kApplyDissolve,      kApplyDancingDissolve,  kApplyHue,
      kApplySaturation,    kApplyColor,         kApplyLuminosity,       kApplyScaleMultiply,
      kApplyScaleScreen,   kApplyDifferenceX2,  kApplyDifferenceX4,     kApplyBoostExpo1,
      kApplyBoostExpo2,    kApplyBoostEqPowerPlus, kApplyBoostEqPowerMinus, kApplyBoostBias,
      kApplyFiftyFiftyMix, kApplySoftDissolve,  kApplyDancingSoftDissolve};
  const int m = mode;
  return m >= 1 && m <= 34 ? kTable[std::size_t(m)] : kApplyNormal;
}

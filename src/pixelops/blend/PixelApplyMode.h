#pragma once

// The ways two pixels combine. Values are stored in parameters and presets: never renumber.
enum PixelApplyMode : int {
  kApplyNormal = 0,
  kApplyMaximum = 1,
  kApplyMinimum = 2,
  kApplyMultiply = 3,
  kApplyScreen = 4,
  kApplyDifference = 5,
  kApplyLighter = 6,
  kApplyDarker = 7,
  kApplyScaleMultiply = 8,
  kApplyScaleScreen = 9,
  kApplyDifferenceX2 = 10,
  kApplyDifferenceX4 = 11,
  kApplyAdd = 12,
  kApplySubtract = 13,
  kApplyOverlay = 14,
  kApplySoftLight = 15,
  kApplyHardLight = 16,
  kApplyHue = 17,
  kApplySaturation = 18,
  kApplyColor = 19,
  kApplyLuminosity = 20,
  kApplyAlphaSubtract = 21,
  kApplyAlphaAdd = 22,
  kApplyChannelNearerMid = 23,
  kApplyLumaFartherMid = 24,
  kApplyUnsharp = 25,
  kApplySubtractBottom = 26,
  kApplyChannelFartherMid = 27,
  kApplyLumaNearerMid = 28,
  kApplyBoostExpo1 = 29,
  kApplyBoostExpo2 = 30,
  kApplyBoostEqPowerPlus = 31,
  kApplyBoostEqPowerMinus = 32,
  kApplyBoostBias = 33,
  kApplyFiftyFiftyMix = 34,
  kApplyDissolve = 35,
  kApplyDancingDissolve = 36,
  kApplyAlphaMask = 37,
  kApplyLumaMask = 38,
  kApplyInverseAlphaMask = 39,
  kApplyInverseLumaMask = 40,
  kApplyAddAlpha = 41,
  kApplyAddPremultiplied = 42,
  kApplySubtractTop = 43,
  kApplyAnd = 44,
  kApplyOr = 45,
  kApplyXor = 46,
  kApplySoftDissolve = 47,
  kApplyDancingSoftDissolve = 48,
};

inline constexpr int kApplyModeCount = 49;

namespace ApplyModeGroups {

constexpr bool IsKnown(int m) { return m >= 0 && m < kApplyModeCount; }
// The modes that draw from the random generator, one draw per pixel.
constexpr bool IsDissolve(int m) {
  return m == kApplyDissolve || m == kApplyDancingDissolve || m == kApplySoftDissolve ||
         m == kApplyDancingSoftDissolve;
}
// The dissolve seeds that follow the caller's seed.
constexpr bool IsDancing(int m) { return m == kApplyDancingDissolve || m == kApplyDancingSoftDissolve; }
constexpr bool IsBoost(int m) { return m >= kApplyBoostExpo1 && m <= kApplyBoostBias; }
// Modes the line kernels leave alone: the top is the result.
constexpr bool LeavesTop(int m) {
  return !IsKnown(m) || m == kApplyNormal || m == kApplyAlphaSubtract || m == kApplyAlphaAdd || IsBoost(m);
}
// Modes whose result depends on the top's alpha: a weight or amount scales that alpha first
// and the mode's result is taken whole.
constexpr bool ScalesTopAlpha(int m) {
  return IsDissolve(m) || (m >= kApplyAlphaMask && m <= kApplyAddAlpha);
}
// Modes that change alpha and so stay active at zero opacity of an image apply.
constexpr bool ChangesAlpha(int m) {
  return IsDissolve(m) || (m >= kApplyAlphaMask && m <= kApplyAddPremultiplied);
}

}  // namespace ApplyModeGroups

#pragma once

#include <array>
#include <cstdint>

#include "filters/common/SharedParamIds.h"
#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class Host;
class PixWorld;

namespace DirectionalBlurFilterNS {

// The parameters the renderer reads from the key frame.
inline constexpr uint32_t kKindID = familyparams::kKindID;
inline constexpr uint32_t kDirectionID = 0x8F001C;
inline constexpr uint32_t kBlurLengthID = 0x8F001D;
inline constexpr uint32_t kFalloffID = familyparams::kFalloffID;
inline constexpr uint32_t kInterpolationID = familyparams::kInterpolationID;

// "Kind" items as they reach the key frame.
enum DirectionalBlurKind : int32_t { kKindBlur = 0, kKindSmear = 1 };

inline constexpr int kMaxPassTaps = 10;

// One render's settings, filled by the renderer's setup; the pass values change between
// passes only.
class DirectionalBlurParams : public BaseGenericXYParams {
 public:
  DirectionalBlurParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the same factors from the host.
  DirectionalBlurParams(Host* host, const PixWorld& dest);

  // Full-resolution units per image pixel, across and down.
  float FactorX() const { return mInverseScaleX; }
  float FactorY() const { return mInverseScaleY; }

  int32_t mKind = kKindBlur;
  double mAngle = 0.0;         // theta: the line runs along (cos, sin), y down
  float mLength = 0.0f;        // L, full-resolution pixels
  float mFalloffDistance = 0.0f;  // u: a smear's weight halves every u pixels; 0 for a blur
  float mTapSpacing = 0.5f;
  int32_t mInterpolation = 0;  // 1 bilinear, else nearest
  float mGain = 1.0f;
  bool mLowQuality = false;    // nearest pixels with per-block jitter
  std::array<float, kMaxPassTaps> mTapOffsets{};
  std::array<float, kMaxPassTaps> mTapWeights{};
  int32_t mPassTaps = 0;
  float mPassStep = 0.0f;
  float mPassGain = 1.0f;
  bool mPassIsCopy = false;
};

}  // namespace DirectionalBlurFilterNS

#pragma once

#include <array>
#include <cstdint>

#include "filters/common/SharedParamIds.h"
#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class Host;
class PixWorld;

namespace ZoomBlurFilterNS {

// The parameters the renderer reads from its caller's key frame.
inline constexpr uint32_t kKindID = familyparams::kKindID;
inline constexpr uint32_t kZoomID = 0x8F001F;
inline constexpr uint32_t kCenterXID = 0x8F0020;
inline constexpr uint32_t kCenterYID = 0x8F0021;
inline constexpr uint32_t kFalloffID = familyparams::kFalloffID;
inline constexpr uint32_t kInterpolationID = familyparams::kInterpolationID;
inline constexpr uint32_t kGainID = 0x8F0024;
inline constexpr uint32_t kGainTimesFourID = 0x8F0026;
inline constexpr uint32_t kColourStyleID = 0x8F0028;

// "Kind" items as they reach the key frame.
enum ZoomBlurKind : int32_t { kKindBlur = 0, kKindSmear = 1 };

inline constexpr int kMaxPassTaps = 10;

// One render's settings, filled by the renderer's setup; the pass values change between
// passes only.
class ZoomBlurParams : public BaseGenericXYParams {
 public:
  ZoomBlurParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the same factors from the host.
  ZoomBlurParams(Host* host, const PixWorld& dest);

  // Full-resolution units per image pixel, across and down.
  float FactorX() const { return mInverseScaleX; }
  float FactorY() const { return mInverseScaleY; }

  int32_t mKind = kKindBlur;
  float mZoomScale = 1.0f;     // z: the scale between the first and the last tap
  float mFalloffScale = 0.0f;  // M: the scale over which a smear's weight halves; 0 for a blur
  float mTapRatio = 1.0f;      // s: the scale between neighbouring taps the tap count is based on
  float mCenterOffsetY = 0.0f, mCenterOffsetX = 0.0f;  // from the image's middle, full-resolution units
  int32_t mInterpolation = 0;  // 1 bilinear, else nearest
  float mGain = 1.0f;          // A: the whole cascade's gain
  std::array<float, kMaxPassTaps> mTapScales{};
  std::array<float, kMaxPassTaps> mTapWeights{};
  int32_t mPassTaps = 0;
  float mPassRatio = 1.0f;
  float mPassGain = 1.0f;
  bool mPassIsCopy = false;
  bool mColourStyle = false;  // the exponent falloff's other rounding
  bool mPremultiplied = true;
};

}  // namespace ZoomBlurFilterNS

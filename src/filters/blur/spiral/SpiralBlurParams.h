#pragma once

#include <array>
#include <cstdint>

#include "filters/common/SharedParamIds.h"
#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class Host;
class PixWorld;

namespace SpiralBlurNS {

// The parameters the renderer reads from its caller's key frame.
inline constexpr uint32_t kKindID = familyparams::kKindID;
inline constexpr uint32_t kSpinAmountID = 0x8F001E;
inline constexpr uint32_t kZoomID = 0x8F001F;
inline constexpr uint32_t kCenterXID = 0x8F0020;
inline constexpr uint32_t kCenterYID = 0x8F0021;
inline constexpr uint32_t kFalloffID = familyparams::kFalloffID;
inline constexpr uint32_t kInterpolationID = familyparams::kInterpolationID;
inline constexpr uint32_t kGainID = 0x8F0024;
inline constexpr uint32_t kGainTimesFourID = 0x8F0026;

// "Kind" items as they reach the key frame.
enum SpiralBlurKind : int32_t { kKindBlur = 0, kKindSmear = 1 };

// How a caller has the parameters turned into the blur.
enum SpiralBlurMode : int {
  kModeSpin = 0,     // no scale, colour weighted by alpha
  kModeSpiral = 1,   // scale and spin, colour weighted by alpha, jittered draft
  kModeWhirl = 2,    // no scale, straight sums
  kModeTornado = 3,  // scale and spin, straight sums, jittered draft
};

inline constexpr int kMaxPassTaps = 10;

// One render's settings, filled by the renderer's setup; the pass values change between
// passes only.
class SpiralBlurParams : public BaseGenericXYParams {
 public:
  SpiralBlurParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the same factors from the host.
  SpiralBlurParams(Host* host, const PixWorld& dest);

  // Full-resolution units per image pixel, across and down.
  float FactorX() const { return mInverseScaleX; }
  float FactorY() const { return mInverseScaleY; }

  int32_t mKind = kKindBlur;
  float mScale = 1.0f;  // S: the scale of the whole arc
  float mSpin = 0.0f;   // A: the angle of the whole arc, radians
  float mK1 = 0.0f, mK2 = 0.0f;
  float mK3 = 0.0f;          // the falloff length of a smear's weights, in step length
  float mScaleStep = 1.0f;   // s: the scale between neighbouring taps the tap count is measured with
  float mAngleStep = 0.0f;   // a: likewise for the angle
  float mCenterY = 0.0f, mCenterX = 0.0f;  // from the image's middle, full-resolution units
  int32_t mInterpolation = 0;  // 1 bilinear, else nearest
  float mGain = 1.0f;
  // Tap i maps an offset (dx, dy) to (ma dx + mb dy, mc dx + md dy).
  std::array<float, kMaxPassTaps> mMatrixA{}, mMatrixB{}, mMatrixC{}, mMatrixD{};
  std::array<float, kMaxPassTaps> mWeights{};
  int32_t mPassTaps = 0;
  float mPassLogStep = 0.0f;    // v
  float mPassAngleStep = 0.0f;  // theta
  float mPassGain = 1.0f;
  float mPassStepLength = 0.0f;  // L
  bool mPassIsCopy = false;
  bool mJitter = false;
  bool mPremultiplied = true;

  // A smear with a falloff runs its taps from the pixel to one side.
  bool OneSided() const { return mKind != kKindBlur && mK3 > 0.0f; }
};

}  // namespace SpiralBlurNS

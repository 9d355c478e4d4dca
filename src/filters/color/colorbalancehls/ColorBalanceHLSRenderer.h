// "KRV Color Balance HLS"'s snapshot, renderer and pass: each pixel in HLS has its hue turned,
// its lightness pushed toward white or black and its saturation scaled, keeping its chroma in
// step with the new lightness.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace ColorBalanceHLSFilterNS {

inline constexpr uint32_t kHueID = 1;
inline constexpr uint32_t kLightnessID = 2;
inline constexpr uint32_t kSaturationID = 3;

class ColorBalanceHLSParams : public BaseGenericXYParams {
 public:
  using BaseGenericXYParams::BaseGenericXYParams;
  float mHue = 0.0f;         // degrees, 0 to 360
  float mSaturation = 0.0f;  // -1 to 1
  float mLightness = 0.0f;   // -1 to 1
};

// The arithmetic of one pixel in this build, from the snapshot.
class ColorBalanceHLSPass {
 public:
  explicit ColorBalanceHLSPass(const ColorBalanceHLSParams& params);
  void operator()(const Pix& in, Pix& out) const;

 private:
  float mHue;
  float mLightness;
  float mChromaScale;  // (1 + saturation) squared
  float mToward;       // -1 toward white, 1 toward black: L' = (mToward L + mTarget) l + L
  float mTarget;       // white toward white, 0 toward black
};

class ColorBalanceHLSRenderer : public BaseRenderer {
 public:
  ColorBalanceHLSRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                          ColorBalanceHLSParams& params);
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  ColorBalanceHLSParams& mParams;
};

}  // namespace ColorBalanceHLSFilterNS

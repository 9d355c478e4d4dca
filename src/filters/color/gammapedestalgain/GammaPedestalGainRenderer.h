// "KRV Gamma-Pedestal-Gain"'s snapshot, renderer and pass: each colour channel bent by a gamma,
// mapped so black lands on the pedestal and white on the gain, its lower half stretched by the
// black stretch. Levels go through one table per channel; the float build computes inputs
// outside 0..1 from the formula, so the curve continues past the table.
#pragma once

#include <cstdint>

#include "filters/color/common/ColorLookupTable.h"
#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace GammaPedestalGainFilterNS {

inline constexpr uint32_t kBlackStretchID = 1;
inline constexpr uint32_t kAllFollowRedID = 2;
inline constexpr uint32_t kRedGammaID = 3;
inline constexpr uint32_t kRedPedestalID = 4;
inline constexpr uint32_t kRedGainID = 5;
inline constexpr uint32_t kGreenGammaID = 6;
inline constexpr uint32_t kGreenPedestalID = 7;
inline constexpr uint32_t kGreenGainID = 8;
inline constexpr uint32_t kBlueGammaID = 9;
inline constexpr uint32_t kBluePedestalID = 10;
inline constexpr uint32_t kBlueGainID = 11;

// Gammas are limited to this range before use: the exponent is 1 / gamma.
inline constexpr float kMinGamma = 0.1f;
inline constexpr float kMaxGamma = 99.9f;

class GammaPedestalGainParams : public BaseGenericXYParams {
 public:
  using BaseGenericXYParams::BaseGenericXYParams;
  float mRedGamma = 1.0f, mRedPedestal = 0.0f, mRedGain = 1.0f;
  float mGreenGamma = 1.0f, mGreenPedestal = 0.0f, mGreenGain = 1.0f;
  float mBlueGamma = 1.0f, mBluePedestal = 0.0f, mBlueGain = 1.0f;
  float mBlackStretch = 1.0f;
  int32_t mAllFollowRed = 0;
  // Built by the renderer; green and blue stay empty while "All Follow Red" is on.
  colorlut::Table mRedTable, mGreenTable, mBlueTable;
};

// One channel's curve in the renderer: its settings and its table (the snapshot's).
struct FloatGPG {
  float mGamma = 1.0f;
  float mGain = 1.0f;
  float mPedestal = 0.0f;
  float mBlackStretch = 0.0f;
  const colorlut::Entry* mTable = nullptr;
};

// The float curve of v computed directly (odd-symmetric below 0, not clamped).
float GammaPedestalGainCurve(float v, float gamma, float pedestal, float gain, float blackStretch);

class GammaPedestalGainRenderer : public BaseRenderer {
 public:
  // Reads the key frame into params and builds the tables; throws 4 when one cannot be had.
  GammaPedestalGainRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                            GammaPedestalGainParams& params);
  void Render();

  FloatGPG mRed, mGreen, mBlue;

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  GammaPedestalGainParams& mParams;
};

// The arithmetic of one pixel, through the renderer's holders.
class GammaPedestalGainPass {
 public:
  explicit GammaPedestalGainPass(const GammaPedestalGainRenderer& renderer, bool allFollowRed);
  void operator()(const Pix& in, Pix& out) const;
#if defined(KRV_BUILD_FLOAT)
  // The same for a row, alpha copied: pixels inside 0..1 read the tables several at once.
  void Row(const Pix* in, Pix* out, long width) const;
#endif

 private:
  const FloatGPG& mRed;
  const FloatGPG& mGreen;
  const FloatGPG& mBlue;
};

}  // namespace GammaPedestalGainFilterNS

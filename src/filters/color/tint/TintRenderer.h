// "KRV Tint"'s snapshot, renderer and pass: each pixel's luminance picks a colour on the ramp
// from "Map Black to" to "Map White to", through one table per colour channel. The renderer
// also serves callers that fill the snapshot themselves (a dissolve between two layers).
#pragma once

#include <cstdint>

#include "filters/color/common/ColorLookupTable.h"
#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace TintFilterNS {

inline constexpr uint32_t kMapBlackToID = 1;
inline constexpr uint32_t kMapWhiteToID = 2;
inline constexpr uint32_t kTintAmountID = 3;

class TintParams : public BaseGenericXYParams {
 public:
  // mixInPass: the pass mixes the ramp colour with the source by mAmount itself; otherwise it
  // writes the pure ramp colour and the caller mixes.
  TintParams(Host* host, const PixWorld* dest, bool mixInPass)
      : BaseGenericXYParams(host, dest), mMixInPass(mixInPass) {}

  // The ramp's ends; their alpha takes part in nothing.
  Pix mBlack{{BuildTraits::kWhite, 0, 0, 0}};
  Pix mWhite{{BuildTraits::kWhite, 0, 0, 0}};
  // Built by the renderer, freed with the snapshot.
  colorlut::Table mRedTable, mGreenTable, mBlueTable;
  const bool mMixInPass;
  float mAmount = 0.0f;  // 0 to 1, read only when mixing in the pass
};

// One channel's table in the renderer (the snapshot's).
struct FloatTint {
  const colorlut::Entry* mTable = nullptr;
};

class TintRenderer : public BaseRenderer {
 public:
  // parametersFilled: the caller has set the colours (and the amount when mixing in the pass)
  // and the key frame is never read. Builds the tables; throws 4 when one cannot be had.
  TintRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest, TintParams& params,
               bool parametersFilled);
  void Render();

  FloatTint mRed, mGreen, mBlue;
  const uint32_t mTableLength = uint32_t(colorlut::kTableLength);

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  TintParams& mParams;
};

// The arithmetic of one pixel.
class TintPass {
 public:
  TintPass(const TintRenderer& renderer, const TintParams& params);
  void operator()(const Pix& in, Pix& out) const;
#if defined(KRV_BUILD_FLOAT)
  // The same for a row, several pixels at once.
  void Row(const Pix* in, Pix* out, long width) const;
#endif

 private:
  const colorlut::Entry* mRed;
  const colorlut::Entry* mGreen;
  const colorlut::Entry* mBlue;
  bool mMixInPass;
#if defined(KRV_BUILD_FLOAT)
  float mKeep;  // the source's share, 1 - amount
#else
  long mKeep;  // the source's share in 65536ths (8-bit) or 32768ths (16-bit)
#endif
};

}  // namespace TintFilterNS

// "KRV Toner"'s snapshot, renderer and pass: each pixel's luminance picks a colour on the ramp
// from "Shadows" through "Midtones" (at 0.5) to "Highlights", through one table per colour
// channel. The renderer also serves callers that fill the snapshot themselves (a dissolve
// between two layers).
#pragma once

#include <cstdint>

#include "filters/color/common/ColorLookupTable.h"
#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace TonerFilterNS {

inline constexpr uint32_t kHighlightsID = 1;
inline constexpr uint32_t kMidtonesID = 2;
inline constexpr uint32_t kShadowsID = 3;
inline constexpr uint32_t kMixWithOriginalID = 4;

class TonerParams : public BaseGenericXYParams {
 public:
  using BaseGenericXYParams::BaseGenericXYParams;

  // The ramp's colours at luminance 1, 0.5 and 0; their alpha takes part in nothing.
  Pix mHighlights{{BuildTraits::kWhite, 0, 0, 0}};
  Pix mMidtones{{BuildTraits::kWhite, 0, 0, 0}};
  Pix mShadows{{BuildTraits::kWhite, 0, 0, 0}};
  // Built by the renderer, freed with the snapshot.
  colorlut::Table mRedTable, mGreenTable, mBlueTable;
};

// One channel's table in the renderer (the snapshot's).
struct FloatToner {
  const colorlut::Entry* mTable = nullptr;
};

class TonerRenderer : public BaseRenderer {
 public:
  // parametersFilled: the caller has set the three colours and the key frame is never read.
  // Builds the tables; throws 4 when one cannot be had.
  TonerRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                TonerParams& params, bool parametersFilled);
  void Render();

  FloatToner mRed, mGreen, mBlue;
  const uint32_t mTableLength = uint32_t(colorlut::kTableLength);

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  TonerParams& mParams;
};

// The arithmetic of one pixel: the pure ramp colour, alpha kept.
class TonerPass {
 public:
  explicit TonerPass(const TonerRenderer& renderer);
  void operator()(const Pix& in, Pix& out) const;
#if defined(KRV_BUILD_FLOAT)
  // The same for a row, several pixels at once.
  void Row(const Pix* in, Pix* out, long width) const;
#endif

 private:
  const colorlut::Entry* mRed;
  const colorlut::Entry* mGreen;
  const colorlut::Entry* mBlue;
};

}  // namespace TonerFilterNS

// "KRV Color Offset"'s snapshot, renderer and pass: each colour channel shifted around its
// range by an angle (a full turn is the whole range), what leaves the range wrapped, folded back
// ("Solarize") or sent through a sine-shaped phase shift ("Polarize"); one table per channel.
#pragma once

#include <cstdint>

#include "filters/color/common/ColorLookupTable.h"
#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace ColorOffsetFilterNS {

inline constexpr uint32_t kRedOffsetID = 1;
inline constexpr uint32_t kGreenOffsetID = 2;
inline constexpr uint32_t kBlueOffsetID = 3;
inline constexpr uint32_t kOverflowBehaviorID = 4;

// "Overflow Behavior" items.
inline constexpr int32_t kWrap = 0;
inline constexpr int32_t kSolarize = 1;
inline constexpr int32_t kPolarize = 2;

class ColorOffsetParams : public BaseGenericXYParams {
 public:
  using BaseGenericXYParams::BaseGenericXYParams;
  // In turns (degrees / 360).
  float mRedOffset = 0.0f, mGreenOffset = 0.0f, mBlueOffset = 0.0f;
  int32_t mOverflowMode = kSolarize;
  // Built by the renderer, freed with the snapshot.
  colorlut::Table mRedTable, mGreenTable, mBlueTable;
};

// One channel's table in the renderer (the snapshot's).
struct FloatColorOffset {
  const colorlut::Entry* mTable = nullptr;
};

class ColorOffsetRenderer : public BaseRenderer {
 public:
  // Reads the key frame into params and builds the tables; throws 4 when one cannot be had.
  ColorOffsetRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                      ColorOffsetParams& params);
  void Render();

  // Fills the entries of table for an offset in turns under an "Overflow Behavior" item.
  static void InitLUT(colorlut::Entry* table, float offset, int mode);

  FloatColorOffset mRed, mGreen, mBlue;
  const uint32_t mTableLength = uint32_t(colorlut::kTableLength);

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  ColorOffsetParams& mParams;
};

// The arithmetic of one pixel: each colour channel through its own table, alpha kept.
class ColorOffsetPass {
 public:
  explicit ColorOffsetPass(const ColorOffsetRenderer& renderer);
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

}  // namespace ColorOffsetFilterNS

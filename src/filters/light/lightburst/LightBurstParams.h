// The parameters of "KRV Light Burst" as projects store them, and the per-frame snapshot the
// renderer fills and its row blocks read.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"

class ChannelProcessMap;
class FilterShell;
class Host;
class PixWorld;

namespace LightBurstFilterNS {

inline constexpr uint32_t kPCLengthScaleID = 0x8F0017;
inline constexpr uint32_t kRayLengthID = 0x8F001F;
inline constexpr uint32_t kSourcePositionID = 0x8F0020;  // x; y under the next identifier
inline constexpr uint32_t kSourcePositionYID = 0x8F0021;
inline constexpr uint32_t kLightBoostID = 0x8F0024;
inline constexpr uint32_t kHaloAlphaID = 0x8F0026;
inline constexpr uint32_t kColorID = 0x8F0029;
inline constexpr uint32_t kBurstID = 0x8F002A;
inline constexpr uint32_t kReplaceColorsID = 0x8F002B;
inline constexpr uint32_t kBoostChannelID = 0x8F002C;

// "Burst" items.
enum BurstMode : int32_t { kBurstStraight = 0, kBurstFade = 1, kBurstCenter = 2 };
// "Boost Channel" items.
enum BoostChannel : int32_t { kBoostRGB = 0, kBoostRGBA = 1, kBoostAlpha = 2 };

class LightBurstParams : public BaseGenericXYParams {
 public:
  LightBurstParams(FilterShell& filter, const PixWorld& dest);
  LightBurstParams(Host* host, const PixWorld& dest);

  float mBoost = 0.0f;          // "Light Boost" x |ray length factor|
  float mDiagonalScale = 0.0f;  // the destination's diagonal / sqrt(32)
  float mRayLengthFactor = 0.0f;
  int32_t mBurstMode = kBurstStraight;
  int32_t mBoostChannel = kBoostRGB;
  bool mHaloAlpha = false;
  bool mReplaceColors = false;
  float mCenterY = 0.0f;  // destination pixels
  float mCenterX = 0.0f;
  Pix mColour = Pix::Black;  // the colour of rays that gather nothing, and of "Replace Colors"
  const ChannelProcessMap* mChooserMap = nullptr;  // not owned
  float mChooserLengthScale = 0.0f;
  bool mBestQuality = false;
};

}  // namespace LightBurstFilterNS

// What one Simple Wire Removal render works from: the wire's end points in output pixels,
// the band's half-width, the removal style with its settings, and the other frame that
// Frame Offset reads.
#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class Host;
class PixWorld;

namespace SimpleWireRemovalFilterNS {

inline constexpr uint32_t kPointAXID = 0x7E0014;
inline constexpr uint32_t kPointAYID = 0x7E0015;
inline constexpr uint32_t kPointBXID = 0x7E0016;
inline constexpr uint32_t kPointBYID = 0x7E0017;
inline constexpr uint32_t kRemovalStyleID = 0x7E0018;
inline constexpr uint32_t kThicknessID = 0x7E0019;
inline constexpr uint32_t kSlopeID = 0x7E001A;
inline constexpr uint32_t kMirrorBlendingID = 0x7E001B;
inline constexpr uint32_t kFramesToOffsetID = 0x7E001C;

// "Removal Style" items as they reach the key frame; other items copy the source.
enum RemovalStyle : int32_t { kStyleFade = 0, kStyleFrameOffset = 1, kStyleDisplace = 2, kStyleDisplaceHorizontal = 3 };

// "Frames to Offset" as a whole number of frames: limited to -60 .. 60 (NaN reads as the
// default 2) before floor(value + 0.5), so a damaged value never overflows a frame count or
// a host time.
int32_t RoundedFramesToOffset(float value);
// "Slope" and "Mirror Blending" limited to 0 .. 1, NaN as their default 0.5.
float LimitedUnitSetting(float value);

class SimpleWireRemovalParams : public BaseGenericXYParams {
 public:
  SimpleWireRemovalParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the same scales from the host.
  SimpleWireRemovalParams(Host* host, const PixWorld& dest);

  float mPointAX = 0.0f, mPointAY = 0.0f;  // output pixels
  float mPointBX = 0.0f, mPointBY = 0.0f;
  float mThickness = 0.0f;  // the band's half-width in full-resolution pixels
  int32_t mRemovalStyle = kStyleDisplace;
  float mSlope = 0.5f;
  float mMirrorBlending = 0.5f;
  int32_t mFramesToOffset = 2;
  // Frame Offset only: the other frame, or the source when none could be had. Not owned.
  const PixWorld* mOffsetWorld = nullptr;
};

}  // namespace SimpleWireRemovalFilterNS

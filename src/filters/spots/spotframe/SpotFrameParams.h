// The per-frame record of "KRV Rivu Dozid": frame style and keying, the bevel split, the frame
// and light colours, the light's angle and intensity, and the spot with what its corner mitres
// need.
#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"
#include "platform/pixels/PixelTypes.h"

class FilterShell;
class PixWorld;
class SpotShape;

namespace SpotFrameFilterNS {

inline constexpr int32_t kFilterID = 262;
inline constexpr uint32_t kPreviewModeID = 0x92008C;
inline constexpr uint32_t kFrameStyleID = 0x92003A;
inline constexpr uint32_t kFrameColorID = 0x92003B;
inline constexpr uint32_t kFrameOpacityID = 0x92003C;
inline constexpr uint32_t kLightAngleID = 0x92003D;
inline constexpr uint32_t kLightColorID = 0x92003E;
inline constexpr uint32_t kLightIntensityID = 0x92003F;
inline constexpr uint32_t kFrameKeyingID = 0x920040;
inline constexpr uint32_t kBevelOffsetID = 0x920041;

// "Frame Style" items; any other value draws as Single.
inline constexpr int32_t kSingle = 0;
inline constexpr int32_t kDouble = 1;
// "Frame Keying" items; any other value keys nothing.
inline constexpr int32_t kKeyNone = 0;
inline constexpr int32_t kKeyFrame = 1;
inline constexpr int32_t kKeyInside = 2;
inline constexpr int32_t kKeyOutside = 3;
inline constexpr int32_t kKeyOutsideInside = 4;

// The defaults a damaged project's values fall back to.
inline constexpr float kBorderWidthDefault = 20.0f;
inline constexpr float kCornerRoundingDefault = 0.0f;
inline constexpr float kBevelOffsetDefault = 0.0f;
inline constexpr float kFrameOpacityDefault = 100.0f;
inline constexpr float kLightAngleDefault = -60.0f;
inline constexpr float kLightIntensityDefault = 1.0f;
// The frame reaches this far outside the outline; narrower borders are drawn this wide.
inline constexpr float kOuterReach = 3.0f;

class SpotFrameParams : public BaseGenericXYParams {
 public:
  SpotFrameParams(FilterShell& filter, const PixWorld& destination);
  SpotFrameParams(Host* host, const PixWorld& destination);
  ~SpotFrameParams() override;
  SpotFrameParams(const SpotFrameParams&) = delete;
  SpotFrameParams& operator=(const SpotFrameParams&) = delete;

  // Owns the shape; a previous one is deleted.
  void InstallSpotShape(SpotShape* shape);

  int32_t mFrameStyle = kSingle;
  float mBevel = 0.5f;  // the split as a fraction of the band from its inner edge
  float mFrameOpacity = 1.0f;
  // Both colours as fractions of this build's full scale (the 16-bit build's widened bytes).
  PixFloat mFrameColor = PixFloat{{1.0f, 0.0f, 0.0f, 0.0f}};
  float mLightAngle = 0.0f;  // radians
  float mLightIntensity = 1.0f;
  PixFloat mLightColor = PixFloat{{1.0f, 0.0f, 0.0f, 0.0f}};
  int32_t mFrameKeying = kKeyNone;
  SpotShape* mSpotShape = nullptr;

  // Prepared with the spot: the corners that shade as mitres (0 for round or unclassified
  // shapes) and, per corner, how far from it along its bisector the mitre reaches.
  int32_t mMitreCorners = 0;
  float mMitreLength[4] = {};
};

}  // namespace SpotFrameFilterNS

// One spot light hanging above the image plane, aimed at a target on it: a cone with a soft
// edge, a falloff with the distance from the light, and eight ways of combining the light
// (or an image projected through the cone like a slide, the gel) with the layer. Geometry is
// in full-resolution, square-pixel units: pixel (x, y) lies at (x * iX, y * iY).
#pragma once

#include <cstdint>

#include "filters/light/spotlight/SpotlightRun.h"
#include "image/PixWorld.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"
#include "platform/pixels/PixelTypes.h"

class FilterShell;

namespace KRVSpotlightFilterNS {

inline constexpr uint32_t kFromXID = 0x90000B;
inline constexpr uint32_t kFromYID = 0x90000C;
inline constexpr uint32_t kToXID = 0x90000D;
inline constexpr uint32_t kToYID = 0x90000E;
inline constexpr uint32_t kOffsetXID = 0x90000F;
inline constexpr uint32_t kOffsetYID = 0x900010;
inline constexpr uint32_t kHeightID = 0x900011;
inline constexpr uint32_t kConeAngleID = 0x900012;
inline constexpr uint32_t kEdgeSoftnessID = 0x900013;
inline constexpr uint32_t kColorID = 0x900014;
inline constexpr uint32_t kIntensityID = 0x900015;
inline constexpr uint32_t kRenderID = 0x900016;
inline constexpr uint32_t kGelLayerID = 0x900017;

// "Render", 0-based; 4 is the popup's separator.
enum RenderMode : int32_t {
  kLightOnly = 0,
  kLightAdd = 1,
  kLightAddPlus = 2,
  kLightShadow = 3,
  kSeparator = 4,
  kGelOnly = 5,
  kGelAdd = 6,
  kGelAddPlus = 7,
  kGelShadow = 8,
};
inline constexpr const char* kRenderItems =
    "Light Only|Light Add|Light Add+|Light Shadow|(-|Gel Only|Gel Add|Gel Add+|Gel Shadow";

inline bool IsGelMode(int32_t mode) { return mode > kSeparator && mode <= kGelShadow; }

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

class KRVSpotlightParams : public BaseGenericXYParams {
 public:
  KRVSpotlightParams(FilterShell& shell, const PixWorld& dest);
  // Without a filter: the factors from the host.
  KRVSpotlightParams(Host* host, const PixWorld& dest);

  float mFrameWidth = 0.0f;
  float mFrameHeight = 0.0f;
  float mIntensity = 0.0f;  // by mode: x h for the light modes, the shadow level for the shadows,
                            // as given for the other gel modes
  float mConeCosine = 0.0f;
  float mSoftBand = 0.0f;
  PixFloat mLightColour{{1.0f, 0.0f, 0.0f, 0.0f}};  // 0 .. 1
  Vec3 mAxis;                                       // from the target up to the light
  double mLightX = 0.0, mLightY = 0.0;
  double mLightHeight = 0.0;
  Vec3 mGelU, mGelV;  // gel modes: the projection's axes, scaled
  float mGelHalfWidth = 0.0f;
  float mGelHalfHeight = 0.0f;
  float mOffsetY = 0.0f;
  float mOffsetX = 0.0f;
  const PixWorld* mGelWorld = nullptr;  // set by the caller: the gel layer, else the source
  int32_t mRenderMode = kLightShadow;
  bool mHighQuality = false;
};

class KRVSpotlightRenderer : public BaseRenderer {
 public:
  // Fills the rest of `params` (its gel world already set) from `keyFrame`.
  KRVSpotlightRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                       KRVSpotlightParams& params);

  // Always runs the pass over every row.
  void Render();

  // How the pass forms the geometry of its pixels: four at a time where the processor can.
  SpotRunKernel mRunKernel = ChooseSpotRunKernel();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  KRVSpotlightParams& mParams;
};

class KRVSpotlightPass : public BaseGenericXYPass {
 public:
  KRVSpotlightPass(Host* host, const PixWorld* source, const PixWorld* dest, const KRVSpotlightParams* params)
      : BaseGenericXYPass(source, dest, host), mParams(params) {}

  // Rows block.top .. block.bottom - 1, each pixel from the source pixel at its place. A
  // render mode outside the popup's items writes nothing.
  void RenderBlock(ShortRect& block, int32_t group) override;

  SpotRunKernel mRunKernel = &SpotRunScalar;

 private:
  const KRVSpotlightParams* mParams;
};

}  // namespace KRVSpotlightFilterNS

// The parameters of "KRV Light Rays" as projects store them, and the per-frame snapshot the
// renderer fills and its row blocks read.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"

class ChannelProcessMap;
class FilterShell;
class Host;
class PixWorld;

namespace LightRaysFilterNS {

inline constexpr uint32_t kShapeID = 0x900001;
inline constexpr uint32_t kRadiusID = 0x900002;
inline constexpr uint32_t kCenterID = 0x900003;  // x; y under the next identifier
inline constexpr uint32_t kCenterYID = 0x900004;
inline constexpr uint32_t kDirectionID = 0x900005;
inline constexpr uint32_t kIntensityID = 0x900006;
inline constexpr uint32_t kColorID = 0x900007;
inline constexpr uint32_t kColorFromSourceID = 0x900008;
inline constexpr uint32_t kCenterAreaID = 0x900009;
inline constexpr uint32_t kCompositingID = 0x90000A;
inline constexpr uint32_t kUndistortID = 0x7A0008;

// "Shape" items.
enum RaysShape : int32_t { kShapeRadial = 0, kShapeRectangular = 1 };

class LightRaysParams : public BaseGenericXYParams {
 public:
  LightRaysParams(FilterShell& filter, const PixWorld& dest);
  LightRaysParams(Host* host, const PixWorld& dest);

  int32_t mShape = kShapeRadial;
  float mCenterX = 0.0f;  // layer units: full resolution, square pixels
  float mCenterY = 0.0f;
  float mRadius = 0.0f;  // R: the ring neither pulled nor pushed, and the brightness scale
  float mIntensity = 0.0f;
  float mCenterArea = 0.0f;  // A, added to every distance
  Pix mColour = Pix::Black;
  int32_t mColourFromSource = 0;
  int32_t mLayerWidth = 0;
  int32_t mLayerHeight = 0;
  double mRotation[4] = {1.0, 0.0, 0.0, 1.0};  // cos, -sin, sin, cos
  float mUndistort = 0.0f;
  const ChannelProcessMap* mChooserMap = nullptr;  // not owned
  bool mChooserOnUndistort = false;
  bool mChooserOnIntensity = false;
};

}  // namespace LightRaysFilterNS

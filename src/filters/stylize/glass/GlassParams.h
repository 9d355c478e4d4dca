// The per-frame record of the glass filters: the render's scales and light, the bump image and
// the chooser switches filled by the filter; the channel, smoothness, height, refraction and
// height map written by the renderer.
#pragma once

#include <cstdint>

#include "lighting/KRVLight.h"

class ChannelProcessMap;
class Float32Map;
class PixWorld;

namespace GlassFilterNS {

// The "Channel" popup's value, 0-based: "Red", "Green", "Blue", "Alpha", "Luminance",
// "Lightness", "Hue", "Saturation". Other values read the luma without alpha.
enum GlassMapChannel : int32_t {
  kGlassRed = 0,
  kGlassGreen = 1,
  kGlassBlue = 2,
  kGlassAlpha = 3,
  kGlassLuminance = 4,
  kGlassLightness = 5,
  kGlassHue = 6,
  kGlassSaturation = 7,
};

struct GlassParams {
  float mInvPixelAspect = 1.0f;
  float mFieldAspectY = 1.0f;
  float mDownsampleX = 1.0f;
  float mDownsampleY = 1.0f;
  bool mHighQuality = false;
  const PixWorld* mBumpWorld = nullptr;  // not owned
  Float32Map* mHeightMap = nullptr;      // the renderer's; freed by its destructor
  GlassMapChannel mChannel = kGlassLuminance;
  float mSmoothness = 0.0f;
  float mHeight = 0.0f;
  float mRefraction = 0.0f;
  KRVLightParams mLightParams{};
  const ChannelProcessMap* mChooserMap = nullptr;  // not owned
  bool mModifyHeight = false;
  bool mModifyDisplacement = false;
  bool mModifyLighting = false;
  bool mCompatibility = false;
  bool mHeightNegated = false;
  float mScaleX = 1.0f;  // mDownsampleX × mInvPixelAspect
  float mScaleY = 1.0f;  // mDownsampleY × mFieldAspectY
  float mInvScaleX = 1.0f;
  float mInvScaleY = 1.0f;
};

}  // namespace GlassFilterNS

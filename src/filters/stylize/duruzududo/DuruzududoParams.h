// The per-frame record of the blob filters: the render's scales and light, the blob image and
// the chooser switches filled by the filter; the channel, smoothness, refraction, cut-off,
// "Boost Depth" and height map written by the renderer.
#pragma once

#include <cstdint>

#include "lighting/KRVLight.h"

class ChannelProcessMap;
class Float32Map;
class PixWorld;

namespace DuruzududoFilterNS {

// The "Channel" popup's value, 0-based: "Red", "Green", "Blue", "Alpha", "Luminance",
// "Lightness", "Hue", "Saturation". Other values read the luma without alpha.
enum BlobMapChannel : int32_t {
  kBlobRed = 0,
  kBlobGreen = 1,
  kBlobBlue = 2,
  kBlobAlpha = 3,
  kBlobLuminance = 4,
  kBlobLightness = 5,
  kBlobHue = 6,
  kBlobSaturation = 7,
};

struct DuruzududoParams {
  float mInvPixelAspect = 1.0f;
  float mFieldAspectY = 1.0f;
  float mDownsampleX = 1.0f;
  float mDownsampleY = 1.0f;
  bool mHighQuality = false;
  float mScaleX = 1.0f;  // mDownsampleX × mInvPixelAspect
  float mScaleY = 1.0f;  // mDownsampleY × mFieldAspectY
  float mInvScaleX = 1.0f;
  float mInvScaleY = 1.0f;
  const PixWorld* mBlobWorld = nullptr;  // not owned
  Float32Map* mHeightMap = nullptr;      // the renderer's; freed by its destructor
  BlobMapChannel mChannel = kBlobLuminance;
  float mSmoothness = 0.0f;
  float mRefraction = 0.0f;
  float mCutOff = 0.0f;  // on the 0-to-1 scale of the heights
  KRVLightParams mLightParams{};
  const ChannelProcessMap* mChooserMap = nullptr;  // not owned
  bool mModifyHeight = false;
  bool mModifyDisplacement = false;
  bool mModifyLighting = false;
  bool mCompatibility = false;
  bool mBoostDepth = false;  // compatibility only: the depth squared
};

}  // namespace DuruzududoFilterNS

// The per-frame record of "KRV Burn Edges": the view of the base, the settings the renderer
// reads from the key frame, and the edge map it builds.
#pragma once

#include <cstdint>
#include <memory>

#include "image/render/BaseGenericXYParams.h"
#include "pixelops/floatmap/Float32Map.h"
#include "platform/pixels/PixelTypes.h"

namespace BurnEdgesFilterNS {

class BurnEdgesParams : public BaseGenericXYParams {
 public:
  // The zone colours start opaque black; the renderer's constructor fills the rest.
  BurnEdgesParams(Host* host, const PixWorld& image);

  float mBurnWidth = 0.0f;
  int32_t mDisappearingEdge = 1;  // forced on without "Conform Alpha"
  float mColorBlend = 1.0f;       // "Color Blend" / 100
  float mProgression = -0.3f;     // "Burn Progression" / 100 - 0.3
  float mTexture = 0.0f;          // "Texture Amount" x 5 / 100
  float mGrain = 0.0f;            // "Texture Grain Size" / 100, 0 without texture
  float mIntensity = 1.0f;
  float mAddOriginal = 1.0f;
  int32_t mBorderMode = 0;  // an EdgeMap::Border item
  int32_t mHighQuality = 0;
  // "Color 1", "Color 1" again, "Color 2" .. "Color 4" on the build's channel scale (alpha unused).
  PixFloat mZoneColors[5];
  // Built by PrepFloat32Map and owned through the record by the renderer.
  std::unique_ptr<Float32Map> mBurnMap;
  // The destination's alpha blurred by the high-quality smoothing, while it is written back.
  std::unique_ptr<Float32Map> mSmoothedAlpha;
  bool mConformAlpha = true;
  float mFadeWidth = 0.0001f;  // 4 x "Fade Width" / 100, at least 0.0001
  float mFadeScale = 10000.0f;
};

}  // namespace BurnEdgesFilterNS

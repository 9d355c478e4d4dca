// The per-frame record of the vortex renderer and its vortices. The caller builds the record,
// sets the time and the chooser's weight map; the renderer fills the rest from the key frame.
#pragma once

#include <cstdint>
#include <memory>

#include "image/render/BaseGenericXYParams.h"
#include "ui/spot/SpotShape.h"

class ChannelProcessMap;
class Host;
class PixWorld;

namespace SpotTurbulenceFilterNS {

// One vortex, in the wrapping domain of full-resolution pixels twice the frame's size.
struct Vortex {
  float mX = 0.0f;
  float mY = 0.0f;
  float mStrength = 0.0f;  // twist at the centre, radians
  float mFalloff = 0.0f;   // 1 / (2 R^2)
  float mYMax = 0.0f;      // the domain rows the vortex can reach
  float mYMin = 0.0f;
};

class SpotTurbulenceParams : public BaseGenericXYParams {
 public:
  SpotTurbulenceParams(Host* host, const PixWorld& destination);
  ~SpotTurbulenceParams() override;

  int32_t mVortexCount = 0;
  float mAmplitude = 0.0f;  // its sign flips while the vortices are set up
  float mVortexSize = 0.0f;
  float mSizeSpread = 2.0f;
  float mDirection = 0.0f;  // -180 - "Direction"
  float mDirectionSpread = 0.0f;
  float mSpeed = 0.0f;
  float mSpeedSpread = 2.5f;
  bool mInvertSpot = false;
  int32_t mSeed = 0;
  bool mHighQuality = false;
  float mTime = 0.0f;  // seconds; set by the caller
  float mCutoff = 0.0f;
  int32_t mPreviewMode = 0;
  const ChannelProcessMap* mWeightMap = nullptr;  // set by the caller; not owned
  std::unique_ptr<SpotShape> mSpotShape;
  bool mNoSpot = false;
  int32_t mActiveVortexCount = 0;
  Vortex* mVortices = nullptr;  // the renderer's, for its lifetime
};

}  // namespace SpotTurbulenceFilterNS

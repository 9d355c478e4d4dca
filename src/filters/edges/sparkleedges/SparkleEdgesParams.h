// The per-frame record of "KRV Sparkle Edges": the view of the base, the settings the
// renderer reads from the key frame, the sparkle map and the sparkle records it builds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/render/BaseGenericXYParams.h"
#include "pixelops/floatmap/Float32Map.h"
#include "platform/pixels/PixelTypes.h"

class ChannelProcessMap;

namespace SparkleEdgesFilterNS {

// One grid point's sparkle.
struct SparkleParticle {
  float x = 0.0f;         // centre, destination column (grid position plus orbit offset)
  float y = 0.0f;         // centre, destination row
  float strength = 0.0f;  // the sparkle map at the centre pixel
  // Alpha 1 and the mixed colour as fractions of white (in the integer builds rounded to the
  // build's levels first).
  PixFloat color{{1.0f, 0.0f, 0.0f, 0.0f}};
  float phase = 0.0f;  // flash phase, 0 .. 1
  uint8_t visible = 0;  // the centre lies inside the image and the record was filled
};

class SparkleEdgesParams : public BaseGenericXYParams {
 public:
  // Both colours start opaque black; the map, the records and the chooser map empty.
  SparkleEdgesParams(Host* host, const PixWorld& image);
  ~SparkleEdgesParams() override;

  int32_t mDensity = 0;        // trunc("Sparkle Density") x 50
  float mHSize = 0.0001f;      // destination pixels, never 0
  float mVSize = 0.0001f;
  float mSensitivity = 0.0f;   // "Edge Sensitivity" / 100
  float mEdgeLevel = 0.5f;     // 0.5 - 0.5 x "Edge Offset"
  float mHEdgeRange = 0.0f;    // full-resolution pixels
  float mVEdgeRange = 0.0f;
  int32_t mBorderOption = 0;   // an EdgeMap::Border item
  PixFloat mColorA{{1.0f, 0.0f, 0.0f, 0.0f}};  // fractions of white
  PixFloat mColorB{{1.0f, 0.0f, 0.0f, 0.0f}};
  float mColorRandomness = 0.0f;
  float mStrength = 0.0f;
  float mOrbitSpeed = 0.0f;    // radians of orbit phase per second
  float mOrbitSize = 0.0f;     // full-resolution pixels
  float mViewable = 0.5f;      // 0.0001 .. 0.9999
  float mFlashFrequency = 0.0f;
  float mFadeFlash = 0.0f;     // 1 or 0
  int32_t mCompositeOption = 0;  // a CompositeOption; other items act as the first
  float mSourceOpacity = 1.0f;
  float mTime = 0.0f;          // seconds, set by the filter
  int32_t mShowMap = 0;
  int32_t mSeed = 0;
  // The alpha map, blurred, then turned into sparkle strength; owned through the record.
  std::unique_ptr<Float32Map> mSparkleMap;
  float mGridX = 0.0f;  // grid columns as a real number
  float mGridY = 0.0f;
  int32_t mHalfColumns = 0;  // a: grid columns run -a .. a
  int32_t mHalfRows = 0;     // b: grid rows run -b .. b
  std::vector<SparkleParticle> mParticles;
  int32_t mParticleCount = 0;
  // The chooser's weight map under "Scale Strength"; not owned.
  const ChannelProcessMap* mChooserMap = nullptr;
};

}  // namespace SparkleEdgesFilterNS

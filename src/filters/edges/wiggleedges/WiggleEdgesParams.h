// The per-frame record of "KRV Wiggle Edges": the view of the base, the working values the
// renderer derives from the key frame, the time fields the filter sets, the edge map and the
// saved copy of the alpha-info image.
#pragma once

#include <cstdint>
#include <memory>

#include "image/PixWorld.h"
#include "image/render/BaseGenericXYParams.h"
#include "pixelops/floatmap/Float32Map.h"
#include "platform/pixels/PixelTypes.h"

class ChannelProcessMap;

namespace WiggleEdgesFilterNS {

class WiggleEdgesParams : public BaseGenericXYParams {
 public:
  // The two colours start opaque black; the renderer's constructor fills the rest.
  WiggleEdgesParams(Host* host, const PixWorld& image);
  ~WiggleEdgesParams() override;

  float mThreshold = 0.5f;       // t, within 0.0001 .. 0.9999
  float mGridSpacing = 1.0f;     // W, full-resolution pixels
  float mAmplitude = 0.0f;       // on the edge map's scale
  float mSpeed = 1.0f;           // Hz
  float mLineWidth = 0.0f;       // edge-map units (fractions)
  PixFloat mCenterColor;         // alpha, red, green, blue as fractions
  PixFloat mOuterColor;
  float mCenterOpacity = 1.0f;
  float mOuterOpacity = 1.0f;
  float mSourceOpacity = 1.0f;
  int32_t mCompositeOrder = 0;
  int32_t mApplyMode = 0;        // the composite menu's numbering
  int32_t iLineKey = 0;
  int32_t iAreaKey = 0;
  int32_t iFill = 0;
  float mFreeze = 0.0f;          // seconds
  int32_t mLayerBorder = 0;      // an EdgeMap::Border item
  float mTimeSeconds = 0.0f;     // set by the filter
  float mTimeHostUnits = 0.0f;   // set by the filter
  float mThresholdCopy = 0.5f;
  float mImpulseLevel = 0.55f;   // on the edge map's scale
  float mImpulseBand = 0.1f;     // K, on the edge map's scale
  float mCycleSpread = 0.4f;
  int32_t mHighQuality = 0;
  float mFirstBlurX = 0.0f, mFirstBlurY = 0.0f;
  float mSecondBlurX = 0.0f, mSecondBlurY = 0.0f;
  int32_t mSeed = 0;
  bool mShowMap = false;
  // A copy of the alpha-info image, made for a line key.
  std::unique_ptr<PixWorld> mAlphaInfo;
  // Built by PrepFloat32Map; the renderer frees it.
  std::unique_ptr<Float32Map> mEdgeMap;
  int32_t mEdgeChannel = 3;
  // The chooser's weights for "Scale Amplitude"; not owned.
  const ChannelProcessMap* mChooserMap = nullptr;
  bool mChooserFlag = false;
  // The colours on the build's channel scale, for the line's colour in the integer builds.
  PixFloat mCenterLevels;
  PixFloat mOuterLevels;
};

}  // namespace WiggleEdgesFilterNS

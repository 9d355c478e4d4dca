// The per-frame record of the Razidiri Ruze renderer: the gradient's stops and radii in
// full-resolution square pixels as the renderer prepared them from the key frame, the chooser
// map the filter lends it, and the state of the blur pass being run.
#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"

class ChannelProcessMap;
class FilterShell;
class PixWorld;
class VariablePWBlur;

namespace GradientBlurFilterNS {

class GradientBlurParams : public BaseGenericXYParams {
 public:
  GradientBlurParams(FilterShell& filter, const PixWorld& destination);
  GradientBlurParams(Host* host, const PixWorld& destination);
  ~GradientBlurParams() override;
  GradientBlurParams(const GradientBlurParams&) = delete;
  GradientBlurParams& operator=(const GradientBlurParams&) = delete;

  float mStops[4] = {};       // along the gradient coordinate, ascending once prepared
  float mStopRadii[4] = {};   // the radius at each stop, in the stops' order
  float mOrigin[2] = {};      // x, y of Position 1 after the offset
  int32_t mGeometry = 0;      // 0 linear, else radial
  int32_t mLayerEdge = 0;     // 0 repeats the edge pixel, 1 transparent outside
  int32_t mInverse = 0;
  int32_t mMatte = 0;
  int32_t mKey = 0;
  int32_t mQuality = 0;       // 0 Fast, 1 Standard, else Best
  float mDirSin = 0.0f;       // the linear axis's direction (0 for radial)
  float mDirCos = 0.0f;
  float mEase = 0.0f;         // -1 .. 1
  float mMaxRadius = 0.0f;
  float mPassScale = 1.0f;    // radius factor of the pass being run
  float mSegmentScales[3] = {};
  bool mBlurAlpha = false;
  bool mApplyMatte = false;   // the pass being run writes the matte or key
  const VariablePWBlur* mBlur = nullptr;  // tables of the pass being run
  int32_t mCycle = 0;         // 0 None, 1 Mirror, 2 Repeat
  float mPhase = 0.0f;        // a gradient distance once prepared
  float mStretch = 1.0f;
  float mSpan = 0.0f;
  float mSpanScale = 0.0f;
  // Set by the filter: the chooser's weights, not owned, for the two items that read them.
  const ChannelProcessMap* mChooserMap = nullptr;
  bool mUseChooserMap = false;  // "Replace Geometry"
  bool mMultiplyBlur = false;   // "Multiply Blur Amount"
  int32_t mPreviewMode = 0;     // 0 Off, 1 "View Gradient", 2 "Mask Gradient"
};

}  // namespace GradientBlurFilterNS

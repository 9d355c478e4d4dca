// The lit bas-relief: a height map out of one channel of the source (or the chooser's matte),
// blurred into a bevel; per pixel a surface normal from the neighbouring heights and a view
// term, coloured from five face colours by its direction and tilt, with up to two spotlights
// on a sphere of directions and a "Reflections" gain; then a cutoff alpha with the source
// optionally added back, and an optional softening of that alpha.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"
#include "image/render/SharedRowStrips.h"
#include "pixelops/floatmap/Float32Map.h"

class ChannelProcessMap;

namespace ThreeDReliefFilterNS {

// Entries of a spotlight's focus table: (i / 50)^focus for i = 0..50.
inline constexpr int kFocusEntries = 51;

struct Spotlight {
  float red = 0.0f, green = 0.0f, blue = 0.0f;
  float size = 0.0f, inverseSize = 0.0f;
  float focus = 1.0f;
  float intensity = 0.0f;
  float azimuth = 0.0f, elevation = 0.0f;  // radians, about the frame centre
  float a = 0.0f, e = 0.0f, q = 0.0f;      // sphere coordinates: turns, turns, arc factor
  std::array<float, kFocusEntries> table{};
  bool on = false;
};

// Gets the scratch of "Soften Alpha": `count` alpha values (a few rows for each job); false
// when the memory cannot be had. Replaceable so a test can refuse it.
using SoftenScratchAllocator = bool (*)(std::unique_ptr<float[]>& plane, size_t count);
extern SoftenScratchAllocator gSoftenScratchAllocator;

class ThreeDReliefRenderer : public BaseKRVDistortionRenderer {
 public:
  // Source and destination are distinct images of one size; the map may be null.
  ThreeDReliefRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                       ChannelProcessMap* chooserMap);
  ~ThreeDReliefRenderer() override;

  // Builds the height map and runs the lighting and alpha passes over the destination.
  // Throws the allocator's exception for a map, LException for a softening scratch image.
  void Render();

  // The lighting pass of one row, followed by its alpha pass (the alpha pass reads and writes
  // only its own row).
  void RenderLine(uint32_t line) override;
  // Pass 1: the alpha pass of one row.
  void RenderLine(uint32_t line, uint32_t pass) override;
  virtual void RenderLineAlphaAndOriginal(uint32_t line);
  // One job with "Soften Alpha" or the smoothing left to the jobs: it takes short strips of
  // rows in turn from a shared count until none is left, so a job that starts late or runs
  // slowly takes fewer. In each strip each map row is smoothed, each row lit, its alpha passed
  // and softened as soon as the rows around it have theirs. The alpha of the rows just outside
  // the strip (one per softening) is worked out again from the map and the source, so no job
  // waits for another and the result does not depend on where the strips end.
  void RenderStrip(ShortRect& strip, uint32_t pass, KRVRenderLineSequence* job) override;

  // The focus exponent of a focus item (the manual focus in percent for "Manual").
  static float FocusExponent(int32_t item, float manualPercent);
  // The light's value for a normal at sphere coordinates (a, e, q), before its intensity.
  static float SpotValue(const Spotlight& light, float a, float e, float q);

  ChannelProcessMap* mChooser = nullptr;
  float mResolution = 1.0f;  // the frame's area relative to 720 x 486, as a length ratio
  float mBevel = 0.0f;
  float mHeightScale = 0.0f;
  float mViewDistance = 1.0f;  // the view term's divisor; mViewFactor is its inverse
  float mViewFactor = 0.0f;
  int mSamples = 1;
  float mSampleWeight = 1.0f;
  float mReflections = 1.0f;
  float mAddOriginal = 0.0f;
  int32_t mAddOriginalStep = 0;  // in 1024ths
  bool mAddsOriginal = false;
  float mCutoff = 0.0f;
  Float32MapChannel mChannel = kFloatMapLuminance;
  PixFloat mTop{}, mBottom{}, mFront{}, mLeft{}, mRight{};
  // Left, Bottom, Right, Top, Left, Left: the side colours by quarter turn of the normal.
  std::array<PixFloat, 6> mSides{};
  Spotlight mLights[2];
  bool mAnyLightOn = false;
  int32_t mChooserMode = 4;
  bool mSpotsByChooser = false;
  float mUx = 1.0f, mUy = 1.0f, mSx = 1.0f, mSy = 1.0f;

  // The height map the passes read (after blur, smoothing and weighting); where the lighting
  // jobs smooth their rows as they go, the whole smoothed map is made on the first call.
  const Float32Map* CurrentMap() const;

 private:
  // With fuseSmoothing the five-point smoothing may be left to the lighting jobs.
  void BuildHeightMap(bool fuseSmoothing);
  void MakeSmoothedMap() const;
  // Lights row y from the map rows above, at and below it.
  void LightRow(int y, const float* up, const float* at, const float* down);
  // The alpha pass's alpha from the lit alpha (the unscaled height) and the source's alpha.
  BuildTraits::Channel PassedAlpha(BuildTraits::Channel lit, BuildTraits::Channel source) const;
  // Row y's alpha after the alpha pass, worked out from its map row and the source alone.
  void PassedAlphaRow(int y, const float* map, float* alpha) const;
  // One "Soften Alpha" pass over row y from the rows above, at and below it: the 3 x 3
  // weighted alpha into the destination's alpha when `to` is null, else into `to`. onGrid: the
  // float build's alphas are the passed 0 and 1 or a pass's results from them (see
  // SoftenRowValues).
  void SoftenRow(int y, const float* const from[3], float* to, bool onGrid) const;
  // Rows top .. bottom - 1 of RenderStrip through one job's window rows; false once the host
  // asks to stop.
  bool RenderRows(int top, int bottom, float* window);

  int mSoftenPasses = 0;
  // Per job: three rows each of alpha, of the first softening (with two) and of the smoothed map.
  std::unique_ptr<float[]> mWindows;
  size_t mWindowValues = 0;
  SharedRowStrips mStrips;  // the strips the jobs take

  std::unique_ptr<Float32Map> mExtracted;
  std::vector<Float32MapRowAlpha> mRowAlpha;  // the source rows' alpha ranges, where the extraction noted them
  mutable std::unique_ptr<Float32Map> mSmoothed;
  bool mFusedSmoothing = false;
  Float32Map* mCurrent = nullptr;
};

}  // namespace ThreeDReliefFilterNS

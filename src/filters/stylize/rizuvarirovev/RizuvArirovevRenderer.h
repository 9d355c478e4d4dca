// Averages up to 50 displaced copies of the source per pixel: the copies sit around a circle
// from a start angle, each with its own angle and distance (jittered by two seeded
// generators), weighted by their alpha, optionally with the undisplaced pixel as one more
// layer, the resulting opacity optionally boosted.
#pragma once

#include <cstdint>

#include "filters/stylize/rizuvarirovev/LayerSums.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevParams.h"
#include "resample/area/TranslatedBoxRow.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace RizuvArirovevFilterNS {

using arearesample::TranslatedBoxRow;

class RizuvArirovevRenderer : public BaseKRVDistortionRenderer {
 public:
  // The chooser map is kept by the base; this renderer never reads it.
  RizuvArirovevRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                        ChannelProcessMap* chooserMap);

  // A copy of the source when the radius is 0, else every line.
  void Render();
  void RenderLine(uint32_t line) override;

  bool mPassThrough = false;
  uint32_t mCopies = 0;
  bool mIncludeOriginal = false;
  uint32_t mLayerCount = 0;  // divisor of the output alpha
  float mLayerWeight = 0.0f;
  float mStartAngle = 0.0f;  // radians
  float mCos[kMaxCopies] = {};
  float mSin[kMaxCopies] = {};
  float mRadius[kMaxCopies] = {};  // full-resolution square pixels
  bool mBoostAlpha = false;
  float mAlphaBoost = 1.0f;
  // The integer builds' boost: alpha x mIntegerBoost >> 8.
  int64_t mIntegerBoost = 256;
  // Best quality forms the boxes wholly inside the source from their four pixels; off, every
  // sample goes through the resampler (the same pixels, the slower way).
  bool mDirectTaps = true;

  // Pixels whose sums one line keeps at a time.
  static constexpr int kChunk = 256;

 private:
  using Sums = LayerSums<kChunk>;

  // One copy's best-quality samples of the pixels [first, end) added to their sums (index 0
  // is pixel first's), where the copy's boxes on this line lie on two source rows.
  void AddDirectCopy(const TranslatedBoxRow& boxes, float offset, int first, int end, Sums& sums) const;
  // The pixels [first, end) of the line from their sums.
  void Output(const Sums& sums, int first, int end, Pix* out) const;
  Pix OutputPixel(const Sums& sums, int i) const;
};

}  // namespace RizuvArirovevFilterNS

#pragma once

#include "resample/area/BaseResample.h"
#include "resample/area/LayerTransparency.h"

// The point sampler of the suite: the exact area average of the source under a rectangular
// footprint centred on any position, with whatever lies outside the source counted as
// transparent, so mapped edges come out anti-aliased and minified images do not alias up
// to a footprint of 16 x 16 pixels.
//
// Built on the host thread before a render; ResamplePix only reads, so one resampler serves
// all worker threads of the render at once.
class AreaResample : public BaseResample {
 public:
  static constexpr float kLargestHalfSize = 8.0f;
  // A source with at least this percentage of sampled pixels transparent is sampled sparsely.
  static constexpr float kSparsePercentage = 20.0f;
  static constexpr int kSurveySamples = 500;

  // Without skipSurvey, the source's transparency is surveyed to choose the sparse mode.
  AreaResample(Host* host, const PixWorld& source, bool skipSurvey);
  ~AreaResample() override;

  // The area-weighted pixel of [x − halfWidth, x + halfWidth] x [y − halfHeight, y + halfHeight]
  // in source pixels (pixel (c, r) covers [c, c + 1) x [r, r + 1)). Half-sizes above 8 count
  // as 8; positions far outside, or not numbers, give transparent. out is always written:
  // straight colour, alpha at most full.
  void ResamplePix(float x, float y, float halfWidth, float halfHeight, Pix& out) const;

  LayerTransparency GetSamplingMode() const { return mMode; }

 private:
  bool ProbeFindsNothing(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;

  LayerTransparency mMode = kLayerNormal;
};

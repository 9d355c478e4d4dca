#pragma once

#include <cstdint>

#if defined(__SSE4_1__)
#include <immintrin.h>
#endif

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
  // straight colour, alpha at most full. Inline: a renderer calls it for every destination
  // pixel, and sizes that do not change along a line are then limited once.
  void ResamplePix(float x, float y, float halfWidth, float halfHeight, Pix& out) const;

  // ResamplePix(x[i], y[i], 0, 0, out[i]) for i in [0, count): the one-pixel boxes centred on
  // the positions, the same pixels bit for bit, for renderers that work out a run of positions
  // first. A box inside the source is the area-weighted sum of 2 x 2 pixels, which the float
  // build mixes with AVX2 where the processor has it; other boxes take ResamplePix.
  void ResampleUnitBoxes(const float* x, const float* y, int count, Pix* out) const;

  LayerTransparency GetSamplingMode() const { return mMode; }

 private:
  bool ProbeFindsNothing(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  // ResampleUnitBoxes' leading whole eights, eight positions at a time (the float build with
  // AVX2); answers how many it did.
  int ResampleUnitBoxEights(const float* x, const float* y, int count, Pix* out) const;

  LayerTransparency mMode = kLayerNormal;
};

namespace arearesample {

// Positions are held within ±2^29 (two million pixels, far outside any image) so that the
// footprint arithmetic never leaves 32 bits; a position that is not a number goes far left.
constexpr float kPositionLimit = 536870912.0f;

// The four edges in 1/256 pixel, truncated toward zero: x0, x1, y0, y1.
inline void ToFixed(float x0, float x1, float y0, float y1, int32_t out[4]) {
#if defined(__SSE4_1__)
  __m128 scaled = _mm_mul_ps(_mm_setr_ps(x0, x1, y0, y1), _mm_set1_ps(256.0f));
  // max takes its second operand for a NaN, so a NaN edge goes far left.
  scaled = _mm_max_ps(scaled, _mm_set1_ps(-kPositionLimit));
  scaled = _mm_min_ps(scaled, _mm_set1_ps(kPositionLimit));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_cvttps_epi32(scaled));
#else
  const float edges[4] = {x0, x1, y0, y1};
  for (int i = 0; i < 4; ++i) {
    const float scaled = edges[i] * 256.0f;
    if (!(scaled > -kPositionLimit)) out[i] = -static_cast<int32_t>(kPositionLimit);
    else if (scaled >= kPositionLimit) out[i] = static_cast<int32_t>(kPositionLimit);
    else out[i] = static_cast<int32_t>(scaled);
  }
#endif
}

inline float LimitHalfSize(float half) {
  half = half > 0.0f ? half : 0.0f;  // also a NaN
  return half < AreaResample::kLargestHalfSize ? half : AreaResample::kLargestHalfSize;
}

}  // namespace arearesample

[[gnu::always_inline]] inline void AreaResample::ResamplePix(float x, float y, float halfWidth, float halfHeight,
                                                             Pix& out) const {
#if defined(__SSE4_1__)
  // The edges (x − halfWidth, x + halfWidth, y − halfHeight, y + halfHeight) in one vector.
  // max takes its second operand for a NaN, so a half-size that is not a number counts as 0.
  __m128 half = _mm_max_ps(_mm_setr_ps(halfWidth, halfWidth, halfHeight, halfHeight), _mm_setzero_ps());
  half = _mm_min_ps(half, _mm_set1_ps(kLargestHalfSize));
  const __m128 edges = _mm_add_ps(_mm_setr_ps(x, x, y, y), _mm_xor_ps(half, _mm_setr_ps(-0.0f, 0.0f, -0.0f, 0.0f)));
  // An edge too far off to convert, or not a number, converts to the lowest integer, far left
  // or far above: the footprint misses the source as anywhere that far off, and the sums never
  // see such edges (ToFixed's limit is not needed here).
  const __m128i fixed = _mm_cvttps_epi32(_mm_mul_ps(edges, _mm_set1_ps(256.0f)));
  if (mMode == kLayerSparse && ProbeFindsNothing(_mm_cvtsi128_si32(fixed), _mm_extract_epi32(fixed, 1),
                                                 _mm_extract_epi32(fixed, 2), _mm_extract_epi32(fixed, 3))) {
    out = Pix::Transparent;
    return;
  }
  MixFootprintEdges(fixed, out);
#else
  halfWidth = arearesample::LimitHalfSize(halfWidth);
  halfHeight = arearesample::LimitHalfSize(halfHeight);
  int32_t fixed[4];
  arearesample::ToFixed(x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight, fixed);
  const int32_t x0 = fixed[0], x1 = fixed[1], y0 = fixed[2], y1 = fixed[3];
  if (mMode == kLayerSparse && ProbeFindsNothing(x0, x1, y0, y1)) {
    out = Pix::Transparent;
    return;
  }
  out = MixFootprint(x0, x1, y0, y1);
#endif
}

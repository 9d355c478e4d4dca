#include "resample/area/AreaResample.h"

#include <cstdint>

#if defined(__SSE4_1__)
#include <immintrin.h>
#endif

#include "image/PixWorld.h"
#include "resample/area/TransparencySurvey.h"

namespace {

// Positions are held within ±2^29 (two million pixels, far outside any image) so that the
// footprint arithmetic never leaves 32 bits; a position that is not a number goes far left.
constexpr float kPositionLimit = 536870912.0f;

// The four edges in 1/256 pixel, truncated toward zero: x0, x1, y0, y1.
void ToFixed(const float edges[4], int32_t out[4]) {
#if defined(__SSE4_1__)
  __m128 scaled = _mm_mul_ps(_mm_loadu_ps(edges), _mm_set1_ps(256.0f));
  // max takes its second operand for a NaN, so a NaN edge goes far left.
  scaled = _mm_max_ps(scaled, _mm_set1_ps(-kPositionLimit));
  scaled = _mm_min_ps(scaled, _mm_set1_ps(kPositionLimit));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_cvttps_epi32(scaled));
#else
  for (int i = 0; i < 4; ++i) {
    const float scaled = edges[i] * 256.0f;
    if (!(scaled > -kPositionLimit)) out[i] = -static_cast<int32_t>(kPositionLimit);
    else if (scaled >= kPositionLimit) out[i] = static_cast<int32_t>(kPositionLimit);
    else out[i] = static_cast<int32_t>(scaled);
  }
#endif
}

float LimitHalfSize(float half) {
  half = half > 0.0f ? half : 0.0f;  // also a NaN
  return half < AreaResample::kLargestHalfSize ? half : AreaResample::kLargestHalfSize;
}

}  // namespace

AreaResample::AreaResample(Host* host, const PixWorld& source, bool skipSurvey)
    : BaseResample(host, &source, nullptr, true, static_cast<uint32_t>(source.GetWidth() > 0 ? source.GetWidth() : 0)) {
  if (skipSurvey) return;
  if (const TransparentPercentageFunction survey = GetTransparentPercentageFunction()) {
    if (survey(source, kSurveySamples) >= kSparsePercentage) mMode = kLayerSparse;
  }
}

AreaResample::~AreaResample() = default;

// The four corners, then the centre, of the footprint before widening; true when none of
// them inside the image has alpha.
bool AreaResample::ProbeFindsNothing(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  const AlphaProbe& probe = *mAlphaProbe;
  const int32_t c0 = x0 / 256, c1 = x1 / 256, r0 = y0 / 256, r1 = y1 / 256;
  if (r0 >= probe.Height() || c0 >= probe.Width() || r1 < 0 || c1 < 0) return true;
  const int32_t corners[4][2] = {{r0, c0}, {r0, c1}, {r1, c0}, {r1, c1}};
  for (const auto& rc : corners) {
    if (probe.Contains(rc[0], rc[1]) && probe.IsNotTransparent(rc[0], rc[1])) return false;
  }
  const int32_t row = (r0 + r1) >> 1, column = (c0 + c1) >> 1;
  return !probe.Contains(row, column) || !probe.IsNotTransparent(row, column);
}

void AreaResample::ResamplePix(float x, float y, float halfWidth, float halfHeight, Pix& out) const {
  halfWidth = LimitHalfSize(halfWidth);
  halfHeight = LimitHalfSize(halfHeight);
  const float edges[4] = {x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight};
  int32_t fixed[4];
  ToFixed(edges, fixed);
  const int32_t x0 = fixed[0], x1 = fixed[1], y0 = fixed[2], y1 = fixed[3];
  if (mMode == kLayerSparse && ProbeFindsNothing(x0, x1, y0, y1)) {
    out = Pix::Transparent;
    return;
  }
  out = MixFootprint(x0, x1, y0, y1);
}

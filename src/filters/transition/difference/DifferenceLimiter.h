// The difference limiter of "KRV Difference Blend" and "KRV Difference Wipe": an upper image B
// keeps its colour where it differs from the lower image A by no more than a limit, falls back
// toward A up to an outer limit set by the slope, and is A beyond it; per colour channel or on
// the summed difference. B's transparency mixes it toward A, and B takes A's alpha.
#pragma once

#include <cstdint>

#include "image/render/SimpleMPRenderer.h"

class Host;
class PixWorld;

// How differences are measured.
enum LimitMode : int32_t {
  kLimitRGBIndependent = 0,  // each colour channel on its own
  kLimitRGBCombined = 1,     // the sum of the three channel differences
};

// Below this limit B becomes a copy of A.
inline constexpr float kLeastDifferenceLimit = 0.00001f;

// The limit (8-bit units, 0..255 per channel) after the stretch of the top of the range: above
// 0.85 of 255 it grows so that 255 passes every difference.
float StretchedDifferenceLimit(float limit);

// Inner and outer limits of one pass as fractions of white, three times the channel limits in
// combined mode.
struct DifferenceLimits {
  float inner = 0.0f;
  float outer = 0.0f;
};
// limit in 8-bit units (after the stretch), slope 0..1: the fall-off from the inner to the
// outer limit has the angle slope × 90°; slope 1 or more falls back at once.
DifferenceLimits DifferenceLimitsOf(float limit, float slope, LimitMode mode);

// The limiter's lines: B changed in place, A read; both of one size. With an upper image apart,
// B is written from it instead (the same pixels as limiting a copy of it in place).
class MixPixMapsTDSRenderer : public SimpleMPRenderer {
 public:
  MixPixMapsTDSRenderer(const PixWorld& a, const PixWorld& b, float limit, float slope, LimitMode mode, Host* host,
                        const PixWorld* upper = nullptr);
  void RenderLine(uint32_t line) override;
  using SimpleMPRenderer::RenderLine;
  // Every line of B; true when the render was stopped.
  bool Render();

  const PixWorld* mUpper;  // B's pixels before the limiter
  float mLimit;  // L, a fraction of white
  float mOuter;  // O ≥ L
  bool mCombined;
};

// B limited against A in place; limit in 8-bit units, slope 0..1. A limit below
// kLeastDifferenceLimit (or not a number) copies A into B.
void MixPixMapsThresholdDeviationSlope(const PixWorld& a, const PixWorld& b, float limit, float slope, LimitMode mode,
                                       Host* host);
// The same with B's pixels read from `upper` and the result written to `out` (which may be
// `upper`): no copy of the upper image first.
void MixPixMapsThresholdDeviationSlope(const PixWorld& a, const PixWorld& upper, const PixWorld& out, float limit,
                                       float slope, LimitMode mode, Host* host);

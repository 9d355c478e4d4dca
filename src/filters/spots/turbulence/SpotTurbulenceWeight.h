// How much of the displacement a point receives from its signed distance d to the spot's
// outline: 1 inside the border band, 0 beyond it, a ramp across it. A band narrower than a
// pixel ramps by the distance itself (1 / b would make it a step). A distance or weight that
// is not finite weighs 0, so a damaged spot never reaches the sample positions.
#pragma once

#include <cmath>
#include <cstdint>

namespace SpotTurbulenceFilterNS {

// Border positions: 0 Inside, 2 Outside, anything else Centered (the filter's only one).
inline bool IsCenteredBorder(int32_t borderPosition) { return borderPosition != 0 && borderPosition != 2; }

struct SpotBand {
  float lo = 0.0f;
  float hi = 0.0f;
  float inverseWidth = 1.0f;

  SpotBand(float borderWidth, int32_t borderPosition) {
    if (borderPosition == 0) {
      lo = -borderWidth;
    } else if (!IsCenteredBorder(borderPosition)) {
      hi = borderWidth;
    } else {
      lo = -borderWidth * 0.5f;
      hi = borderWidth * 0.5f;
    }
    inverseWidth = borderWidth < 1.0f ? 1.0f : 1.0f / (borderWidth + 1e-9f);
  }

  float Weight(float d) const {
    if (!std::isfinite(d)) return 0.0f;
    if (d < lo) return 1.0f;
    if (d > hi) return 0.0f;
    const float w = std::fabs(d - hi) * inverseWidth;
    return std::isfinite(w) ? w : 0.0f;
  }
};

}  // namespace SpotTurbulenceFilterNS

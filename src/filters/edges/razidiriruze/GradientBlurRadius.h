// Where a pixel lies along the gradient and the blur radius there: the coordinate from the
// geometry (or from the chooser's weight), folded by the cycle, and the radius eased between
// the two stops around it. A coordinate or stop that is not a number gives the radius 0.
#pragma once

#include "filters/edges/common/RampStops.h"
#include "filters/edges/razidiriruze/GradientBlurParams.h"
#include "platform/math/Easing.h"

namespace GradientBlurFilterNS {

// Spans and segments shorter than this count as empty.
inline constexpr float kShortestSpan = edgeramp::kShortestSpan;

class GradientRadius {
 public:
  explicit GradientRadius(const GradientBlurParams& params);

  // The folded gradient coordinate of render pixel (x, y), w its chooser weight 0 .. 1.
  float Coordinate(int x, int y, float w) const;
  // The radius at coordinate t, in full-resolution square pixels; 0 where it is undefined.
  float At(float t) const;
  // The radius of each pixel 0 .. width-1 of row y before inversion and the chooser's
  // multiplication.
  void Row(int y, int width, float* radii) const;

 private:
  float Fold(float t) const;

  const GradientBlurParams& mParams;
  EaseInOutCubic mEase;
};

}  // namespace GradientBlurFilterNS

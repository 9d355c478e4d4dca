#pragma once

#include "pixelops/varblur/VariablePWBlur.h"

// Tent averages from doubly integrated tables. Integrated twice in doubles the sums grow to
// about (W H)^2 / 4 and lose the low bits at the far corner of a large frame; in the
// fixed-point tables the tent stencil's result is exact whatever the wrapped intermediates.
class VariablePWTriangleBlur : public VariablePWBlur {
 public:
  // The tables keep one more cell of margin: the pads are max radius + 3.
  VariablePWTriangleBlur(PassProgress* progress, const PixWorld& image, int maxRadiusX, int maxRadiusY,
                         int transparentEdges);
  ~VariablePWTriangleBlur() override;

  void initialize() override;
  // A separable tent of half-widths f = min(rx + 1, pad - 1) and g = min(ry + 1, pad - 1);
  // negative radii count as 0, so radius 0 is the pixel itself.
  PixFloat getBlurInt(int x, int y, int rx, int ry) const override;
};

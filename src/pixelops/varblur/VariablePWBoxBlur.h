#pragma once

#include "pixelops/varblur/VariablePWBlur.h"

// Box averages from one summed-area table (interleaved per cell: alpha, a x r, a x g, a x b).
class VariablePWBoxBlur : public VariablePWBlur {
 public:
  VariablePWBoxBlur(PassProgress* progress, const PixWorld& image, int maxRadiusX, int maxRadiusY,
                    int transparentEdges);
  ~VariablePWBoxBlur() override;

  void initialize() override;
  // Radii limited to 0 .. pad - 1: the mean over (2 rx + 1) x (2 ry + 1) pixels.
  PixFloat getBlurInt(int x, int y, int rx, int ry) const override;
};

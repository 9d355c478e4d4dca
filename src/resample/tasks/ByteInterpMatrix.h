#pragma once

#include <cstdint>

// Four bilinear weights of a sub-pixel offset: w0 upper left, w1 upper right, w2 lower left,
// w3 lower right, with the column and row sums. Fractions in the float build, 1/256 units
// adding up to exactly 256 in the integer builds.
struct ByteInterpMatrix {
#if defined(KRV_BUILD_FLOAT)
  using Weight = float;
#else
  using Weight = int32_t;
#endif
  Weight w0 = 0, w1 = 0, w2 = 0, w3 = 0;
  Weight left = 0, right = 0, upper = 0, lower = 0;

  // fx, fy: the horizontal and vertical fraction (0 to 1) of the position inside the cell;
  // a negative one (above -1) puts the position before the upper left, and the weights
  // extrapolate.
  void ComputeMatrix(float fx, float fy);
};

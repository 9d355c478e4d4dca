#pragma once

// The bend a blur amount takes before it becomes a triangle radius (the blur family, the slow
// noise, the edge filters' maps): quadratic up to 1.5, then five straight pieces, continuous
// at every break. Each piece is worked out in double
// precision from the single-precision amount and rounded to single precision.
//
// Non-finite amounts pass through as they are (NaN stays NaN, +inf stays +inf; -inf lands on
// the quadratic piece and becomes +inf): the blur passes decide what such a radius does, so
// nothing here turns one into an integer.
enum class BlurCurveForm {
  kDoubleSquare,  // the square and the differences in double precision
  kFloatSquare,   // the square and the differences a - 20, a - 10, a - 5, a - 3 in single precision
};

float BlurAmountCurve(float amount, BlurCurveForm form = BlurCurveForm::kDoubleSquare);

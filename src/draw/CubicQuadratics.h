// A cubic as a run of quadratics: only on-curve points and quadratic controls are packed.
#pragma once

#include <cstdint>

#include "draw/FixedTypes.h"

// How many quadratics stand for the cubic: the cube root of its bend |p3 − p0 + 3(p1 − p2)|
// over a tolerance of 5% of half the L1 length of its control polygon, at least 1; 0 when that
// half length is 0 (only the end point is packed).
int32_t CountQuadratics(const TCubic& cubic);

// The controls of the `count` quadratics that follow the cubic over equal steps of its
// parameter; the joints between them are the midpoints of neighbouring controls. Each control
// is (B(t0) + B(t1)) / 2 + (B′(t0) − B′(t1))·h / 4 for the step [t0, t1] of width h, in Fixed
// with Fract factors; sums are 64-bit and each control is pinned to the Fixed range.
void CubicQuadraticControls(const TCubic& cubic, int32_t count, FixedPoint* controls);

// The cubic from p0 to p3 that `count` (≥ 1) quadratics with the given controls approximate:
// the degree elevation of a single quadratic, else a least-squares fit. False when the cubic's
// own quadratics stray from the controls by more than a pixel (the sums of the distances per
// axis, combined).
bool RecoverCubic(FixedPoint p0, const FixedPoint* controls, int32_t count, FixedPoint p3, TCubic* cubic);

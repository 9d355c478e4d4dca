#pragma once

// Small numeric helpers: array quantising for blur kernels, array mixing, Newton's method
// for cubics and aspect correction of angles.

// Among the entries not yet used whose value is at most 1e20, takes the smallest (the lowest
// index among equals), marks it used and returns it; 1e20 when there is none.
float GetSmallestUnused(float* values, bool* used, int count);

// Replaces each value by the nearest multiple of step (halves away from zero). A step
// below 1 leaves the values alone.
void QuantizeArray(int* values, int count, int step);

// Quantises percentages 0..100 to 100 / stepPercent + 1 levels read from the array itself.
void QuantizeArraySelf(int* values, int count, int stepPercent);

// The array at |position|, linearly interpolated between neighbouring entries and truncated.
// Positions past the last entry (and beyond the integer range) read the last entry; a
// position that is not a number reads entry 0; an empty array gives 0.
int InterpolateArrayValue(const int* values, float position, int count);

// out[i] = (1 − t)·a[i] + t·b[i].
void MixArrays256(const float* a, const float* b, float* out, int count, float t);
// The integer builds' form: out[i] = ((256 − t)·a[i] + t·b[i]) >> 8 with t in 0..256.
void MixArrays256(const int* a, const int* b, int* out, int count, int t);

// Pushes two equal values apart (first up, second down) by a doubling step until they
// differ. A zero or non-finite step starts from the smallest normal float instead, so the
// loop always ends.
void SeparateFloats(float& first, float& second, float step);

// A root of a·x³ + b·x² + c·x + d by Newton's method from start, ending when a step moves x
// by less than tolerance, after 102 steps, or where the derivative vanishes; the last x.
double SolveCubicNewtonRaphson(double a, double b, double c, double d, double start,
                               double tolerance);

// Corrects an angle in degrees for a pixel aspect ratio:
// θ ← θ − atan(tan θ) + atan(tan θ / aspect), in degrees.
void CorrectAngleForAspect(float& degrees, float aspect);

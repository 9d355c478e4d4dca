#pragma once

// Small functions the convolution engines share.

// Four float accumulators: alpha and three alpha-weighted colours.
struct Pix128 {
  float alpha, red, green, blue;
};

// table[i] for d = i - centre: the integer part of bias³d³ + 256 + bias·d, limited to
// 1 .. 512 (256 is the neutral weight).
void ComputeBlurBiasLookupTable(float bias, int centre, int count, int* table);
// A sum of 0 becomes 1, so normalising by it never divides by zero.
void CorrectSum(int& sum, int unused);
// Sets count accumulators to zero.
void ClearLine(Pix128* line, int count);

// The normalisation state of the one-dimensional engine: a multiply and shift in place of a
// division by the kernel's sum, when the rounding error stays small enough.
struct Convolution {
  float factor = 0.0f;
  float divisor = 1.0f;
  bool factorUsable = true;
  float remainderError = 0.0f;
  bool highPrecision = false;
  int shift = 16;
  int one = 1;

  // shift = 31 - n with high precision, else 16; factor = 2^shift / divisor (a divisor of 0
  // counts as 1); unusable when (2^shift - factor × divisor) × n exceeds 2^shift.
  void ComputeInsideFactor(int divisor, int n);
};

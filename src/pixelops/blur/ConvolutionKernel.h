#pragma once

#include <vector>

// An integer kernel of at most 3999 taps, symmetric around its centre.
struct ConvolutionKernel {
  static constexpr int kMaxHalf = 2000;
  static constexpr int kMaxTaps = 2 * kMaxHalf - 1;

  ConvolutionKernel() : weights(kMaxTaps, 0) {}
  virtual ~ConvolutionKernel() = default;

  std::vector<int> weights;
  int length = 0;  // 2 × half - 1; 0 for an empty kernel
  int half = 0;    // taps from the centre outward, the centre included
  int centre = 0;  // (length - 1) / 2
  int offset = 0;  // subtracted from tap positions by the engines
  int sum = 0;
  int absoluteSum = 0;
  bool nonNegative = true;
  bool built = false;
};

// The limits a kernel keeps to: half no more than width / 2 - 1 nor height / 2 - 1 of the
// source when it has an image.
struct KernelLimits {
  bool hasImage = false;
  long width = 0, height = 0;
};

// A Gaussian profile, w[i] = integer part of exp(-i² / 2σ²) × scale down to the first weight
// below threshold, optionally skewed, quantised to multiples of step, limited and mirrored.
// A sigma of 0 (or not finite) gives the single centre tap.
void MakeGaussianKernel(ConvolutionKernel& kernel, float sigma, float skew, float scale, float threshold,
                        int quantisationStep, const KernelLimits& limits);

// The spread blur's staircase: a Gaussian-like profile (shape 0) or exp(-i^p / 2r^p) with
// p = shape / 100 + 2, turned into 100 / divisor levels. A radius of 0 gives an empty kernel.
void MakeSpreadKernel(ConvolutionKernel& kernel, float radius, float skew, float shape, float scale,
                      float threshold, int qualityDivisor, const KernelLimits& limits);

// The spread blur's centre weight for a quality divisor.
float SpreadScaleForDivisor(int divisor);

/*
 * Builds the integer taps of a blur kernel from a one-sided profile and mirrors them into a
 * symmetric kernel. Both builders clear the kernel, then sample, skew, quantise, trim and limit
 * the profile before finishing it. Until the finishing step weights[0] is the centre tap and half
 * counts the weights in use; afterwards the centre sits at index half - 1.
 */
#include "pixelops/blur/ConvolutionKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/NumericUtilities.h"

namespace {

// Weights of the profile up to the first (after the centre) below threshold; the count.
template <typename Profile>
int SampleProfile(ConvolutionKernel& k, float scale, float threshold, Profile&& profile) {
  // A Gaussian with sigma 1, scale 100 and threshold 1 gives 100, 60, 13, 1 and then 0, so the
  // count is 4. A weight is compared after its fraction is cut off, and the centre never ends the
  // profile.
  for (int i = 0; i < ConvolutionKernel::kMaxHalf; ++i) {
    const float v = profile(i) * scale;
    // Converting NaN or an out-of-range float to int is undefined, hence the test and the clamp
    // first.
    k.weights[size_t(i)] = std::isfinite(v) ? int(std::clamp(v, -2.0e9f, 2.0e9f)) : 0;
    if (i > 0 && float(k.weights[size_t(i)]) < threshold) return i;
  }
  return ConvolutionKernel::kMaxHalf;
}

void Skew(ConvolutionKernel& k, float skew) {
  if (skew == 0.0f || k.half <= 0) return;
  // Reads go to a copy because the weights are overwritten in turn. With half 5 and skew 0.5 the
  // positions are 2, 1, 0, 1, 2, which moves the peak to index 2.
  const std::vector<int> profile(k.weights.begin(), k.weights.begin() + k.half);
  for (int j = 0; j < k.half; ++j) {
    const float position = std::fabs(float(j) - float(k.half - 1) * skew);
    k.weights[size_t(j)] = InterpolateArrayValue(profile.data(), position, k.half);
  }
}

void DropTrailingZeros(ConvolutionKernel& k) {
  while (k.half > 0 && k.weights[size_t(k.half - 1)] == 0) --k.half;
}

void Limit(ConvolutionKernel& k, const KernelLimits& limits) {
  if (!limits.hasImage) return;
  k.half = int(std::min<long>(k.half, limits.width / 2 - 1));
  k.half = int(std::min<long>(k.half, limits.height / 2 - 1));
  k.half = std::max(k.half, 1);
}

// Mirrors the profile around the centre tap and totals it.
void Finish(ConvolutionKernel& k) {
  k.length = k.half > 0 ? 2 * k.half - 1 : 0;
  const std::vector<int> profile(k.weights.begin(), k.weights.begin() + k.half);
  std::fill(k.weights.begin(), k.weights.end(), 0);
  // The profile 100, 60, 13, 1 becomes 1, 13, 60, 100, 60, 13, 1, with length 7, centre 3 and sum
  // 248.
  for (int i = 0; i < k.half; ++i) k.weights[size_t(k.half - 1 - i)] = k.weights[size_t(k.half - 1 + i)] = profile[size_t(i)];
  long long sum = 0, absolute = 0;
  k.nonNegative = true;
  for (int i = 0; i < k.length; ++i) {
    sum += k.weights[size_t(i)];
    absolute += std::llabs(k.weights[size_t(i)]);
    if (k.weights[size_t(i)] < 0) k.nonNegative = false;
  }
  if (sum < 0) {
    for (int i = 0; i < k.length; ++i) k.weights[size_t(i)] = -k.weights[size_t(i)];
    sum = -sum;
  }
  k.sum = int(std::min<long long>(sum, INT32_MAX));
  k.absoluteSum = int(std::min<long long>(absolute, INT32_MAX));
  k.centre = (k.length - 1) / 2;
}

void Start(ConvolutionKernel& k) {
  k.built = true;
  k.sum = 0;
  k.offset = 0;
  std::fill(k.weights.begin(), k.weights.end(), 0);
}

}  // namespace

void MakeGaussianKernel(ConvolutionKernel& k, float sigma, float skew, float scale, float threshold,
                        int quantisationStep, const KernelLimits& limits) {
  Start(k);
  if (sigma == 0.0f || !std::isfinite(sigma)) {
    k.weights[0] = int(scale);
    k.half = 1;
  } else {
    const float twoSigmaSquared = 2.0f * sigma * sigma;
    k.half = SampleProfile(k, scale, threshold, [&](int i) { return std::exp(-float(i * i) / twoSigmaSquared); });
  }
  Skew(k, skew);
  QuantizeArray(k.weights.data(), k.half, quantisationStep);
  DropTrailingZeros(k);
  Limit(k, limits);
  // Limit returns early without an image, so a profile quantised down to nothing needs this to
  // keep one tap.
  k.half = std::max(k.half, 1);
  Finish(k);
}

void MakeSpreadKernel(ConvolutionKernel& k, float radius, float skew, float shape, float scale, float threshold,
                      int qualityDivisor, const KernelLimits& limits) {
  Start(k);
  if (radius == 0.0f || !std::isfinite(radius)) {
    k.half = k.length = k.centre = 0;
    k.absoluteSum = 0;
    k.nonNegative = true;
    return;
  }
  if (shape == 0.0f) {
    const float twoRSquared = 2.0f * radius * radius;
    k.half = SampleProfile(k, scale, threshold, [&](int i) { return std::exp(-float(i * i) / twoRSquared); });
  } else {
    const double p = double(shape) * 0.01 + 2.0;
    // The absolute radius keeps pow from giving NaN for a negative base with a fractional
    // exponent. At i = |radius| the profile's exponent is -1/2 whatever p is.
    const float twoRp = float(2.0 * std::pow(double(std::fabs(radius)), p));
    k.half = SampleProfile(k, scale, threshold,
                           [&](int i) { return std::exp(-float(std::pow(double(i), p)) / twoRp); });
  }
  Skew(k, skew);
  if (qualityDivisor >= 1) QuantizeArraySelf(k.weights.data(), k.half, qualityDivisor);
  DropTrailingZeros(k);
  Limit(k, limits);
  Finish(k);
}

float SpreadScaleForDivisor(int divisor) {
  if (divisor > 49) return 20.0f;
  if (divisor > 19) return 30.0f;
  if (divisor > 4) return 50.0f;
  return 100.0f;
}

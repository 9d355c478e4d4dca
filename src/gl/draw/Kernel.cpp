/*
 * Builds one-dimensional filter weights in an array that the kernel object owns. A constructor
 * first sizes the array from the requested size, then writes the weights directly or computes raw
 * doubles and lets Normalise scale them to sum 1. A failed allocation leaves weights null and
 * count 0, and the constructors return early on it.
 */
#include "gl/draw/Kernel.h"

#include <cmath>
#include <new>
#include <vector>

namespace OGL_KRV6_AE {

double Kernel::UsableSize(float size) {
  // The finite test comes first because a NaN would pass the comparison with 1.
  if (!std::isfinite(size) || size < 1.0f) return 1.0;
  return size > float(kMaxTaps) ? double(kMaxTaps) : double(size);
}

std::int32_t Kernel::TapCount(float size) {
  // The | 1 makes an even count odd so that a middle tap exists: size 3.2 gives 4, then 5.
  // kMaxTaps is odd itself, so the limit holds.
  return std::int32_t(std::ceil(UsableSize(size))) | 1;
}

bool Kernel::Resize(float size) {
  Finalize();
  const std::int32_t n = TapCount(size);
  weights = new (std::nothrow) float[std::size_t(n)];
  if (weights == nullptr) return false;
  count = n;
  return true;
}

void Kernel::Finalize() {
  delete[] weights;
  weights = nullptr;
  count = 0;
}

void Kernel::SingleTap() {
  if (!Resize(1.0f)) return;
  weights[0] = 1.0f;
}

void Kernel::Normalise(const double* raw) {
  double sum = 0;
  for (std::int32_t i = 0; i < count; ++i) sum += raw[i];
  // Written as !(sum > 0) to reject zero and negative sums alike. SingleTap reallocates weights
  // and sets count to 1, so raw must never point into weights.
  if (!std::isfinite(sum) || !(sum > 0)) {
    SingleTap();
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) weights[i] = float(raw[i] / sum);
}

PascalKernel::PascalKernel(float size, int ones) {
  if (!Resize(size)) return;
  const std::int32_t n = count;
  const double ceiling = std::ceil(UsableSize(size));
  std::int32_t k = std::int32_t(ceiling) - 1;
  // k stays at or below n - 1, so at least one step follows and the last tap gets a value. Size 5
  // with 3 ones goes 1 1 1, then 1 2 2 1, then 1 3 4 3 1, divided by 12.
  if (ones < k) k = ones;
  if (k < 1) k = 1;
  if (n == 1) {
    weights[0] = 1.0f;
    return;
  }
  // The row is built in place; each step adds an entry to its right neighbour from the step's
  // position down. The row is halved after each step, which is exact and keeps long rows
  // finite; the normalisation takes the scale out again.
  std::vector<double> row(std::size_t(n), 0.0);
  for (std::int32_t i = 0; i < k; ++i) row[std::size_t(i)] = 1.0;
  for (std::int32_t s = k; s <= n - 1; ++s) {
    // Runs downwards so that the left neighbour still holds the previous row's value.
    for (std::int32_t p = s; p >= 1; --p) row[std::size_t(p)] += row[std::size_t(p - 1)];
    for (std::int32_t p = 0; p <= s; ++p) row[std::size_t(p)] *= 0.5;
  }
  Normalise(row.data());
}

BoxKernel::BoxKernel(float size) {
  if (!Resize(size)) return;
  const double s = UsableSize(size);
  const std::int32_t n = count;
  for (std::int32_t i = 0; i < n; ++i) weights[i] = float(1.0 / s);
  if (double(n) != s) {
    // The ends share what the inner taps leave, so the sum is 1 without Normalise. Size 4 has 5
    // taps: three of 0.25 and two ends of (1 - 0.5) / 4 = 0.125.
    const double end = (1.0 - (double(n) - s) / 2.0) / s;
    weights[0] = float(end);
    weights[n - 1] = float(end);
  }
}

TriangleKernel::TriangleKernel(float size) {
  if (!Resize(size)) return;
  const double half = UsableSize(size) / 2.0;
  std::vector<double> raw(static_cast<std::size_t>(count));
  // Size 1 gives a raw value of 0 at its only tap; Normalise answers the zero sum with the single
  // tap.
  for (std::int32_t i = 0; i < count; ++i) raw[std::size_t(i)] = 1.0 - std::fabs(half - double(i)) / half;
  Normalise(raw.data());
}

GaussianKernel::GaussianKernel(float size, float sigma) {
  if (!Resize(size)) return;
  const double half = UsableSize(size) / 2.0;
  const double s2 = double(sigma) * double(sigma);
  std::vector<double> raw(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const double d = (double(i) - double(count - 1) / 2.0) / half;
    // The square root factor is the same for each tap and cancels in Normalise. A sigma of 0 makes
    // the middle tap 0 / 0, and the NaN sum ends in the single tap.
    raw[std::size_t(i)] = std::exp(-d * d / (2.0 * s2)) / std::sqrt(2.0 * s2 * 3.1415927);
  }
  Normalise(raw.data());
}

namespace {

double Sinc(double x) {
  if (x == 0) return 1.0;
  const double px = 3.14159265358979323846 * x;
  return std::sin(px) / px;
}

double Lanczos(double x, double lobes) { return std::fabs(x) < lobes ? Sinc(x) * Sinc(x / lobes) : 0.0; }

double Cubic(double x, double b, double c) {
  x = std::fabs(x);
  if (x < 1)
    return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2)
    return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
  return 0;
}

}  // namespace

void Kernel::FillInterpolation(float taps, double (*filter)(double)) {
  if (!Resize(taps)) return;
  std::vector<double> raw(static_cast<std::size_t>(count));
  // Five taps sample the filter at -1, -0.5, 0, 0.5 and 1. Catmull-Rom gives 0, 0.5625, 1, 0.5625,
  // 0 there, which is then divided by 2.125.
  for (std::int32_t i = 0; i < count; ++i) raw[std::size_t(i)] = filter((double(i) - double(count - 1) / 2.0) / 2.0);
  Normalise(raw.data());
}

Lanczos3Kernel::Lanczos3Kernel() { FillInterpolation(5, [](double x) { return Lanczos(x, 3); }); }
Lanczos2Kernel::Lanczos2Kernel() { FillInterpolation(3, [](double x) { return Lanczos(x, 2); }); }
BSplineKernel::BSplineKernel() { FillInterpolation(5, [](double x) { return Cubic(x, 1, 0); }); }
MitchellKernel::MitchellKernel() {
  FillInterpolation(5, [](double x) { return Cubic(x, 1.0 / 3, 1.0 / 3); });
}
CatmulKernel::CatmulKernel() { FillInterpolation(5, [](double x) { return Cubic(x, 0, 0.5); }); }

}  // namespace OGL_KRV6_AE

#pragma once

#include <cstdint>

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// A one-dimensional kernel of float weights, centred on its middle tap: tap i has the offset
// i - (count - 1) / 2 pixels. A size gives the odd tap count ceil(size) | 1; a size that is not
// finite or below 1 gives the single tap, and no kernel has more than kMaxTaps taps (enough to
// reach every pixel of the largest image).
class KRV_GL_EXPORT Kernel {
 public:
  static constexpr std::int32_t kMaxTaps = 2 * 16383 + 1;

  Kernel() = default;
  ~Kernel() { Finalize(); }
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;

  // Frees the weights and allocates the taps of the size, not initialised; answers whether
  // the allocation succeeded (count stays 0 otherwise).
  bool Resize(float size);
  void Check() const {}
  void Finalize();

  // The tap count of a size.
  static std::int32_t TapCount(float size);
  // The size a kernel is built from: 1 for a size not finite or below 1, at most kMaxTaps.
  static double UsableSize(float size);

  float* weights = nullptr;
  std::int32_t count = 0;

 protected:
  // The single weight 1.
  void SingleTap();
  // Divides by the sum; a sum that is not finite and positive gives the single tap.
  void Normalise(const double* raw);
  // The taps of the filter at half-pixel steps around the middle, normalised.
  void FillInterpolation(float taps, double (*filter)(double));
};

// Binomial weights built from a start row of min(ceil(size) - 1, ones) ones (at least one).
class KRV_GL_EXPORT PascalKernel : public Kernel {
 public:
  PascalKernel(float size, int ones);
};

// Equal taps with fractional ends, divided by the size.
class KRV_GL_EXPORT BoxKernel : public Kernel {
 public:
  explicit BoxKernel(float size);
};

// 1 - |size / 2 - i| / (size / 2), in double precision, normalised; not clamped at 0.
class KRV_GL_EXPORT TriangleKernel : public Kernel {
 public:
  explicit TriangleKernel(float size);
};

// exp(-d^2 / (2 sigma^2)) with d the tap's offset in units of half the size, normalised.
class KRV_GL_EXPORT GaussianKernel : public Kernel {
 public:
  GaussianKernel(float size, float sigma);
};

// The interpolation filters at half-pixel steps: weight i = f((i - (n - 1) / 2) / 2),
// normalised. Five taps, three for Lanczos2.
class KRV_GL_EXPORT Lanczos3Kernel : public Kernel {
 public:
  Lanczos3Kernel();
};
class KRV_GL_EXPORT Lanczos2Kernel : public Kernel {
 public:
  Lanczos2Kernel();
};
// Cubic B-spline (B = 1, C = 0).
class KRV_GL_EXPORT BSplineKernel : public Kernel {
 public:
  BSplineKernel();
};
// Mitchell-Netravali with B = C = 1/3.
class KRV_GL_EXPORT MitchellKernel : public Kernel {
 public:
  MitchellKernel();
};
// Catmull-Rom (B = 0, C = 1/2).
class KRV_GL_EXPORT CatmulKernel : public Kernel {
 public:
  CatmulKernel();
};

}  // namespace OGL_KRV6_AE

/*
 * Computes escape results for a run of pixels in one row, using the kernel the caller names.
 * EscapeRow sends the work to the scalar loop or to the four- or eight-lane templates, and each
 * path then picks the iteration by fractal type. A type outside 0 to 5 leaves the output
 * untouched.
 */
#include "filters/stylize/fractal/FractalEscape.h"

#include <immintrin.h>

#include "filters/stylize/fractal/FractalEscapeLanes.h"
#include "platform/cpu/CpuFeatures.h"

namespace FractalFilterNS {

// In FractalEscapeAvx2.cpp.
void EscapeRowLanes8(const EscapeSetup& setup, int32_t y, int32_t x0, int32_t count, Escape* out);

namespace {

struct Lanes4 {
  typedef float V __attribute__((vector_size(16)));
  typedef int32_t M __attribute__((vector_size(16)));
  static constexpr int kWidth = 4;
  // Lane masks are all ones or all zeros, so the collected sign bits are non-zero while at least
  // one pixel is still iterating.
  [[gnu::always_inline]] static bool Any(M m) { return _mm_movemask_ps((__m128)m) != 0; }
};

template <int Type>
void ScalarRow(const EscapeSetup& s, float ci, int32_t x0, int32_t count, Escape* out) {
  for (int32_t i = 0; i < count; ++i)
    out[i] = escape::Run<Type>(s.left + s.stepX * float(x0 + i), ci, s.seedReal, s.seedImaginary, s.detail);
}

void EscapeRowScalar(const EscapeSetup& s, int32_t y, int32_t x0, int32_t count, Escape* out) {
  const float ci = s.top + s.stepY * float(y);
  switch (s.type) {
    case 0: ScalarRow<0>(s, ci, x0, count, out); break;
    case 1: ScalarRow<1>(s, ci, x0, count, out); break;
    case 2: ScalarRow<2>(s, ci, x0, count, out); break;
    case 3: ScalarRow<3>(s, ci, x0, count, out); break;
    case 4: ScalarRow<4>(s, ci, x0, count, out); break;
    case 5: ScalarRow<5>(s, ci, x0, count, out); break;
    default: break;
  }
}

}  // namespace

EscapeKernel BestEscapeKernel() { return CpuHasAvx2() ? EscapeKernel::kLanes8 : EscapeKernel::kLanes4; }

void EscapeRow(EscapeKernel kernel, const EscapeSetup& setup, int32_t y, int32_t x0, int32_t count, Escape* out) {
  switch (kernel) {
    case EscapeKernel::kScalar: EscapeRowScalar(setup, y, x0, count, out); break;
    case EscapeKernel::kLanes4: escape::EscapeRowLanes<Lanes4>(setup, y, x0, count, out); break;
    case EscapeKernel::kLanes8:
      // The processor is asked again because a caller may name this kernel without going through
      // BestEscapeKernel; four lanes then give the same results.
      if (CpuHasAvx2()) EscapeRowLanes8(setup, y, x0, count, out);
      else escape::EscapeRowLanes<Lanes4>(setup, y, x0, count, out);
      break;
  }
}

}  // namespace FractalFilterNS

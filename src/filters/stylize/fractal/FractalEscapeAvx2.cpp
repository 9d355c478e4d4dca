// The escape iteration eight pixels at a time, compiled for AVX2 (without fused multiply-adds)
// and chosen only where the processor has it.
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "filters/stylize/fractal/FractalEscape.h"

#include "platform/cpu/Avx2Begin.h"

#include "filters/stylize/fractal/FractalEscapeLanes.h"

namespace FractalFilterNS {

namespace {

struct Lanes8 {
  typedef float V __attribute__((vector_size(32)));
  typedef int32_t M __attribute__((vector_size(32)));
  static constexpr int kWidth = 8;
  [[gnu::always_inline]] static bool Any(M m) { return _mm256_movemask_ps((__m256)m) != 0; }
};

}  // namespace

void EscapeRowLanes8(const EscapeSetup& setup, int32_t y, int32_t x0, int32_t count, Escape* out) {
  escape::EscapeRowLanes<Lanes8>(setup, y, x0, count, out);
}

}  // namespace FractalFilterNS

#include "platform/cpu/Avx2End.h"

// The escape-time iteration of the six fractal types, in single precision: from z = c the
// type's step is applied until |z|² reaches 4 (or is not a number) or the step limit is done.
// A pixel's result is n (the steps done + 1), its squared modulus q after the last step and q'
// before it. The same steps serve one pixel (float) or several side by side (vectors of
// floats): every lane does exactly the operations of the single pixel, in the same order.
#pragma once

#include <cstdint>

namespace FractalFilterNS {

struct Escape {
  int32_t n = 1;
  float q = 0.0f;
  float qPrevious = 0.0f;
};

// The row-independent parts of the iteration.
struct EscapeSetup {
  int32_t type = 0;    // "Type" item 0 to 5
  int32_t detail = 0;  // the step limit; below 1 no step is done
  float left = 0.0f, top = 0.0f, stepX = 0.0f, stepY = 0.0f;
  float seedReal = 0.0f, seedImaginary = 0.0f;
};

namespace escape {

// One step of type `Type` on z = (x, y); F is float or a vector of floats. Complex products
// are (a, b)(c, d) = (ac − bd, ad + bc), z² = (x² − y², 2xy); Lambda multiplies k × z first.
template <int Type, class F>
[[gnu::always_inline]] inline void Step(F& x, F& y, const F& cr, const F& ci, const F& kr, const F& ki) {
  if constexpr (Type <= 3) {
    // The Mandelbrot types add c, the Julia types k.
    const F& ar = Type < 2 ? cr : kr;
    const F& ai = Type < 2 ? ci : ki;
    if constexpr (Type == 0 || Type == 2) {
      const F nx = x * x - y * y + ar;
      y = 2.0f * x * y + ai;
      x = nx;
    } else {
      const F sx = x * x - y * y, sy = 2.0f * x * y;
      x = sx * sx - sy * sy + ar;
      y = 2.0f * sx * sy + ai;
    }
  } else if constexpr (Type == 4) {
    // (z − 1) k where Re z ≥ 0, (z + 1) k elsewhere: the shift is a select, so lanes agree.
    F shift;
    if constexpr (sizeof(F) == sizeof(float)) {
      shift = x >= 0.0f ? -1.0f : 1.0f;
    } else {
      using M = decltype(x >= x);
      const M right = x >= F{} + 0.0f;
      shift = (F)(((M)(F{} - 1.0f) & right) | ((M)(F{} + 1.0f) & ~right));
    }
    const F a = x + shift;
    x = a * kr - y * ki;
    y = a * ki + y * kr;
  } else {
    const F px = kr * x - ki * y, py = kr * y + ki * x;  // k × z
    const F ox = 1.0f - x, oy = F{} - y;                  // 1 − z
    x = px * ox - py * oy;
    y = px * oy + py * ox;
  }
}

// The iteration of one point c = (cr, ci).
template <int Type>
inline Escape Run(float cr, float ci, float kr, float ki, int32_t detail) {
  Escape e;
  if (detail < 1) return e;
  float x = cr, y = ci;
  for (int32_t k = 1;; ++k) {
    e.qPrevious = e.q;
    Step<Type>(x, y, cr, ci, kr, ki);
    e.n = k + 1;
    e.q = x * x + y * y;
    if (k >= detail || !(e.q < 4.0f)) break;
  }
  return e;
}

}  // namespace escape

// How a row's iterations run: one pixel at a time, or several at once on vector registers
// (4 lanes on the baseline, 8 where the processor has AVX2). All give the same results.
enum class EscapeKernel { kScalar, kLanes4, kLanes8 };

// The widest kernel the processor runs.
EscapeKernel BestEscapeKernel();

// The results of pixels x0 .. x0 + count − 1 of row y (count at most kEscapeChunk), each pixel
// at c = (left + stepX × x, top + stepY × y).
inline constexpr int kEscapeChunk = 64;
void EscapeRow(EscapeKernel kernel, const EscapeSetup& setup, int32_t y, int32_t x0, int32_t count, Escape* out);

}  // namespace FractalFilterNS

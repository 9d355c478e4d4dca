// The escape iteration on several pixels of a row at once. Ops names the vector types (V of
// floats, M of 32-bit integers, kWidth lanes) and Any (whether a mask has a lane set); each
// instruction set's file calls EscapeLanes from a function compiled for that set. A lane
// whose pixel has escaped keeps its n, q and q' while the others go on. A file for a wider
// instruction set includes this inside its target region (after <algorithm>, <cstdint> and
// FractalEscape.h), so the kernels take that target.
#pragma once

#include <algorithm>
#include <cstdint>

#include "filters/stylize/fractal/FractalEscape.h"

namespace FractalFilterNS::escape {

template <class V, class M>
[[gnu::always_inline]] inline V Select(M mask, V a, V b) {
  return (V)(((M)a & mask) | ((M)b & ~mask));
}

template <class Ops, int Type>
[[gnu::always_inline]] inline void EscapeLanes(const EscapeSetup& s, float ci, int32_t x0, int32_t count,
                                               Escape* out) {
  using V = typename Ops::V;
  using M = typename Ops::M;
  constexpr int kWidth = Ops::kWidth;
  const V kr = V{} + s.seedReal, ki = V{} + s.seedImaginary, civ = V{} + ci, four = V{} + 4.0f;
  for (int32_t g = 0; g < count; g += kWidth) {
    V xs;
    for (int l = 0; l < kWidth; ++l) xs[l] = float(x0 + g + l);
    const V cr = s.left + s.stepX * xs;
    V x = cr, y = civ, q = V{}, qp = V{};
    M n = M{} + 1;
    if (s.detail >= 1) {
      M active = M{} == M{};
      for (int32_t k = 1;; ++k) {
        qp = Select(active, q, qp);
        Step<Type>(x, y, cr, civ, kr, ki);
        const V nq = x * x + y * y;
        q = Select(active, nq, q);
        n = Select(active, M{} + (k + 1), n);
        active &= nq < four;
        if (k >= s.detail || !Ops::Any(active)) break;
      }
    }
    const int lanes = std::min<int32_t>(kWidth, count - g);
    for (int l = 0; l < lanes; ++l) out[g + l] = Escape{n[l], q[l], qp[l]};
  }
}

template <class Ops>
[[gnu::always_inline]] inline void EscapeRowLanes(const EscapeSetup& s, int32_t y, int32_t x0, int32_t count,
                                                  Escape* out) {
  const float ci = s.top + s.stepY * float(y);
  switch (s.type) {
    case 0: EscapeLanes<Ops, 0>(s, ci, x0, count, out); break;
    case 1: EscapeLanes<Ops, 1>(s, ci, x0, count, out); break;
    case 2: EscapeLanes<Ops, 2>(s, ci, x0, count, out); break;
    case 3: EscapeLanes<Ops, 3>(s, ci, x0, count, out); break;
    case 4: EscapeLanes<Ops, 4>(s, ci, x0, count, out); break;
    case 5: EscapeLanes<Ops, 5>(s, ci, x0, count, out); break;
    default: break;
  }
}

}  // namespace FractalFilterNS::escape

/*
 * Turns a row of matte pixels into weights with AVX2, and in the second entry point mixes a result
 * row through those weights in the same pass. Two switches, on the mode and then on the edge mode,
 * run once per call and pick a loop specialised for that pair. For each run of eight the loop
 * loads planes, takes one sample per pixel, maps it to weights and hands them to a callback that
 * stores, or stores and mixes. The count done travels back up to the caller, which carries on from
 * that pixel.
 */
#include "chooser/ChooserMatteWide.h"

#if defined(KRV_BUILD_FLOAT)

#include <immintrin.h>

#include <cstdint>

#include "image/PixelPlanes8.h"
#include "pixelops/mix/MixLine.h"
#include "platform/cpu/CpuFeatures.h"

namespace {

#include "platform/cpu/Avx2Begin.h"

// The edge modes, as the scalar forms decide: the first test that holds wins.
struct AboveHigh8 {
  // The ramp is computed for every lane and then overridden, so the last Pick has the highest
  // priority. With hi 0.5 and hiPlusS 0.75, a sample of 0.625 weighs 0.5. When hiPlusS equals hi
  // the division is by zero, but the two tests then cover every number, so no such quotient is
  // kept.
  static __m256 W(__m256 v, const MatteRange& r) {
    const __m256 hi = Splat(r.hi), hiPlusS = Splat(r.hiPlusS);
    const __m256 ramp = _mm256_div_ps(_mm256_sub_ps(v, hi), Splat(r.hiPlusS - r.hi));
    const __m256 w = Pick(ramp, _mm256_setzero_ps(), Cmp<_CMP_LE_OQ>(v, hi));
    return Pick(w, Splat(kMapCellFull), Cmp<_CMP_GT_OQ>(v, hiPlusS));
  }
};
struct UpToHigh8 {
  static __m256 W(__m256 v, const MatteRange& r) {
    const __m256 hi = Splat(r.hi);
    const __m256 ramp = _mm256_div_ps(_mm256_sub_ps(hi, v), Splat(r.hi - r.hiMinusS));
    const __m256 w = Pick(ramp, _mm256_setzero_ps(), Cmp<_CMP_GT_OQ>(v, hi));
    // Inclusive, unlike the test in AboveHigh8: with no softness a sample equal to hi weighs full
    // here and 0 there.
    return Pick(w, Splat(kMapCellFull), Cmp<_CMP_LE_OQ>(v, Splat(r.hiMinusS)));
  }
};
struct Inside8 {
  static __m256 W(__m256 v, const MatteRange& r) {
    const __m256 lo = Splat(r.lo), hi = Splat(r.hi);
    const __m256 rising = _mm256_div_ps(_mm256_sub_ps(v, lo), Splat(r.loPlusS - r.lo));
    const __m256 falling = _mm256_div_ps(_mm256_sub_ps(hi, v), Splat(r.hi - r.hiMinusS));
    // Each side of mid uses its own ramp. Where the ramps overlap, full is never reached: lo 0.25,
    // hi 0.75, mid 0.5 and a softness of 0.5 peak at 0.5.
    __m256 w = Pick(falling, rising, Cmp<_CMP_LT_OQ>(v, Splat(r.mid)));
    const __m256 full =
        _mm256_and_ps(Cmp<_CMP_GE_OQ>(v, Splat(r.loPlusS)), Cmp<_CMP_LE_OQ>(v, Splat(r.hiMinusS)));
    w = Pick(w, Splat(kMapCellFull), full);
    const __m256 none = _mm256_or_ps(Cmp<_CMP_GT_OQ>(v, hi), Cmp<_CMP_LT_OQ>(v, lo));
    return Pick(w, _mm256_setzero_ps(), none);
  }
};
struct Outside8 {
  static __m256 W(__m256 v, const MatteRange& r) {
    const __m256 lo = Splat(r.lo), hi = Splat(r.hi);
    const __m256 below = _mm256_div_ps(_mm256_sub_ps(lo, v), Splat(r.lo - r.loMinusS));
    const __m256 above = _mm256_div_ps(_mm256_sub_ps(v, hi), Splat(r.hiPlusS - r.hi));
    __m256 w = Pick(above, below, Cmp<_CMP_LT_OQ>(v, Splat(r.mid)));
    const __m256 full =
        _mm256_or_ps(Cmp<_CMP_LE_OQ>(v, Splat(r.loMinusS)), Cmp<_CMP_GE_OQ>(v, Splat(r.hiPlusS)));
    w = Pick(w, Splat(kMapCellFull), full);
    // Picked last so that it beats full: with no softness, a sample equal to lo or hi passes both
    // tests and must weigh 0.
    const __m256 none = _mm256_and_ps(Cmp<_CMP_GE_OQ>(v, lo), Cmp<_CMP_LE_OQ>(v, hi));
    return Pick(w, _mm256_setzero_ps(), none);
  }
};

// (red x 77 + green x 150 + blue x 29) / 256, summed left to right.
[[gnu::always_inline]] inline __m256 Luma8(const Planes8& s) {
  const __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(s.red, Splat(77.0f)), _mm256_mul_ps(s.green, Splat(150.0f))),
                                   _mm256_mul_ps(s.blue, Splat(29.0f)));
  // The three factors add up to 256, so a grey keeps its level. 1/256 is a power of two, which
  // makes this product round exactly as the division would.
  return _mm256_mul_ps(sum, Splat(0.00390625f));
}

// Each run of eight weights goes to use(x, weights).
template <typename Edge, typename Value, typename Use>
int Weigh8(const Pix* src, int n, const MatteRange& r, Value value, Use use) {
  int x = 0;
  // A row of 20 pixels stops at 16 and leaves the last four cells alone; fewer than eight pixels
  // give 0. The planes are loaded before use runs, so a matte that is also the result row is
  // weighed before it is overwritten.
  for (; x + 8 <= n; x += 8) use(x, Edge::W(value(LoadPlanes8(src + x)), r));
  return x;
}

template <typename Value, typename Use>
int WeighByEdge8(int32_t edgeMode, const Pix* src, int n, const MatteRange& r, Value value, Use use) {
  switch (edgeMode) {
    case PixelChooser::kEdgeAboveHigh: return Weigh8<AboveHigh8>(src, n, r, value, use);
    case PixelChooser::kEdgeUpToHigh: return Weigh8<UpToHigh8>(src, n, r, value, use);
    case PixelChooser::kEdgeInside: return Weigh8<Inside8>(src, n, r, value, use);
    // Any value other than the three above weighs as Outside8.
    default: return Weigh8<Outside8>(src, n, r, value, use);
  }
}

// The sample a mode weighs. Named members rather than lambdas: GCC compiles a lambda's body
// without the enclosing AVX2 target, which changes how it returns a vector.
struct LumaOf {
  [[gnu::always_inline]] __m256 operator()(const Planes8& s) const { return Luma8(s); }
};
template <__m256 Planes8::*kSample>
struct SampleOf {
  [[gnu::always_inline]] __m256 operator()(const Planes8& s) const { return s.*kSample; }
};

template <typename Use>
int Weigh(PixelChoice mode, int32_t edgeMode, const Pix* src, int n, const MatteRange& r, Use use) {
  switch (mode) {
    case kChooseLuma: return WeighByEdge8(edgeMode, src, n, r, LumaOf{}, use);
    case kChooseRed: return WeighByEdge8(edgeMode, src, n, r, SampleOf<&Planes8::red>{}, use);
    case kChooseGreen: return WeighByEdge8(edgeMode, src, n, r, SampleOf<&Planes8::green>{}, use);
    case kChooseBlue: return WeighByEdge8(edgeMode, src, n, r, SampleOf<&Planes8::blue>{}, use);
    case kChooseAlpha: return WeighByEdge8(edgeMode, src, n, r, SampleOf<&Planes8::alpha>{}, use);
    // No pixel is touched, and the 0 leaves the whole row to the caller.
    default: return 0;
  }
}

int WeighOnly(PixelChoice mode, int32_t edgeMode, const Pix* src, MapCell* out, int n, const MatteRange& r) {
  return Weigh(mode, edgeMode, src, n, r, [out](int x, __m256 w) { _mm256_storeu_ps(out + x, w); });
}

// Pixels x .. x + 7 of r mixed toward s by the weights, two pixels to a vector:
// s + (r - s) x w per sample, as MixLine::Normalize; without alpha the result's alpha stays.
[[gnu::always_inline]] inline void Mix8(const Pix* s, Pix* r, __m256 w, bool alpha) {
  for (int pair = 0; pair < 4; ++pair) {
    // Repeats each pixel's weight over its four samples: pair 1 picks weights 2, 2, 2, 2, 3, 3, 3,
    // 3.
    const __m256i lanes = _mm256_setr_epi32(2 * pair, 2 * pair, 2 * pair, 2 * pair, 2 * pair + 1, 2 * pair + 1,
                                            2 * pair + 1, 2 * pair + 1);
    const __m256 wp = _mm256_permutevar8x32_ps(w, lanes);
    const __m256 sv = _mm256_loadu_ps(&s[2 * pair].alpha), rv = _mm256_loadu_ps(&r[2 * pair].alpha);
    __m256 mixed = _mm256_add_ps(sv, _mm256_mul_ps(_mm256_sub_ps(rv, sv), wp));
    // Bits 0 and 4 are the alpha lanes of the two pixels, since the loads start at alpha; those
    // keep the result's own value.
    if (!alpha) mixed = _mm256_blend_ps(mixed, rv, 0x11);
    _mm256_storeu_ps(&r[2 * pair].alpha, mixed);
  }
}

int WeighAndMix(PixelChoice mode, int32_t edgeMode, const Pix* matte, const Pix* s, Pix* r, MapCell* out, int n,
                const MatteRange& range, MixLine::Weighting mix) {
  const __m256 k = Splat(mix.keep);
  // Nothing reads the weights back while mixing: a row that starts on a vector boundary
  // streams them past the cache.
  if ((reinterpret_cast<uintptr_t>(out) & 31) == 0) {
    auto use = [=](int x, __m256 w) {
      // Faults on an address that is not 32-byte aligned; steps of eight floats keep the alignment
      // tested above.
      _mm256_stream_ps(out + x, w);
      // Only the mix is scaled by keep, the map holds the plain weight: w 0.5 with keep 0.5 stores
      // 0.5 and mixes by 0.25.
      Mix8(s + x, r + x, _mm256_mul_ps(w, k), mix.alpha);
    };
    const int done = Weigh(mode, edgeMode, matte, n, range, use);
    // Streamed stores are weakly ordered. The fence makes the weights visible before any later
    // store, such as the row flag RenderStrip sets; without it another thread could see the flag
    // first.
    _mm_sfence();
    return done;
  }
  auto use = [=](int x, __m256 w) {
    _mm256_storeu_ps(out + x, w);
    Mix8(s + x, r + x, _mm256_mul_ps(w, k), mix.alpha);
  };
  return Weigh(mode, edgeMode, matte, n, range, use);
}

#include "platform/cpu/Avx2End.h"

}  // namespace

int WeighMatteRowWide(PixelChoice mode, int32_t edgeMode, const Pix* src, MapCell* out, int n,
                      const MatteRange& range) {
  // Tested before any AVX2 instruction can run; on other processors 0 sends the whole row to the
  // scalar path.
  return CpuHasAvx2() ? WeighOnly(mode, edgeMode, src, out, n, range) : 0;
}

int WeighAndMixRowWide(PixelChoice mode, int32_t edgeMode, const Pix* matte, const Pix* source, Pix* result,
                       MapCell* out, int n, const MatteRange& range, MixAmount amount) {
  return CpuHasAvx2() ? WeighAndMix(mode, edgeMode, matte, source, result, out, n, range, MixLine::WeightingOf(amount))
                      : 0;
}

#else

// With 0 pixels done, callers need no build switch of their own: MakeAndMixRow then weighs and
// mixes from column 0.
int WeighMatteRowWide(PixelChoice, int32_t, const Pix*, MapCell*, int, const MatteRange&) { return 0; }
int WeighAndMixRowWide(PixelChoice, int32_t, const Pix*, const Pix*, Pix*, MapCell*, int, const MatteRange&,
                       MixAmount) {
  return 0;
}

#endif

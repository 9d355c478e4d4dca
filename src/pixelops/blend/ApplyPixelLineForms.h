/*
 * Runs one blend mode over a line of pixels: in place, into another line, faded by an amount, or
 * with a constant colour weighted per pixel. The entry functions at the end drop empty lines,
 * bring the mode into range and make one indirect call into kLoops. The loop behind it works
 * through BlendModePixel::Apply, a row kernel or a direct mix. The loops keep no state of their
 * own; what carries over from pixel to pixel is rand, so the visiting order decides which pixel
 * gets which draw.
 */
#pragma once

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "pixelops/blend/ApplyPixelHue.h"
#include "pixelops/blend/BlendModePixel.h"
#include "pixelops/blend/ChannelRowKernels.h"
#include "pixelops/blend/FloatRowKernels.h"
#include "pixelops/blend/RowStreaming.h"

// The four line forms of the blend modes, written once over the pixel type. The mode is
// chosen once per line through a table of per-mode loops; each loop has the mode's pixel
// code inlined. Forms with an amount or weights use BlendMath<P>::Amount (1.0 in the float
// build, 256 in the 8-bit build, 32768 in the 16-bit build = full).
namespace ApplyPixelLineForms {

template <typename P>
using AmountOf = typename BlendMath<P>::Amount;

// A mode that mixes the colour (or the top) straight in: the line kernels do nothing else
// for it in the weighted forms.
constexpr bool MixesPlainColour(int m) {
  // The range goes by the numbers of the constants: a mode numbered inside it is mixed plainly in
  // the weighted forms, even one such as kApplyChannelNearerMid that compares channels in the
  // two-line form.
  return ApplyModeGroups::LeavesTop(m) || (m >= kApplyChannelNearerMid && m <= kApplyBoostBias);
}

// Modes with a float row kernel in this pixel type.
template <typename P, int M>
inline constexpr bool kFloatRow = std::is_same_v<P, PixFloat> && FloatRowKernels::kHasRowKernel<M>;

template <typename P, int M>
void TwoLine(const P* bottom, P* top, int count, StdRand& rand) {
  // The row kernels are called without rand, so a mode that draws from it has to stay on the
  // per-pixel loop.
  if constexpr (kFloatRow<P, M>) {
    FloatRowKernels::Apply<M, false>(bottom, top, top, count);
  } else if constexpr (ChannelRowKernels::kHasRowKernel<P, M>) {
    ChannelRowKernels::Apply<P, M>(bottom, top, top, count);
  } else {
    for (int i = 0; i < count; ++i) BlendModePixel::Apply<P, M>(bottom[i], top[i], rand);
  }
}

// The same reading the top from one line and writing another: no copy of the top first.
template <typename P, int M>
void TwoLineTo(const P* bottom, const P* top, P* out, int count, StdRand& rand) {
  if constexpr (kFloatRow<P, M>) {
    FloatRowKernels::Apply<M, false>(bottom, top, out, count);
  } else if constexpr (ChannelRowKernels::kHasRowKernel<P, M>) {
    ChannelRowKernels::Apply<P, M>(bottom, top, out, count);
  } else {
    for (int i = 0; i < count; ++i) {
      // Apply overwrites its top argument, so it gets a copy; out[i] is stored after both inputs
      // are read, which lets out be either input line.
      P t = top[i];
      BlendModePixel::Apply<P, M>(bottom[i], t, rand);
      out[i] = t;
    }
  }
}

// The same with the result written past the cache: straight from the float row kernels,
// through a chunk that stays in the first-level cache otherwise.
template <typename P, int M>
void TwoLineStreamed(const P* bottom, const P* top, P* out, int count, StdRand& rand) {
  if constexpr (kFloatRow<P, M>) {
    FloatRowKernels::Apply<M, true>(bottom, top, out, count);
  } else {
    constexpr int kChunkPixels = int(4096 / sizeof(P));
    P chunk[kChunkPixels];
    // With 16-byte pixels a chunk holds 256, so a line of 600 goes out as 256, 256 and 88. Chunks
    // run left to right, which keeps the draws from rand in the order of TwoLineTo.
    for (int x0 = 0; x0 < count; x0 += kChunkPixels) {
      const int n = std::min(kChunkPixels, count - x0);
      TwoLineTo<P, M>(bottom + x0, top + x0, chunk, n, rand);
      RowStreaming::Store(out + x0, chunk, size_t(n) * sizeof(P), true);
    }
  }
}

// Writes the colours only; alpha is left to the caller. Each channel is read before it is written,
// so t may be the same pixel as from or to.
template <typename P>
inline void MixColours(P& t, const P& from, const P& to, AmountOf<P> a) {
  using Math = BlendMath<P>;
  t.red = Math::Mix(from.red, to.red, a);
  t.green = Math::Mix(from.green, to.green, a);
  t.blue = Math::Mix(from.blue, to.blue, a);
}

template <typename P, int M>
void WithAmount(const P* bottom, P* top, int count, AmountOf<P> amount, StdRand& rand) {
  using Math = BlendMath<P>;
  for (int i = 0; i < count; ++i) {
    const P& b = bottom[i];
    P& t = top[i];
    if constexpr (M == kApplyUnsharp) {
      Math::Unsharp(b, t, amount);
    } else if constexpr (ApplyModeGroups::LeavesTop(M)) {
      // The mode's result is the top itself, so only the fade is left: bottom 0.2, top 1.0 and
      // amount 0.25 give 0.4.
      MixColours(t, b, t, amount);
    } else if constexpr (ApplyModeGroups::ScalesTopAlpha(M)) {
      // The amount enters through the top's alpha before the mode runs; mixing the result as well
      // would apply it twice.
      t.alpha = Math::ScaleAlpha(t.alpha, amount);
      BlendModePixel::Apply<P, M>(b, t, rand);
    } else {
      P f = t;
      BlendModePixel::Apply<P, M>(b, f, rand);
      MixColours(t, b, f, amount);
      // Alpha comes whole from the mode's result, except in this mode, where it fades along with
      // the colours.
      if constexpr (M == kApplyAddPremultiplied) t.alpha = Math::Mix(b.alpha, f.alpha, amount);
      else t.alpha = f.alpha;
    }
  }
}

template <typename P, int M>
void WithColour(P* line, P colour, int count, AmountOf<P>* weights, StdRand& rand) {
  using Math = BlendMath<P>;
  for (int i = 0; i < count; ++i) {
    P& p = line[i];
    const AmountOf<P> w = weights[i];
    // A zero weight leaves the pixel and its weight alone and takes no draw from rand.
    if (w == 0) continue;
    if constexpr (M == kApplyAlphaSubtract) {
      p.alpha = Math::AlphaLess(p.alpha, w);
    } else if constexpr (M == kApplyAlphaAdd) {
      p.alpha = Math::AlphaMore(p.alpha, w);
    } else if constexpr (ApplyModeGroups::ScalesTopAlpha(M)) {
      const AmountOf<P> lw = Math::LimitWeight(w);
      weights[i] = lw;
      P top = colour;
      // The colour's own alpha gives way to the pixel's alpha times the weight. The result then
      // replaces the whole pixel, alpha included, with no further mix.
      top.alpha = Math::ScaleAlpha(p.alpha, lw);
      BlendModePixel::Apply<P, M>(p, top, rand);
      p = top;
    } else {
      const AmountOf<P> lw = Math::LimitWeight(w);
      weights[i] = lw;
      if constexpr (MixesPlainColour(M)) {
        MixColours(p, p, colour, lw);
      } else {
        P f = colour;
        f.alpha = p.alpha;
        // Hue in the integer builds has its own routine, which gets the colour first and the pixel
        // second, the reverse of Apply. WithAmbient has no such case.
        if constexpr (M == kApplyHue && PixelTraits<P>::kIsInteger) ApplyPixelHue(f, p);
        else BlendModePixel::Apply<P, M>(p, f, rand);
        MixColours(p, p, f, lw);
        if constexpr (M == kApplyAddPremultiplied) p.alpha = Math::Mix(p.alpha, f.alpha, lw);
      }
    }
  }
}

template <typename P, int M>
void WithAmbient(P* line, P colour, int count, AmountOf<P>* weights, int ambient, StdRand& rand) {
  using Math = BlendMath<P>;
  for (int i = 0; i < count; ++i) {
    P& p = line[i];
    const AmountOf<P> w = weights[i];
    if constexpr (M == kApplyAlphaSubtract || M == kApplyAlphaAdd) {
      // The alpha modes ignore the ambient level: an unweighted pixel stays as it is here, while
      // in the other modes it drops to its dimmed colours.
      if (w == 0) continue;
      if constexpr (M == kApplyAlphaSubtract) p.alpha = Math::AlphaLess(p.alpha, w);
      else p.alpha = Math::AlphaMore(p.alpha, w);
    } else {
      P dim = p;
      dim.red = Math::Ambient(p.red, ambient);
      dim.green = Math::Ambient(p.green, ambient);
      dim.blue = Math::Ambient(p.blue, ambient);
      if (w == 0) {
        p = dim;
        continue;
      }
      const AmountOf<P> lw = Math::LimitWeight(w);
      weights[i] = lw;
      P f = colour;
      if constexpr (!MixesPlainColour(M)) {
        f.alpha = p.alpha;
        // The mode sees the undimmed pixel; the dimmed one is only the start of the mix below. In
        // float, ambient 128 turns red 0.8 into 0.4, and a mode result of 1.0 at weight 0.25 gives
        // 0.4 + 0.6 x 0.25 = 0.55.
        BlendModePixel::Apply<P, M>(p, f, rand);
      }
      MixColours(p, dim, f, lw);
    }
  }
}

// Per-mode loop tables.
template <typename P>
using TwoLineFn = void (*)(const P*, P*, int, StdRand&);
template <typename P>
using TwoLineToFn = void (*)(const P*, const P*, P*, int, StdRand&);
template <typename P>
using AmountFn = void (*)(const P*, P*, int, AmountOf<P>, StdRand&);
template <typename P>
using ColourFn = void (*)(P*, P, int, AmountOf<P>*, StdRand&);
template <typename P>
using AmbientFn = void (*)(P*, P, int, AmountOf<P>*, int, StdRand&);

// Entry M of each array is the loop for mode M. A mode that has no branch in BlendModePixel::Apply
// and does not count as LeavesTop fails to compile.
template <typename P, std::size_t... M>
constexpr auto MakeTables(std::index_sequence<M...>) {
  struct Tables {
    std::array<TwoLineFn<P>, sizeof...(M)> twoLine;
    std::array<TwoLineToFn<P>, sizeof...(M)> twoLineTo;
    std::array<TwoLineToFn<P>, sizeof...(M)> twoLineStreamed;
    std::array<AmountFn<P>, sizeof...(M)> amount;
    std::array<ColourFn<P>, sizeof...(M)> colour;
    std::array<AmbientFn<P>, sizeof...(M)> ambient;
  };
  return Tables{{&TwoLine<P, int(M)>...}, {&TwoLineTo<P, int(M)>...},
                {&TwoLineStreamed<P, int(M)>...}, {&WithAmount<P, int(M)>...}, {&WithColour<P, int(M)>...},
                {&WithAmbient<P, int(M)>...}};
}

template <typename P>
inline constexpr auto kLoops = MakeTables<P>(std::make_index_sequence<kApplyModeCount>{});

// Modes outside 0..48 behave as Normal.
constexpr int Known(int mode) { return ApplyModeGroups::IsKnown(mode) ? mode : kApplyNormal; }

template <typename P>
void ApplyLine(const P* bottom, P* top, int count, int mode, StdRand& rand) {
  if (count <= 0 || !ApplyModeGroups::IsKnown(mode)) return;
  kLoops<P>.twoLine[mode](bottom, top, count, rand);
}

// Modes outside 0..48 copy the top.
template <typename P>
void ApplyLineTo(const P* bottom, const P* top, P* out, int count, int mode, StdRand& rand) {
  if (count <= 0) return;
  kLoops<P>.twoLineTo[Known(mode)](bottom, top, out, count, rand);
}

// The same written past the cache.
template <typename P>
void ApplyLineStreamed(const P* bottom, const P* top, P* out, int count, int mode, StdRand& rand) {
  if (count <= 0) return;
  kLoops<P>.twoLineStreamed[Known(mode)](bottom, top, out, count, rand);
}

template <typename P>
void ApplyLine(const P* bottom, P* top, int count, AmountOf<P> amount, int mode, StdRand& rand) {
  if (count <= 0) return;
  mode = Known(mode);
  // At full amount no fade is left, so the plain loop serves. Unsharp is excepted because its
  // two-line form is a bare difference and does not sharpen.
  if (amount == BlendMath<P>::kAmountFull && mode != kApplyUnsharp) {
    kLoops<P>.twoLine[mode](bottom, top, count, rand);
    return;
  }
  kLoops<P>.amount[mode](bottom, top, count, amount, rand);
}

template <typename P>
void ApplyColourLine(P* line, P colour, int count, AmountOf<P>* weights, int mode, StdRand& rand) {
  if (count <= 0) return;
  kLoops<P>.colour[Known(mode)](line, colour, count, weights, rand);
}

template <typename P>
void ApplyAmbientLine(P* line, P colour, int count, AmountOf<P>* weights, int mode, int ambient, StdRand& rand) {
  if (count <= 0) return;
  // At 256 nothing is dimmed and the colour form takes over, with its own handling of modes that
  // scale the top's alpha.
  if (ambient == 256) {
    ApplyColourLine(line, colour, count, weights, mode, rand);
    return;
  }
  kLoops<P>.ambient[Known(mode)](line, colour, count, weights, ambient, rand);
}

}  // namespace ApplyPixelLineForms

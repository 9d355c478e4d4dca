// What every drawing function works on: the target's storage and the rectangle it may write
// (the caller's clip rectangle, which is the tile of the calling render task, intersected with
// the image), with the saturating conversions that turn far-off or broken coordinates into
// safe integers and the two compositing directions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "draw/raster/DrawCompositing.h"
#include "image/ImageView.h"
#include "image/PixelTraits.h"
#include "platform/math/Saturate.h"

namespace FXDraw {

// Columns left..right-1 and rows top..bottom-1 may be written; empty when the target has no
// pixels of this depth or the rectangle misses it.
template <typename P>
struct DrawSurface {
  uint8_t* base = nullptr;
  long rowBytes = 0;
  long width = 0, height = 0;
  int64_t top = 0, left = 0, bottom = 0, right = 0;

  bool Empty() const { return bottom <= top || right <= left; }
  bool Contains(int64_t x, int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  P& At(int64_t x, int64_t y) const { return reinterpret_cast<P*>(base + y * rowBytes)[x]; }
};

template <typename P>
inline DrawSurface<P> SurfaceOf(const ImageView& view, const ShortRect& clip) {
  DrawSurface<P> s;
  if (!view.Holds(PixelTraits<P>::kBitsPerPixel)) return s;
  const PixelSpan span = ClipToImage(clip, view.width, view.height);
  s.base = view.base;
  s.rowBytes = view.rowBytes;
  s.width = view.width;
  s.height = view.height;
  if (span.Empty()) return s;
  s.top = span.top;
  s.left = span.left;
  s.bottom = span.bottom;
  s.right = span.right;
  return s;
}

// The whole image as the rectangle.
template <typename P>
inline DrawSurface<P> WholeSurfaceOf(const ImageView& view) {
  return SurfaceOf<P>(view, ShortRect{0, 0, 32767, 32767});
}

// Conversions toward zero and toward minus infinity that saturate at the 32-bit range, so a
// box of such bounds grown by a few pixels still fits the 64-bit arithmetic of the loops.
inline int64_t TruncSat(double v) { return TruncateToInt32(v); }
inline int64_t FloorSat(double v) { return TruncateToInt32(std::floor(v)); }

// An inclusive range of columns or rows intersected with [lo, hi); false when empty.
inline bool IntersectSpan(int64_t& first, int64_t& last, int64_t lo, int64_t hi) {
  first = std::max(first, lo);
  last = std::min(last, hi - 1);
  return first <= last;
}

// The colour with the given alpha: as it stands in float, truncated (optionally after adding
// a half) in the integer builds.
template <typename P, typename A>
inline P WithAlpha(P colour, A alpha, A roundingHalf = A(0)) {
  using C = typename PixelTraits<P>::Channel;
  if constexpr (PixelTraits<P>::kIsInteger) colour.alpha = C(TruncSat(alpha + roundingHalf));
  else colour.alpha = float(alpha);
  return colour;
}

// The colour with its alpha scaled by a coverage weight, in the weight's precision.
template <typename P, typename W>
inline P Weighted(P colour, W weight, W roundingHalf = W(0)) {
  return WithAlpha(colour, W(colour.alpha) * weight, roundingHalf);
}

// The two compositing forms differ only in the 8-bit build.
enum class Form { kPlain, kPrecise };

template <Form kForm, typename B>
inline void CompositeForm(B& bottom, const B& top) {
  if constexpr (kForm == Form::kPrecise) CompositePixelsPrecise(bottom, top);
  else CompositePixels(bottom, top);
}

// Over: the colour composited over the pixel. Under: the pixel composited over the colour and
// stored back, so only what is not opaque lets the colour through.
template <Form kForm, typename P>
inline void Put(P& pixel, const P& colour, bool over) {
  using B = typename PixelTraits<P>::Base;
  if (over) {
    CompositeForm<kForm, B>(pixel, colour);
  } else {
    B below = colour;
    CompositeForm<kForm, B>(below, pixel);
    static_cast<B&>(pixel) = below;
  }
}

}  // namespace FXDraw

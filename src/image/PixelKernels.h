#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "image/ImageView.h"
#include "image/PixelConvert.h"
#include "image/PixelTraits.h"

// Whole-image pixel loops, written once over the pixel type. Each runs over contiguous rows
// of a view that the caller has checked holds pixels of type P.
namespace PixelKernels {

template <typename P>
using ChannelOf = typename PixelTraits<P>::Channel;

// Calls f with a value of the pixel type whose images have this many bits per pixel; false
// (and no call) for any other depth.
template <typename F>
bool ForDepth(long bitsPerPixel, F&& f) {
  switch (bitsPerPixel) {
    case 128: f(PixFloat{}); return true;
    case 64: f(Pix64{}); return true;
    case 32: f(Pix32{}); return true;
    default: return false;
  }
}

// --- Filling --------------------------------------------------------------------------

template <typename P>
void FillSpan(const ImageView& view, const PixelSpan& span, const P& colour) {
  if (span.Empty()) return;
  long count = span.right - span.left;
  for (long y = span.top; y < span.bottom; ++y) {
    P* row = view.PixelRow<P>(y) + span.left;
    std::fill_n(row, count, colour);
  }
}

template <typename P>
void FillColour(const ImageView& view, ChannelOf<P> red, ChannelOf<P> green, ChannelOf<P> blue) {
  for (long y = 0; y < view.height; ++y) {
    P* row = view.PixelRow<P>(y);
    for (long x = 0; x < view.width; ++x) {
      row[x].red = red;
      row[x].green = green;
      row[x].blue = blue;
    }
  }
}

// --- Alpha ----------------------------------------------------------------------------

template <typename P>
void SetAlpha(const ImageView& view, ChannelOf<P> alpha) {
  for (long y = 0; y < view.height; ++y) {
    P* row = view.PixelRow<P>(y);
    for (long x = 0; x < view.width; ++x) row[x].alpha = alpha;
  }
}

// Float: alpha x percent / 100 without a limit. Integer: (alpha x k) >> 8 with
// k = truncate(percent x 2.56), limited to 0 .. full scale (a byte would otherwise wrap).
template <typename P>
void ScaleAlpha(const ImageView& view, float percent) {
  if (percent == 100.0f) return;
  if constexpr (!PixelTraits<P>::kIsInteger) {
    float f = percent / 100.0f;
    for (long y = 0; y < view.height; ++y) {
      P* row = view.PixelRow<P>(y);
      for (long x = 0; x < view.width; ++x) row[x].alpha *= f;
    }
  } else {
    float kf = percent * 2.56f;
    if (!(kf == kf)) kf = 0.0f;
    kf = std::clamp(kf, -16777216.0f, 16777216.0f);
    int64_t k = static_cast<int64_t>(kf);
    const int64_t full = PixelTraits<P>::kWhiteLevel;
    for (long y = 0; y < view.height; ++y) {
      P* row = view.PixelRow<P>(y);
      for (long x = 0; x < view.width; ++x) {
        int64_t a = (int64_t(row[x].alpha) * k) >> 8;
        row[x].alpha = ChannelOf<P>(std::clamp<int64_t>(a, 0, full));
      }
    }
  }
}

// keep 0: inside becomes full (invert 0) or 0 (invert 1), outside the other way round.
// keep 1: inside keeps its alpha and outside becomes 0 (invert 0), or the reverse (invert 1).
template <typename P>
void EraseAlpha(const ImageView& view, const ShortRect& r, bool keep, bool invert) {
  const ChannelOf<P> full = PixelTraits<P>::kWhite;
  for (long y = 0; y < view.height; ++y) {
    P* row = view.PixelRow<P>(y);
    bool rowInside = y >= r.top && y < r.bottom;
    for (long x = 0; x < view.width; ++x) {
      bool inside = rowInside && x >= r.left && x < r.right;
      if (keep) {
        if (inside == invert) row[x].alpha = 0;
      } else {
        row[x].alpha = (inside != invert) ? full : ChannelOf<P>(0);
      }
    }
  }
}

// --- Flipping (any pixel size) --------------------------------------------------------

template <std::size_t kBytes>
struct PixelBytes {
  uint8_t b[kBytes];
};

// code 1 mirrors left to right, 2 top to bottom, 3 both; the middle row or column of an
// odd size stays.
template <std::size_t kBytes>
void Flip(const ImageView& view, int code) {
  using Cell = PixelBytes<kBytes>;
  if (code & 1) {
    for (long y = 0; y < view.height; ++y) {
      Cell* row = view.PixelRow<Cell>(y);
      std::reverse(row, row + view.width);
    }
  }
  if (code & 2) {
    std::size_t bytes = static_cast<std::size_t>(view.width) * kBytes;
    for (long y = 0; y < view.height / 2; ++y) {
      uint8_t* a = view.Row(y);
      uint8_t* b = view.Row(view.height - 1 - y);
      std::swap_ranges(a, a + bytes, b);
    }
  }
}

// --- Channel copies -------------------------------------------------------------------

enum ChannelMask : unsigned { kAlphaChannel = 1, kRedChannel = 2, kGreenChannel = 4, kBlueChannel = 8 };

// Copies the named channels from src to dst over the overlap of the two images.
template <typename P>
void CopyChannels(const ImageView& dst, const ImageView& src, unsigned mask) {
  long rows = std::min(dst.height, src.height);
  long pixels = std::min(dst.width, src.width);
  for (long y = 0; y < rows; ++y) {
    P* d = dst.PixelRow<P>(y);
    const P* s = src.PixelRow<P>(y);
    for (long x = 0; x < pixels; ++x) {
      if (mask & kAlphaChannel) d[x].alpha = s[x].alpha;
      if (mask & kRedChannel) d[x].red = s[x].red;
      if (mask & kGreenChannel) d[x].green = s[x].green;
      if (mask & kBlueChannel) d[x].blue = s[x].blue;
    }
  }
}

// --- Converting copies ----------------------------------------------------------------

// Copies the overlap of src into dst, converting each channel from From to To; one block
// move per row when the types are the same.
template <typename To, typename From>
void ConvertOverlap(const ImageView& dst, const ImageView& src) {
  long rows = std::min(dst.height, src.height);
  long pixels = std::min(dst.width, src.width);
  for (long y = 0; y < rows; ++y) {
    if constexpr (std::is_same_v<To, From>) {
      std::memmove(dst.Row(y), src.Row(y), static_cast<std::size_t>(pixels) * sizeof(To));
    } else {
      To* d = dst.PixelRow<To>(y);
      const From* s = src.PixelRow<From>(y);
      for (long x = 0; x < pixels; ++x) d[x] = PixelConvert::Pixel<To, From>(s[x]);
    }
  }
}

// --- "Over" with straight colour ------------------------------------------------------

// Lays colour s with effective alpha a over d in place.
template <typename P>
void BlendOver(typename PixelTraits<P>::Base& d, const typename PixelTraits<P>::Base& s, ChannelOf<P> a) {
  using Traits = PixelTraits<P>;
  if constexpr (!Traits::kIsInteger) {
    if (a == 0.0f) return;
    if (a == 1.0f || d.alpha == 0.0f) {
      d.alpha = a;
      d.red = s.red;
      d.green = s.green;
      d.blue = s.blue;
    } else if (d.alpha == 1.0f) {
      d.red += (s.red - d.red) * a;
      d.green += (s.green - d.green) * a;
      d.blue += (s.blue - d.blue) * a;
    } else {
      float t = (1.0f - a) * d.alpha;
      float na = a + t;
      d.red = (t * d.red + a * s.red) / na;
      d.green = (t * d.green + a * s.green) / na;
      d.blue = (t * d.blue + a * s.blue) / na;
      d.alpha = na;
    }
  } else {
    constexpr int64_t full = Traits::kWhiteLevel;
    constexpr int shift = Traits::kAlphaShift;
    if (a == 0) return;
    if (a >= full || d.alpha == 0) {
      d.alpha = a;
      d.red = s.red;
      d.green = s.green;
      d.blue = s.blue;
      return;
    }
    auto mix = [&](auto dc, auto sc) {
      return ChannelOf<P>(int64_t(dc) + ((int64_t(a) * (int64_t(sc) - int64_t(dc))) >> shift));
    };
    if (d.alpha == full) {
      d.red = mix(d.red, s.red);
      d.green = mix(d.green, s.green);
      d.blue = mix(d.blue, s.blue);
      return;
    }
    int64_t t = ((full - a) * int64_t(d.alpha)) >> shift;
    int64_t na = a + t;
    auto blend = [&](auto dc, auto sc) {
      int64_t sum = t * int64_t(dc) + int64_t(a) * int64_t(sc);
      int64_t v;
      if constexpr (std::is_same_v<P, Pix32>) v = ((65536 / na) * sum) >> 16;
      else v = sum / na;
      return ChannelOf<P>(std::clamp<int64_t>(v, 0, full));
    };
    d.red = blend(d.red, s.red);
    d.green = blend(d.green, s.green);
    d.blue = blend(d.blue, s.blue);
    d.alpha = ChannelOf<P>(std::min<int64_t>(na, full));
  }
}

// alpha x w for a weight w in 0 .. 1 (rounded in the integer depths).
template <typename P>
ChannelOf<P> WeightAlpha(ChannelOf<P> alpha, float w) {
  if constexpr (!PixelTraits<P>::kIsInteger) {
    return alpha * w;
  } else {
    float v = float(alpha) * w + 0.5f;
    if (!(v >= 0.0f)) return 0;
    return ChannelOf<P>(std::min(v, float(PixelTraits<P>::kWhiteLevel)));
  }
}

template <typename P>
float NormalizedAlpha(ChannelOf<P> alpha) {
  if constexpr (!PixelTraits<P>::kIsInteger) return alpha;
  else return float(alpha) * (1.0f / float(PixelTraits<P>::kWhiteLevel));
}

struct NoLighting {
  template <typename Pixel>
  void operator()(Pixel&, long, long) const {}
};

// Composites src's srcRect onto dst's dstRect at opacity / 256, weighted by the matte's
// alpha (at the destination position) when one is given. The work is clipped to dst, to
// the part of src that exists and to the matte. light(pixel, y, x) may change the source
// pixel copy before it is laid down.
template <typename P, typename Light = NoLighting>
void CompositeRect(const ImageView& src, const ImageView& dst, const ImageView* matte, const ShortRect& srcRect,
                   const ShortRect& dstRect, float opacity, const Light& light = Light{}) {
  if (!(opacity > 0.0f)) return;
  float w0 = opacity >= 256.0f ? 1.0f : opacity / 256.0f;
  long dx = long(srcRect.left) - dstRect.left;  // source x = x + dx
  long dy = long(srcRect.top) - dstRect.top;
  PixelSpan span = ClipToImage(dstRect, dst.width, dst.height);
  span.left = std::max(span.left, -dx);
  span.top = std::max(span.top, -dy);
  span.right = std::min(span.right, src.width - dx);
  span.bottom = std::min(span.bottom, src.height - dy);
  if (matte) {
    span.right = std::min(span.right, matte->width);
    span.bottom = std::min(span.bottom, matte->height);
  }
  if (span.Empty()) return;
  for (long y = span.top; y < span.bottom; ++y) {
    P* d = dst.PixelRow<P>(y);
    const P* s = src.PixelRow<P>(y + dy) + dx;
    const P* m = matte ? matte->PixelRow<P>(y) : nullptr;
    for (long x = span.left; x < span.right; ++x) {
      P pixel = s[x];
      light(pixel, y, x);
      float w = w0;
      if (m) {
        float ma = NormalizedAlpha<P>(m[x].alpha);
        if (ma < 1.0f) w *= ma;
      }
      ChannelOf<P> a = w < 1.0f ? WeightAlpha<P>(pixel.alpha, w) : pixel.alpha;
      BlendOver<P>(d[x], pixel, a);
    }
  }
}

// Lays colour c over dst through the alpha of a mask centred on dst.
template <typename P>
void CompositeMaskCentred(const ImageView& mask, const ImageView& dst, const P& c) {
  long left = (dst.width - mask.width) / 2;
  long top = (dst.height - mask.height) / 2;
  long x0 = std::max(left, 0L), y0 = std::max(top, 0L);
  long x1 = std::min(left + mask.width, dst.width), y1 = std::min(top + mask.height, dst.height);
  for (long y = y0; y < y1; ++y) {
    P* d = dst.PixelRow<P>(y);
    const P* m = mask.PixelRow<P>(y - top) - left;
    for (long x = x0; x < x1; ++x) {
      float ma = NormalizedAlpha<P>(m[x].alpha);
      ChannelOf<P> a = ma < 1.0f ? WeightAlpha<P>(c.alpha, ma) : c.alpha;
      BlendOver<P>(d[x], c, a);
    }
  }
}

}  // namespace PixelKernels

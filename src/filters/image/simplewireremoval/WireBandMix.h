// The per-channel mixes of the wire band, straight (not premultiplied), in double precision:
// a result is stored once, as float in the float build and truncated toward zero in the
// integer builds, so chained mixes (the mirror blend, then the end taper) round only once.
#pragma once

#include "image/PixelTraits.h"

namespace SimpleWireRemovalFilterNS {

// alpha, red, green, blue of one pixel, unrounded.
struct WireChannels {
  double alpha, red, green, blue;
};

template <typename P>
WireChannels ChannelsOf(const P& p) {
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

// a x (1 - w) + b x w on each channel, written as a + (b - a) x w so that a pixel mixed with
// itself stays exactly as it was (the integer builds truncate what a rounding error puts
// below a whole level).
inline WireChannels MixStraight(const WireChannels& a, const WireChannels& b, double w) {
  return {a.alpha + (b.alpha - a.alpha) * w, a.red + (b.red - a.red) * w, a.green + (b.green - a.green) * w,
          a.blue + (b.blue - a.blue) * w};
}

template <typename P>
P StorePixel(const WireChannels& c) {
  using Channel = typename PixelTraits<P>::Channel;
  P out;
  out.alpha = static_cast<Channel>(c.alpha);
  out.red = static_cast<Channel>(c.red);
  out.green = static_cast<Channel>(c.green);
  out.blue = static_cast<Channel>(c.blue);
  return out;
}

template <typename P>
P MixStraight(const P& a, const P& b, double w) {
  return StorePixel<P>(MixStraight(ChannelsOf(a), ChannelsOf(b), w));
}

// The pixel with its alpha times k (0 < k <= 1), colour unchanged; the integer builds round.
template <typename P>
P ScaleAlphaOnly(const P& p, double k) {
  using Channel = typename PixelTraits<P>::Channel;
  P out = p;
  if constexpr (PixelTraits<P>::kIsInteger) out.alpha = static_cast<Channel>(double(p.alpha) * k + 0.5);
  else out.alpha = static_cast<Channel>(double(p.alpha) * k);
  return out;
}

}  // namespace SimpleWireRemovalFilterNS

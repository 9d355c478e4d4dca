#pragma once

#include "image/BuildPixel.h"
#include "pixelops/mix/ChannelFraction.h"

// The build's pixels as float fractions and back (rounded and limited in the integer builds),
// for the rare per-pixel steps that are written once in floating point.
namespace FloatPixel {

inline PixFloat From(const Pix& p) {
  PixFloat f;
  f.alpha = float(ChannelFraction::Of(p.alpha));
  f.red = float(ChannelFraction::Of(p.red));
  f.green = float(ChannelFraction::Of(p.green));
  f.blue = float(ChannelFraction::Of(p.blue));
  return f;
}

inline Pix To(const PixFloat& f) {
  Pix p;
  p.alpha = ChannelFraction::ToChannel(f.alpha);
  p.red = ChannelFraction::ToChannel(f.red);
  p.green = ChannelFraction::ToChannel(f.green);
  p.blue = ChannelFraction::ToChannel(f.blue);
  return p;
}

}  // namespace FloatPixel

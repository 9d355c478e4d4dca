#include "filters/image/simplewireremoval/SimpleWireRemovalPass.h"

#include <cmath>

#include "filters/image/simplewireremoval/WireBandMix.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"

namespace SimpleWireRemovalFilterNS {

namespace {

constexpr double kLeast = 0.00001;
constexpr double kLeastInverse = 100000.0;
constexpr double kTaperSlope = 0.66667;  // x 1.5 is just above 1: the taper spans 1.5 pixels
constexpr double kTaperLength = 1.5;

// The line geometry and the band's settings, hoisted out of the pixel loop.
struct Band {
  double ax, ay;      // Point A
  double nx, ny;      // unit normal, across the wire
  double dirX, dirY;  // unit direction from A toward B
  double length;
  double t, invT;  // half-width in output pixels
  double s, invS;  // slope as each style uses it
  double mirror;
  // Displace Horizontal's shifts along the row point the way the normal points across it, so
  // the samples come from outside the band whichever end of the wire A is.
  double rowSide;

  Band(const SimpleWireRemovalParams& p) {
    ax = p.mPointAX;
    ay = p.mPointAY;
    const double dx = ax - double(p.mPointBX), dy = ay - double(p.mPointBY);
    length = std::hypot(dx, dy);
    nx = -dy / length;
    ny = dx / length;
    dirX = -dx / length;
    dirY = -dy / length;
    rowSide = nx < 0.0 ? -1.0 : 1.0;
    t = double(p.mThickness) * double(p.mDownsampleY);
    if (t < kLeast) {
      t = kLeast;
      invT = kLeastInverse;
    } else {
      invT = 1.0 / t;
    }
    const bool displaces = p.mRemovalStyle >= kStyleDisplace;
    s = displaces ? double(p.mSlope) : 1.001 - double(p.mSlope);
    if (s < kLeast) {
      s = kLeast;
      invS = kLeastInverse;
    } else {
      invS = 1.0 / s;
    }
    mirror = p.mMirrorBlending;
  }
};

// The other frame's pixel at (x, y) where it has one, else the source's.
Pix OffsetPixel(const PixWorld* offset, int32_t x, int32_t y, const Pix& here) {
  if (offset == nullptr || y >= offset->GetHeight() || x >= offset->GetWidth()) return here;
  const PixLine row = offset->Line(y);
  if (row.pixels == nullptr || x >= row.width) return here;
  return row.pixels[x];
}

}  // namespace

void SimpleWireRemovalPass::RenderBlock(ShortRect& block, int32_t) {
  const Band b(mParams);
  const int32_t style = mParams.mRemovalStyle;
  const PixWorldAccessor sampler(*mSource);
  for (int32_t y = block.top; y < block.bottom; ++y) {
    const PixLine out = mDestination->Line(y);
    const PixLine in = mSource->Line(y);
    if (out.pixels == nullptr || in.pixels == nullptr) continue;
    const double qy = double(y) - b.ay;
    for (int32_t x = 0; x < out.width; ++x) {
      const Pix& here = in.pixels[x];
      const double qx = double(x) - b.ax;
      const double d = b.nx * qx + b.ny * qy;
      const double s = b.dirX * qx + b.dirY * qy;
      if (s <= 0.0 || s >= b.length || d >= b.t || d <= -b.t) {
        out.pixels[x] = here;
        continue;
      }
      const double e = d >= 0.0 ? b.t : -b.t;
      const double r = std::fabs(d) * b.invT;
      bool atEnd = true;
      double g = 0.0;
      if (s < kTaperLength) g = kTaperSlope * s;
      else if (s > b.length - kTaperLength) g = kTaperSlope * (b.length - s);
      else atEnd = false;

      Pix result = here;
      if (style == kStyleFade) {
        double k = 1.0 - (1.0 - r) * b.invS;
        if (atEnd && k < 1.0 - g) k = 1.0 - g;
        result = k > 0.0 ? ScaleAlphaOnly(here, k) : Pix::Transparent;
      } else if (style == kStyleFrameOffset) {
        double w = (1.0 - r) * b.invS;
        if (atEnd && w > g) w = g;
        if (w >= 1.0) result = OffsetPixel(mParams.mOffsetWorld, x, y, here);
        else if (w > 0.0) result = MixStraight(here, OffsetPixel(mParams.mOffsetWorld, x, y, here), w);
      } else if (style == kStyleDisplace || style == kStyleDisplaceHorizontal) {
        const double o = (e - d) * b.s;
        const double k2 = -2.0 * d - o;
        Pix p1, p2;
        if (style == kStyleDisplace) {
          p1 = sampler.Pixel(float(double(x) + o * b.nx), float(double(y) + o * b.ny));
          p2 = sampler.Pixel(float(double(x) + k2 * b.nx), float(double(y) + k2 * b.ny));
        } else {
          p1 = sampler.Pixel(float(double(x) + o * b.rowSide), float(y));
          p2 = sampler.Pixel(float(double(x) + k2 * b.rowSide), float(y));
        }
        const double m = (1.0 - r) * b.mirror;
        const WireChannels v =
            m <= 0.0 ? ChannelsOf(p1) : (m >= 1.0 ? ChannelsOf(p2) : MixStraight(ChannelsOf(p1), ChannelsOf(p2), m));
        if (!atEnd || g >= 1.0) result = StorePixel<Pix>(v);
        else if (g > 0.0) result = StorePixel<Pix>(MixStraight(ChannelsOf(here), v, g));
      }
      out.pixels[x] = result;
    }
  }
}

}  // namespace SimpleWireRemovalFilterNS

/*
 * Flips or mirrors an image of equal size into a destination, in place if both share their pixels.
 * The constructor checks the request and, for mirrors, works out the axis and seam weights; Render
 * then picks the routine for the mode. Flips move whole pixels, whereas mirrors first build a
 * table of weighted source indices along one axis and then mix pixels through it. Horizontal and
 * vertical mirrors share that table code and differ only in whether an index means a column or a
 * row.
 */
#include "resample/flip/Flipper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "image/BuildPixel.h"
#include "image/ImageGeometry.h"
#include "image/PixWorldServices.h"
#include "platform/streams/LException.h"
#include "host/Host.h"

namespace {

using Channel = PixelTraits<Pix>::Channel;

inline Channel ToChannel(float v) {
  if constexpr (PixelTraits<Pix>::kIsInteger) {
    // Clamping comes before rounding so that a sum slightly outside the range cannot wrap in an
    // integer channel; the float build passes values through unclamped.
    return static_cast<Channel>(std::lround(std::clamp(v, 0.0f, float(PixelTraits<Pix>::kWhite))));
  } else {
    return v;
  }
}

Pix* Row(const PixWorld& world, int y) { return world.Line(y).pixels; }

bool SharePixels(const PixWorld& a, const PixWorld& b) { return a.GetBaseAddress() == b.GetBaseAddress(); }

}  // namespace

// Both images are held by reference, so they must outlive this object. The mirror tables are sized
// for the mode given here.
Flipper::Flipper(Host* host, const PixWorld& source, const PixWorld& dest, const FlipperDataBlock& data)
    : HostDependent(host), mSource(source), mDest(dest), mMode(data.mode), mSeam(data.seamWidth),
      mAxisPosition(data.axisPosition) {
  // An unknown mode would silently leave the destination as it was.
  if (mMode < 0 || mMode >= kFlipModeCount) LException::Throw(kParamErr);
  if (source.GetWidth() != dest.GetWidth() || source.GetHeight() != dest.GetHeight()) LException::Throw(kParamErr);
  // Written as a negated comparison so that NaN is caught along with negative widths; all of them
  // mean no seam.
  if (!(mSeam >= 0.0f) || !std::isfinite(mSeam)) mSeam = 0.0f;
  if (!std::isfinite(mAxisPosition)) mAxisPosition = 0.0f;
  if (mMode == kMirrorKeepLeft || mMode == kMirrorKeepRight)
    ComputeMirrorGeometry(int(source.GetWidth()), mMode == kMirrorKeepLeft);
  else if (mMode == kMirrorKeepTop || mMode == kMirrorKeepBottom)
    ComputeMirrorGeometry(int(source.GetHeight()), mMode == kMirrorKeepTop);
}

void Flipper::ComputeMirrorGeometry(int length, bool keepLow) {
  float offset = mAxisPosition * 0.5f * float(length);
  // Negating the offset makes a positive position enlarge the kept side whichever side that is.
  // With length 10 and position 1, keeping the high side puts the axis at -0.5, so every pixel is
  // kept.
  if (!keepLow) offset = -offset;
  mAxis = offset + 0.5f * float(length) - 0.5f;
  mDoubledAxis = int(std::floor(2.0f * mAxis));
  const float fraction = mAxis - std::floor(mAxis);
  // This is the fraction of twice the axis in 256ths. An axis at 4.75 doubles to 9.5, stored as 9
  // and 128, so x mirrors to halfway between 9 - x and 10 - x.
  mSubPixelStep = (int(fraction * 256.0f) * 2) % 256;
  // At quality 1 the fraction is dropped, so each mirrored position reads a single source pixel.
  if (mHost != nullptr && mHost->GetQuality() == 1) mSubPixelStep = 0;
  const int ceilSeam = int(std::ceil(mSeam));
  const float fracSeam = mSeam - std::floor(mSeam);
  // The seam covers at most half the length, rounded up; a wider one loses its outermost weights.
  // A seam of 2.5 pixels gives 0.1, 0.3 and 0.5, and a seam of 2 gives 0 and 0.25. With no seam n
  // is 0, so the division by mSeam is not reached.
  const int n = std::min((length + 1) / 2, ceilSeam);
  mWeights.assign(size_t(std::max(n, 0)), 0.0f);
  for (int i = 0; i < n; ++i)
    mWeights[size_t(i)] = std::clamp((float(ceilSeam + i - n) + fracSeam) / (2.0f * mSeam), 0.0f, 0.5f);
  mExactCentre = offset == 0.0f && length % 2 == 0;
}

// Fills a plain kept-or-mirrored table first, then overwrites the entries inside the seam. The
// weights of an entry add up to 1, and an index outside the source keeps its weight, so the image
// fades to transparent there.
std::vector<Flipper::Tap> Flipper::BuildTaps(int length, bool keepLow) const {
  std::vector<Tap> taps(static_cast<size_t>(length));
  const float t = float(mSubPixelStep) / 256.0f;
  const auto inside = [length](int i) { return i >= 0 && i < length ? i : -1; };
  // The mirrored sample of position x, with a scale on both of its weights.
  const auto sample = [&](Tap& tap, int slot, int x, float scale) {
    // Reflection about the axis: with the axis at 3.5 the doubled axis is 7, so x = 5 reads index
    // 2.
    const int k = mDoubledAxis - x;
    tap.index[slot] = inside(k);
    tap.weight[slot] = scale * (1.0f - t);
    if (t > 0.0f) {
      tap.index[slot + 1] = inside(k + 1);
      tap.weight[slot + 1] = scale * t;
    }
  };
  const int c = int(std::floor(mAxis));
  const bool axisOnPixel = float(c) == mAxis;
  for (int x = 0; x < length; ++x) {
    Tap& tap = taps[size_t(x)];
    // An axis that lies on a pixel leaves that pixel on the kept side in both directions; an axis
    // at 3.5 gives 0 to 3 to the low side and 4 upwards to the high side.
    const bool kept = keepLow ? x <= c : x >= (axisOnPixel ? c : c + 1);
    if (kept) {
      tap.index[0] = x;
      tap.weight[0] = 1.0f;
    } else {
      sample(tap, 0, x, 1.0f);
    }
  }
  // The seam starts with the nearest pixel on each side. A pixel exactly on the axis is its own
  // mirror image, so it is skipped.
  const int keptFirst = keepLow ? (axisOnPixel ? c - 1 : c) : c + 1;
  const int otherFirst = keepLow ? c + 1 : (axisOnPixel ? c - 1 : c);
  const int keptStep = keepLow ? -1 : 1;
  const int n = int(mWeights.size());
  for (int j = 0; j < n; ++j) {
    // Weights are read from the end because j counts outwards from the axis. With the axis at 3.5
    // and a nearest weight of 0.25, pixel 3 becomes 0.75 of itself plus 0.25 of pixel 4, and pixel
    // 4 becomes 0.75 of pixel 3 plus 0.25 of itself.
    const float w = mWeights[size_t(n - 1 - j)];
    const int kx = keptFirst + j * keptStep, ox = otherFirst - j * keptStep;
    if (kx >= 0 && kx < length) {
      Tap tap;
      tap.index[0] = kx;
      tap.weight[0] = 1.0f - w;
      sample(tap, 1, kx, w);
      taps[size_t(kx)] = tap;
    }
    if (ox >= 0 && ox < length) {
      Tap tap;
      tap.index[2] = ox;
      tap.weight[2] = w;
      sample(tap, 0, ox, 1.0f - w);
      taps[size_t(ox)] = tap;
    }
  }
  return taps;
}

const PixWorld& Flipper::ReadableSource(PixWorld& copy) const {
  // A mirror reads pixels that it may already have overwritten, so shared pixels need a copy. The
  // caller owns that copy and must keep it while using the returned reference.
  if (!SharePixels(mSource, mDest)) return mSource;
  copy.Size(mSource.Box(), true);
  copy.Duplicate(mSource);
  return copy;
}

void Flipper::Render() {
  if (mSource.GetBaseAddress() == nullptr || mDest.GetBaseAddress() == nullptr) return;
  switch (mMode) {
    case kFlipLeftRight: RenderHFlip(); break;
    case kFlipTopBottom: RenderVFlip(); break;
    case kFlipHalfTurn:
      // A half turn is a vertical flip followed by reversing each row; the second step works on
      // the destination alone, so it is the same for shared and separate images.
      RenderVFlip();
      for (int y = 0; y < int(mDest.GetHeight()); ++y) std::reverse(Row(mDest, y), Row(mDest, y) + mDest.GetWidth());
      break;
    case kMirrorKeepLeft: RenderHorizontalMirror(true); break;
    case kMirrorKeepRight: RenderHorizontalMirror(false); break;
    case kMirrorKeepTop: RenderVerticalMirror(true); break;
    case kMirrorKeepBottom: RenderVerticalMirror(false); break;
    default: break;
  }
}

void Flipper::RenderHFlip() {
  const int width = int(mSource.GetWidth());
  for (int y = 0; y < int(mSource.GetHeight()); ++y) {
    const Pix* in = Row(mSource, y);
    Pix* out = Row(mDest, y);
    // reverse_copy must not be given overlapping ranges, so a shared row is reversed in place.
    if (in == out) std::reverse(out, out + width);
    else std::reverse_copy(in, in + width, out);
  }
}

void Flipper::RenderVFlip() {
  const int height = int(mSource.GetHeight());
  const size_t rowBytes = size_t(mSource.GetWidth()) * sizeof(Pix);
  if (!SharePixels(mSource, mDest)) {
    for (int y = 0; y < height; ++y) std::memmove(Row(mDest, height - 1 - y), Row(mSource, y), rowBytes);
    return;
  }
  std::unique_ptr<Pix[]> scratch(new (std::nothrow) Pix[size_t(mSource.GetWidth())]);
  if (!scratch) PixWorldServices::ThrowMemoryError(kImageMemFullErr);
  // Swaps rows from the outside in; stopping at half the height avoids undoing the swaps, and an
  // odd height leaves its middle row untouched.
  for (int y = 0; y < height / 2; ++y) {
    std::memcpy(scratch.get(), Row(mDest, y), rowBytes);
    std::memmove(Row(mDest, y), Row(mDest, height - 1 - y), rowBytes);
    std::memcpy(Row(mDest, height - 1 - y), scratch.get(), rowBytes);
  }
}

namespace {

// out = the taps' weighted sum of the given source pixels, channel by channel.
inline Pix Mix(const Pix* const* in, const float* weight) {
  float a = 0, r = 0, g = 0, b = 0;
  for (int i = 0; i < 3; ++i) {
    // A null pixel adds nothing, which makes it count as transparent.
    if (in[i] == nullptr) continue;
    a += weight[i] * float(in[i]->alpha);
    r += weight[i] * float(in[i]->red);
    g += weight[i] * float(in[i]->green);
    b += weight[i] * float(in[i]->blue);
  }
  Pix p;
  p.alpha = ToChannel(a);
  p.red = ToChannel(r);
  p.green = ToChannel(g);
  p.blue = ToChannel(b);
  return p;
}

}  // namespace

void Flipper::RenderHorizontalMirror(bool keepLeft) {
  PixWorld copy;
  const PixWorld& source = ReadableSource(copy);
  const int width = int(source.GetWidth());
  const std::vector<Tap> taps = BuildTaps(width, keepLeft);
  for (int y = 0; y < int(source.GetHeight()); ++y) {
    const Pix* in = Row(source, y);
    Pix* out = Row(mDest, y);
    for (int x = 0; x < width; ++x) {
      const Tap& tap = taps[size_t(x)];
      const Pix* pixels[3];
      for (int i = 0; i < 3; ++i) pixels[i] = tap.index[i] >= 0 ? in + tap.index[i] : nullptr;
      out[x] = Mix(pixels, tap.weight);
    }
  }
}

void Flipper::RenderVerticalMirror(bool keepTop) {
  PixWorld copy;
  const PixWorld& source = ReadableSource(copy);
  const int height = int(source.GetHeight()), width = int(source.GetWidth());
  const std::vector<Tap> taps = BuildTaps(height, keepTop);
  for (int y = 0; y < height; ++y) {
    const Tap& tap = taps[size_t(y)];
    Pix* out = Row(mDest, y);
    // A row with a single full-weight tap is copied whole, or cleared if it mirrors from outside
    // the source. The weight test matters: a fractional tap whose second index falls outside still
    // has to be scaled.
    if (tap.weight[0] == 1.0f && tap.index[1] < 0 && tap.index[2] < 0) {
      if (tap.index[0] >= 0) std::memmove(out, Row(source, tap.index[0]), size_t(width) * sizeof(Pix));
      else std::fill(out, out + width, Pix(Pix::Transparent));
      continue;
    }
    const Pix* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = tap.index[i] >= 0 ? Row(source, tap.index[i]) : nullptr;
    for (int x = 0; x < width; ++x) {
      const Pix* pixels[3];
      for (int i = 0; i < 3; ++i) pixels[i] = rows[i] ? rows[i] + x : nullptr;
      out[x] = Mix(pixels, tap.weight);
    }
  }
}

/*
 * Draws antialiased lines into an image from 16.16 end points. DoLine moves the points into image
 * coordinates, clips them and walks along the longer axis, spreading each step over neighbouring
 * pixels. AntiAliasPixel turns walk positions back into column and row, and Plot blends one pixel
 * according to the mode. The extents Plot needs for fading are members that DoLine sets anew for
 * each line. Loading the module also installs a line-drawing service built on this class.
 */
#include "pixelops/lines/XiaolinLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "image/PixWorldServices.h"
#include "pixelops/rgbmix/InFrontPixel.h"
#include "pixelops/rgbmix/RGBMix.h"

namespace {

constexpr int64_t kOne = 65536;           // one pixel in 16.16
// Equals 65280, one whole step of the minor axis. Divided by 65536, an error below it always gives
// a weight under 1.
constexpr int64_t kErrorFull = 255 * 256;  // the walk's error threshold

// A 16.16 point wide enough for translated and clipped coordinates.
struct WidePoint {
  int64_t v;
  int64_t h;
};

// Moves the point outside a border onto it along the segment; false when both are outside.
template <typename Outside>
bool ClipSide(WidePoint& p, WidePoint& q, Outside outside, int64_t WidePoint::*axis, int64_t WidePoint::*other,
              int64_t border) {
  const bool po = outside(p), qo = outside(q);
  if (po && qo) return false;
  if (!po && !qo) return true;
  WidePoint& moved = po ? p : q;
  const WidePoint& kept = po ? q : p;
  const double span = std::fabs(double(kept.*axis - moved.*axis));
  // Share of the segment to cut off: from column -1 to column 3 with the border at 0 it is 1/4, so
  // the other coordinate moves a quarter of the way too.
  const double fraction = span / double(kOne) > 1e-9 ? std::fabs(double(moved.*axis - border)) / span : 1.0;
  moved.*other = int64_t(std::trunc(double(moved.*other) + double(kept.*other - moved.*other) * fraction));
  moved.*axis = border;
  return true;
}

bool ClipWide(WidePoint& p, WidePoint& q, long width, long height) {
  const int64_t maxX = int64_t(width - 1) * kOne, maxY = int64_t(height - 1) * kOne;
  if ((p.h < 0 && q.h < 0) || (p.v < 0 && q.v < 0) || (p.h > maxX && q.h > maxX) || (p.v > maxY && q.v > maxY))
    return false;
  // Each side works on points the earlier sides have moved. A segment from column -3, row 1 to
  // column 1, row -3 passes the quick test above, but its start becomes column 0, row -2, and the
  // top side then finds both ends outside.
  return ClipSide(p, q, [](const WidePoint& a) { return a.h < 0; }, &WidePoint::h, &WidePoint::v, 0) &&
         ClipSide(p, q, [](const WidePoint& a) { return a.v < 0; }, &WidePoint::v, &WidePoint::h, 0) &&
         ClipSide(p, q, [maxX](const WidePoint& a) { return a.h > maxX; }, &WidePoint::h, &WidePoint::v, maxX) &&
         ClipSide(p, q, [maxY](const WidePoint& a) { return a.v > maxY; }, &WidePoint::v, &WidePoint::h, maxY);
}

}  // namespace

// An image without pixels gets size 0, which makes DoLine return before touching it.
XiaolinLine::XiaolinLine(const PixWorld& world, Pix colour, XiaolinAlphaMode mode, const RGBMix* mixer)
    : mWorld(world),
      mWidth(world.GetBaseAddress() ? world.GetWidth() : 0),
      mHeight(world.GetBaseAddress() ? world.GetHeight() : 0),
      mColour(colour),
      mMode(mode),
      mMixer(mixer) {}

// The points are written back only on success; on false the caller's values are unchanged.
bool XiaolinLine::ClipToImage(LPoint& p, LPoint& q, long width, long height) {
  if (width <= 0 || height <= 0) return false;
  WidePoint a{p.v, p.h}, b{q.v, q.h};
  if (!ClipWide(a, b, width, height)) return false;
  p = LPoint{int32_t(a.v), int32_t(a.h)};
  q = LPoint{int32_t(b.v), int32_t(b.h)};
  return true;
}

void XiaolinLine::DoLine(LPoint from, LPoint to) {
  if (mWidth <= 0 || mHeight <= 0) return;
  const ShortRect& box = mWorld.Box();
  // Widened before subtracting, as the difference of two int32 coordinates may not fit in 32 bits.
  WidePoint p{int64_t(from.v) - int64_t(box.top) * kOne, int64_t(from.h) - int64_t(box.left) * kOne};
  WidePoint q{int64_t(to.v) - int64_t(box.top) * kOne, int64_t(to.h) - int64_t(box.left) * kOne};
  // Kept in quarter pixels (65536 >> 14 is 4), which is why Plot multiplies coordinates by 4. They
  // are taken before clipping and swapping, so a fade follows the whole line in the direction the
  // caller gave.
  mY1 = long(p.v >> 14);
  mX1 = long(p.h >> 14);
  mY2 = long(q.v >> 14);
  mX2 = long(q.h >> 14);
  mExtentX = std::labs(mX1 - mX2);
  mExtentY = std::labs(mY1 - mY2);
  mHalfX = mExtentX / 2;
  mHalfY = mExtentY / 2;
  if (!ClipWide(p, q, mWidth, mHeight)) return;
  if (std::llabs(q.h - p.h) > 2 * int64_t(mWidth - 1) * kOne || std::llabs(q.v - p.v) > 2 * int64_t(mHeight - 1) * kOne)
    return;
  // After this the row never falls from p to q, and a level line runs to the right.
  mSwapped = q.v < p.v || (q.v == p.v && q.h < p.h);
  if (mSwapped) std::swap(p, q);
  const int64_t dx = q.h - p.h, dy = q.v - p.v;
  mXMajor = std::llabs(dy) < std::llabs(dx);
  // Direction along the major axis. The minor position grows in either case, so the walk only ever
  // needs to increment it.
  const int step = q.h >= p.h ? 1 : -1;
  int64_t majorStart, majorEnd, minorStart, dMajor, dMinor;
  if (mXMajor) {
    majorStart = p.h;
    majorEnd = q.h;
    minorStart = p.v;
    dMajor = std::llabs(dx);
    dMinor = std::llabs(dy);
  } else {
    // The walk starts at the point with the smaller column, so the minor position grows.
    const WidePoint& s = p.h <= q.h ? p : q;
    const WidePoint& e = p.h <= q.h ? q : p;
    majorStart = s.v;
    majorEnd = e.v;
    minorStart = s.h;
    dMajor = std::llabs(dy);
    dMinor = std::llabs(dx);
  }
  // Minor-axis progress per step, scaled to the threshold: 1 pixel over 4 gives 16320, so the
  // minor position moves on after four steps. A zero-length line skips the division and still
  // draws its single step.
  const int64_t increment = double(dMajor) / double(kOne) < 1e-9
                                ? kErrorFull
                                : int64_t(double(dMinor) / double(dMajor) * double(kErrorFull));
  // The start's fraction in 1/256 pixel times 255: half a pixel gives 128 × 255 = 32640, half the
  // threshold. The largest, 65025, is still below it.
  int64_t error = ((minorStart >> 8) & 0xFF) * 255;
  long major = long(majorStart >> 16);
  const long end = long(majorEnd >> 16);
  long minor = long(minorStart >> 16);
  for (; step > 0 ? major <= end : major >= end; major += step) {
    // The weight is the share of the old pixel that stays, not of the colour: at error 0 the pixel
    // at minor takes the full colour and its neighbour none. Each step also covers major + 1, so
    // successive steps overlap.
    const float c = float(error) / 65536.0f;
    AntiAliasPixel(major, minor, c);
    AntiAliasPixel(major, minor + 1, 1.0f - c);
    AntiAliasPixel(major + 1, minor, c);
    AntiAliasPixel(major + 1, minor + 1, 1.0f - c);
    error += increment;
    if (error >= kErrorFull) {
      // The remainder is carried over, which keeps the slope exact from one minor step to the
      // next.
      error -= kErrorFull;
      ++minor;
    }
  }
}

void XiaolinLine::AntiAliasPixel(long a, long b, float weight) {
  if (mXMajor) Plot(a, b, weight);
  else Plot(b, a, weight);
}

void XiaolinLine::Plot(long column, long row, float weight) {
  // Needed even after clipping, because the walk also plots major + 1 and minor + 1, which can lie
  // one past the last pixel.
  if (column < 0 || column >= mWidth || row < 0 || row >= mHeight) return;
  Pix& pixel = mWorld.Line(int(row)).pixels[column];
  if (mMode == kXiaolinPaint) {
    // The colour over the pixel's colour by coverage, at full alpha; the colour's alpha is not used.
    for (auto c : {&Pix::red, &Pix::green, &Pix::blue}) {
      const float v = float(mColour.*c) + (float(pixel.*c) - float(mColour.*c)) * weight;
#if defined(KRV_BUILD_FLOAT)
      pixel.*c = v;
#else
      pixel.*c = InFrontPixel::Store(std::lround(v));
#endif
    }
    pixel.alpha = BuildTraits::kWhite;
    return;
  }
  float m = 1.0f - weight;
  if (mMode == kXiaolinFadeBothEnds) {
    // Rises from 0 at one end to 1 at the middle and falls again. With start 0, extent 80 and half
    // 40, column 5 gives 20 / 40, column 10 gives 1, and column 15 gives 60, mirrored to 20, so
    // 0.5.
    auto fade = [&m](long coordinate, long start, long extent, long half) {
      long p = std::labs(4 * coordinate - start);
      if (p > half) p = std::labs(extent - p);
      m = m * float(p) / float(half);
    };
    // The longer axis drives the fade. Being greater than mHalfY makes mHalfX nonzero, and the
    // other branch tests mHalfY, so fade never divides by zero.
    if (mHalfX > mHalfY) fade(column, mX1, mExtentX, mHalfX);
    else if (mHalfY != 0) fade(row, mY1, mExtentY, mHalfY);
  } else if (mMode == kXiaolinFadeToEnd) {
    // Distance to the end point over the extent: full at the start, nothing at the end.
    if (mExtentX > mExtentY) m = m * float(std::labs(4 * column - mX2)) / float(mExtentX);
    else if (mExtentY != 0) m = m * float(std::labs(4 * row - mY2)) / float(mExtentY);
  }
  Pix top = mColour;
#if defined(KRV_BUILD_FLOAT)
  top.alpha = m < 1.0f ? mColour.alpha * m : mColour.alpha;
  if (!mMixer || !(pixel.alpha > 0.0f)) {
    if (!(top.alpha > 0.0f)) return;
    InFrontPixel::PlainOver(pixel, mColour, top.alpha);
    return;
  }
#else
  top.alpha = m < 1.0f ? InFrontPixel::Store(std::lround(float(mColour.alpha) * m)) : mColour.alpha;
  // Without a mixer, or over a fully transparent pixel, the colour is laid on plainly; a zero
  // alpha then leaves the pixel untouched.
  if (!mMixer || pixel.alpha == 0) {
    if (top.alpha == 0) return;
    pixel = InFrontPixel::PlainComposite(mColour, top.alpha, pixel);
    return;
  }
#endif
  // The pixel is both the result and the lower layer, so the lower layer is copied before the
  // mixer writes.
  const Pix bottom = pixel;
  mMixer->CompositePixel(pixel, top, bottom);
}

void InstallLineServices() {
  GetPixWorldServices().drawLine = [](const PixWorld& world, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                                      Pix colour) {
    XiaolinLine line(world, colour, kXiaolinCoverage, nullptr);
    // The service takes x before y, while LPoint takes the vertical coordinate first.
    line.DoLine(LPoint{fromY, fromX}, LPoint{toY, toX});
  };
}

namespace {
// Images draw lines through XiaolinLine from the moment the module is loaded.
const bool sLinesInstalledAtLoad = (InstallLineServices(), true);
}  // namespace

/*
 * Turns edge feathers into values written to an image's alpha. BlendAlpha converts the feather
 * fractions to pixels and derives an inner rectangle. When only one axis is feathered it draws
 * straight ramps through EdgeRamps; otherwise it steps a one-pixel frame outwards from the inner
 * rectangle, its value falling from 1 to 0. Ramps and frames write through an AlphaWriter, which
 * holds one current value, so SetValue has to come before the Put, Row or Column calls that use
 * it.
 */
#include "pixelops/alpha/AlphaFrames.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/ImageView.h"
#include "host/Host.h"

namespace {

using Channel = PixelTraits<Pix>::Channel;

// Writes one ramp value into alpha cells, in the build's form.
class AlphaWriter {
 public:
  // An image without pixels gets a size of 0 by 0, so Put rejects every coordinate and the base
  // address need not be tested again. The image is held by reference and must outlive the writer.
  AlphaWriter(const PixWorld& image, bool multiply, bool invert)
      : mImage(image), mWidth(image.GetBaseAddress() ? image.GetWidth() : 0),
        mHeight(image.GetBaseAddress() ? image.GetHeight() : 0), mMultiply(multiply), mInvert(invert) {}

  long Width() const { return mWidth; }
  long Height() const { return mHeight; }

  void SetValue(float v) {
#if defined(KRV_BUILD_FLOAT)
    mValue = mInvert ? 1.0f - v : v;
#else
    // The negated test sends NaN to 0 along with negative values. The level is truncated and then
    // inverted, so a value and its inverse add up to full white: with a white level of 255, 0.5
    // gives 127, and 128 inverted.
    constexpr long kFull = BuildTraits::kWhiteLevel;
    const float f = !(v > 0) ? 0.0f : (v >= 1 ? 1.0f : v);
    const long level = long(f * float(kFull));
    mValue = Channel(mInvert ? kFull - level : level);
#endif
  }

  // Clipped to the image.
  void Put(long x, long y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    Channel& a = mImage.Line(int(y)).pixels[x].alpha;
#if defined(KRV_BUILD_FLOAT)
    a = mMultiply ? a * mValue : mValue;
#else
    // Dividing by a power of two stands in for dividing by the white level. The 32-bit product
    // cannot overflow, even for two 16-bit factors of 65535.
    constexpr int kShift = sizeof(Channel) == 1 ? 8 : 15;
    a = mMultiply ? Channel((uint32_t(a) * uint32_t(mValue)) >> kShift) : mValue;
#endif
  }
  void Row(long y, long from, long to) const {
    for (long x = std::max(from, 0L); x < std::min(to, mWidth); ++x) Put(x, y);
  }
  void Column(long x, long from, long to) const {
    for (long y = std::max(from, 0L); y < std::min(to, mHeight); ++y) Put(x, y);
  }

 private:
  const PixWorld& mImage;
  long mWidth, mHeight;
  bool mMultiply, mInvert;
  Channel mValue{};
};

long Max3(long a, long b, long c) { return std::max(a, std::max(b, c)); }
long Min3(long a, long b, long c) { return std::min(a, std::min(b, c)); }

// The four edges between the column and row limits the caller computed.
void Edges(const AlphaWriter& w, const ShortRect& R, const ShortRect& F, long colFrom, long colTo, long rowFrom,
           long rowTo) {
  const long W = w.Width(), H = w.Height();
  // The frame's bottom and right are themselves lines to draw, while the outer rectangle's are
  // exclusive; hence >= on the near sides and < on the far ones. An edge that has moved past the
  // outer rectangle is dropped, not clamped to its border.
  if (F.top >= R.top && F.top >= 0 && F.top < H) w.Row(F.top, colFrom, colTo);
  if (F.bottom < R.bottom && F.bottom >= 0 && F.bottom < H) w.Row(F.bottom, colFrom, colTo);
  if (F.left >= R.left && F.left >= 0 && F.left < W) w.Column(F.left, rowFrom, rowTo);
  if (F.right < R.right && F.right >= 0 && F.right < W) w.Column(F.right, rowFrom, rowTo);
}

// One octant of a circle of radius j by the midpoint method, as (x, y) with x >= y.
std::vector<ShortPoint> Octant(int j) {
  std::vector<ShortPoint> points;
  // The sign of d tells whether the next point keeps x or moves it one inwards. For j = 3 the
  // points are (3,0), (3,1) and (2,2).
  int x = j, y = 0, d = 3 - 2 * j;
  for (;;) {
    points.push_back({int16_t(x), int16_t(y)});
    if (d < 0) {
      if (y + 1 >= x) {
        // Closes the octant on the diagonal when the next step would land there exactly; otherwise
        // the walk ends before x and y cross.
        if (x == y + 1) points.push_back({int16_t(y + 1), int16_t(y + 1)});
        break;
      }
      d += 4 * y + 6;
    } else {
      if (y + 1 >= x - 1) {
        if (x == y + 2) points.push_back({int16_t(y + 1), int16_t(y + 1)});
        break;
      }
      d += 4 * (y - x) + 10;
      x -= 1;
    }
    y += 1;
  }
  return points;
}

// The ramps at the near and far end of [start, end), as columns or rows spanning
// [from, to): near line start + i gets i / nearDivisor for i below floor(near); with
// n = ceil(far), far line end - n + k gets (n - k) / n.
void EdgeRamps(AlphaWriter& w, bool columns, long start, long end, float near, float nearDivisor, float far,
               long from, long to) {
  auto line = [&](long at) { columns ? w.Column(at, from, to) : w.Row(at, from, to); };
  // With near and its divisor both 2.5, line start + 1 gets 0.4 and line start gets 0. A near
  // below 1 runs no step, so a divisor of 0 is never used.
  for (long i = long(std::floor(near)) - 1; i >= 0; --i) {
    w.SetValue(float(i) / nearDivisor);
    line(start + i);
  }
  // A far of 2.5 gives n = 3 and the values 1, 2/3 and 1/3: unlike the near ramp, this one does
  // not reach 0 on its last line.
  const long n = long(std::ceil(far));
  for (long k = 0; k < n; ++k) {
    w.SetValue(float(n - k) / float(n));
    line(end - n + k);
  }
}

// NaN and negative feathers become 0; an infinite one becomes 32767, which the caller then limits
// to the rectangle.
float SafeFeather(float v) { return v > 0 ? (std::isfinite(v) ? v : 32767.0f) : 0.0f; }

}  // namespace

void FrameAlpha(const PixWorld& image, unsigned char multiply, unsigned char invert, ShortRect R, ShortRect F,
                float value) {
  AlphaWriter w(image, multiply != 0, invert != 0);
  if (w.Width() <= 0 || w.Height() <= 0) return;
  w.SetValue(value);
  const long W = w.Width(), H = w.Height();
  const long colFrom = std::min(Max3(F.left, R.left, 0), W - 1);
  // The + 1 turns the frame's inclusive right column into the exclusive end that Row expects.
  const long colTo = std::max(Min3(long(F.right) + 1, R.right, W - 1), 0L);
  const long rowFrom = std::min(Max3(F.top, R.top, 0), H - 1);
  const long rowTo = std::max(Min3(long(F.bottom) + 1, R.bottom, H - 1), 0L);
  Edges(w, R, F, colFrom, colTo, rowFrom, rowTo);
}

void FrameRoundAlpha(const PixWorld& image, Host* host, unsigned char multiply, unsigned char invert, ShortRect R,
                     ShortRect F, float value, int radius, const ShortPoint* corners) {
  AlphaWriter w(image, multiply != 0, invert != 0);
  if (w.Width() <= 0 || w.Height() <= 0 || !corners) return;
  const long W = w.Width(), H = w.Height();
  // Corners one pixel inward: top-left, top-right, bottom-right, bottom-left.
  const int inward[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  long cr[4], cc[4];
  // These are the arc centres. BlendAlpha passes the same corners at every step, so the arcs of
  // one call are concentric while the frame moves.
  for (int i = 0; i < 4; ++i) cr[i] = corners[i].v + inward[i][0], cc[i] = corners[i].h + inward[i][1];
  if (radius > 0) {
    // As the frame moves out, BlendAlpha shrinks the radius, so arcs run opposite to the straight
    // edges. With a feather of 4, the first step draws the edges at 1 and a radius 4 arc at 0; the
    // step with radius 1 draws the edges at 0.25 and its arc at 0.75.
    w.SetValue(1.0f - value);
    const bool fields = host && host->GetFieldRendering();
    // Row and column signs of the quarter around each corner.
    const int sign[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const ShortPoint& p : Octant(std::min(radius, 32767))) {
      for (int c = 0; c < 4; ++c) {
        for (int swap = 0; swap < 2; ++swap) {
          long dr = sign[c][0] * (swap ? p.h : p.v), dc = sign[c][1] * (swap ? p.v : p.h);
          // Field rendering halves the vertical reach, in step with BlendAlpha moving the frame
          // vertically only on every other step.
          if (fields) dr /= 2;
          const long row = cr[c] + dr, col = cc[c] + dc;
          if (col < R.left || col >= R.right || row < R.top || row >= R.bottom) continue;
          w.Put(col, row);
          // The neighbours on both sides are written too, covering pixels that thin circles of
          // successive radii would skip.
          if (col > R.left) w.Put(col - 1, row);
          if (col < R.right - 1) w.Put(col + 1, row);
        }
      }
    }
  }
  w.SetValue(value);
  // The spans are also bounded by the arc centres, which leaves the corner quarters to the arcs.
  const long colFrom = std::min(std::max(Max3(F.left, cc[0], R.left), 0L), W - 1);
  const long colTo = std::max(std::min(Min3(R.right, cc[1], F.right), W - 1), 0L);
  const long rowFrom = std::min(std::max(Max3(F.top, cr[0], R.top), 0L), H - 1);
  const long rowTo = std::max(std::min(Min3(cr[2], R.bottom, F.bottom), H - 1), 0L);
  Edges(w, R, F, colFrom, colTo, rowFrom, rowTo);
}

void BlendAlpha(const PixWorld& image, Host* host, ShortRect r, short square, unsigned char multiply,
                unsigned char invert, float left, float top, float right, float bottom) {
  if (!image.GetBaseAddress()) return;
  image.SetUseAlpha(true);
  const long H = image.GetHeight();
  const bool fields = host && host->GetFieldRendering();
  float aspect = host ? host->GetPixelAspect() : 1.0f;
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1.0f;
  const float across = float(fields ? 2 * H : H);
  // Horizontal feathers are measured against the height as well: at height 1000, a left of 0.1 is
  // 100 pixels, or 50 with a pixel aspect of 2.
  left = SafeFeather(across * left / aspect), right = SafeFeather(across * right / aspect);
  top = SafeFeather(float(H) * top), bottom = SafeFeather(float(H) * bottom);
  const float width = float(std::max(0, r.right - r.left)), height = float(std::max(0, r.bottom - r.top));
  left = std::min(left, width), right = std::min(right, width);
  top = std::min(top, height), bottom = std::min(bottom, height);
  long l2 = r.left + long(std::floor(left)), r2 = r.right - long(std::floor(right));
  long t2 = r.top + long(std::floor(top)), b2 = r.bottom - long(std::floor(bottom));
  {  // feathers meeting in the middle share the rectangle
    // In a rectangle from 0 to 100, feathers of 80 and 60 give l2 = 80 and r2 = 40, so m = 60;
    // they are cut to 60 and 40 and both inner limits become 60.
    const long m = (l2 + r2) / 2;
    if (left > float(m - r.left)) left = float(m - r.left), l2 = r.left + (m - r.left);
    if (right > float(r.right - m)) right = float(r.right - m), r2 = r.right - (r.right - m);
    const long n = (t2 + b2) / 2;
    if (top > float(n - r.top)) top = float(n - r.top), t2 = r.top + (n - r.top);
    if (bottom > float(r.bottom - n)) bottom = float(r.bottom - n), b2 = r.bottom - (r.bottom - n);
  }
  const ShortRect inner{int16_t(t2), int16_t(l2), int16_t(b2), int16_t(r2)};
  // This has to precede the ramps, which overwrite part of what it fills.
  if (!multiply) image.EraseAlpha(inner, 0, invert);

  AlphaWriter w(image, multiply != 0, invert != 0);
  if (top == 0 && bottom == 0) {
    EdgeRamps(w, true, r.left, r.right, left, left, right, r.top, r.bottom);
    // Zeroing the feathers just drawn makes F 0 below, so the function returns before the frame
    // loop. The vertical branch may still run, but with no lines to draw.
    left = right = 0;
  }
  if (left == 0 && right == 0) {
    EdgeRamps(w, false, r.top, r.bottom, top, std::floor(top), bottom, r.left, r.right);
    top = bottom = 0;
  }
  // One feather length serves all four sides. A narrower side is cut off at r before reaching 0:
  // with left 10 and top 4, the top edge's last value is 0.6.
  const float F = std::max(std::max(left, right), std::max(top, bottom));
  long j = long(std::ceil(F));
  if (j < 1) return;
  ShortRect frame = inner;
  const ShortPoint corners[4] = {{inner.top, inner.left}, {inner.top, inner.right}, {inner.bottom, inner.right},
                                 {inner.bottom, inner.left}};
  for (; j >= 0; --j) {
    // j starts at F rounded up, so the first value is capped at 1: F = 2.5 gives 1, 0.8, 0.4 and
    // 0.
    const float value = std::min(float(j), F) / F;
    if (square) FrameAlpha(image, multiply, invert, r, frame, value);
    else FrameRoundAlpha(image, host, multiply, invert, r, frame, value, int(j), corners);
    frame.left = int16_t(frame.left - 1), frame.right = int16_t(frame.right + 1);
    if (!fields || (j & 1)) frame.top = int16_t(frame.top - 1), frame.bottom = int16_t(frame.bottom + 1);
  }
}

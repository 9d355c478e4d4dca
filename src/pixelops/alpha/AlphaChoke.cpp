/*
 * Spreads or shrinks the alpha channel in place by pulling pixels toward a larger or smaller
 * neighbour. ChokeAlphaRect splits its amount into full-strength passes and one fractional pass,
 * and runs the horizontal ones before the vertical ones. A pass sweeps the clipped area forward
 * and then back, so an edge moves by at most one pixel per side. Colour channels are not touched.
 */
#include "pixelops/alpha/AlphaChoke.h"

#include <algorithm>
#include <cmath>

#include "image/ImageView.h"
#include "host/Host.h"

namespace {

using Channel = PixelTraits<Pix>::Channel;
constexpr long kRowsPerProgress = 32;

#if defined(KRV_BUILD_FLOAT)
using Strength = float;
Strength StrengthOf(float s) { return s; }
inline Channel Pull(Channel a, Channel n, Strength s, bool grow) {
  if (grow) return a < n ? a + (n - a) * s : a;
  return a > n ? a - (a - n) * s : a;
}
#else
// Strength out of 256 (8-bit) or 32768 (16-bit).
using Strength = int64_t;
// At half strength in 8 bits, s is 128: pulling 100 toward 201 adds (101 * 128) >> 8 = 50 and
// gives 150.
constexpr int kShift = sizeof(Channel) == 1 ? 8 : 15;
Strength StrengthOf(float s) {
  const float unit = float(int64_t(1) << kShift);
  // The negated test sends NaN to 0. Strength 1 and above becomes exactly 256 or 32768, so a full
  // pull lands on the neighbour's value.
  return !(s > 0) ? 0 : (s >= 1 ? Strength(unit) : Strength(s * unit));
}
inline Channel Pull(Channel a, Channel n, Strength s, bool grow) {
  if (grow) return a < n ? Channel(a + ((int64_t(n - a) * s) >> kShift)) : a;
  return a > n ? Channel(a - ((int64_t(a - n) * s) >> kShift)) : a;
}
#endif

PixelSpan Clipped(const PixWorld& image, const ShortRect& area) {
  if (!image.GetBaseAddress()) return PixelSpan{};
  return ClipToImage(area, image.GetWidth(), image.GetHeight());
}

void Progress(Host* host, long row) {
  // Reports on rows divisible by 32 and drops the host's answer, so a pass runs to its end. A null
  // host is allowed.
  if (host && row % kRowsPerProgress == 0) (void)host->ProgressReport(0, 0, true);
}

}  // namespace

void ChokeAlphaHorizontal(const PixWorld& image, Host* host, float strength, unsigned char grow, const ShortRect& area) {
  const PixelSpan s = Clipped(image, area);
  if (s.Empty()) return;
  const Strength k = StrengthOf(strength);
  for (long y = s.top; y < s.bottom; ++y) {
    Progress(host, y);
    Pix* row = image.Line(int(y)).pixels;
    // Each pixel looks at a neighbour this sweep has not changed yet, which stops a value from
    // running along the whole row. Growing 0 0 255 0 0 at full strength gives 0 255 255 0 0 here
    // and 0 255 255 255 0 after the sweep back.
    for (long x = s.left; x + 1 < s.right; ++x) row[x].alpha = Pull(row[x].alpha, row[x + 1].alpha, k, grow);
    for (long x = s.right - 1; x > s.left; --x) row[x].alpha = Pull(row[x].alpha, row[x - 1].alpha, k, grow);
  }
}

void ChokeAlphaVertical(const PixWorld& image, Host* host, float strength, unsigned char grow, const ShortRect& area) {
  const PixelSpan s = Clipped(image, area);
  if (s.Empty()) return;
  const Strength k = StrengthOf(strength);
  // Row by row against the row below, then back up against the row above: contiguous rows.
  for (long y = s.top; y + 1 < s.bottom; ++y) {
    Progress(host, y);
    Pix* row = image.Line(int(y)).pixels;
    const Pix* below = image.Line(int(y + 1)).pixels;
    // The row below is still unchanged by this sweep, as the right-hand neighbour is in the
    // horizontal pass.
    for (long x = s.left; x < s.right; ++x) row[x].alpha = Pull(row[x].alpha, below[x].alpha, k, grow);
  }
  for (long y = s.bottom - 1; y > s.top; --y) {
    Progress(host, y);
    Pix* row = image.Line(int(y)).pixels;
    const Pix* above = image.Line(int(y - 1)).pixels;
    for (long x = s.left; x < s.right; ++x) row[x].alpha = Pull(row[x].alpha, above[x].alpha, k, grow);
  }
}

void ChokeAlphaRect(const PixWorld& image, Host* host, float amount, const ShortRect& area) {
  if (!std::isfinite(amount) || amount == 0) return;
  // An amount of 40 is one full pass: 100 gives 2.5 steps, so two full passes and one at strength
  // 0.5 in each direction.
  const double steps = std::fabs(double(amount)) / 40.0;
  // More passes than the image is wide or tall change nothing further.
  const long limit = std::max(image.GetWidth(), image.GetHeight()) + 1;
  // The limit is applied while the count is still a double, so a huge amount cannot overflow the
  // conversion to long.
  const long full = long(std::min(std::floor(steps), double(limit)));
  const float fraction = float(steps - std::floor(steps));
  // The sign picks the direction: positive amounts grow alpha, negative ones shrink it.
  const unsigned char grow = amount > 0;
  for (long i = 0; i < full; ++i) ChokeAlphaHorizontal(image, host, 1.0f, grow, area);
  if (fraction != 0) ChokeAlphaHorizontal(image, host, fraction, grow, area);
  for (long i = 0; i < full; ++i) ChokeAlphaVertical(image, host, 1.0f, grow, area);
  if (fraction != 0) ChokeAlphaVertical(image, host, fraction, grow, area);
}

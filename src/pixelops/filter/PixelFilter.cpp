/*
 * Builds the levels curve as a table and maps pixel rows through it. MakeLGLookup fills mCurve,
 * which the row code only reads, so it has to run before any pass and strips can share the table.
 * In the float build SetLevels must receive the same levels, because values off the table are
 * computed from the stored members. Colour passes run as strips through a render process or
 * directly over a limit rectangle, while the alpha pass walks the rows itself.
 */
#include "pixelops/filter/PixelFilter.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "image/render/KRVRenderProcess.h"
#include "platform/math/FastPow.h"
#include "platform/streams/LException.h"
#include "platform/streams/StreamErrors.h"
#include "pixelops/composite/AlphaLookupTable.h"
#include "pixelops/rows/LevelsGammaLookup.h"
#include "host/Host.h"

namespace {

Pix* NewRow(size_t count) { return new (std::nothrow) Pix[count]; }

// Rows and columns beyond the smaller image are never visited, and a negative size becomes 0.
int32_t SharedSize(long a, long b) { return int32_t(std::max(0L, std::min(a, b))); }

// The curve at input g, with the input range ir never 0: mirrored below black when extended.
double CurveAt(double g, double inBlack, double range, double gamma, double outBlack, double outSpan) {
  // The magnitude is raised to the power and the sign put back by the branch, since pow of a
  // negative base with a fractional exponent is NaN. With black 0, range 1, gamma 2 and output 0
  // to 1, an input of -0.25 gives -0.5.
  const double x = (g - inBlack) / std::fabs(range);
  if (x > 0) return outBlack + std::pow(x, 1.0 / gamma) * outSpan;
  return outBlack - std::pow(std::fabs(x), 1.0 / gamma) * outSpan;
}

}  // namespace

PixelFilter::RowAllocator PixelFilter::sRowAllocator = NewRow;

PixelFilter::PixelFilter(const PixWorld& source, const PixWorld& destination, const PixWorld& third, float,
                         short kind, bool flag, unsigned char alphaMode, const ShortRect* limit)
    : SimpleMPRenderer(SharedSize(source.GetWidth(), destination.GetWidth()),
                       SharedSize(source.GetHeight(), destination.GetHeight()), nullptr, false, &source,
                       &destination),
      mThird(&third),
      mLimit(limit),
      mKind(kind),
      mFlag(flag),
      mAlphaMode(alphaMode),
      mCurve(size_t(kCurveEntries), Entry(0)) {
  // At least one pixel is requested, so an image of zero width still gets a valid buffer and null
  // can only mean that memory ran out.
  const size_t count = size_t(std::max(1L, destination.GetWidth()));
  mRowBuffer.reset(sRowAllocator(count));
  if (!mRowBuffer) throw LException(kMemFullErr);
  Pix blank{};
  blank.alpha = PixelTraits<Pix>::kWhite;
  std::fill(mRowBuffer.get(), mRowBuffer.get() + count, blank);
  for (PixFloat& c : mColours) c.alpha = 1, c.red = c.green = c.blue = 0;
}

PixelFilter::~PixelFilter() = default;

void PixelFilter::SetLevels(float inBlack, float inWhite, float gamma, float outBlack, float outWhite,
                            LevelsClipping low, LevelsClipping high) {
  // The gamma goes through the same guard as in MakeLGLookup, so the exact curve and the table use
  // one exponent.
  mInBlack = inBlack, mInWhite = inWhite, mGamma = GuardedLevelsGamma(gamma);
  mOutBlack = outBlack, mOutWhite = outWhite, mLowClipping = low, mHighClipping = high;
}

// A null limit means no restriction, and a rectangle equal to the whole destination counts as
// none, so such a render still goes to the job queue.
bool PixelFilter::LimitedToRectangle() const {
  if (!mLimit || !mDestination) return false;
  const ShortRect whole{0, 0, int16_t(mDestination->GetHeight()), int16_t(mDestination->GetWidth())};
  return !(*mLimit == whole);
}

#if defined(KRV_BUILD_FLOAT)

void PixelFilter::MakeLGLookup(float inBlack, float inWhite, float gamma, float outBlack, float outWhite,
                               OutputChannelChoice choice, LevelsClipping low, LevelsClipping high) {
  mDifference = choice == kOutputDifference;
  const double span = double(outWhite) - double(outBlack);
  // Equal output levels make the curve constant, so the whole table takes that one value whatever
  // the input levels and clipping are.
  if (span == 0) {
    std::fill(mCurve.begin(), mCurve.end(), outBlack);
    return;
  }
  const bool alpha = choice == kOutputAlpha;
  const double g = GuardedLevelsGamma(gamma);
  double range = double(inWhite) - double(inBlack);
  if (range == 0) range = 0.01;
  for (int i = 0; i < kCurveEntries; ++i) {
    // Colour entries are 1/2048 apart: entry 1024 is input 0, entry 3072 is 1 and entry 4096 is
    // 1.5. Alpha entries are 1/4096 apart and end at 1, so a table made for one choice cannot be
    // read with the other's index.
    const double in = alpha ? i / 4096.0 : i / 2048.0 - 0.5;
    float v;
    // Black is tested before white, so an input that meets both conditions, as can happen with
    // crossed levels, gives outBlack. Alpha is clipped at both ends whatever the clipping settings
    // say.
    if (in <= inBlack && (alpha || low == 0)) v = outBlack;
    else if (in >= inWhite && (alpha || high == 0)) v = outWhite;
    else v = float(CurveAt(in, inBlack, range, g, outBlack, span));
    mCurve[size_t(i)] = v;
  }
}

// Follows the same order of tests as the table, in float arithmetic and with FastPow, so a value
// just outside the table continues the curve closely. A change to the curve has to be made in both
// places.
float PixelFilter::CalculateLevelsGammaDirect(float v) const {
  const float span = mOutWhite - mOutBlack;
  if (span == 0) return mOutBlack;
  if (v <= mInBlack && mLowClipping == 0) return mOutBlack;
  if (v >= mInWhite && mHighClipping == 0) return mOutWhite;
  float range = mInWhite - mInBlack;
  if (range == 0) range = 0.01f;
  const float x = (v - mInBlack) / std::fabs(range);
  const float e = 1.0f / mGamma;
  if (x > 0) return mOutBlack + FastPow(x, e) * span;
  return mOutBlack - FastPow(std::fabs(x), e) * span;
}

void PixelFilter::LevelRow(const Pix* s, Pix* d, long left, long right) const {
  const float* t = mCurve.data();
  for (long x = left; x < right; ++x) {
    Pix p;
    p.alpha = s[x].alpha;
    for (auto c : {&Pix::red, &Pix::green, &Pix::blue}) {
      const float v = s[x].*c;
      if (v >= -0.5f && v < 1.5f) {  // NaN takes the exact curve (and stays NaN)
        // An input of 0.3 gives q = 1638.4, so entries 1638 and 1639 are mixed 0.6 to 0.4. Capping
        // k at 4095 keeps t[k + 1] inside the 4097 entries.
        const float q = (v + 0.5f) * 2048.0f;
        const int k = std::min(int(q), kCurveEntries - 2);
        const float f = q - float(k);
        p.*c = t[k] * (1.0f - f) + t[k + 1] * f;
      } else {
        p.*c = CalculateLevelsGammaDirect(v);
      }
    }
    d[x] = p;
  }
}

#else

void PixelFilter::MakeLGLookup(float inBlack, float inWhite, float gamma, float outBlack, float outWhite,
                               OutputChannelChoice choice, LevelsClipping low, LevelsClipping high) {
  mDifference = choice == kOutputDifference;
  constexpr double kFull = double(BuildTraits::kWhiteLevel);
  constexpr int kStep = sizeof(Entry) == 1 ? 1 : 8;
  const bool alpha = choice == kOutputAlpha;
  // Clipping values 0 and 2 both limit here, while the float table limits only for 0. With other
  // values the curve runs on past the level and is held only by the channel range.
  const bool limitLow = alpha || low == 0 || low == 2, limitHigh = alpha || high == 0 || high == 2;
  const double g = GuardedLevelsGamma(gamma);
  double range = double(inWhite) - double(inBlack);
  if (range == 0) range = 0.01 * kFull;
  const double span = double(outWhite) - double(outBlack);
  // Limiting comes before the conversion because converting an out-of-range double to an integer
  // type is undefined. The negated test also sends NaN to 0.
  auto limited = [&](double v) { return Entry(!(v > 0) ? 0.0 : (v >= kFull ? kFull : std::trunc(v))); };
  for (int e = 0; e < kCurveEntries; ++e) {
    const double i = double(e * kStep);
    double v;
    if (i <= inBlack && limitLow) v = outBlack;
    else if (i >= inWhite && limitHigh) v = outWhite;
    else v = CurveAt(i, inBlack, range, g, outBlack, span) + 0.5;
    mCurve[size_t(e)] = limited(v);
  }
}

void PixelFilter::LevelRow(const Pix* s, Pix* d, long left, long right) const {
  constexpr int kShift = sizeof(Entry) == 1 ? 0 : 3;
  const Entry* t = mCurve.data();
  for (long x = left; x < right; ++x) {
    Pix p;
    p.alpha = s[x].alpha;
    // In 16-bit, eight neighbouring values share an entry: 800 to 807 all read entry 100, and full
    // white 32768 reads the last, 4096. The min keeps stored values above white on that last
    // entry.
    p.red = t[std::min<unsigned>(s[x].red >> kShift, kCurveEntries - 1)];
    p.green = t[std::min<unsigned>(s[x].green >> kShift, kCurveEntries - 1)];
    p.blue = t[std::min<unsigned>(s[x].blue >> kShift, kCurveEntries - 1)];
    d[x] = p;
  }
}

bool PixelFilter::DoRGBLookup(Host* host) {
  if (LimitedToRectangle()) return LimitRectangleRows(kLookupStrip);
  if (mHeight <= 0 || mWidth <= 0) return false;
  // RenderStrip hands mHost to its stop checks, so it has to be set before the process starts.
  mHost = host;
  SimpleRenderProcess process(host, this);
  return process.Process(kLookupStrip, kStyleStrip);
}

#endif

// Needs a table made with the alpha choice. The limit rectangle is not consulted, and a stop
// leaves the rows already done in the destination.
bool PixelFilter::DoAlphaLookup(Host* host) {
  for (long y = 0; y < mHeight; ++y) {
    // Row 0 reports too, so a host can stop the pass before anything is written; a null host means
    // no reports.
    if (y % kRowsPerProgress == 0 && host && host->ProgressReport(int(y), int(mHeight), true)) return true;
    const Pix* s = mSource->Line(int(y)).pixels;
    Pix* d = mDestination->Line(int(y)).pixels;
#if defined(KRV_BUILD_FLOAT)
    for (long x = 0; x < mWidth; ++x) d[x].alpha = mCurve[size_t(ClampedTableIndex(s[x].alpha, kAlphaSteps))];
#else
    MakeAlphaLine(s, d, int(mWidth));
#endif
  }
  return false;
}

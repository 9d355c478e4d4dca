/*
 * Lays an upper image over a base image while holding back how far it may differ from the base.
 * Small differences pass whole, larger ones shrink, and those past an outer bound vanish so that
 * the base shows. The free functions stretch the limit, derive the two bounds and start a renderer
 * that works line by line. Limits come in on a scale of 0 to 255, while the bounds are fractions
 * of white. The output keeps the base's alpha.
 */
#include "filters/transition/difference/DifferenceLimiter.h"

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace {

constexpr float kStretchFrom = 0.85f;
constexpr float kUnlimited = 2.55e22f;
constexpr float kHalfPi = 1.57079632679489661923f;

// A channel as a fraction of white, and back: rounded to the nearest level and saturated in
// the integer builds (not a number as 0).
inline float Fraction(BuildTraits::Channel c) {
  if constexpr (BuildTraits::kIsInteger) {
    return float(c) * (1.0f / float(BuildTraits::kWhite));
  } else {
    return c;
  }
}
inline BuildTraits::Channel Level(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    const float level = v * float(BuildTraits::kWhite);
    if (!(level > 0.0f)) return 0;
    if (level >= float(BuildTraits::kWhite)) return BuildTraits::kWhite;
    return BuildTraits::Channel(level + 0.5f);
  } else {
    return v;
  }
}

}  // namespace

// Leaves limits up to 0.85 of white alone and bends higher ones towards infinity, joining without
// a kink, so that at 255 no difference is held back. A limit of 229.5 (0.9) becomes 0.925 of
// white, about 235.9.
float StretchedDifferenceLimit(float limit) {
  const float g = limit / 255.0f;
  if (!(g > kStretchFrom)) return limit;
  // Close to 1 the division below would run towards zero, so a fixed huge limit stands in.
  if (std::fabs(1.0f - g) < 0.00001f) return kUnlimited;
  const float top = 1.0f - kStretchFrom;  // 0.14999998 in single precision
  return 255.0f * (kStretchFrom + (g - kStretchFrom) * top / (1.0f - g));
}

DifferenceLimits DifferenceLimitsOf(float limit, float slope, LimitMode mode) {
  float outer = limit;
  // A slope of 0.5 puts the outer bound at twice the limit, and smaller slopes push it further
  // out. From 1 up both bounds coincide and the cut is hard. The slope has to be above 0.
  if (!(slope >= 1.0f)) outer = limit * (1.0f / std::tan(slope * kHalfPi)) + limit;
  if (mode == kLimitRGBCombined) {
    // Combined mode compares the sum of three channel differences, so both bounds are tripled:
    // limit 51 at slope 0.5 gives 0.6 and 1.2 instead of 0.2 and 0.4.
    limit *= 3.0f;
    outer *= 3.0f;
  }
  return {limit / 255.0f, outer / 255.0f};
}

MixPixMapsTDSRenderer::MixPixMapsTDSRenderer(const PixWorld& a, const PixWorld& b, float limit, float slope,
                                             LimitMode mode, Host* host, const PixWorld* upper)
    : SimpleMPRenderer(&a, &b, host, false), mUpper(upper != nullptr ? upper : &b), mCombined(mode == kLimitRGBCombined) {
  const DifferenceLimits limits = DifferenceLimitsOf(limit, slope, mode);
  mLimit = limits.inner;
  mOuter = limits.outer;
  // Only what both images hold.
  const bool readable = a.GetBaseAddress() != nullptr && mUpper->GetBaseAddress() != nullptr;
  // A missing base or upper image gives size 0, and Render then returns false without starting the
  // line process.
  mWidth = readable ? std::min({mWidth, int32_t(a.GetWidth()), int32_t(mUpper->GetWidth())}) : 0;
  mHeight = readable ? std::min({mHeight, int32_t(a.GetHeight()), int32_t(mUpper->GetHeight())}) : 0;
}

bool MixPixMapsTDSRenderer::Render() {
  if (mHeight <= 0 || mWidth <= 0) return false;
  SimpleRenderProcess process(mHost, this);
  return process.Process();
}

void MixPixMapsTDSRenderer::RenderLine(uint32_t line) {
  const int y = int(line);
  if (y < 0 || y >= mHeight) return;
  const Pix* a = mSource->Line(y).pixels;
  const Pix* upper = mUpper->Line(y).pixels;
  Pix* b = mDestination->Line(y).pixels;
  const float L = mLimit, O = mOuter;
  for (int x = 0; x < mWidth; ++x) {
    // Taken by value, because the upper image may be the destination itself and is overwritten
    // below.
    Pix q = upper[x];
    const Pix& p = a[x];
    if (q.alpha == 0) {
      b[x] = p;
      continue;
    }
    const float ac[3] = {Fraction(p.red), Fraction(p.green), Fraction(p.blue)};
    float bc[3] = {Fraction(q.red), Fraction(q.green), Fraction(q.blue)};
    if (mCombined) {
      const float d = std::fabs(bc[0] - ac[0]) + std::fabs(bc[1] - ac[1]) + std::fabs(bc[2] - ac[2]);
      if (!(d <= L)) {
        // With a hard cut the bounds are equal and a difference above L always ends here, so O - L
        // is not zero in the division below.
        if (d >= O) {
          b[x] = p;
          continue;
        }
        // L < d < O here (or a value that is not a number).
        const float k = (O - d) / (O - L) * (L / d);
        // One factor for all channels keeps the proportions of the colour difference. With L =
        // 0.2, O = 0.4 and d = 0.3 it is 1/3, so the summed difference drops to 0.1.
        for (int c = 0; c < 3; ++c) bc[c] = ac[c] + (bc[c] - ac[c]) * k;
      }
    } else {
      for (int c = 0; c < 3; ++c) {
        const float diff = bc[c] - ac[c];
        const float d = std::fabs(diff);
        if (d <= L) continue;
        if (d >= O) {
          bc[c] = ac[c];
        } else {
          // The kept difference falls in a straight line from L at d = L to 0 at d = O, and the
          // next line gives it back its sign.
          const float kept = L * (O - d) / (O - L);
          bc[c] = ac[c] + (diff < 0.0f ? -kept : kept);
        }
      }
    }
    const float beta = Fraction(q.alpha);
    // The upper image's alpha is applied after the limiting, so it does not affect which
    // differences pass. Opaque pixels need no mixing.
    if (q.alpha < BuildTraits::kWhite)
      for (int c = 0; c < 3; ++c) bc[c] = ac[c] + (bc[c] - ac[c]) * beta;
    q.red = Level(bc[0]);
    q.green = Level(bc[1]);
    q.blue = Level(bc[2]);
    q.alpha = p.alpha;
    b[x] = q;
  }
}

void MixPixMapsThresholdDeviationSlope(const PixWorld& a, const PixWorld& b, float limit, float slope, LimitMode mode,
                                       Host* host) {
  // The second image serves as both upper layer and output, so its pixels are replaced in place.
  MixPixMapsThresholdDeviationSlope(a, b, b, limit, slope, mode, host);
}

void MixPixMapsThresholdDeviationSlope(const PixWorld& a, const PixWorld& upper, const PixWorld& out, float limit,
                                       float slope, LimitMode mode, Host* host) {
  // Too small a limit, or one that is not a number, lets nothing of the upper image through, so
  // the base is copied whole.
  if (!(limit >= kLeastDifferenceLimit)) {
    a.CopyTo(out);
    return;
  }
  MixPixMapsTDSRenderer renderer(a, out, StretchedDifferenceLimit(limit), slope, mode, host, &upper);
  renderer.Render();
}

/*
 * Blends two pixels in RGB or through one of two hue-based forms. Both ends first become unit
 * floats; the hue paths then convert them to their own coordinates, interpolate there and return
 * through Opaque, which sets full alpha and so drops the inputs' alpha. The RGB path works on the
 * channels directly. Only integer builds round and limit, in FromUnit; float values pass through
 * unlimited, so the hue code also has to handle lightness outside 0..1.
 */
#include "pixelops/rows/ColorInterpolation.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
  float r, g, b;
};

constexpr float kWhite = float(kBuildWhiteLevel);

Rgb ToUnit(const Pix& p) {
  if constexpr (BuildTraits::kIsInteger)
    return {float(p.red) / kWhite, float(p.green) / kWhite, float(p.blue) / kWhite};
  else
    return {p.red, p.green, p.blue};
}

BuildTraits::Channel FromUnit(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    const float s = std::round(v * kWhite);
    // The negated test is true for NaN, where s <= 0 would be false, so no NaN reaches the integer
    // cast below.
    if (!(s > 0.0f)) return 0;  // also a hue computed from values that are not numbers
    return BuildTraits::Channel(std::min(s, kWhite));
  } else {
    return v;
  }
}

Pix Opaque(const Rgb& c) { return Pix{{FromUnit(1.0f), FromUnit(c.r), FromUnit(c.g), FromUnit(c.b)}}; }

// The hue at fraction t from a to b the short way round a circle of the given length.
float ShortWayRound(float a, float b, float circle, float t) {
  // Moves one end by a full circle when the direct way is longer than half. From 350 to 10 on 360,
  // b becomes 370 and the midpoint is 360. The result can lie outside the circle, so callers wrap
  // it.
  if (b - a > circle * 0.5f) a += circle;
  if (a - b > circle * 0.5f) b += circle;
  return a + (b - a) * t;
}

float WrapHalfTurn(float h) {
  h += 180.0f;
  return h > 360.0f ? h - 360.0f : h;
}

// --- Hue, lightness, saturation --------------------------------------------------------------

struct Hls {
  float h, l, s;
};

Hls ToHls(const Rgb& c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  Hls out{0.0f, (mx + mn) * 0.5f, 0.0f};
  const float sum = mx + mn;
  // These exits keep both divisors below, sum and 2 - sum, and the spread d from being 0. Greys
  // leave with hue and saturation 0.
  if (sum == 0.0f || sum == 2.0f || mx == mn) return out;
  const float d = mx - mn;
  out.s = out.l <= 0.5f ? d / sum : d / (2.0f - sum);
  // Red with more blue than green gives a negative hue: (1, 0, 0.5) gives -30. HlsChannel wraps it
  // later.
  if (c.r == mx) out.h = 60.0f * ((c.g - c.b) / d);
  else if (c.g == mx) out.h = 60.0f * ((c.b - c.r) / d + 2.0f);
  else out.h = 60.0f * ((c.r - c.g) / d + 4.0f);
  // Outside 0..1 the saturation above comes out negative, so the hue is turned by half to match.
  // InterpolateHls turns it again when its blended lightness is outside too, and at t = 0 the two
  // turns cancel.
  if (out.l < 0.0f || out.l > 1.0f) out.h = WrapHalfTurn(out.h);
  return out;
}

float HlsChannel(float m1, float m2, float h) {
  // Hues far outside the circle (from extreme inputs) wrap by fmod rather than by steps.
  h = std::fmod(h, 360.0f);
  if (h < 0.0f) h += 360.0f;
  // Rises from m1 to m2 over 0..60, holds to 180, falls to 240, then stays at m1. For hue 0 the
  // caller passes 120, 0 and -120, so red gets m2 while green and blue get m1.
  if (h < 60.0f) return m1 + (m2 - m1) * h / 60.0f;
  if (h < 180.0f) return m2;
  if (h < 240.0f) return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
  return m1;
}

Pix InterpolateHls(float t, const Rgb& a, const Rgb& b) {
  Hls ha = ToHls(a), hb = ToHls(b);
  float h = ShortWayRound(ha.h, hb.h, 360.0f, t);
  const float l = ha.l + (hb.l - ha.l) * t, s = ha.s + (hb.s - ha.s) * t;
  if (l < 0.0f || l > 1.0f) h = WrapHalfTurn(h);
  if (s == 0.0f) return Opaque({l, l, l});
  // m2 is the largest channel and m1 the smallest: l = 0.5 and s = 1 give 1 and 0.
  const float m2 = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  return Opaque({HlsChannel(m1, m2, h + 120.0f), HlsChannel(m1, m2, h), HlsChannel(m1, m2, h - 120.0f)});
}

// --- Hue, saturation, value ------------------------------------------------------------------

struct Hsv {
  float h, s, v;  // hue in sixths
};

Hsv ToHsv(const Rgb& c) {
  const float v = std::max({c.r, c.g, c.b}), m = std::min({c.r, c.g, c.b});
  Hsv out{0.0f, 0.0f, v};
  if (v == 0.0f || v == m) return out;
  const float d = v - m;
  out.s = d / v;
  // Splitting on the smallest channel keeps the hue from going negative: (1, 0.25, 0) gives 0.25
  // and (1, 0, 0.25) gives 5.75. The fmod turns pure red's 6 into 0.
  if (c.r == v) out.h = c.g == m ? std::fmod(5.0f + (v - c.b) / d, 6.0f) : 1.0f - (v - c.g) / d;
  else if (c.g == v) out.h = c.b == m ? 1.0f + (v - c.r) / d : 3.0f - (v - c.b) / d;
  else out.h = c.r == m ? 3.0f + (v - c.g) / d : 5.0f - (v - c.r) / d;
  return out;
}

Pix InterpolateHsv(float t, const Rgb& a, const Rgb& b) {
  Hsv ha = ToHsv(a), hb = ToHsv(b);
  float h = ShortWayRound(ha.h, hb.h, 6.0f, t);
  // One turn is enough for t within 0..1. For t further out, the fmod and the k < 0 step below
  // still bring k into 0..5.
  if (h < 0.0f) h += 6.0f;
  if (h >= 6.0f) h -= 6.0f;
  const float v = ha.v + (hb.v - ha.v) * t, s = ha.s + (hb.s - ha.s) * t;
  if (v == 0.0f) return Opaque({0.0f, 0.0f, 0.0f});
  float whole = std::floor(h);
  const float f = h - whole;
  int k = int(std::fmod(whole, 6.0f));
  if (k < 0) k += 6;
  // p is the smallest channel, q falls and r rises as f grows. Hue 0.25 with s = v = 1 gives k =
  // 0, r = 0.25 and the colour (1, 0.25, 0).
  const float p = v * (1.0f - s), q = v * (1.0f - s * f), r = v * (1.0f - s * (1.0f - f));
  switch (k) {
    case 0: return Opaque({v, r, p});
    case 1: return Opaque({q, v, p});
    case 2: return Opaque({p, v, r});
    case 3: return Opaque({p, q, v});
    case 4: return Opaque({r, p, v});
    default: return Opaque({v, p, q});
  }
}

}  // namespace

Pix InterpolateColor(float t, const Pix& a, const Pix& b, ColorSpace space) {
  // A NaN or infinite t yields the first colour. Finite values outside 0..1 are kept and
  // extrapolate.
  if (!std::isfinite(t)) t = 0.0f;
  const Rgb ca = ToUnit(a), cb = ToUnit(b);
  if (space == kColorSpaceHLS) return InterpolateHls(t, ca, cb);
  if (space == kColorSpaceHSV) return InterpolateHsv(t, ca, cb);
  auto lerp = [t](auto x, auto y) {
    // The division by kWhite is undone in FromUnit; it is there to share that function's rounding
    // and limits.
    if constexpr (BuildTraits::kIsInteger) return FromUnit((float(x) + (float(y) - float(x)) * t) / kWhite);
    else return x + (y - x) * t;
  };
  return Pix{{lerp(a.alpha, b.alpha), lerp(a.red, b.red), lerp(a.green, b.green), lerp(a.blue, b.blue)}};
}

// The matte modes: each pixel weighed by a colour value or its distance to the reference
// colour. The mode and the edge mode are decided once per line; each pair has its own loop.
#include <algorithm>
#include <cmath>

#include "chooser/ChooserMatteWide.h"
#include "chooser/PixelChooser.h"

namespace {

using namespace ChooserColour;

#if defined(KRV_BUILD_FLOAT)
inline MapCell Ramp(MatteValue d, MatteValue width) { return d / width; }
inline bool BelowMid(MatteValue v, const MatteRange& r) { return v < r.mid; }
inline bool BelowHalfOf(MatteValue v, MatteValue whole) { return v < whole * 0.5f; }
#else
// Widened before the shift so that large differences cannot overflow; 25 of 50 gives 512.
inline MapCell Ramp(MatteValue d, MatteValue width) { return MapCell((int64_t(d) << 10) / width); }
// In the integer builds mid counts as twice a midpoint, which avoids losing a half: a mid of 25
// puts 12 in the lower half and 13 in the upper.
inline bool BelowMid(MatteValue v, const MatteRange& r) { return 2 * int64_t(v) < int64_t(r.mid); }
inline bool BelowHalfOf(MatteValue v, MatteValue whole) { return 2 * int64_t(v) < int64_t(whole); }
#endif

// The four edge modes: a zero softness never reaches a ramp.
struct AboveHigh {
  // With hi = 100 and hiPlusS = 150, a value of 125 gets half weight. Without softness the two
  // thresholds coincide, so the first two tests settle every ordinary value and the ramp never
  // divides by 0.
  static MapCell W(MatteValue v, const MatteRange& r) {
    if (v > r.hiPlusS) return kMapCellFull;
    if (v <= r.hi) return 0;
    return Ramp(v - r.hi, r.hiPlusS - r.hi);
  }
};
struct UpToHigh {
  // Here the ramp ends at hi instead of starting there, so softness shrinks the chosen range.
  static MapCell W(MatteValue v, const MatteRange& r) {
    if (v <= r.hiMinusS) return kMapCellFull;
    if (v > r.hi) return 0;
    return Ramp(r.hi - v, r.hi - r.hiMinusS);
  }
};
struct Inside {
  // The range test comes first because the ramps assume a value within lo..hi. If the softness
  // exceeds half the band, the plateau vanishes and the two ramps meet at mid.
  static MapCell W(MatteValue v, const MatteRange& r) {
    if (v > r.hi || v < r.lo) return 0;
    if (v >= r.loPlusS && v <= r.hiMinusS) return kMapCellFull;
    return BelowMid(v, r) ? Ramp(v - r.lo, r.loPlusS - r.lo) : Ramp(r.hi - v, r.hi - r.hiMinusS);
  }
};
struct Outside {
  // The mirror of Inside, with its ramps beyond lo..hi; the bounds themselves weigh 0.
  static MapCell W(MatteValue v, const MatteRange& r) {
    if (v >= r.lo && v <= r.hi) return 0;
    if (v <= r.loMinusS || v >= r.hiPlusS) return kMapCellFull;
    return BelowMid(v, r) ? Ramp(r.lo - v, r.lo - r.loMinusS) : Ramp(v - r.hi, r.hiPlusS - r.hi);
  }
};

// Hues on a circle: the hue's angle past lo, then the band lo .. hi (Inside) or the rest of
// the turn (Outside).
#if defined(KRV_BUILD_FLOAT)
inline MatteValue PastLow(MatteValue hue, MatteValue lo) {
  // The remainder of a negative difference would itself be negative, so it is taken from the
  // reversed difference and subtracted from a full turn: hue 10 with lo 350 gives 360 - 340 = 20.
  // Measuring from lo lets a band cross 0 degrees without a special case.
  return hue - lo >= 0 ? std::fmod(hue - lo, 360.0f) : 360.0f - std::fmod(lo - hue, 360.0f);
}
#else
inline MatteValue PastLow(MatteValue hue, MatteValue lo) {
  const int64_t d = int64_t(hue) - lo;
  return MatteValue(d >= 0 ? d % 360 : 360 - (-d) % 360);
}
#endif
struct HueInside {
  // With lo = 340, a span of 40 and a softness of 10, hue 345 lies 5 past lo and gets half weight,
  // while hue 10 lies 30 past lo and gets full weight.
  static MapCell W(MatteValue hue, const MatteRange& r) {
    const MatteValue h = PastLow(hue, r.lo), t = r.span;
    if (h > t) return 0;
    if (h >= r.s && h <= r.hiMinusSMinusLo) return kMapCellFull;
#if defined(KRV_BUILD_FLOAT)
    const bool low = h < r.midMinusLo;
#else
    const bool low = 2 * int64_t(h) < int64_t(r.midMinusLo);
#endif
    return low ? Ramp(h, r.s) : Ramp(t - h, t - r.hiMinusSMinusLo);
  }
};
struct HueOutside {
  static MapCell W(MatteValue hue, const MatteRange& r) {
    const MatteValue h = PastLow(hue, r.lo), t = r.span;
    if (h <= t) return 0;
    if (h >= t + r.s && h <= 360 - r.s) return kMapCellFull;
    // Past the band, one ramp climbs from its end and the other falls back toward lo a full turn
    // on. With t = 40 and s = 10, angles of 45 and 355 both get half weight. The divisors repeat
    // the thresholds' own arithmetic, so in the float build each ramp ends in step with the
    // plateau test.
    return BelowHalfOf(h, t + 360) ? Ramp(h - t, (t + r.s) - t) : Ramp(360 - h, 360 - (360 - r.s));
  }
};

template <typename Edge, typename Value>
void Weigh(const Pix* src, MapCell* out, int n, const MatteRange& r, Value value) {
  for (int x = 0; x < n; ++x) out[x] = Edge::W(value(src[x]), r);
}

// Picks the edge loop once for the whole run of pixels; an edge mode not listed weighs as Outside.
template <typename Value>
void WeighByEdge(int32_t edgeMode, const Pix* src, MapCell* out, int n, const MatteRange& r, Value value) {
  switch (edgeMode) {
    case PixelChooser::kEdgeAboveHigh: Weigh<AboveHigh>(src, out, n, r, value); break;
    case PixelChooser::kEdgeUpToHigh: Weigh<UpToHigh>(src, out, n, r, value); break;
    case PixelChooser::kEdgeInside: Weigh<Inside>(src, out, n, r, value); break;
    default: Weigh<Outside>(src, out, n, r, value); break;
  }
}

// ---- Values of the channel, luma, saturation, lightness and hue modes (unclamped) --------

#if defined(KRV_BUILD_FLOAT)
inline float Luma(const Pix& p) { return (p.red * 77 + p.green * 150 + p.blue * 29) * 0.00390625f; }
inline float Channel(float c) { return c; }
inline float Saturation(const Pix& p) {
  const float mx = std::max({p.red, p.green, p.blue}), mn = std::min({p.red, p.green, p.blue});
  if (mx == mn) return 0;
  // The HSL divisor: the sum of the extremes for dark colours, its distance from 2 for light ones.
  const float sum = mx + mn, d = sum * 0.5f <= 0.5f ? sum : 2.0f - sum;
  // Channels beyond 0..1 can make the divisor 0; such a pixel weighs as grey.
  return d != 0 ? (mx - mn) / d : 0.0f;
}
inline float Lightness(const Pix& p) {
  return (std::max({p.red, p.green, p.blue}) + std::min({p.red, p.green, p.blue})) * 0.5f;
}
inline float Hue(const Pix& p) {
  const float r = p.red, g = p.green, b = p.blue;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  if (mx == mn) return 0;
  const float d = mx - mn;
  // When red shares the maximum, its branch wins. Magenta (1, 0, 1) gives -60, which the next line
  // turns into 300.
  float h = mx == r ? 60.0f * (g - b) / d : mx == g ? 60.0f * ((b - r) / d + 2.0f) : 60.0f * ((r - g) / d + 4.0f);
  return h < 0 ? h + 360.0f : h;
}
inline float Fraction(float c) { return c; }
// A distance as the edge modes weigh it: the float build keeps the fraction.
inline MatteValue DistanceValue(float d) { return d; }
inline constexpr Scale kDistanceScale = kFractionScale;
inline constexpr float kRGBUnit = 1.0f;
#else
inline constexpr int64_t kWhite = kBuildWhiteLevel;
// Channel values on 0..4080 (8-bit, x 16) or 0..4096 (16-bit, / 8).
inline int32_t Channel(int64_t c) {
#if defined(KRV_BUILD_8BIT)
  return int32_t(c * 16);
#else
  return int32_t(c >> 3);
#endif
}
// The luma weights add up to 256, so the shift by 8 brings white back to the white level before
// Channel rescales it.
inline int32_t Luma(const Pix& p) {
  return Channel((77 * int64_t(p.red) + 150 * int64_t(p.green) + 29 * int64_t(p.blue)) >> 8);
}
// Saturation and lightness on 0..1024.
inline int32_t Saturation(const Pix& p) {
  const int64_t mx = std::max({p.red, p.green, p.blue}), mn = std::min({p.red, p.green, p.blue});
  if (mx == mn) return 0;
  const int64_t sum = mx + mn;
  // With channels within 0..kWhite, the early return for greys also keeps this divisor above 0:
  // black and white both have equal extremes.
  return int32_t(((mx - mn) << 10) / (sum <= kWhite ? sum : 2 * kWhite - sum));
}
inline int32_t Lightness(const Pix& p) {
  const int64_t mx = std::max({p.red, p.green, p.blue}), mn = std::min({p.red, p.green, p.blue});
  // A shift by 9 instead of 10 halves the sum of the extremes, so white gives 1024.
  return int32_t(((mx + mn) << 9) / kWhite);
}
// Whole degrees.
inline int32_t Hue(const Pix& p) {
  const int64_t r = p.red, g = p.green, b = p.blue;
  const int64_t mx = std::max({r, g, b}), mn = std::min({r, g, b});
  if (mx == mn) return 0;
  const int64_t d = mx - mn;
  // Multiplying before dividing keeps whole degrees; dividing first would truncate nearly every
  // fraction to 0.
  const int64_t h = mx == r ? 60 * (g - b) / d : mx == g ? 60 * (b - r) / d + 120 : 60 * (r - g) / d + 240;
  return int32_t(h < 0 ? h + 360 : h);
}
inline float Fraction(int64_t c) { return float(c) / float(kWhite); }
// Truncated once, at the end.
inline MatteValue DistanceValue(float d) { return MatteValue(std::clamp(d, -1.0e9f, 1.0e9f)); }
inline constexpr Scale kDistanceScale = kLevelScale;
// RGBdiff compares with channel thresholds, so it runs on the channel scale.
#if defined(KRV_BUILD_8BIT)
inline constexpr float kRGBUnit = 4080.0f;
#else
inline constexpr float kRGBUnit = 4096.0f;
#endif
#endif

// The legacy modes share the distance functions but are not listed here, so they get the
// unweighted formulas.
bool Weighted(PixelChoice mode) {
  return mode == kChooseHSLDiff || mode == kChooseChromaDiff || mode == kChooseHueDiff;
}

}  // namespace

MatteValue PixelChooser::RGBdiff(const Pix& p) const {
  // The namespace has to be spelled out: inside the class the plain name finds the member, not the
  // arithmetic helper.
  const float d = ChooserColour::RGBdiff(mReference, Fraction(p.red), Fraction(p.green), Fraction(p.blue), kRGBUnit);
  return DistanceValue(d);
}

MatteValue PixelChooser::HSLdiff(const Pix& p) const {
  const Terms t = TermsOf(mReference, Fraction(p.red), Fraction(p.green), Fraction(p.blue));
  return DistanceValue(ChooserColour::HSLdiff(t, Weighted(mMode), kDistanceScale));
}

MatteValue PixelChooser::HueDiff(const Pix& p) const {
  const Terms t = TermsOf(mReference, Fraction(p.red), Fraction(p.green), Fraction(p.blue));
  return DistanceValue(ChooserColour::HueDiff(t, Weighted(mMode), kDistanceScale));
}

MatteValue PixelChooser::ChromaDiff(const Pix& p) const {
  const Terms t = TermsOf(mReference, Fraction(p.red), Fraction(p.green), Fraction(p.blue));
  return DistanceValue(ChooserColour::ChromaDiff(t, Weighted(mMode), kDistanceScale));
}

// Drops the count RenderMatteRow returns, so columns beyond the source's width keep whatever
// weights held before.
void PixelChooser::MPRenderLineByPixel(uint32_t line, MapCell* weights) { RenderMatteRow(line, weights, mWidth); }

// out points at column 0 even when first skips columns, and the result is the end column, not the
// number of pixels weighed. With a width of 1920, a source 1280 wide and first = 100, it weighs
// columns 100 to 1279 and returns 1280. A result of 0 means that no column holds a weight.
int PixelChooser::RenderMatteRow(uint32_t line, MapCell* out, int width, int first) {
  if (!mSource || line >= uint32_t(std::max(mSrcHeight, 0))) return 0;
  const int written = std::min(width, mSrcWidth);
  first = std::max(first, 0);
  int n = written - first;
  if (n <= 0) return std::max(written, 0);
  const Pix* src = mSource->Line(int(line)).pixels + first;
  out += first;
  const MatteRange& r = mRange;
  // The vector form weighs what it can; the loops below weigh the rest.
  const int wide = WeighMatteRowWide(PixelChoice(mMode), mEdgeMode, src, out, n, r);
  // All three advance together, so the loops continue at the first pixel the vector form left
  // over. If it did the whole row, n is 0 and the loops do nothing.
  src += wide;
  out += wide;
  n -= wide;
  // The value function is a template argument, so each mode gets loops of its own without a call
  // through a pointer for each pixel.
  auto weigh = [&](auto value) { WeighByEdge(mEdgeMode, src, out, n, r, value); };
  switch (mMode) {
    case kChooseLuma: weigh([](const Pix& p) { return Luma(p); }); break;
    case kChooseRed: weigh([](const Pix& p) { return Channel(p.red); }); break;
    case kChooseGreen: weigh([](const Pix& p) { return Channel(p.green); }); break;
    case kChooseBlue: weigh([](const Pix& p) { return Channel(p.blue); }); break;
    case kChooseAlpha: weigh([](const Pix& p) { return Channel(p.alpha); }); break;
    case kChooseSaturation: weigh([](const Pix& p) { return Saturation(p); }); break;
    case kChooseLightness: weigh([](const Pix& p) { return Lightness(p); }); break;
    case kChooseRGBDiff: weigh([this](const Pix& p) { return RGBdiff(p); }); break;
    // Both modes call the same member; Weighted tells them apart through mMode.
    case kChooseHSLDiff:
    case kChooseLegacyHSLDiff: weigh([this](const Pix& p) { return HSLdiff(p); }); break;
    case kChooseChromaDiff:
    case kChooseLegacyChromaDiff: weigh([this](const Pix& p) { return ChromaDiff(p); }); break;
    case kChooseHueDiff:
    case kChooseLegacyHueDiff: weigh([this](const Pix& p) { return HueDiff(p); }); break;
    case kChooseHue:
      // Hue wraps around, so it uses the circular edges. Every edge mode other than kEdgeOutside
      // is treated as a band.
      if (mEdgeMode == kEdgeOutside) Weigh<HueOutside>(src, out, n, r, [](const Pix& p) { return Hue(p); });
      else Weigh<HueInside>(src, out, n, r, [](const Pix& p) { return Hue(p); });
      break;
    case kChooseNothing: std::fill(out, out + n, MapCell(0)); break;
    default: return 0;  // mode 10 and unknown modes write nothing
  }
  return written;
}

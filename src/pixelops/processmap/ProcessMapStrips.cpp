// The process map's own strip passes: channel extraction and the integer builds' 1-4-6-4-1
// subsampling.
#include <algorithm>
#include <cmath>

#include "pixelops/processmap/ProcessMap.h"
#include "image/PixWorld.h"
#include "pixelops/mix/ChannelValue.h"

namespace {

constexpr double kFull = double(BuildTraits::kWhiteLevel);

// The channel's value of one pixel on the pixel scale (0 .. kFull); false when the channel
// writes nothing.
bool ExtractedValue(int32_t channel, bool invert, double a, double r, double g, double b, double& out) {
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  // Full alpha returns the value itself, without a multiplication and division that could round
  // it.
  auto byAlpha = [&](double v) { return a == kFull ? v : a == 0.0 ? 0.0 : v * a / kFull; };
  double v;
  switch (channel) {
    case 0: v = r; break;
    case 1: v = g; break;
    case 2: v = b; break;
    case 3: v = a; break;
    // The weights add up to 256, so a grey pixel keeps its value.
    case 4: v = (77.0 * r + 150.0 * g + 29.0 * b) / 256.0; break;
    case 5: {
      // Leaving early for greys also avoids 0 / 0 on black and on white.
      if (hi == lo) {
        v = 0.0;
        break;
      }
      const double sum = (hi + lo) / kFull;
      // The divisor depends on the lightness. As fractions of kFull, hi 0.6 and lo 0.2 give 0.4 /
      // 0.8 = 0.5, while hi 0.9 and lo 0.5 give 0.4 / 0.6, about 0.67.
      v = kFull * (sum / 2.0 <= 0.5 ? (hi - lo) / (hi + lo) : (hi - lo) / (2.0 * kFull - (hi + lo)));
      break;
    }
    case 6: {
      // The "plus one when negative" of the hue never applies: h / 6 + 0.5 stays in 1/3 .. 4/3.
      if (hi == lo) {
        v = 0.5 * kFull;
        break;
      }
      const double d = hi - lo;
      // The offsets 0, 2 and 4 place the hue by its largest channel: pure red ends at f = 0.5,
      // green at 5/6 and blue at 7/6, so v can exceed kFull.
      const double h = r == hi ? (g - b) / d : g == hi ? 2.0 + (b - r) / d : 4.0 + (r - g) / d;
      double f = h / 6.0 + 0.5;
      if (f < 0.0) f += 1.0;
      v = f * kFull;
      break;
    }
#if defined(KRV_BUILD_FLOAT)
    case 7: v = (r + g + b) * double(0.333333f); break;
#else
    case 7: v = std::floor((85.0 * r + 86.0 * g + 85.0 * b) / 256.0); break;
#endif
    default: {
      // Channels from 8 up have no inverted form, and out is left untouched for them. The caller
      // keeps negative numbers out.
      if (invert || channel > 13) return false;
      switch (channel) {
        case 8: v = byAlpha(r); break;
        case 9: v = byAlpha(g); break;
        case 10: v = byAlpha(b); break;
        case 11: v = byAlpha(0.3 * r + 0.59 * g + 0.11 * b); break;
        case 12: v = byAlpha(kFull - (77.0 * r + 150.0 * g + 29.0 * b) / 256.0); break;
        default: {
          double mean;
          // Channel 13 takes its mean from case 7, so the integer builds round it down before
          // alpha is applied.
          ExtractedValue(7, false, a, r, g, b, mean);
          v = byAlpha(mean);
          break;
        }
      }
      out = v;
      return true;
    }
  }
  out = invert ? kFull - v : v;
  return true;
}

MapCell ToCell(double v) {
#if defined(KRV_BUILD_FLOAT)
  return float(v);
#else
  // The cast drops the fraction, so 20.9 is stored as 20. The value stays on the pixel scale.
  return MapCell(v);
#endif
}

}  // namespace

void ProcessMap::SetChannelExtraction(const PixWorld* source, int32_t channel, bool invert, int32_t blank,
                                      const LongPoint* offset) {
  // Only the pointers are kept, so source and offset must stay alive until the strips have run.
  mExtractSource = source, mExtractChannel = channel, mExtractInvert = invert;
  mExtractBlank = blank, mExtractOffset = offset;
}

void ProcessMap::MakeChannelMapBasicMpStrip(LongRect& strip) {
  if (!mExtractSource || !mExtractSource->GetBaseAddress()) return;
  const int dx = mExtractOffset ? mExtractOffset->h : 0, dy = mExtractOffset ? mExtractOffset->v : 0;
  const int sourceWidth = int(mExtractSource->GetWidth()), sourceHeight = int(mExtractSource->GetHeight());
  const int channel = mExtractChannel;
  // Blanking ignores the invert setting, so it also covers channels 8 to 13 when that is set.
  const bool writes = mExtractBlank ? channel >= 0 && channel <= 13 : channel >= 0 && channel <= (mExtractInvert ? 7 : 13);
  if (!writes) return;
  for (int j = std::max(strip.top, 0); j < std::min(strip.bottom, mRows); ++j) {
    // With dy = 3, map row 3 reads source row 0, and map rows 0 to 2 are left as they were.
    const int sy = j - dy;
    if (sy < 0 || sy >= sourceHeight) continue;
    // The span is clipped so that both the source columns and the shifted map columns exist.
    const int first = std::max({RowFirst(j), 0, -dx});
    // A span of [0, 100) on a 100-column map with an 80-column source and dx = 30 gives end = 70,
    // which writes map columns 30 to 99.
    const int end = std::min({RowEnd(j), sourceWidth, mColumns - dx});
    if (end <= first) continue;
    MapCell* out = Row(j) + dx;
    if (mExtractBlank) {
      std::fill(out + first, out + end, MapCell(0));
      continue;
    }
    const Pix* in = mExtractSource->Line(sy).pixels;
    for (int c = first; c < end; ++c) {
      double v = 0;
      // The return value can be dropped because the test on writes has already turned away the
      // channels this would refuse.
      ExtractedValue(channel, mExtractInvert, in[c].alpha, in[c].red, in[c].green, in[c].blue, v);
      out[c] = ToCell(v);
    }
  }
}

#if defined(KRV_BUILD_FLOAT)

void ProcessMap::FilterAndSubSampleHMpStrip(LongRect&) {}
void ProcessMap::FilterAndSubSampleVMpStrip(LongRect&) {}

#else

namespace {

// (x[-2] + 4 x[-1] + 6 x[0] + 4 x[1] + x[2]) / 16 in 16.16 weights.
int32_t Binomial(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e) {
  // The weights add up to 65536, so a flat area keeps its level. The 64-bit arguments leave room
  // for the products before the shift.
  return int32_t((4096 * (a + e) + 16384 * (b + d) + 24576 * c) >> 16);
}

}  // namespace

void ProcessMap::FilterAndSubSampleHMpStrip(LongRect& strip) {
  ProcessMap* d = mSubSampleDestination;
  if (!d || mColumns <= 0) return;
  // An odd width rounds up: 5 columns give 3 outputs centred on columns 0, 2 and 4. The row 0 0 16
  // 0 0 becomes 1 6 1.
  const int width = std::min(d->Columns(), (mColumns + 1) / 2);
  const int bottom = std::min({strip.bottom, mRows, d->Rows()});
  for (int y = std::max(strip.top, 0); y < bottom; ++y) {
    const MapCell* in = Row(y);
    // Beyond either end the edge value is repeated.
    auto at = [&](int x) { return int64_t(in[std::clamp(x, 0, mLastColumn)]); };
    MapCell* out = d->Row(y);
    for (int n = 0; n < width; ++n)
      out[n] = Binomial(at(2 * n - 2), at(2 * n - 1), at(2 * n), at(2 * n + 1), at(2 * n + 2));
  }
}

void ProcessMap::FilterAndSubSampleVMpStrip(LongRect& strip) {
  ProcessMap* d = mSubSampleDestination;
  if (!d || mRows <= 0) return;
  const int width = std::min(d->Columns(), mColumns);
  // Output row n is written by the strip holding input row 2n.
  const int first = (std::max(strip.top, 0) + 1) / 2;
  // Strips 0 to 5 and 5 to 10 write output rows 0 to 2 and 3 to 4, so none is written twice or
  // missed.
  const int end = std::min((std::min(strip.bottom, mRows) + 1) / 2, d->Rows());
  for (int n = first; n < end; ++n) {
    auto row = [&](int y) { return Row(std::clamp(y, 0, mLastRow)); };
    // These rows may belong to neighbouring strips, which works because the pass only reads this
    // map.
    const MapCell *a = row(2 * n - 2), *b = row(2 * n - 1), *c = row(2 * n), *e = row(2 * n + 1), *f = row(2 * n + 2);
    MapCell* out = d->Row(n);
    for (int x = 0; x < width; ++x) out[x] = Binomial(a[x], b[x], c[x], e[x], f[x]);
  }
}

#endif

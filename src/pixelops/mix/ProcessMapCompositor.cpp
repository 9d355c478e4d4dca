/*
 * Lays a flat colour, shaped by the matte, under an offset source image. CompositeColor first
 * stores the gamma table and the opacity in the object, then walks the destination and blends cell
 * by cell; ShapedAlpha reads both members, so it has a table to index only after a CompositeColor
 * call has built one. Because of that shared state, one object can serve one composite at a time.
 */
#include "pixelops/mix/ProcessMapCompositor.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "pixelops/composite/CompositeOver.h"
#include "pixelops/mix/ChannelFraction.h"

namespace {

std::atomic<LevelsGammaLookupMaker> gLevelsGammaLookupMaker{nullptr};

constexpr int64_t kFull = BuildTraits::kWhiteLevel;

// The gamma curve over 0..outWhite: entry i = outWhite (i / (n - 1))^(1 / g), g raised to
// 0.01 at most; integer entries rounded.
void PlainGammaTable(float gamma, GammaEntry* table, int n, float outWhite) {
  // The floor keeps 1 / g finite for zero and negative gammas.
  const double g = gamma <= 0.01f ? 0.01 : double(gamma);
  for (int i = 0; i < n; ++i) {
    // With 1025 entries, outWhite 255 and gamma 2, entry 256 is 255 * 0.25^0.5 = 127.5, stored as
    // 128 in an integer build.
    const double v = double(outWhite) * std::pow(double(i) / double(n - 1), 1.0 / g);
    if constexpr (BuildTraits::kIsInteger) table[i] = GammaEntry(std::lround(v));
    else table[i] = GammaEntry(v);
  }
}

#if defined(KRV_BUILD_FLOAT)
using ChannelFraction::ToChannel;
inline double Frac(float v) { return double(v); }
#endif

}  // namespace

void SetLevelsGammaLookupMaker(LevelsGammaLookupMaker maker) { gLevelsGammaLookupMaker.store(maker); }

// All rows start active at full width, which suits CompositeColor: it reads every cell without
// looking at flags or spans.
ProcessMapCompositor::ProcessMapCompositor(int height, int width, bool fieldRendering)
    : ChannelProcessMap(height, width, fieldRendering, true) {}

void ProcessMapCompositor::BuildGammaTable(float gamma) {
  mGammaTable.assign(kLevels, GammaEntry(0));
  const float outWhite = float(kFull);
  // Loaded once into a local, so the pointer tested is the pointer called even if another thread
  // installs a maker meanwhile.
  if (LevelsGammaLookupMaker maker = gLevelsGammaLookupMaker.load())
    maker(gamma, 0.0f, 1.0f, mGammaTable.data(), kLevels, outWhite);
  else
    PlainGammaTable(gamma, mGammaTable.data(), kLevels, outWhite);
}

GammaEntry ProcessMapCompositor::ShapedAlpha(MapCell m) const {
#if defined(KRV_BUILD_FLOAT)
  // NaN would pass through the clamp and has no defined int conversion, so it is sent to entry 0.
  // Other values truncate: 0.5 reads entry 512.
  const int index = std::isnan(m) ? 0 : int(std::clamp(m, 0.0f, 1.0f) * 1024.0f);
  return mOpacity * mGammaTable[size_t(index)];
#else
  const int64_t entry = mGammaTable[size_t(std::clamp<int>(m, 0, 1024))];
  // Rounded product on the pixel scale: at full 255, opacity 128 and entry 128 give (16384 + 127)
  // / 255 = 64. The clamp holds an opacity above full to full.
  return GammaEntry(std::clamp<int64_t>((int64_t(mOpacity) * entry + kFull / 2) / kFull, 0, kFull));
#endif
}

Pix ProcessMapCompositor::SourceOverColour(const Pix& s, MapCell cell, const Pix& colour,
                                           CompositorScale sourceAlphaScale) const {
#if defined(KRV_BUILD_FLOAT)
  const double b = sourceAlphaScale == 1.0f ? Frac(s.alpha) : Frac(s.alpha) * double(sourceAlphaScale);
  // An opaque source hides the colour completely, so the pixel is returned with its own alpha.
  if (b >= 1.0) return s;
  Pix o = s;
  // An empty cell contributes no colour whatever the gamma table holds at entry 0; only the
  // source's scaled alpha is applied.
  if (cell == 0) {
    o.alpha = ToChannel(b);
    return o;
  }
  const double a = ShapedAlpha(cell);
  o = colour;
  o.alpha = ToChannel(a);
  if (b <= 0.0) return o;
  if (a < 1.0) {
    // Colours are not premultiplied, so each is weighted by its visible share and divided by the
    // total alpha. With a and b both 0.5, e is 0.25 and sum 0.75: one third colour, two thirds
    // source. The sum cannot be 0 here because b is above 0.
    const double e = (1.0 - b) * a, sum = e + b;
    o.alpha = ToChannel(sum);
    for (auto c : {&Pix::red, &Pix::green, &Pix::blue})
      o.*c = ToChannel((Frac(colour.*c) * e + b * Frac(s.*c)) / sum);
  } else {
    o.alpha = ToChannel(1.0);
    for (auto c : {&Pix::red, &Pix::green, &Pix::blue})
      o.*c = ToChannel(Frac(colour.*c) + (Frac(s.*c) - Frac(colour.*c)) * b);
  }
  return o;
#else
  // B = source alpha x scale on the pixel scale; a full scale leaves the alpha as it is.
  const int64_t b = sourceAlphaScale >= uint32_t(kFull)
                        ? int64_t(s.alpha)
                        : (int64_t(s.alpha) * int64_t(sourceAlphaScale) + kFull / 2) / kFull;
  if (b >= kFull) return s;
  Pix o = s;
  if (cell == 0) {
    o.alpha = PixelTraits<Pix>::Channel(b);
    return o;
  }
  o = colour;
  o.alpha = PixelTraits<Pix>::Channel(ShapedAlpha(cell));
  // o goes in as the lower layer, already carrying the shaped alpha, and s lies over it with b in
  // place of its own alpha.
  CompositePixels(o, s, uint32_t(b));
  return o;
#endif
}

void ProcessMapCompositor::CompositeColor(const PixWorld& source, const PixWorld& destination, PixelApplyMode,
                                          float, Pix colour, CompositorScale opacity,
                                          CompositorScale sourceAlphaScale, const CompositorOffset& offset,
                                          float gamma) {
  if (!destination.GetBaseAddress()) return;
  BuildGammaTable(gamma);
  mOpacity = opacity;
  // The alpha of the colour passed in is ignored; the matte's shaped alpha replaces it.
  auto colourAt = [&](MapCell m) {
    Pix p = colour;
    p.alpha = PixelTraits<Pix>::Channel(ShapedAlpha(m));
    return p;
  };
  const int width = std::min<int>(mColumns, int(destination.GetWidth()));
  const int rows = std::min<int>(mRows, int(destination.GetHeight()));
  // A source without pixels counts as 0 x 0, so the whole destination gets the matte colour alone.
  const int sourceW = source.GetBaseAddress() ? int(source.GetWidth()) : 0;
  const int sourceH = source.GetBaseAddress() ? int(source.GetHeight()) : 0;
  for (int y = 0; y < rows; ++y) {
    Pix* d = destination.Line(y).pixels;
    const MapCell* cells = Row(y);
    const int sy = y - offset.v;
    // Starting with both at width makes a row the source misses fall entirely to the first colour
    // loop.
    int first = width, end = width;  // the columns the source covers
    if (sy >= 0 && sy < sourceH) {
      first = std::clamp(offset.h, 0, width);
      // The sum is taken in 64 bits so a large offset cannot overflow, and the lower bound keeps
      // end from falling below first. Width 100, offset -10 and a 50-wide source give columns
      // 0..40, read from source column 10.
      end = int(std::clamp<int64_t>(int64_t(offset.h) + sourceW, first, width));
    }
    for (int x = 0; x < first; ++x) d[x] = colourAt(cells[x]);
    for (int x = end; x < width; ++x) d[x] = colourAt(cells[x]);
    if (first >= end) continue;
    const Pix* s = source.Line(sy).pixels + (first - offset.h);
    for (int x = first; x < end; ++x)
      d[x] = SourceOverColour(s[x - first], cells[x], colour, sourceAlphaScale);
  }
}

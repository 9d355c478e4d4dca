#include "pixelops/mix/ProcessMapCompositor.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "pixelops/mix/ChannelFraction.h"

namespace {

std::atomic<LevelsGammaLookupMaker> gLevelsGammaLookupMaker{nullptr};

using ChannelFraction::Channel;
using ChannelFraction::kFull;
using ChannelFraction::ToChannel;
inline double Frac(Channel v) { return ChannelFraction::Of(v); }

// The gamma curve over 0..1: entry i = (i / (n - 1))^(1 / g), g raised to 0.01 at most.
void PlainGammaTable(float gamma, float* table, int n) {
  const double g = gamma <= 0.01f ? 0.01 : double(gamma);
  for (int i = 0; i < n; ++i) table[i] = float(std::pow(double(i) / double(n - 1), 1.0 / g));
}

Pix WithAlpha(Pix colour, double alpha) {
  colour.alpha = ToChannel(alpha);
  return colour;
}

}  // namespace

void SetLevelsGammaLookupMaker(LevelsGammaLookupMaker maker) { gLevelsGammaLookupMaker.store(maker); }

ProcessMapCompositor::ProcessMapCompositor(int height, int width, bool fieldRendering)
    : ChannelProcessMap(height, width, fieldRendering, true) {}

double ProcessMapCompositor::ShapedAlpha(MapCell m) const {
#if defined(KRV_BUILD_FLOAT)
  const int index = std::isnan(m) ? 0 : int(std::clamp(m, 0.0f, 1.0f) * 1024.0f);
#else
  const int index = std::clamp<int>(m, 0, 1024);
#endif
  return mOpacity * double(mGammaTable[size_t(index)]);
}

void ProcessMapCompositor::CompositeColor(const PixWorld& source, const PixWorld& destination, PixelApplyMode,
                                          float, Pix colour, float opacity, float sourceAlphaScale,
                                          const CompositorOffset& offset, float gamma) {
  if (!destination.GetBaseAddress()) return;
  mGammaTable.assign(kLevels, 0.0f);
  if (LevelsGammaLookupMaker maker = gLevelsGammaLookupMaker.load())
    maker(gamma, 0.0f, 1.0f, mGammaTable.data(), kLevels, 1.0f);
  else
    PlainGammaTable(gamma, mGammaTable.data(), kLevels);
  mOpacity = opacity;
  const int width = std::min<int>(mColumns, int(destination.GetWidth()));
  const int rows = std::min<int>(mRows, int(destination.GetHeight()));
  const int sourceW = source.GetBaseAddress() ? int(source.GetWidth()) : 0;
  const int sourceH = source.GetBaseAddress() ? int(source.GetHeight()) : 0;
  for (int y = 0; y < rows; ++y) {
    Pix* d = destination.Line(y).pixels;
    const MapCell* cells = Row(y);
    const int sy = y - offset.v;
    int first = width, end = width;  // the columns the source covers
    if (sy >= 0 && sy < sourceH) {
      first = std::clamp(offset.h, 0, width);
      end = int(std::clamp<int64_t>(int64_t(offset.h) + sourceW, first, width));
    }
    for (int x = 0; x < first; ++x) d[x] = WithAlpha(colour, ShapedAlpha(cells[x]));
    for (int x = end; x < width; ++x) d[x] = WithAlpha(colour, ShapedAlpha(cells[x]));
    if (first >= end) continue;
    const Pix* s = source.Line(sy).pixels - offset.h;
    for (int x = first; x < end; ++x) {
      const Pix p = s[x];
      const double b = sourceAlphaScale == 1.0f ? Frac(p.alpha) : Frac(p.alpha) * double(sourceAlphaScale);
      if (b >= 1.0) {
        d[x] = p;
        continue;
      }
      if (cells[x] == 0) {
        d[x] = WithAlpha(p, b);
        continue;
      }
      const double a = ShapedAlpha(cells[x]);
      if (b <= 0.0) {
        d[x] = WithAlpha(colour, a);
        continue;
      }
      Pix o;
      if (a < 1.0) {
        const double e = (1.0 - b) * a, sum = e + b;
        o.alpha = ToChannel(sum);
        for (auto c : {&Pix::red, &Pix::green, &Pix::blue})
          o.*c = ToChannel((Frac(colour.*c) * e + b * Frac(p.*c)) / sum);
      } else {
        o.alpha = ToChannel(1.0);
        for (auto c : {&Pix::red, &Pix::green, &Pix::blue})
          o.*c = ToChannel(Frac(colour.*c) + (Frac(p.*c) - Frac(colour.*c)) * b);
      }
      d[x] = o;
    }
  }
}

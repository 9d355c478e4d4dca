#include "pixelops/convolve/TwoDConvolution.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "pixelops/convolve/ConvolveJobs.h"
#include "pixelops/convolve/ConvolveSums.h"

using namespace Convolve;

namespace {

constexpr int kMaxGroups = 64;
// Kernels taller than this convert their source rows anew for each line.
constexpr long kMaxCachedRows = 64;

}  // namespace

std::vector<ConvolutionTap> TapsOfMatrix(const std::vector<int>& weights, int rows, int columns, int originRow,
                                         int originColumn) {
  std::vector<ConvolutionTap> taps;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const size_t i = size_t(r) * size_t(columns) + size_t(c);
      if (i < weights.size() && weights[i] != 0) taps.push_back({r - originRow, c - originColumn, weights[i]});
    }
  return taps;
}

TwoDConvolution::TwoDConvolution(Host* host, std::vector<ConvolutionTap> taps, ShortRect area, int alphaQuality)
    : HostDependent(host), mTaps(std::move(taps)), mArea(area), mBetterAlpha(alphaQuality == 1) {
  std::stable_sort(mTaps.begin(), mTaps.end(), [](const ConvolutionTap& a, const ConvolutionTap& b) {
    return a.dy < b.dy;
  });
  for (const ConvolutionTap& t : mTaps) mSigned = mSigned || t.weight < 0;
  if (mSigned) mBetterAlpha = false;
}

bool TwoDConvolution::Render(const PixWorld& source, const PixWorld& destination) const {
  if (!source.GetBaseAddress() || !destination.GetBaseAddress()) return false;
  const long width = std::min(source.GetWidth(), destination.GetWidth());
  const long height = std::min(source.GetHeight(), destination.GetHeight());
  const long sourceWidth = source.GetWidth(), sourceHeight = source.GetHeight();
  const long x0 = std::max<long>(mArea.left, 0), x1 = std::min<long>(mArea.right, width);
  const long y0 = std::max<long>(mArea.top, 0), y1 = std::min<long>(mArea.bottom, height);
  if (x1 <= x0 || y1 <= y0) return false;
  const bool better = mBetterAlpha;
  const long span = x1 - x0;

  // Converted source rows stay in a ring of one slot per kernel row while a job walks down
  // its lines, so each row is converted once per job; the render's serial number keeps one
  // render's rows from being taken for another's.
  static std::atomic<uint64_t> sRenders{0};
  const uint64_t render = ++sRenders;
  const long rowSpan = mTaps.empty() ? 1 : mTaps.back().dy - mTaps.front().dy + 1;
  const size_t slots = size_t(rowSpan <= kMaxCachedRows ? rowSpan : 1);

  return RunUnits(mHost, y1 - y0, kMaxGroups, kCheckEvery, [&](long unit) {
    thread_local std::vector<Sums> sums;
    thread_local std::vector<Acc> weightSteps;
    thread_local std::vector<std::vector<Sums>> ring;
    thread_local std::vector<std::pair<uint64_t, long>> ringRows;  // render, row
    sums.assign(size_t(span), Sums{});
    weightSteps.assign(size_t(span) + 1, 0);
    if (ring.size() < slots) ring.resize(slots), ringRows.resize(slots, {0, -1});
    const long y = y0 + unit;
    for (const ConvolutionTap& tap : mTaps) {
      const long r = y + tap.dy;
      if (r < 0 || r >= sourceHeight) continue;
      const long first = std::max(x0, -long(tap.dx)), end = std::min(x1, sourceWidth - tap.dx);
      if (end <= first) continue;
      const size_t slot = size_t(r) % slots;
      std::vector<Sums>& row = ring[slot];
      if (ringRows[slot] != std::make_pair(render, r)) {
        row.resize(size_t(sourceWidth));
        const Pix* in = RowOf(source, r);
        for (long x = 0; x < sourceWidth; ++x) row[size_t(x)] = better ? Premultiplied(in[x]) : Colours(in[x]);
        ringRows[slot] = {render, r};
      }
      const Acc w = Acc(tap.weight);
      const Sums* from = row.data() + (first + tap.dx);
      Sums* to = sums.data() + (first - x0);
      for (long i = 0; i < end - first; ++i) AddScaled(to[i], w, from[i]);
      weightSteps[size_t(first - x0)] += w;
      weightSteps[size_t(end - x0)] -= w;
    }
    const Pix* in = RowOf(source, y);
    Pix* out = RowOf(destination, y);
    if (x0 > 0) std::memcpy(out, in, size_t(x0) * sizeof(Pix));
    if (x1 < width) std::memcpy(out + x1, in + x1, size_t(width - x1) * sizeof(Pix));
    Acc inside = 0;
    for (long x = x0; x < x1; ++x) {
      inside += weightSteps[size_t(x - x0)];
      const Acc divisor = CorrectSum(inside);
      const Sums& s = sums[size_t(x - x0)];
      out[x] = better ? FinishBetterAlpha(s, divisor) : FinishOpaque(s, divisor);
    }
  });
}

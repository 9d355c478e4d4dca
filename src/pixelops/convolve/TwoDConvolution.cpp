#include "pixelops/convolve/TwoDConvolution.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "pixelops/convolve/ConvolveJobs.h"
#include "pixelops/convolve/ConvolveSums.h"
#include "pixelops/convolve/TwoDInterior.h"

using namespace Convolve;

namespace {

constexpr int kMaxGroups = 64;
// Kernels taller than this convert their source rows anew for each line.
constexpr long kMaxCachedRows = 64;

// One render's images, area and kernel, shared read-only by its jobs.
struct Pass {
  const PixWorld& source;
  const PixWorld& destination;
  const std::vector<ConvolutionTap>& taps;  // sorted by row offset
  long width, sourceWidth, sourceHeight;
  long x0, x1;  // the area's columns
  bool better;
  uint64_t render;  // keeps one render's cached rows from being taken for another's
};

void CopyOutsideArea(const Pass& p, long y) {
  const Pix* in = RowOf(p.source, y);
  Pix* out = RowOf(p.destination, y);
  if (p.x0 > 0) std::memcpy(out, in, size_t(p.x0) * sizeof(Pix));
  if (p.x1 < p.width) std::memcpy(out + p.x1, in + p.x1, size_t(p.width - p.x1) * sizeof(Pix));
}

// Line y of the area from exact sums: each tap adds over the columns whose source pixel lies
// inside the image, and the divisor of a column is the sum of those taps.
void ExactLine(const Pass& p, long y) {
  const long span = p.x1 - p.x0;
  // Converted source rows stay in a ring of one slot per kernel row while a job walks down
  // its lines, so each row is converted once per job.
  const long rowSpan = p.taps.empty() ? 1 : long(p.taps.back().dy) - p.taps.front().dy + 1;
  const size_t slots = size_t(rowSpan <= kMaxCachedRows ? rowSpan : 1);
  thread_local std::vector<Sums> sums;
  thread_local std::vector<Acc> weightSteps;
  thread_local std::vector<std::vector<Sums>> ring;
  thread_local std::vector<std::pair<uint64_t, long>> ringRows;  // render, row
  sums.assign(size_t(span), Sums{});
  weightSteps.assign(size_t(span) + 1, 0);
  if (ring.size() < slots) ring.resize(slots), ringRows.resize(slots, {0, -1});
  for (const ConvolutionTap& tap : p.taps) {
    const long r = y + tap.dy;
    if (r < 0 || r >= p.sourceHeight) continue;
    const long first = std::max(p.x0, -long(tap.dx)), end = std::min(p.x1, p.sourceWidth - tap.dx);
    if (end <= first) continue;
    const size_t slot = size_t(r) % slots;
    std::vector<Sums>& row = ring[slot];
    if (ringRows[slot] != std::make_pair(p.render, r)) {
      row.resize(size_t(p.sourceWidth));
      const Pix* in = RowOf(p.source, r);
      for (long x = 0; x < p.sourceWidth; ++x) row[size_t(x)] = p.better ? Premultiplied(in[x]) : Colours(in[x]);
      ringRows[slot] = {p.render, r};
    }
    const Acc w = Acc(tap.weight);
    const Sums* from = row.data() + (first + tap.dx);
    Sums* to = sums.data() + (first - p.x0);
    for (long i = 0; i < end - first; ++i) AddScaled(to[i], w, from[i]);
    weightSteps[size_t(first - p.x0)] += w;
    weightSteps[size_t(end - p.x0)] -= w;
  }
  CopyOutsideArea(p, y);
  Pix* out = RowOf(p.destination, y);
  Acc inside = 0;
  for (long x = p.x0; x < p.x1; ++x) {
    inside += weightSteps[size_t(x - p.x0)];
    const Acc divisor = CorrectSum(inside);
    const Sums& s = sums[size_t(x - p.x0)];
    out[x] = p.better ? FinishBetterAlpha(s, divisor) : FinishOpaque(s, divisor);
  }
}

#if defined(KRV_BUILD_FLOAT)

// Kernels whose weights are this many times their sum or more cancel too much for float sums.
constexpr double kMaxCancellation = 16.0;
// Up to this sum of weight magnitudes every partial sum of weights is exact in float, so an
// opaque neighbourhood sums to exactly the divisor and stays exactly opaque.
constexpr double kMaxFloatMagnitude = double(1L << 24);
// Results this large go past the caches: they would only push the source rows out.
constexpr double kStreamBytes = 32 << 20;

// One pixel from the same exact sums as ExactLine, for the few border columns of a line whose
// rows are all inside.
Pix ExactPixel(const Pass& p, long x, long y) {
  Sums s{};
  Acc inside = 0;
  for (const ConvolutionTap& tap : p.taps) {
    const long sx = x + tap.dx, sy = y + tap.dy;
    if (sx < 0 || sy < 0 || sx >= p.sourceWidth || sy >= p.sourceHeight) continue;
    const Pix& in = RowOf(p.source, sy)[sx];
    AddScaled(s, Acc(tap.weight), p.better ? Premultiplied(in) : Colours(in));
    inside += Acc(tap.weight);
  }
  return p.better ? FinishBetterAlpha(s, CorrectSum(inside)) : FinishOpaque(s, CorrectSum(inside));
}

// Where every tap of a pixel lies inside the image: the lines top .. bottom-1 and the area's
// columns left .. right-1, all under the kernel's whole sum.
struct Inside {
  bool any = false;
  long top = 0, bottom = 0, left = 0, right = 0;
  long dyMin = 0, rowSpan = 1;
  long convertLeft = 0, convertWidth = 0;  // the source columns those pixels read
  float divisor = 1.0f;
  bool stream = false;
};

Inside InsideOf(const Pass& p, long y0, long y1) {
  Inside in;
  if (p.taps.empty() || !TwoDInterior::Available()) return in;
  long dxMin = p.taps.front().dx, dxMax = dxMin;
  double sum = 0, magnitude = 0;
  for (const ConvolutionTap& t : p.taps) {
    dxMin = std::min(dxMin, long(t.dx)), dxMax = std::max(dxMax, long(t.dx));
    sum += t.weight, magnitude += std::abs(double(t.weight));
  }
  const double divisor = CorrectSum(sum);
  if (magnitude > kMaxFloatMagnitude || magnitude > kMaxCancellation * std::abs(divisor)) return in;
  in.dyMin = p.taps.front().dy;
  in.rowSpan = long(p.taps.back().dy) - in.dyMin + 1;
  if (in.rowSpan > kMaxCachedRows) return in;
  in.top = std::max(y0, -in.dyMin), in.bottom = std::min(y1, p.sourceHeight - p.taps.back().dy);
  in.left = std::max(p.x0, -dxMin), in.right = std::min(p.x1, p.sourceWidth - dxMax);
  in.convertLeft = in.left + dxMin, in.convertWidth = in.right + dxMax - in.convertLeft;
  in.divisor = float(divisor);
  in.stream = double(in.bottom - in.top) * double(in.right - in.left) * sizeof(Pix) >= kStreamBytes;
  in.any = in.top < in.bottom && in.left < in.right;
  return in;
}

// Line y of the inside lines: float sums over the inside columns, exact sums at the sides.
void InsideLine(const Pass& p, const Inside& in, long y) {
  thread_local std::vector<std::vector<float>> ring;
  thread_local std::vector<std::pair<uint64_t, long>> ringRows;  // render, row
  thread_local std::vector<TwoDInterior::Tap> taps;
  if (ring.size() < size_t(in.rowSpan)) ring.resize(size_t(in.rowSpan)), ringRows.resize(size_t(in.rowSpan), {0, -1});
  for (long r = y + in.dyMin; r < y + in.dyMin + in.rowSpan; ++r) {
    const size_t slot = size_t(r % in.rowSpan);
    if (ringRows[slot] == std::make_pair(p.render, r)) continue;
    ring[slot].resize(size_t(in.convertWidth) * 4);
    TwoDInterior::ConvertRow(RowOf(p.source, r) + in.convertLeft, in.convertWidth, p.better, ring[slot].data());
    ringRows[slot] = {p.render, r};
  }
  // The side columns after the conversion, which has just brought their rows' ends in.
  CopyOutsideArea(p, y);
  Pix* out = RowOf(p.destination, y);
  for (long x = p.x0; x < in.left; ++x) out[x] = ExactPixel(p, x, y);
  for (long x = in.right; x < p.x1; ++x) out[x] = ExactPixel(p, x, y);
  taps.clear();
  for (const ConvolutionTap& t : p.taps) {
    const std::vector<float>& row = ring[size_t((y + t.dy) % in.rowSpan)];
    taps.push_back({row.data() + 4 * (in.left + t.dx - in.convertLeft), float(t.weight)});
  }
  TwoDInterior::SumSpan(taps.data(), int(taps.size()), in.right - in.left, p.better, in.divisor, out + in.left,
                        in.stream);
}

#endif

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
  const long x0 = std::max<long>(mArea.left, 0), x1 = std::min<long>(mArea.right, width);
  const long y0 = std::max<long>(mArea.top, 0), y1 = std::min<long>(mArea.bottom, height);
  if (x1 <= x0 || y1 <= y0) return false;
  static std::atomic<uint64_t> sRenders{0};
  const Pass pass{source, destination, mTaps,       width, source.GetWidth(), source.GetHeight(),
                  x0,     x1,          mBetterAlpha, ++sRenders};
#if defined(KRV_BUILD_FLOAT)
  const Inside inside = InsideOf(pass, y0, y1);
  return RunUnits(mHost, y1 - y0, kMaxGroups, kCheckEvery, [&](long unit) {
    const long y = y0 + unit;
    if (inside.any && y >= inside.top && y < inside.bottom) InsideLine(pass, inside, y);
    else ExactLine(pass, y);
  });
#else
  return RunUnits(mHost, y1 - y0, kMaxGroups, kCheckEvery, [&](long unit) { ExactLine(pass, y0 + unit); });
#endif
}

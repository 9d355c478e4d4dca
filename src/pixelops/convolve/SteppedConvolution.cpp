#include "pixelops/convolve/SteppedConvolution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pixelops/convolve/ConvolveJobs.h"
#include "pixelops/convolve/ConvolveSums.h"
#include "pixelops/convolve/FloatTapPasses.h"

using namespace Convolve;

namespace {

// Columns a vertical job carries down the image together, so each source row is read as
// one contiguous run.
constexpr long kStrip = 16;
constexpr long kPrefetchRows = 8;
// Lines between two questions whether the render was stopped.
constexpr int kCheckEvery = 32;

template <bool Better>
Sums Read(const Pix& p) {
  if constexpr (Better) return Premultiplied(p);
  else return Colours(p);
}
template <bool Better>
Pix Finish(const Sums& s, Acc divisor) {
  if constexpr (Better) return FinishBetterAlpha(s, divisor);
  else return FinishOpaque(s, divisor);
}

// What one pass over an image needs: positions a0 .. a1-1 along lines of `length`, the
// padded span of positions a0 - reachLeft ... that the boxes read, a divisor per position.
struct PassShape {
  long a0, a1, length, reachLeft, span;
  const std::vector<SteppedConvolution::Box>* boxes;
  const Acc* divisors;
};

// Row y: prefix sums of the row (zero outside it), then each position's boxes.
template <bool Better>
void RenderRow(const PassShape& shape, const Pix* in, Pix* out) {
  thread_local std::vector<Sums> prefix;
  prefix.resize(size_t(shape.span) + 1);
  prefix[0] = Sums{};
  for (long i = 0; i < shape.span; ++i) {
    const long x = shape.a0 - shape.reachLeft + i;
    prefix[size_t(i) + 1] = prefix[size_t(i)];
    if (x >= 0 && x < shape.length) prefix[size_t(i) + 1] += Read<Better>(in[x]);
  }
  for (long x = shape.a0; x < shape.a1; ++x) {
    const Sums* at = prefix.data() + (x - shape.a0 + shape.reachLeft);
    Sums total{};
    for (const SteppedConvolution::Box& box : *shape.boxes)
      AddScaled(total, Acc(box.height), Difference(at[box.high + 1], at[box.low]));
    out[x] = Finish<Better>(total, shape.divisors[x - shape.a0]);
  }
}

// Columns x0 .. x0 + columns - 1 down the image together: prefix sums per column (zero outside
// the image and in unused strip slots), then each row's boxes over the whole strip.
template <bool Better>
void RenderStrip(const PassShape& shape, const PixWorld& source, const PixWorld& destination, long x0,
                 long columns) {
  thread_local std::vector<Sums> prefix;
  prefix.resize(size_t(shape.span + 1) * kStrip);
  for (long s = 0; s < kStrip; ++s) prefix[size_t(s)] = Sums{};
  for (long i = 0; i < shape.span; ++i) {
    const long y = shape.a0 - shape.reachLeft + i;
    Sums* next = prefix.data() + (i + 1) * kStrip;
    const Sums* previous = next - kStrip;
    for (long s = 0; s < kStrip; ++s) next[s] = previous[s];
    if (y < 0 || y >= shape.length) continue;
    const Pix* in = RowOf(source, y) + x0;
    // Rows lie a page or more apart: ask for the strip a few rows down before it is needed.
    if (y + kPrefetchRows < shape.length) {
      const char* ahead = reinterpret_cast<const char*>(RowOf(source, y + kPrefetchRows) + x0);
      for (long b = 0; b < long(kStrip * sizeof(Pix)); b += 64) __builtin_prefetch(ahead + b);
    }
    for (long s = 0; s < columns; ++s) next[s] += Read<Better>(in[s]);
  }
  for (long y = shape.a0; y < shape.a1; ++y) {
    const Sums* at = prefix.data() + (y - shape.a0 + shape.reachLeft) * kStrip;
    Pix* out = RowOf(destination, y) + x0;
    if (y + kPrefetchRows < shape.a1) {
      char* ahead = reinterpret_cast<char*>(RowOf(destination, y + kPrefetchRows) + x0);
      for (long b = 0; b < long(kStrip * sizeof(Pix)); b += 64) __builtin_prefetch(ahead + b, 1);
    }
    const Acc divisor = shape.divisors[y - shape.a0];
    // One column at a time, its sum kept in registers across the boxes.
    for (long s = 0; s < columns; ++s) {
      Sums total{};
      for (const SteppedConvolution::Box& box : *shape.boxes)
        AddScaled(total, Acc(box.height), Difference(at[(box.high + 1) * kStrip + s], at[box.low * kStrip + s]));
      out[s] = Finish<Better>(total, divisor);
    }
  }
}

}  // namespace

SteppedConvolution::SteppedConvolution(Host* host, const ConvolutionKernel& kernel, ShortRect area, int alphaQuality,
                                       bool plain, SteppedMapOptions options)
    : HostDependent(host), mArea(area), mBetterAlpha(alphaQuality == 1), mPlain(plain), mOptions(options) {
  const int n = std::clamp(kernel.length, 0, int(kernel.weights.size()));
  mTaps.assign(kernel.weights.begin(), kernel.weights.begin() + n);
  mCentre = n > 0 ? (n - 1) / 2 : 0;
  mTapPrefix.assign(size_t(n) + 1, 0);
  bool nonNegative = true;
  for (int k = 0; k < n; ++k) {
    mTapPrefix[size_t(k) + 1] = mTapPrefix[size_t(k)] + mTaps[size_t(k)];
    nonNegative = nonNegative && mTaps[size_t(k)] >= 0;
  }
  if (!nonNegative) mBetterAlpha = false;
  bool symmetric = true;
  for (int k = 0; k < n / 2; ++k) symmetric = symmetric && mTaps[size_t(k)] == mTaps[size_t(n - 1 - k)];
  if (symmetric) {
    int previous = 0;
    for (int s = 0; s <= mCentre && n > 0; ++s) {
      const int tap = mTaps[size_t(s)];
      if (tap != previous) mBoxes.push_back({s - mCentre, mCentre - s, tap - previous});
      previous = tap;
    }
  } else {
    for (int s = 0; s < n;) {
      int e = s;
      while (e + 1 < n && mTaps[size_t(e) + 1] == mTaps[size_t(s)]) ++e;
      if (mTaps[size_t(s)] != 0) mBoxes.push_back({s - mCentre, e - mCentre, mTaps[size_t(s)]});
      s = e + 1;
    }
  }
  const long full = n > 0 ? mTapPrefix[size_t(n)] : 0;
  for (int i = 0; i < mCentre; ++i) {
    const long inside = full - mTapPrefix[size_t(mCentre - i)];
    mBorderTable.push_back(inside == 0 ? 1 : inside);
  }
  mBorderTable.push_back(full == 0 ? 1 : full);
}

long SteppedConvolution::InsideSum(long position, long length) const {
  const long n = long(mTaps.size());
  const long low = std::clamp<long>(mCentre - position, 0, n);
  const long high = std::clamp<long>(length - position + mCentre, 0, n);  // exclusive
  return high > low ? mTapPrefix[size_t(high)] - mTapPrefix[size_t(low)] : 0;
}

bool SteppedConvolution::RenderHorizontal(const PixWorld& source, const PixWorld& destination) const {
  return RenderPass(source, destination, false);
}

bool SteppedConvolution::RenderVertical(const PixWorld& source, const PixWorld& destination) const {
  return RenderPass(source, destination, true);
}

std::optional<bool> SteppedConvolution::RenderPair(const SteppedConvolution& vertical, const PixWorld& source,
                                                   const PixWorld& destination) const {
#if defined(KRV_BUILD_FLOAT)
  if (Declines() || vertical.Declines()) return true;
  if (mOptions.constructionMap || vertical.mOptions.constructionMap) return false;
  return FloatTapPasses::RenderPair(mHost, *this, vertical, source, destination);
#else
  (void)vertical, (void)source, (void)destination;
  return std::nullopt;
#endif
}

bool SteppedConvolution::RenderPass(const PixWorld& source, const PixWorld& destination, bool vertical) const {
  if (Declines()) return true;
  // With a map of its own the convolution renders maps only.
  if (mOptions.constructionMap) return false;
  if (mTaps.empty() || mBoxes.empty() || !source.GetBaseAddress() || !destination.GetBaseAddress()) return false;
#if defined(KRV_BUILD_FLOAT)
  // Single-precision multiply-adds over the taps cost less than the boxes' double sums.
  return FloatTapPasses::RenderPass(mHost, *this, source, destination, vertical);
#endif
  const long width = std::min(source.GetWidth(), destination.GetWidth());
  const long height = std::min(source.GetHeight(), destination.GetHeight());
  // Along the pass: positions a0 .. a1-1 of lines of `length`; across: lines b0 .. b1-1. The
  // source's own extent decides the border.
  const long length = vertical ? source.GetHeight() : source.GetWidth();
  const long a0 = std::max<long>(vertical ? mArea.top : mArea.left, 0);
  const long a1 = std::min<long>(vertical ? mArea.bottom : mArea.right, vertical ? height : width);
  const long b0 = std::max<long>(vertical ? mArea.left : mArea.top, 0);
  const long b1 = std::min<long>(vertical ? mArea.right : mArea.bottom, vertical ? width : height);
  if (a1 <= a0 || b1 <= b0) return false;

  long reachLeft = 0, reachRight = 0;
  for (const Box& box : mBoxes) {
    reachLeft = std::max<long>(reachLeft, -box.low);
    reachRight = std::max<long>(reachRight, box.high);
  }
  const long span = a1 - a0 + reachLeft + reachRight;  // padded positions a0 - reachLeft ...
  std::vector<Acc> divisors(size_t(a1 - a0));
  for (long a = a0; a < a1; ++a) divisors[size_t(a - a0)] = CorrectSum(Acc(InsideSum(a, length)));
  const PassShape shape{a0, a1, length, reachLeft, span, &mBoxes, divisors.data()};
  const bool better = mBetterAlpha;

  if (!vertical) {
    return RunUnits(mHost, b1 - b0, kMaxGroups, kCheckEvery, [&](long unit) {
      const long y = b0 + unit;
      if (better) RenderRow<true>(shape, RowOf(source, y), RowOf(destination, y));
      else RenderRow<false>(shape, RowOf(source, y), RowOf(destination, y));
    });
  }
  const long strips = (b1 - b0 + kStrip - 1) / kStrip;
  return RunUnits(mHost, strips, kMaxGroups, 1, [&](long unit) {
    const long x0 = b0 + unit * kStrip;
    const long columns = std::min(kStrip, b1 - x0);
    if (better) RenderStrip<true>(shape, source, destination, x0, columns);
    else RenderStrip<false>(shape, source, destination, x0, columns);
  });
}

void QuantiseKernelLevels(const ConvolutionKernel& kernel, int levels, ConvolutionKernel& quantised) {
  quantised = kernel;
  int largest = 0;
  for (int k = 0; k < kernel.length; ++k) largest = std::max(largest, std::abs(kernel.weights[size_t(k)]));
  if (largest <= levels || levels <= 0) return;
  long sum = 0, absoluteSum = 0;
  for (int k = 0; k < kernel.length; ++k) {
    const int w = kernel.weights[size_t(k)];
    int q = int(std::lround(double(w) * levels / largest));
    if (w != 0 && q == 0) q = w > 0 ? 1 : -1;
    quantised.weights[size_t(k)] = q;
    sum += q;
    absoluteSum += std::abs(q);
  }
  quantised.sum = int(sum);
  quantised.absoluteSum = int(absoluteSum);
}

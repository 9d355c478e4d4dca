#include "pixelops/convolve/SteppedConvolution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pixelops/convolve/ConvolveJobs.h"
#include "pixelops/convolve/ConvolveSums.h"

using namespace Convolve;

namespace {

// Columns a vertical job carries down the image together, so each source row is read as
// one contiguous run.
constexpr long kStrip = 16;
// Lines between two questions whether the render was stopped.
constexpr int kCheckEvery = 32;

Sums Read(const Pix& p, bool better) { return better ? Premultiplied(p) : Colours(p); }
Pix Finish(const Sums& s, Acc divisor, bool better) {
  return better ? FinishBetterAlpha(s, divisor) : FinishOpaque(s, divisor);
}

}  // namespace

SteppedConvolution::SteppedConvolution(Host* host, const ConvolutionKernel& kernel, ShortRect area, int alphaQuality,
                                       bool plain)
    : HostDependent(host), mArea(area), mBetterAlpha(alphaQuality == 1), mPlain(plain) {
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

bool SteppedConvolution::RenderPass(const PixWorld& source, const PixWorld& destination, bool vertical) const {
  if (Declines()) return true;
  if (mTaps.empty() || mBoxes.empty() || !source.GetBaseAddress() || !destination.GetBaseAddress()) return false;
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
  const std::vector<Box>& boxes = mBoxes;
  const bool better = mBetterAlpha;

  if (!vertical) {
    return RunUnits(mHost, b1 - b0, kMaxGroups, kCheckEvery, [&](long unit) {
      thread_local std::vector<Sums> prefix;
      prefix.resize(size_t(span) + 1);
      const long y = b0 + unit;
      const Pix* in = RowOf(source, y);
      Pix* out = RowOf(destination, y);
      prefix[0] = Sums{};
      for (long i = 0; i < span; ++i) {
        const long x = a0 - reachLeft + i;
        prefix[size_t(i) + 1] = prefix[size_t(i)];
        if (x >= 0 && x < length) prefix[size_t(i) + 1] += Read(in[x], better);
      }
      for (long x = a0; x < a1; ++x) {
        const Sums* at = prefix.data() + (x - a0 + reachLeft);
        Sums total{};
        for (const Box& box : boxes) AddScaled(total, Acc(box.height), Difference(at[box.high + 1], at[box.low]));
        out[x] = Finish(total, divisors[size_t(x - a0)], better);
      }
    });
  }

  const long strips = (b1 - b0 + kStrip - 1) / kStrip;
  return RunUnits(mHost, strips, kMaxGroups, 1, [&](long unit) {
    thread_local std::vector<Sums> prefix;
    prefix.resize(size_t(span + 1) * kStrip);
    const long x0 = b0 + unit * kStrip;
    const long columns = std::min(kStrip, b1 - x0);
    for (long s = 0; s < kStrip; ++s) prefix[size_t(s)] = Sums{};
    for (long i = 0; i < span; ++i) {
      const long y = a0 - reachLeft + i;
      Sums* next = prefix.data() + (i + 1) * kStrip;
      const Sums* previous = next - kStrip;
      if (y >= 0 && y < length) {
        const Pix* in = RowOf(source, y) + x0;
        for (long s = 0; s < columns; ++s) {
          next[s] = previous[s];
          next[s] += Read(in[s], better);
        }
      } else {
        for (long s = 0; s < columns; ++s) next[s] = previous[s];
      }
    }
    Sums total[kStrip];
    for (long y = a0; y < a1; ++y) {
      const Sums* at = prefix.data() + (y - a0 + reachLeft) * kStrip;
      for (long s = 0; s < columns; ++s) total[s] = Sums{};
      for (const Box& box : boxes) {
        const Sums* high = at + (box.high + 1) * kStrip;
        const Sums* low = at + box.low * kStrip;
        const Acc h = Acc(box.height);
        for (long s = 0; s < columns; ++s) AddScaled(total[s], h, Difference(high[s], low[s]));
      }
      Pix* out = RowOf(destination, y) + x0;
      const Acc divisor = divisors[size_t(y - a0)];
      for (long s = 0; s < columns; ++s) out[s] = Finish(total[s], divisor, better);
    }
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

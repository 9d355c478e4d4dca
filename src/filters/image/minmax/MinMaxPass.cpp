#include "filters/image/minmax/MinMaxPass.h"

#include <algorithm>

#include "image/ImageView.h"
#include "image/PixWorld.h"
#include "pixelops/channel/EdgePadding.h"

namespace MinMaxFilterNS {

namespace {

using Base = BuildTraits::Base;
using Member = MinMaxChannelValue Base::*;
// The line's channels in the order of MinMaxChnLine.
constexpr Member kChannels[4] = {&Base::red, &Base::green, &Base::blue, &Base::alpha};

// Which of red, green, blue and alpha the "Channel" item filters; other items filter none.
void ChannelsOf(int32_t channel, bool processed[4]) {
  const bool rgb = channel == kChannelRGB || channel == kChannelRGBA;
  processed[0] = rgb || channel == kChannelRed;
  processed[1] = rgb || channel == kChannelGreen;
  processed[2] = rgb || channel == kChannelBlue;
  processed[3] = channel == kChannelRGBA || channel == kChannelAlpha;
}

int32_t LargestHalfWindow(const MinMaxParams& p) {
  return std::max({p.mHorizontalWidth, p.mHorizontalWideWidth, p.mVerticalWidth, p.mVerticalWideWidth, 1}) / 2;
}

void BlendInto(Pix* wide, const Pix* narrow, int32_t n, float fraction) {
  const int32_t weight = BlendWeight(fraction);
  for (int32_t i = 0; i < n; ++i)
    for (Member m : kChannels) wide[i].*m = BlendWidths(narrow[i].*m, wide[i].*m, fraction, weight);
}

// The running extremes of K channels at once (their bins interleaved, K per pixel), each in
// its own histogram: the channels' steps are independent, so they overlap. m is the extreme
// of a window, l the bin that last left it: only when the extreme itself left can it have
// changed other than toward the new bin. The maximum starts from the top bin, not full scale,
// so that held over-range values are found by the first scan.
template <int K, bool kMaximum>
void RunChannels(const uint16_t* bins, int32_t n, int32_t r, MinMaxHistogram* h, MinMaxChannelValue* const* out) {
  for (int32_t i = 0; i < 2 * r; ++i)
    for (int c = 0; c < K; ++c) h[c].Add(bins[i * K + c]);
  int32_t m[K], l[K];
  for (int c = 0; c < K; ++c) m[c] = l[c] = kMaximum ? kTopBin : 0;
  const uint16_t* entering = bins + 2 * r * K;
  for (int32_t j = 0; j < n; ++j)
    for (int c = 0; c < K; ++c) {
      const int32_t q = entering[j * K + c];
      h[c].Add(q);
      if constexpr (kMaximum) {
        if (l[c] == m[c] && q < l[c]) m[c] = h[c].ScanDown(l[c]);
        m[c] = std::max(m[c], q);
      } else {
        if (l[c] == m[c] && q > l[c]) m[c] = h[c].ScanUp(l[c]);
        m[c] = std::min(m[c], q);
      }
      out[c][j] = ValueOfBin(m[c]);
      l[c] = bins[j * K + c];
      h[c].Remove(l[c]);
    }
  // Empty again for the next run.
  for (int32_t i = n; i < n + 2 * r; ++i)
    for (int c = 0; c < K; ++c) h[c].Remove(bins[i * K + c]);
}

template <int K>
void RunChannels(bool maximum, const uint16_t* bins, int32_t n, int32_t r, MinMaxHistogram* h,
                 MinMaxChannelValue* const* out) {
  if (maximum) RunChannels<K, true>(bins, n, r, h, out);
  else RunChannels<K, false>(bins, n, r, h, out);
}

void PadInPlace(int32_t n, int32_t margin, Pix* buffer) { ig2iPadRow(n, nullptr, margin, buffer, kEdgeReplicate, Pix{}); }

}  // namespace

struct MinMaxPass::Scratch {
  Scratch(std::size_t line, std::size_t padded, std::size_t columns)
      : results(line), bins(4 * padded), columns(columns) {
    for (auto& buffer : buffers) buffer.assign(padded, Pix{});
    for (auto& buffer : buffers)
      for (Pix& p : buffer) p.alpha = BuildTraits::kWhite;
  }
  // One per channel, empty between runs: each run takes out what it put in.
  MinMaxHistogram histograms[4];
  // The padded input line and the intermediate results.
  std::vector<Pix> buffers[3];
  MinMaxChnLine results;
  // The filtered channels' bins of the padded input, interleaved.
  std::vector<uint16_t> bins;
  // Columns read side by side, one after the other.
  std::vector<Pix> columns;
};

MinMaxPass::MinMaxPass(Host* host, const PixWorld* source, const PixWorld* dest, const MinMaxParams& params,
                       int32_t groups)
    : BaseGenericXYPass(source, dest, host), mParams(params) {
  const long width = mSource != nullptr ? mSource->GetWidth() : 0, height = mSource != nullptr ? mSource->GetHeight() : 0;
  const std::size_t line = std::size_t(std::max({width, height, 1L}));
  const std::size_t padded = line + 2 * std::size_t(LargestHalfWindow(params));
  const std::size_t columns = params.mDirection == kModeRows ? 0 : std::size_t(kColumnsAtOnce) * std::size_t(height);
  for (int32_t g = 0; g < std::max(groups, 1); ++g)
    mScratch.push_back(std::make_unique<Scratch>(line, padded, columns));
}

MinMaxPass::~MinMaxPass() = default;

void MinMaxPass::RenderLine(uint32_t line, int32_t group) {
  const Axis axis{mParams.mHorizontalWidth, mParams.mHorizontalWideWidth, mParams.mHorizontalInterpolation,
                  mParams.mHorizontalFraction};
  const int32_t n = int32_t(mDestination->GetWidth());
  if (int32_t(line) >= mDestination->GetHeight() || n <= 0) return;
  Pix* first = mScratch[size_t(group)]->buffers[0].data();
  ig2iPadRow(n, mSource->Line(int(line)).pixels, axis.Margin(), first, kEdgeReplicate, Pix{});
  const Pix* result = FilterLine(n, axis, group);
  std::copy(result, result + n, mDestination->Line(int(line)).pixels);
}

void MinMaxPass::RenderColumn(uint32_t column, int32_t group) { RenderColumns(long(column), 1, group); }

void MinMaxPass::RenderBlock(ShortRect& block, int32_t group) {
  for (long x = block.left; x < block.right; x += kColumnsAtOnce)
    RenderColumns(x, int32_t(std::min<long>(kColumnsAtOnce, block.right - x)), group);
}

void MinMaxPass::RenderColumns(long first, int32_t count, int32_t group) {
  const Axis axis{mParams.mVerticalWidth, mParams.mVerticalWideWidth, mParams.mVerticalInterpolation,
                  mParams.mVerticalFraction};
  const ImageView in = ViewOf(mSource), out = ViewOf(mDestination);
  Scratch& s = *mScratch[size_t(group)];
  const long n = out.height;
  count = int32_t(std::min<long>(count, out.width - first));
  if (!in.Holds(kBuildBitsPerPixel) || !out.Holds(kBuildBitsPerPixel) || in.height != n || first < 0 || count <= 0 ||
      s.columns.size() < size_t(count) * size_t(n))
    return;
  // Every column is read before any is written, so the pass may work in place.
  Pix* columns = s.columns.data();
  for (long y = 0; y < n; ++y) {
    const Pix* row = in.PixelRow<Pix>(y) + first;
    for (int32_t i = 0; i < count; ++i) columns[i * n + y] = row[i];
  }
  Pix* padded = s.buffers[0].data();
  for (int32_t i = 0; i < count; ++i) {
    Pix* column = columns + i * n;
    ig2iPadRow(int(n), column, axis.Margin(), padded, kEdgeReplicate, Pix{});
    const Pix* result = FilterLine(int32_t(n), axis, group);
    std::copy(result, result + n, column);
  }
  for (long y = 0; y < n; ++y) {
    Pix* row = out.PixelRow<Pix>(y) + first;
    for (int32_t i = 0; i < count; ++i) row[i] = columns[i * n + y];
  }
}

const Pix* MinMaxPass::FilterLine(int32_t n, const Axis& axis, int32_t group) {
  Scratch& s = *mScratch[size_t(group)];
  Pix* b1 = s.buffers[0].data();
  Pix* b2 = s.buffers[1].data();
  Pix* b3 = s.buffers[2].data();
  const int32_t c = axis.Margin();
  const MinMaxOperation op = mParams.mPassOperation;
  // The narrow window (radius c - 1) reads and writes one pixel on, so that its results line up
  // with the wide window's.
  if (mParams.mSingleOperation) {
    HistoMinMax(n, c, op, group, b1, b2);
    if (axis.interpolation) {
      HistoMinMax(n, c - 1, op, group, b1 + 1, b3 + 1);
      BlendInto(b2 + c, b3 + c, n, axis.fraction);
    }
    return b2 + c;
  }
  const MinMaxOperation first = op == kOperationMinThenMax ? kOperationMinimum : kOperationMaximum;
  const MinMaxOperation second = op == kOperationMinThenMax ? kOperationMaximum : kOperationMinimum;
  HistoMinMax(n, c, first, group, b1, b2);
  PadInPlace(n, c, b2);
  if (axis.interpolation) {
    HistoMinMax(n, c - 1, first, group, b1 + 1, b3 + 1);
    PadInPlace(n, c, b3);
  }
  HistoMinMax(n, c, second, group, b2, b1);
  if (axis.interpolation) {
    HistoMinMax(n, c - 1, second, group, b3 + 1, b2 + 1);
    BlendInto(b1 + c, b2 + c, n, axis.fraction);
  }
  return b1 + c;
}

void MinMaxPass::HistoMinMax(int32_t n, int32_t r, MinMaxOperation operation, int32_t group, const Pix* input,
                             Pix* output) {
  Scratch& s = *mScratch[size_t(group)];
  bool processed[4];
  ChannelsOf(mParams.mChannel, processed);
  Member members[4];
  MinMaxChannelValue* outs[4];
  int count = 0;
  for (int32_t k = 0; k < 4; ++k) {
    MinMaxChannelValue* out = s.results.mChannels[k].get();
    if (processed[k]) {
      members[count] = kChannels[k];
      outs[count++] = out;
    } else {
      for (int32_t j = 0; j < n; ++j) out[j] = input[r + j].*kChannels[k];
    }
  }
  const int32_t padded = n + 2 * r;
  uint16_t* bins = s.bins.data();
  for (int32_t i = 0; i < padded; ++i)
    for (int c = 0; c < count; ++c) bins[i * count + c] = uint16_t(BinOf(input[i].*members[c]));
  const bool maximum = operation == kOperationMaximum;
  switch (count) {
    case 1: RunChannels<1>(maximum, bins, n, r, s.histograms, outs); break;
    case 3: RunChannels<3>(maximum, bins, n, r, s.histograms, outs); break;
    case 4: RunChannels<4>(maximum, bins, n, r, s.histograms, outs); break;
    default: break;
  }
  for (int32_t j = 0; j < n; ++j) {
    Pix& p = output[r + j];
    for (int32_t k = 0; k < 4; ++k) p.*kChannels[k] = s.results.mChannels[k][j];
  }
}

}  // namespace MinMaxFilterNS

#include "filters/image/median/MedianRenderer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "filters/image/median/MedianLevels.h"
#include "filters/image/median/MedianParamIDs.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/filter/ChannelMixer.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace MedianFilterNS {

namespace {

constexpr int kChannelCount = 4;  // alpha, red, green, blue
constexpr int kFine = 256;
constexpr int kCoarse = 16;
// Output columns that share one set of column histograms.
constexpr int kTileColumns = 128;
constexpr int kNever = INT_MIN;

// The window's pixels of one source column, over the window's rows.
struct ColumnHistogram {
  uint32_t fine[kChannelCount][kFine];
  uint32_t coarse[kChannelCount][kCoarse];
  uint32_t total;  // colour weights
};

// The window at one output pixel: the coarse bins and the colour total always current, each
// 16-bin run of fine bins brought up to date only when its coarse bin holds the median.
struct WindowHistogram {
  uint32_t fine[kChannelCount][kFine];
  uint32_t coarse[kChannelCount][kCoarse];
  uint32_t total;
  int current[kChannelCount][kCoarse];  // the output column each fine run was last made for
};

// `to` += `add` - `remove`, element by element (wrapping: the sums stay exact).
template <int N>
inline void Slide(uint32_t* __restrict to, const uint32_t* __restrict add, const uint32_t* __restrict remove) {
  for (int i = 0; i < N; ++i) to[i] += add[i] - remove[i];
}
template <int N>
inline void Add(uint32_t* __restrict to, const uint32_t* __restrict add) {
  for (int i = 0; i < N; ++i) to[i] += add[i];
}

// The map's cell at a source pixel, row and column held into the map.
inline MapCell CellAt(const ChannelProcessMap& map, int row, int column) {
  return map.Row(std::clamp(row, 0, map.Rows() - 1))[std::clamp(column, 0, map.Columns() - 1)];
}

// The column histograms of one tile of output columns, and how a window reaches them.
class ColumnSet {
 public:
  ColumnSet(std::vector<ColumnHistogram>& storage, const MedianWindow& window, int sourceWidth, int firstOutput,
            int endOutput)
      : mSourceWidth(sourceWidth) {
    mFirst = std::clamp(firstOutput - window.radiusX, 0, sourceWidth - 1);
    mLast = std::clamp(endOutput - 1 + window.radiusX, 0, sourceWidth - 1);
    mColumns = storage.data();
  }

  int First() const { return mFirst; }
  int Last() const { return mLast; }
  // The histogram of window column c (a column index outside the source repeats its edge).
  const ColumnHistogram& At(int c) const { return mColumns[std::clamp(c, 0, mSourceWidth - 1) - mFirst]; }
  ColumnHistogram& Own(int c) { return mColumns[c - mFirst]; }
  void Clear() { std::memset(mColumns, 0, sizeof(ColumnHistogram) * size_t(mLast - mFirst + 1)); }

 private:
  int mSourceWidth;
  int mFirst = 0, mLast = -1;
  ColumnHistogram* mColumns = nullptr;
};

// Adds (or with `remove` takes away) source row `row` of columns First() .. Last().
void AccumulateRow(ColumnSet& set, const Pix* line, int row, const ChannelProcessMap* bias, bool remove) {
  for (int c = set.First(); c <= set.Last(); ++c) {
    const Pix& p = line[c];
    const uint32_t a = LevelOf(p.alpha), r = LevelOf(p.red), g = LevelOf(p.green), b = LevelOf(p.blue);
    uint32_t w = a;
    if (bias != nullptr) w = BiasedWeight(a, CellAt(*bias, row, c));
    ColumnHistogram& h = set.Own(c);
    if (remove) {
      h.fine[0][a] -= 1;
      h.coarse[0][a >> 4] -= 1;
      h.fine[1][r] -= w;
      h.coarse[1][r >> 4] -= w;
      h.fine[2][g] -= w;
      h.coarse[2][g >> 4] -= w;
      h.fine[3][b] -= w;
      h.coarse[3][b >> 4] -= w;
      h.total -= w;
    } else {
      h.fine[0][a] += 1;
      h.coarse[0][a >> 4] += 1;
      h.fine[1][r] += w;
      h.coarse[1][r >> 4] += w;
      h.fine[2][g] += w;
      h.coarse[2][g >> 4] += w;
      h.fine[3][b] += w;
      h.coarse[3][b >> 4] += w;
      h.total += w;
    }
  }
}

// Brings fine run k of channel ch up to date for output column x.
void RefreshFine(WindowHistogram& win, const ColumnSet& set, int radius, int ch, int k, int x) {
  uint32_t* run = win.fine[ch] + k * kCoarse;
  const int last = win.current[ch][k];
  const int span = 2 * radius + 1;
  if (last == kNever || int64_t(x) - last > span / 2) {
    std::memset(run, 0, sizeof(uint32_t) * kCoarse);
    for (int c = x - radius; c <= x + radius; ++c) Add<kCoarse>(run, set.At(c).fine[ch] + k * kCoarse);
  } else {
    for (int j = last + 1; j <= x; ++j)
      Slide<kCoarse>(run, set.At(j + radius).fine[ch] + k * kCoarse, set.At(j - radius - 1).fine[ch] + k * kCoarse);
  }
  win.current[ch][k] = x;
}

// The first level at which the running count reaches `threshold`, coarse bins first. The
// walk runs up from level 0 or down from 255, whichever `fromTop` asks: both find the same
// level, the downward one passing bins while the count below them still reaches the threshold.
// `coarseBin` is set to the coarse bin of the result.
uint32_t LowerMedian(WindowHistogram& win, const ColumnSet& set, int radius, int ch, int x, uint32_t threshold,
                     uint32_t total, bool fromTop, int& coarseBin) {
  const uint32_t* coarse = win.coarse[ch];
  uint32_t below = 0;  // the count below the selected bin
  int k = 0;
  if (fromTop) {
    k = kCoarse - 1;
    below = total - coarse[k];
    while (k > 0 && below >= threshold) below -= coarse[--k];
  } else {
    while (k < kCoarse - 1 && below + coarse[k] < threshold) below += coarse[k++];
  }
  coarseBin = k;
  RefreshFine(win, set, radius, ch, k, x);
  const uint32_t* fine = win.fine[ch];
  const int first = k * kCoarse;
  int f = first;
  if (fromTop) {
    f = first + kCoarse - 1;
    uint32_t before = below + coarse[k] - fine[f];
    while (f > first && before >= threshold) before -= fine[--f];
  } else {
    const int end = first + kCoarse - 1;
    while (f < end && below + fine[f] < threshold) below += fine[f++];
  }
  return uint32_t(f);
}

}  // namespace

MedianRenderer::MedianRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                               const PixWorld& destination, ChannelProcessMap* map)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, map) {
  const int32_t use = keyFrame.GetParamValue(kApplyPixelChooserID).Int();
  mBias = map != nullptr && map->Rows() > 0 && map->Columns() > 0 &&
          (use == kChooserBias || use == kChooserBiasAndBlend || use == kChooserBiasAndReverseBlend);
  mChannels = keyFrame.GetParamValue(kChannelsID).Int();
  mWindow = SizeWindow(keyFrame.GetParamValue(kHorizontalID).Float(), keyFrame.GetParamValue(kVerticalID).Float(),
                       keyFrame.GetParamValue(kLockVerticalID).Int() != 0, mScaleX, mScaleY, mSrcWidth, mSrcHeight);
}

bool MedianRenderer::Render() {
  if (mSource == nullptr || mDestination == nullptr) return false;
  if (mWindow.identity) {
    mSource->CopyTo(*mDestination);
    return false;
  }
  KRVRenderProcess process(GetHost(), this, false);
  const bool stopped = process.Process();
  BlurChannels restore = BlurChannels(0);
  switch (mChannels) {
    case kChannelsRGB: restore = kBlurColours; break;
    case kChannelsRed: restore = kBlurRed; break;
    case kChannelsGreen: restore = kBlurGreen; break;
    case kChannelsBlue: restore = kBlurBlue; break;
    case kChannelsAlpha: restore = kBlurAlphaOnly; break;
    default: break;
  }
  if (restore != BlurChannels(0)) {
    ChannelMixer mixer(*mSource, *mDestination, *mSource, kOutputAllColours);
    mixer.CopySource(restore);
  }
  return stopped;
}

void MedianRenderer::RenderLine(uint32_t line) { RenderLines(int(line), int(line)); }

bool MedianRenderer::GetSourceLoopRange(int32_t groupFirst, int32_t groupLast, int32_t* first, int32_t* last) {
  *first = groupFirst;
  *last = groupLast;
  return true;
}

void MedianRenderer::RenderLine(uint32_t line, int32_t groupFirst, int32_t groupLast, KRVRenderLineSequence*) {
  const int32_t l = int32_t(line);
  if (l != groupFirst && l % int32_t(kLinesPerStopCheck) != 0) return;
  const int32_t runEnd = (l / int32_t(kLinesPerStopCheck) + 1) * int32_t(kLinesPerStopCheck) - 1;
  RenderLines(l, std::min(groupLast, runEnd));
}

void MedianRenderer::RenderLines(int first, int last) const {
  if (mDestination == nullptr || mSource == nullptr) return;
  last = std::min(last, mDstHeight - 1);
  if (first < 0 || first > last) return;
  const int width = mDstWidth;
  if (mSrcWidth <= 0 || mSrcHeight <= 0) {
    for (int y = first; y <= last; ++y) {
      const PixLine out = mDestination->Line(y);
      if (out.pixels != nullptr) std::fill(out.pixels, out.pixels + out.width, Pix{});
    }
    return;
  }
  const int rx = mWindow.radiusX, ry = mWindow.radiusY;
  const uint32_t alphaThreshold = (uint32_t(mWindow.area) + 1u) / 2u;
  const ChannelProcessMap* bias = mBias ? mMap : nullptr;
  const auto sourceLine = [this](int row) { return static_cast<const Pix*>(GetRepeatedSrcLine(row)); };
  const auto sourceRow = [this](int row) { return std::clamp(row, 0, mSrcHeight - 1); };

  std::vector<ColumnHistogram> storage(size_t(std::min(mSrcWidth, kTileColumns + 2 * rx)));
  WindowHistogram win;
  for (int x0 = 0; x0 < width; x0 += kTileColumns) {
    const int x1 = std::min(width, x0 + kTileColumns);
    ColumnSet set(storage, mWindow, mSrcWidth, x0, x1);
    for (int y = first; y <= last; ++y) {
      if (y == first) {
        set.Clear();
        for (int i = y - ry; i <= y + ry; ++i) AccumulateRow(set, sourceLine(i), sourceRow(i), bias, false);
      } else {
        AccumulateRow(set, sourceLine(y - ry - 1), sourceRow(y - ry - 1), bias, true);
        AccumulateRow(set, sourceLine(y + ry), sourceRow(y + ry), bias, false);
      }
      const PixLine out = mDestination->Line(y);
      if (out.pixels == nullptr) continue;
      const Pix* here = sourceLine(y);
      std::memset(win.coarse, 0, sizeof(win.coarse));
      win.total = 0;
      for (auto& runs : win.current) std::fill(runs, runs + kCoarse, kNever);
      int lastBin[kChannelCount] = {kCoarse - 1, 0, 0, 0};
      for (int c = x0 - rx; c <= x0 + rx; ++c) {
        const ColumnHistogram& h = set.At(c);
        Add<kChannelCount * kCoarse>(&win.coarse[0][0], &h.coarse[0][0]);
        win.total += h.total;
      }
      for (int x = x0; x < x1; ++x) {
        if (x != x0) {
          const ColumnHistogram& in = set.At(x + rx);
          const ColumnHistogram& gone = set.At(x - rx - 1);
          Slide<kChannelCount * kCoarse>(&win.coarse[0][0], &in.coarse[0][0], &gone.coarse[0][0]);
          win.total += in.total - gone.total;
        }
        Pix p;
        // Each walk starts from the end nearer to the previous pixel's median.
        const uint32_t alpha = LowerMedian(win, set, rx, 0, x, alphaThreshold, uint32_t(mWindow.area),
                                           lastBin[0] >= kCoarse / 2, lastBin[0]);
        if (win.total == 0) {
          p = here[std::clamp(x, 0, mSrcWidth - 1)];
        } else {
          const uint32_t threshold = (win.total + 1u) / 2u;
          p.red = ValueOf(LowerMedian(win, set, rx, 1, x, threshold, win.total, lastBin[1] >= kCoarse / 2, lastBin[1]));
          p.green =
              ValueOf(LowerMedian(win, set, rx, 2, x, threshold, win.total, lastBin[2] >= kCoarse / 2, lastBin[2]));
          p.blue = ValueOf(LowerMedian(win, set, rx, 3, x, threshold, win.total, lastBin[3] >= kCoarse / 2, lastBin[3]));
        }
        p.alpha = ValueOf(alpha);
        out.pixels[x] = p;
      }
    }
  }
}

}  // namespace MedianFilterNS

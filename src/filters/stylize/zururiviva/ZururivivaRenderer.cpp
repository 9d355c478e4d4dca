/*
 * Draws each source row's streaks in two phases that replay the same random sequence. The first
 * runs over all source rows and records their opaque pixels, the rows each streak reaches and the
 * rows each source row reaches. The second walks the output in bands: each group gets its own
 * scatter table, asks which source rows matter to it, and draws their streaks clipped to its band.
 * The recorded vectors are written in the first phase and only read in the second, so the first
 * must finish before the second starts.
 */
#include "filters/stylize/zururiviva/ZururivivaRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <new>

#include "draw/raster/Drawing.h"
#include "filters/stylize/zururiviva/ZururivivaParams.h"
#include "image/render/KRVRenderProcess.h"
#include "image/render/SimpleMPRenderer.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/blend/StdRand.h"
#include "platform/math/Saturate.h"

using namespace KRVZururivivaFilterNS;

namespace {

// The rows each source row reaches, found in row strips on the job queue.
class RowsReachedPass : public SimpleMPRenderer {
 public:
  // Each line writes its own elements of the two vectors and its own row of the renderer's masks
  // and spans, so strips on different threads need no lock. Render sizes all of these before the
  // pass starts.
  RowsReachedPass(KRVZururivivaRenderer& renderer, const ScatterTable& table, int32_t rows, Host* host,
                  std::vector<int32_t>& first, std::vector<int32_t>& last)
      : SimpleMPRenderer(1, rows, host, false, nullptr, nullptr),
        mRenderer(renderer),
        mTable(table),
        mFirst(first),
        mLast(last) {}

  void RenderLine(uint32_t line) override {
    mRenderer.RowsReached(int32_t(line), mTable, mFirst[line], mLast[line]);
  }

 private:
  KRVZururivivaRenderer& mRenderer;
  const ScatterTable& mTable;
  std::vector<int32_t>& mFirst;
  std::vector<int32_t>& mLast;
};

int32_t TruncatedEnd(float v) { return TruncateToInt32(double(v)); }

}  // namespace

float KRVZururivivaFilterNS::StreakAlpha(const Pix& p, const Streak& s) {
  const double dx = double(s.x1) - double(s.x2), dy = double(s.y1) - double(s.y2);
  const float fx = float(dx), fy = float(dy);
  // Ends at (0,0) and (3,4) give 25, so an alpha of 200 becomes 200 / 5 = 40. A streak of one
  // pixel or less keeps its alpha; dividing there would raise it, or divide by zero.
  const float lengthSquared = fx * fx + fy * fy;
  const float alpha = float(p.alpha);
  return lengthSquared > 1.0f ? alpha / std::sqrt(lengthSquared) : alpha;
}

KRVZururivivaRenderer::KRVZururivivaRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                             const PixWorld& destination, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, chooserMap) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  mAmount = value(kAmountID);
  mRightTwist = value(kRightTwistID);
  mLeftTwist = value(kLeftTwistID);
  mShutterAmount = value(kShutterAmountID);
  mShutterRightTwist = value(kShutterRightTwistID);
  mShutterLeftTwist = value(kShutterLeftTwistID);
  const float seed = value(kRandomSeedID);
  // Clamped as a double, which holds both limits exactly, because converting an out-of-range value
  // to int32_t is undefined. Infinity and NaN become seed 0.
  mSeed = std::isfinite(seed) ? int32_t(std::clamp(std::round(double(seed)), -2147483648.0, 2147483647.0)) : 0;
  mNothingToDraw = mAmount == 0 && mRightTwist == 0 && mLeftTwist == 0 && mShutterAmount == 0 &&
                   mShutterRightTwist == 0 && mShutterLeftTwist == 0;
  mFrame.width = mDstWidth;
  mFrame.centreX = float(mDstWidth) * 0.5f;
  mFrame.centreY = float(mDstHeight) * 0.5f;
  mFrame.inverseWidth = mDstWidth > 0 ? 1.0f / float(mDstWidth) : 0.0f;
  if (!mNothingToDraw) {
    mShutterTwist = MakeTwistTable(mShutterRightTwist, mShutterLeftTwist);
    mCurrentTwist = MakeTwistTable(mRightTwist, mLeftTwist);
  }
}

KRVZururivivaRenderer::~KRVZururivivaRenderer() = default;

void KRVZururivivaRenderer::Render() {
  if (mNothingToDraw) {
    mSource->CopyTo(*mDestination);
    return;
  }
  if (mDstWidth <= 0 || mDstHeight <= 0) return;
  {
    ScatterTable table;
    // Built from the same arguments as each group's table, so a streak projected here lands on the
    // same rows when a band projects it again.
    MakeScatterTable(table, mSeed, mAmount, mShutterAmount, mScaleX, mScaleY);
    mRowFirst.assign(size_t(mDstHeight), 0);
    // 0 to -1 is the empty range: a row the pass has not filled in counts as reaching nothing.
    mRowLast.assign(size_t(mDstHeight), -1);
    // Rounds up to whole 64-bit words: 130 columns need (130 + 63) / 64 = 3.
    mMaskWords = (size_t(std::min(mDstWidth, mSrcWidth)) + 63) / 64;
    // Must start at zero, since RowsReached only sets bits and never clears them.
    mOpaque.assign(size_t(mDstHeight) * mMaskWords, 0);
    mSpans.assign(size_t(mDstHeight), {});
    RowsReachedPass pass(*this, table, mDstHeight, GetHost(), mRowFirst, mRowLast);
    SimpleRenderProcess rows(GetHost(), &pass);
    // A nonzero result ends the render before any band relies on the recorded rows.
    if (rows.Process()) return;
  }
  KRVRenderProcess process(GetHost(), this);
  process.SetSeed(mSeed);
  process.Process();
}

// Empty because drawing needs the group's band and table, which only the overload taking a job
// receives.
void KRVZururivivaRenderer::RenderLine(uint32_t) {}

void KRVZururivivaRenderer::MakeGroupTable(int32_t, ScatterTable& table) {
  MakeScatterTable(table, mSeed, mAmount, mShutterAmount, mScaleX, mScaleY);
}

void KRVZururivivaRenderer::InitTaskData(int32_t group) {
  if (group < 0) return;
  if (mGroupTables.size() <= size_t(group)) mGroupTables.resize(size_t(group) + 1);
  try {
    // Filled before it is stored, so a failed allocation leaves the slot as it was; RenderLine
    // skips a group whose slot is null.
    auto table = std::make_unique<ScatterTable>();
    MakeGroupTable(group, *table);
    mGroupTables[size_t(group)] = std::move(table);
  } catch (const std::bad_alloc&) {
    std::printf("Failed to allocate for task %d\n", int(group));
    std::fflush(stdout);
    throw;
  }
}

// Gives one unbroken range from the first to the last source row that touches the group. For
// output rows 10 to 19, with source rows 3, 4 and 7 reaching 5-12, 30-40 and 18-25, the range is 3
// to 7; RenderLine then drops row 4.
bool KRVZururivivaRenderer::GetSourceLoopRange(int32_t groupFirst, int32_t groupLast, int32_t* first,
                                               int32_t* last) {
  *first = 0;
  *last = -1;
  const int32_t rows = int32_t(mRowFirst.size());
  for (int32_t y = 0; y < rows; ++y) {
    if (mRowFirst[size_t(y)] > groupLast || mRowLast[size_t(y)] < groupFirst) continue;
    if (*last < *first) *first = y;
    *last = y;
  }
  return true;
}

void KRVZururivivaRenderer::RowsReached(int32_t y, const ScatterTable& table, int32_t& first, int32_t& last) {
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  uint64_t* words = mOpaque.data() + size_t(y) * mMaskWords;
  std::vector<StreakSpan>& spans = mSpans[size_t(y)];
  const Pix* row = static_cast<const Pix*>(GetRelectedSrcLine(y));
  const int32_t width = std::min(mDstWidth, mSrcWidth);
  // Column 70 sets bit 6 of word 1. A null source row sets no bits and ends as an empty range.
  for (int32_t x = 0; row != nullptr && x < width; ++x)
    if (!(row[x].alpha == 0)) words[size_t(x) / 64] |= uint64_t(1) << (size_t(x) % 64);
  size_t opaque = 0;
  for (size_t w = 0; w < mMaskWords; ++w) opaque += size_t(std::popcount(words[w]));
  spans.reserve(opaque);
  // Transparent pixels leave the random state alone, so they move no other streak.
  StdRand random(RowSeed(mSeed, y));
  // Clearing the lowest set bit each turn visits the columns in ascending order, the order DrawRow
  // repeats.
  for (size_t w = 0; w < mMaskWords; ++w)
    for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
      const int32_t x = int32_t(w * 64 + size_t(std::countr_zero(bits)));
      Streak s;
      StreakSpan span{INT16_MAX, INT16_MIN};  // draws nothing: misses every band
      // The random value is drawn whether or not the projection succeeds, which keeps the sequence
      // at one value per opaque pixel.
      if (ProjectStreak(mFrame, mShutterTwist, mCurrentTwist, table, ScatterIndex(random.Raw()), x, y, s)) {
        int64_t a, b;
        StreakRows(s, a, b);
        lo = std::min(lo, a);
        hi = std::max(hi, b);
        // Rows -5 to 3 are stored as 0 to 3. Rows -9 to -2 become 0 to -2, fail the test and keep
        // the span that draws nothing.
        a = std::max<int64_t>(a, 0);
        b = std::min<int64_t>(b, int64_t(mDstHeight) - 1);
        if (a <= b) span = {int16_t(std::min<int64_t>(a, INT16_MAX)), int16_t(std::min<int64_t>(b, INT16_MAX))};
      }
      // Pushed for failed projections too: the n-th span must belong to the n-th set bit.
      spans.push_back(span);
    }
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, int64_t(mDstHeight) - 1);
  // With no streak at all, lo and hi still hold their extreme start values and land here.
  // Otherwise the range is an envelope that may include rows no streak touches; the spans sort
  // those out.
  if (lo > hi) {
    first = 0;
    last = -1;
  } else {
    first = int32_t(lo);
    last = int32_t(hi);
  }
}

void KRVZururivivaRenderer::DrawRow(int32_t y, const ScatterTable& table, const ShortRect& band) const {
  const Pix* row = static_cast<const Pix*>(GetRelectedSrcLine(y));
  if (row == nullptr || size_t(y) >= mSpans.size()) return;
  ShortRect clip = band;
  const bool best = mHighQuality;
  const uint64_t* words = mOpaque.data() + size_t(y) * mMaskWords;
  const StreakSpan* span = mSpans[size_t(y)].data();
  // The same seed as in RowsReached, so the n-th opaque pixel gets the same scatter index in every
  // band.
  StdRand random(RowSeed(mSeed, y));
  // The opaque pixels in column order, each drawing its random index; only streaks that
  // reach the band (by the rows the first pass found) are projected again and drawn. They go
  // a chunk at a time: the chunk's source pixels and the rows at its streaks' ends are asked
  // for from memory first, so the drawing seldom waits for either.
  constexpr int kChunk = 32;
  struct Pending {
    int32_t x;
    Streak s;
  };
  Pending pending[kChunk];
  int count = 0;
  auto prefetchEnd = [&](float px, float py) {
    // Written as a negated conjunction so that a NaN coordinate also returns, before the
    // conversion to int and the address calculation.
    if (!(py >= float(band.top) && py < float(band.bottom) && px >= 0.0f && px < float(mDstWidth))) return;
    __builtin_prefetch(mDestination->Line(int32_t(py)).pixels + int32_t(px), 1);
  };
  auto drawPending = [&] {
    for (int i = 0; i < count; ++i) {
      const Streak& s = pending[i].s;
      prefetchEnd(s.x1, s.y1);
      prefetchEnd(s.x2, s.y2);
    }
    // A separate loop, so all the chunk's prefetches are issued before its first streak is drawn.
    // Column order is kept because overlapping streaks depend on it.
    for (int i = 0; i < count; ++i) {
      const int32_t x = pending[i].x;
      const Streak& s = pending[i].s;
      const float alpha = StreakAlpha(row[x], s);
      if (best) {
        FX_SLineAAComp(FX_D_2DLine{s.x1, s.y1, s.x2, s.y2}, *mDestination, &clip, row[x], alpha, !s.behind);
      } else {
        // These lines take whole-pixel ends, but the alpha above still comes from the fractional
        // length.
        const FX_L_2DLine line{TruncatedEnd(s.x1), TruncatedEnd(s.y1), TruncatedEnd(s.x2), TruncatedEnd(s.y2)};
        FX_SComp_Line_Fade(line, *mDestination, &clip, row[x], alpha, !s.behind);
      }
    }
    count = 0;
  };
  // The span advances in the loop header, so every continue below still moves it along with the
  // bits.
  for (size_t w = 0; w < mMaskWords; ++w)
    for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1, ++span) {
      // Drawn before the band test: a skipped streak must still use up its value, or all later
      // ones in the row would scatter differently.
      const uint32_t raw = random.Raw();
      // The span includes its last row while the band excludes its bottom. In a band of 16 to 32,
      // spans 10-15 and 32-40 miss and 31-33 is drawn.
      if (span->first >= band.bottom || span->last < band.top) continue;
      const int32_t x = int32_t(w * 64 + size_t(__builtin_ctzll(bits)));
      Pending& next = pending[count];
      // On failure count stays put, so the next streak overwrites this slot.
      if (!ProjectStreak(mFrame, mShutterTwist, mCurrentTwist, table, ScatterIndex(raw), x, y, next.s)) continue;
      __builtin_prefetch(row + x);
      next.x = x;
      if (++count == kChunk) drawPending();
    }
  // Draws the remainder: 70 streaks make two full chunks and a last one of 6.
  drawPending();
}

void KRVZururivivaRenderer::RenderLine(uint32_t line, int32_t, int32_t, KRVRenderLineSequence* job) {
  if (job == nullptr || job->mGroupIndex < 0 || size_t(job->mGroupIndex) >= mGroupTables.size()) return;
  const ScatterTable* table = mGroupTables[size_t(job->mGroupIndex)].get();
  if (table == nullptr) return;
  // Rows inside the group's range whose streaks all miss its band.
  const int32_t y = int32_t(line);
  if (size_t(y) < mRowFirst.size() && (mRowFirst[size_t(y)] >= job->mStrip.bottom || mRowLast[size_t(y)] < job->mStrip.top))
    return;
  DrawRow(y, *table, job->mStrip);
}

// The block-matching engine: prefilter on window sums, a candidate search on 3 × 3 block
// sums, refinement on ever finer blocks until one candidate wins a vote, the choice between
// the best candidate and a weighted average by the true mean squared error, and sub-pixel
// grids of bilinear errors.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tracker/PointTracker.h"
#include "tracker/PointTrackerMPRenderer.h"
#include "tracker/TrackerMatching.h"

namespace {

constexpr float kNoSearchError = 20.0f;      // a base match better than this is no motion
constexpr float kCloseMatchError = 200.0f;   // below this the thresholds tighten
constexpr int kFirstRefinementLevel = 3;
constexpr int kDeepestSubPixelDepth = 5;

// The integer part of a mean rounded half up; 0 for a value that is not a number.
int RoundedMean(double sum, double count) {
  const double mean = sum / count + 0.5;
  // The negated test sends 0 / 0 and negative means to 0 alike, and the cap below comes before the
  // cast because converting an out-of-range double to int is undefined. A sum of 10 over 4 pixels
  // gives 2.5 + 0.5, so 3.
  if (!(mean >= 0.0)) return 0;
  return mean >= 2147483647.0 ? 2147483647 : int(mean);
}

int16_t ClampedShort(float value) {
  if (!(value > -32768.0f)) return value != value ? 0 : -32768;
  return value < 32767.0f ? int16_t(int(value)) : int16_t(32767);
}

// Coarse levels cost little: they are scored on the calling thread, finer ones on strips.
bool ScoredOnCallingThread(int level, int count) { return level < 6 || (level == 6 && count <= 15); }

}  // namespace

// Runs before InitTracker, which builds its offsets from the displacement stored here. In these
// vectors x is the vertical component and y the horizontal one: InitTracker adds x to row
// differences and y to column differences.
void PointTracker::SetUpBoundaries(ShortPoint searchTopLeft, ShortPoint searchBottomRight, ShortPoint targetTopLeft,
                                   ShortPoint targetBottomRight, Vector2 position, Vector2 targetFramePosition) {
  mPosition = position;
  mDisplacement = Vector2{position.x - targetFramePosition.x, position.y - targetFramePosition.y};
  mSearchRegion.SetBoundary(searchTopLeft, searchBottomRight);
  mTargetRegion.SetBoundary(targetTopLeft, targetBottomRight);
}

void PointTracker::InitTracker(const Float32Map* searchMap, int32_t, const Float32Map* targetMap, int32_t,
                               unsigned blur, bool, int32_t) {
  mSearchRegion.SetValidBoundary();
  mTargetRegion.SetValidBoundary();
  const int sT = mSearchRegion.ValidTop(), sL = mSearchRegion.ValidLeft();
  const int sB = mSearchRegion.ValidBottom(), sR = mSearchRegion.ValidRight();
  const int tT = mTargetRegion.ValidTop(), tL = mTargetRegion.ValidLeft();
  const int tB = mTargetRegion.ValidBottom(), tR = mTargetRegion.ValidRight();
  // Search extent minus target extent plus one: the number of whole-pixel rows the target can
  // slide through. With search rows 0 to 19 and target rows 5 to 14 this is 5 + 19 + 1 - 0 - 14 =
  // 11.
  mNumOffsetsV = int16_t(tT + sB + 1 - sT - tB);
  mNumOffsetsH = int16_t(sR + tL + 1 - sL - tR);
  mBaseOffset = Vector2{float(tT - sT) + mDisplacement.x, float(tL - sL) + mDisplacement.y};
  // Block sums are looked up at whole pixels, so the candidate search uses this floored offset,
  // while GetMSE and the sub-pixel grids use the fractional mBaseOffset.
  mBaseOffsetInt = Vector2{std::floor(mDisplacement.x) + float(tT - sT), std::floor(mDisplacement.y) + float(tL - sL)};

  mSearchRegion.SetUpRegion();
  mSearchRegion.StoreIntoSubFrameBuffer(searchMap, blur);
  mTargetRegion.SetUpRegion();
  mTargetRegion.StoreIntoSubFrameBuffer(targetMap, blur);

  // An empty region (or one with nothing to cut it from) matches nothing: no motion, and
  // nothing from an earlier frame is used.
  mTargetMean = 1.0f;
  mInitialError = 0.0f;
  if (mSearchRegion.IsEmpty() || mTargetRegion.IsEmpty()) return;

  const int sH = mSearchRegion.Height(), sW = mSearchRegion.Width();
  const int tH = mTargetRegion.Height(), tW = mTargetRegion.Width();
  const int searchMean = RoundedMean(mSearchRegion.GetPixel(0, 0, sH - 1, sW - 1), double(sW) * sH);
  const int targetMean = RoundedMean(mTargetRegion.GetPixel(0, 0, tH - 1, tW - 1), double(tW) * tH);
  // A region whose mean rounds to 0 keeps the initial error of 0, which is below kNoSearchError,
  // so FindNewPosition answers zero motion without searching. GetMSE has to come after mBaseOffset
  // is set and both buffers are filled.
  if (searchMean != 0 && targetMean != 0) {
    mTargetMean = float(targetMean) + 1.0f;
    mInitialError = GetMSE(Vector2{});
  }
}

Vector2 PointTracker::Tracking() {
  mBestError = 1e10f;
  mTrace = SearchTrace{};
  const Vector2 d = FindNewPosition();
  mPosition.x += d.x;
  mPosition.y += d.y;
  mLastOffset = d;
  return d;
}

Vector2 PointTracker::FindNewPosition() {
  CandidateArray array;
  // When no candidate passes the thresholds the list stays empty, yet entry 0 is still read below;
  // the zeroed position makes that case start from no displacement.
  for (CandidateEntry& entry : array.mEntries) entry.mPosition = Vector2{};
  if (mInitialError < kNoSearchError) {
    if (mInitialError < mBestError || mBestError == 0.0f) mBestError = mInitialError;
    return Vector2{};
  }
  const float tW = mTargetRegion.Width(), tH = mTargetRegion.Height();
  // The allowed difference between whole-window sums is half the target mean per pixel. For a mean
  // of 100 and a 30 × 30 target it is 101 * 0.5 * 900 = 45450, and the block search gets half of
  // that, 22725.
  mSearchThreshold = mTargetMean * 0.5f * tW * tH;
  mCandidateThreshold = mSearchThreshold * 0.5f;

  ShortPoint min, max;
  FindFirstCandidates(min, max);
  FindCandidates(array, min, max);
  // Kept before FindBest re-scores and reorders the entries, so that the winner of the 3 × 3
  // search still competes with the refined result.
  const Vector2 c0 = array.mEntries[0].mPosition;
  FindBest(kFirstRefinementLevel, array);

  const Vector2 w = GetWeightedAverage(array);
  const float e0 = GetMSE(c0), e1 = GetMSE(w);
  Vector2 p = w;
  float error = e1;
  if (e1 > e0) {
    p = c0;
    error = e0;
  }
  // Movement smaller than one step counts as none, axis by axis: with a step of 0.25, 0.2 becomes
  // 0 because 0.04 < 0.0625, while 0.25 stays.
  const float step2 = mSubPixelStep * mSubPixelStep;
  if (p.x * p.x < step2) p.x = 0.0f;
  if (p.y * p.y < step2) p.y = 0.0f;
  if (mSubPixelStep > 0.5f) {
    if (error < mBestError || mBestError == 0.0f) mBestError = error;
    return p;
  }
  return FindBestSubPixel(0, p);
}

// Boxes in the offsets whose window total is close to the target's. If none is, the box stays
// inverted (10000 to -1), which makes the half extents in FindCandidates negative, and only the
// zero displacement is scored there.
void PointTracker::FindFirstCandidates(ShortPoint& min, ShortPoint& max) {
  const int tH = mTargetRegion.Height(), tW = mTargetRegion.Width();
  const float total = mTargetRegion.GetPixel(0, 0, tH - 1, tW - 1);
  min = ShortPoint{10000, 10000};
  max = ShortPoint{-1, -1};
  float threshold = mSearchThreshold;
  if (mInitialError < kCloseMatchError) {
    threshold = std::min(mSearchThreshold * 0.1f, float(tW) * mInitialError * float(tH)) + 10.0f;
  }
  // Probing fans out from the middle offset into four mirrored quadrants. With 11 offsets hv is 5
  // and i runs from 0 to 4, which covers rows 1 to 9. Windows repeated at i = 0 or j = 0 do not
  // change a minimum or maximum.
  const int hv = (mNumOffsetsV - 1) / 2, hh = (mNumOffsetsH - 1) / 2;
  const auto probe = [&](int a, int b) {
    const float sum = mSearchRegion.GetPixel(a, b, a + tH - 1, b + tW - 1);
    if (!(std::fabs(sum - total) < threshold)) return;
    min.v = int16_t(std::min<int>(min.v, a));
    min.h = int16_t(std::min<int>(min.h, b));
    max.v = int16_t(std::max<int>(max.v, a));
    max.h = int16_t(std::max<int>(max.h, b));
  };
  for (int i = 0; i < hv; ++i) {
    for (int j = 0; j < hh; ++j) {
      probe(hv + i, hh + j);
      probe(hv - i, hh - j);
      probe(hv - i, hh + j);
      probe(hv + i, hh - j);
    }
  }
}

ShortPoint PointTracker::IntegerBase() const {
  return ShortPoint{ClampedShort(mBaseOffsetInt.x), ClampedShort(mBaseOffsetInt.y)};
}

// Adds up the absolute differences of nine block sums. Ties are refused, both with the threshold
// and with the last entry of a full list, so an equal newcomer never displaces an earlier one. On
// false, running holds only a partial or rejected sum.
bool PointTracker::ScoreBlocks(ShortPoint base, int ch, int cw, const float* targetBlocks, int dv, int dh,
                               float threshold, float normaliser, float worstKept, float& running) const {
  running = 0.0f;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int top = base.v + dv + ch * i, left = base.h + dh + cw * j;
      running += std::fabs(mSearchRegion.GetPixel(top, left, top + ch - 1, left + cw - 1) - targetBlocks[i * 3 + j]);
      if (running > threshold) return false;
      // The sum only grows: once it cannot enter a full list it never will.
      if (!(worstKept > running * normaliser)) return false;
    }
  }
  return threshold > running;
}

void PointTracker::FindCandidates(CandidateArray& array, ShortPoint min, ShortPoint max) {
  // Thirds round down, so up to two rows and columns at the bottom and right are left out: a width
  // of 32 gives blocks of 10 and ignores columns 30 and 31. Neither size is 0 when Tracking leads
  // here, since targets under 4 pixels have an initial error of 0 and are not searched.
  const int cw = mTargetRegion.Width() / 3, ch = mTargetRegion.Height() / 3;
  float targetBlocks[9];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      targetBlocks[i * 3 + j] = mTargetRegion.GetPixel(ch * i, cw * j, ch * i + ch - 1, cw * j + cw - 1);
    }
  }
  const float normaliser = 1.0f / float(ch * cw * 9);
  float threshold = mCandidateThreshold;
  array.mCount = 0;
  for (CandidateEntry& entry : array.mEntries) entry.mVotes = 0;
  if (mInitialError < kCloseMatchError) {
    threshold = std::min(mSearchThreshold * 0.1f, float(cw) * mInitialError * float(ch)) + 10.0f;
    // Staying put enters first, with error 0 and one vote, which gives it a head start in the
    // voting of FindBest.
    InsertToCandidate(array, 0.0f, Vector2{});
    array.mEntries[0].mVotes = 1;
  }
  // Only the size of the box counts here, not its place: displacements are tried symmetrically
  // around 0. Rows 2 to 9 give rv = 3, so dv takes ±1 and ±2.
  const int rv = (max.v - min.v) >> 1, rh = (max.h - min.h) >> 1;
  const ShortPoint base = IntegerBase();
  const auto offer = [&](int dv, int dh) {
    ++mTrace.candidatesScored;
    // The list is built by insertions only, so it stays in order and its last entry is the
    // one a newcomer must beat once it is full.
    const float worstKept = array.mCount < kMaxCandidates ? std::numeric_limits<float>::infinity()
                                                          : array.mEntries[kMaxCandidates - 1].mError;
    float running = 0.0f;
    if (ScoreBlocks(base, ch, cw, targetBlocks, dv, dh, threshold, normaliser, worstKept, running)) {
      InsertToCandidate(array, running * normaliser, Vector2{float(dv), float(dh)});
    }
  };
  offer(0, 0);
  if (rv <= 1 || rh <= 1) return;
  for (int a = 1; a < rv; ++a) {
    for (int sa = -1; sa <= 1; sa += 2) {
      for (int b = 1; b < rh; ++b) {
        for (int sb = -1; sb <= 1; sb += 2) offer(sa * a, sb * b);
      }
    }
  }
}

void PointTracker::ScoreCandidatesHere(CandidateArray& array, const BlockGrid& grid, const float* blockSums) const {
  const ShortPoint base = IntegerBase();
  const double area = double(grid.blockWidth) * grid.blockHeight * grid.blocksDown * grid.blocksAcross;
  for (int k = 0; k < array.mCount; ++k) {
    double total = 0.0;
    for (int r = 0; r < grid.blocksDown; ++r) {
      total += BlockRowDifference(mSearchRegion, grid, blockSums, base, array.mEntries[k].mPosition, r, false);
    }
    array.mEntries[k].mError = float(total / area);
  }
}

void PointTracker::FindBest(int level, CandidateArray& array) {
  for (;; ++level) {
    if (array.mCount <= 1) return;
    const int tW = mTargetRegion.Width(), tH = mTargetRegion.Height();
    BlockGrid grid;
    grid.blockWidth = level < 31 ? tW >> level : 0;
    grid.blockHeight = level < 31 ? tH >> level : 0;
    // Refinement ends only when both sides have shrunk to nothing; until then a vanished side
    // counts as one pixel. A target 40 wide and 12 high has 2 × 1 blocks at level 4, 1 × 1 at
    // level 5, and stops at level 6.
    if (grid.blockWidth == 0 && grid.blockHeight == 0) return;
    grid.blockWidth = std::max(grid.blockWidth, 1);
    grid.blockHeight = std::max(grid.blockHeight, 1);
    grid.blocksAcross = tW / grid.blockWidth;
    grid.blocksDown = tH / grid.blockHeight;
    std::vector<float> blockSums(size_t(grid.blocksDown) * size_t(grid.blocksAcross));
    for (int r = 0; r < grid.blocksDown; ++r) {
      for (int c = 0; c < grid.blocksAcross; ++c) {
        const int top = r * grid.blockHeight, left = c * grid.blockWidth;
        blockSums[size_t(r) * size_t(grid.blocksAcross) + size_t(c)] =
            mTargetRegion.GetPixel(top, left, top + grid.blockHeight - 1, left + grid.blockWidth - 1);
      }
    }
    mTrace.deepestRefinementLevel = level;
    if (ScoredOnCallingThread(level, array.mCount)) {
      ScoreCandidatesHere(array, grid, blockSums.data());
    } else {
      PointTrackerMPRenderer renderer(grid.blocksAcross, grid.blocksDown);
      renderer.ComputeCandidateArrayDiffs(level, array, grid, &mSearchRegion, IntegerBase(), blockSums.data());
    }

    SortCandidates(array);
    CandidateEntry* entries = array.mEntries;
    const float e0 = entries[0].mError, e1 = entries[1].mError;
    // A gap under 0.5 % of the best error, such as 2.0 against 2.009, is a tie and gives both
    // leaders a vote. Starting without votes, two ties of the same pair or three clear wins settle
    // the search.
    if (0.005f * e0 > e1 - e0) {
      ++entries[0].mVotes;
      ++entries[1].mVotes;
      if (entries[0].mVotes + entries[1].mVotes > 3) return;
    } else if (++entries[0].mVotes > 2) {
      return;
    }
    DropCandidates(array, 10.0f * e0, level);
    if (entries[0].mError < 0.005f * mTargetMean) return;
    // From the second pass on, a leader whose true error exceeds that of not moving ends the
    // refinement, as finer blocks would only polish a worse match.
    if (level > 3 && GetMSE(entries[0].mPosition) > mInitialError) return;
  }
}

Vector2 PointTracker::GetWeightedAverage(const CandidateArray& array) const {
  const CandidateEntry& first = array.mEntries[0];
  const float e0 = first.mError;
  if (e0 <= 1.0f || array.mCount <= 3) return first.mPosition;
  if (e0 > 3.0f) return Vector2{};
  const int m = std::min(array.mCount, 10);
  double weights = 0.0;
  float v = 0.0f, h = 0.0f;
  for (int k = 0; k < m; ++k) {
    const CandidateEntry& entry = array.mEntries[k];
    const float dv = entry.mPosition.x - first.mPosition.x, dh = entry.mPosition.y - first.mPosition.y;
    if (!(dv * dv + dh * dh < 4.0f)) continue;
    // The weight falls with the excess error: 2.5 against a best of 1.5 gives exp(-1), about 0.37.
    // The best entry weighs 1 and is at distance 0 from itself, so the divisor below cannot be 0.
    const double w = std::exp(double(e0 - entry.mError));
    weights += w;
    v = float(double(v) + w * double(entry.mPosition.x));
    h = float(double(h) + w * double(entry.mPosition.y));
  }
  return Vector2{float(double(v) / weights), float(double(h) / weights)};
}

float PointTracker::GetMSE(Vector2 displacement) const {
  const int tW = mTargetRegion.Width(), tH = mTargetRegion.Height();
  // Callers read 0 as a perfect match; InitTracker then stores it as the initial error and the
  // search is skipped.
  if (tW < 4 || tH < 4 || mSearchRegion.IsEmpty() || mTargetRegion.IsEmpty()) return 0.0f;
  const Vector2 offset{mBaseOffset.x + displacement.x, mBaseOffset.y + displacement.y};
  double total = 0.0;
  for (int i = 1; i <= tH - 3; ++i) total += BilinearRowError(mSearchRegion, mTargetRegion, offset, i);
  return NormalisedSquaredError(total, tW, tH);
}

Vector2 PointTracker::FindBestSubPixel(int depth, Vector2 position) {
  for (;; ++depth) {
    // The factor 0.92 lets the depth whose spacing equals the step still run. A step of 0.5 gives
    // 0.46, so depths 0 and 1 (1 and 0.5) run and depth 2 (0.25) stops.
    if (0.92f * mSubPixelStep > 1.0f / float(1 << std::min(depth, 30)) || mBestError == 0.0f ||
        depth > kDeepestSubPixelDepth) {
      return position;
    }
    if (position.x + mBaseOffset.x + float(mTargetRegion.Height()) >= float(mSearchRegion.Height()) ||
        position.y + mBaseOffset.y + float(mTargetRegion.Width()) >= float(mSearchRegion.Width())) {
      return position;
    }
    mTrace.deepestSubPixelDepth = depth;
    PointTrackerMPRenderer renderer(mTargetRegion.Width() - 3, mTargetRegion.Height() - 3);
    float error = mBestError;
    Vector2 best = position;
    renderer.FindMinMSE(depth, position, error, best, &mSearchRegion, &mTargetRegion, mBaseOffset);
    // Without an improvement the position stays, and the next, finer grid is laid around the same
    // point.
    if (error < mBestError) {
      mBestError = error;
      position = best;
    }
  }
}

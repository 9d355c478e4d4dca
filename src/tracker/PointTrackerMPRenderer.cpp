/*
 * Scores the block matcher's candidate positions in parallel strips. FindMinMSE and
 * ComputeCandidateArrayDiffs each put their inputs in members, size the result array and call
 * RunStrips; the strips come back through RenderStrip, which picks the worker by type. The inputs
 * are borrowed pointers that must stay valid during the call. Both jobs share the members and the
 * result array, so one object can run only one job at a time.
 */
#include "tracker/PointTrackerMPRenderer.h"

#include "tracker/TrackerRegion.h"

PointTrackerMPRenderer::PointTrackerMPRenderer(int width, int height)
    : SimpleMPRenderer(width, height, nullptr, false, nullptr, nullptr) {}

PointTrackerMPRenderer::~PointTrackerMPRenderer() = default;

void PointTrackerMPRenderer::RunStrips(StripType type) {
  // As many strips as processors when the module's queue runs, else one on this thread.
  SimpleRenderProcess process(nullptr, this, true);
  process.Process(type, kStyleStrip);
}

void PointTrackerMPRenderer::RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence*) {
  if (type == kFindMinMSE) {
    FindMinMSEMpStrip(strip);
  } else if (type == kCandidateDiffs) {
    ComputeCandidateArrayDiffsMpStrip(strip);
  }
}

void PointTrackerMPRenderer::FindMinMSE(int depth, Vector2 centre, float& bestError, Vector2& bestPosition,
                                        const TrackerRegion* search, const TrackerRegion* target, Vector2 base) {
  mLevel = depth;
  mSearch = search;
  mTarget = target;
  mBase = base;
  // The grid shrinks as the step halves: depth 0 gives 7 by 7 points one pixel apart, depth 2
  // gives 5 by 5 at 0.25, reaching 0.5 to either side.
  int n = 7 - depth;
  int half = (n - 1) >> 1;
  // From depth 4 on the grid stays 4 by 4, with offsets from +1 to -2 steps; without this floor,
  // depth 7 would have no points.
  if (n <= 3) {
    n = 4;
    half = 1;
  }
  const float step = 1.0f / float(1 << depth);
  mGridPoints.clear();
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      mGridPoints.push_back(Vector2{centre.x + float(half - i) * step, centre.y + float(half - k) * step});
    }
  }
  const size_t points = mGridPoints.size();
  mRowResults.assign(size_t(mHeight) * points, 0.0);
  RunStrips(kFindMinMSE);

  // If no point beats the incoming error, both outputs stay untouched. The strict comparison also
  // means that a NaN error can never win.
  int winner = -1;
  float winning = bestError;
  for (size_t k = 0; k < points; ++k) {
    double total = 0.0;
    for (int r = 0; r < mHeight; ++r) total += mRowResults[size_t(r) * points + k];
    const float error = NormalisedSquaredError(total, target->Width(), target->Height());
    if (error < winning) {
      winning = error;
      winner = int(k);
    }
  }
  if (winner >= 0) {
    bestError = winning;
    bestPosition = mGridPoints[size_t(winner)];
  }
}

void PointTrackerMPRenderer::FindMinMSEMpStrip(const LongRect& strip) {
  const size_t points = mGridPoints.size();
  for (size_t k = 0; k < points; ++k) {
    const Vector2 offset{mBase.x + mGridPoints[k].x, mBase.y + mGridPoints[k].y};
    for (int r = strip.top; r < strip.bottom; ++r) {
      // Renderer row 0 is target row 1, hence r + 1: a target 20 rows high needs a renderer height
      // of 17, covering rows 1 to 17.
      mRowResults[size_t(r) * points + k] = BilinearRowError(*mSearch, *mTarget, offset, r + 1);
    }
  }
}

void PointTrackerMPRenderer::ComputeCandidateArrayDiffs(int level, CandidateArray& array, const BlockGrid& grid,
                                                        const TrackerRegion* search, ShortPoint base,
                                                        const float* blockSums) {
  mLevel = level;
  mArray = &array;
  mGrid = grid;
  mSearch = search;
  mBaseInt = base;
  mBlockSums = blockSums;
  // The row stride is kMaxCandidates whatever the current count, so mCount must not exceed it; the
  // strips must use the same stride.
  mRowResults.assign(size_t(mHeight) * kMaxCandidates, 0.0);
  RunStrips(kCandidateDiffs);
  // The first factor is cast so that the whole product is computed in double. Blocks of 4 by 4 in
  // a 3 by 5 grid give 240, so a total of 480 becomes an error of 2.
  const double area = double(grid.blockWidth) * grid.blockHeight * grid.blocksDown * grid.blocksAcross;
  for (int k = 0; k < array.mCount; ++k) {
    double total = 0.0;
    for (int r = 0; r < mHeight; ++r) total += mRowResults[size_t(r) * kMaxCandidates + size_t(k)];
    array.mEntries[k].mError = float(total / area);
  }
}

// Strips only read the candidate positions; the errors are written after all strips have ended.
void PointTrackerMPRenderer::ComputeCandidateArrayDiffsMpStrip(const LongRect& strip) {
  for (int k = 0; k < mArray->mCount; ++k) {
    const Vector2 candidate = mArray->mEntries[k].mPosition;
    for (int r = strip.top; r < strip.bottom; ++r) {
      mRowResults[size_t(r) * kMaxCandidates + size_t(k)] =
          BlockRowDifference(*mSearch, mGrid, mBlockSums, mBaseInt, candidate, r, true);
    }
  }
}

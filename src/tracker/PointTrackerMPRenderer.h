// The block matcher's strip jobs: the sub-pixel error grids (over target rows) and the
// refinement's block differences (over block rows). Each strip writes only its own rows of
// the result array; the host thread adds the rows in order once every strip is done, so the
// results are the same whatever the number of strips. The jobs run without a host: they
// neither report progress nor stop when the user interrupts.
#pragma once

#include <cstdint>
#include <vector>

#include "image/render/SimpleMPRenderer.h"
#include "platform/math/Geometry.h"
#include "tracker/CandidateArray.h"
#include "tracker/TrackerMatching.h"

class TrackerRegion;

class PointTrackerMPRenderer : public SimpleMPRenderer {
 public:
  enum StripType : uint32_t { kFindMinMSE = 0, kCandidateDiffs = 1 };
  static constexpr int kMaxGridPoints = 49;

  PointTrackerMPRenderer(int width, int height);
  ~PointTrackerMPRenderer() override;

  void RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence* job) override;

  // Scores the sub-pixel grid of `depth` around `centre` (renderer rows: target rows 1 to
  // height − 3). The lowest error below bestError, the lower grid number winning ties,
  // replaces bestError and bestPosition.
  virtual void FindMinMSE(int depth, Vector2 centre, float& bestError, Vector2& bestPosition,
                          const TrackerRegion* search, const TrackerRegion* target, Vector2 base);
  // Every candidate's error becomes its mean block difference (renderer rows: block rows).
  virtual void ComputeCandidateArrayDiffs(int level, CandidateArray& array, const BlockGrid& grid,
                                          const TrackerRegion* search, ShortPoint base, const float* blockSums);
  virtual void FindMinMSEMpStrip(const LongRect& strip);
  virtual void ComputeCandidateArrayDiffsMpStrip(const LongRect& strip);

  // Grid points of the last FindMinMSE, in grid order.
  const std::vector<Vector2>& GridPoints() const { return mGridPoints; }

 private:
  void RunStrips(StripType type);

  int32_t mLevel = 0;
  const TrackerRegion* mSearch = nullptr;
  const TrackerRegion* mTarget = nullptr;
  Vector2 mBase;
  const CandidateArray* mArray = nullptr;
  BlockGrid mGrid;
  ShortPoint mBaseInt;
  const float* mBlockSums = nullptr;
  std::vector<Vector2> mGridPoints;
  // One value per (row, grid point) or (block row, candidate), row-major.
  std::vector<double> mRowResults;
};

// Exact-area scan conversion of a display list: interior stretches as single full runs, exact
// coverage on the pixels the edges cross, eight sub-strips where edges change order.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/BaseBlitter.h"
#include "draw/CDisplayList.h"
#include "draw/CEdgeList.h"

class CRasterizer final : public BaseBlitter {
 public:
  // Fill type 1 is even-odd, every other value non-zero. The list must outlive the rasterizer
  // and stay unchanged meanwhile.
  CRasterizer(const CDisplayList* list, int32_t fillType);
  ~CRasterizer() override = default;

  void SetTarget(const Rect& rect, int32_t field) override;
  int32_t GetNextRun(BlitRun* run) override;
  FixedRect GetBounds() const override { return mBounds; }

 private:
  int32_t ProcessFill(BlitRun* run);
  Fixed ProcessOnePixel();
  bool HasIntersection();
  Fixed ProcessIntersection();
  // The edges from the edge index on that meet the pixel at the current x.
  std::size_t MeetingEdgeCount() const;
  // UpdateEdges from the current row, jumping over rows without edges; false when the rows
  // ran out first.
  bool FindActiveRow();
  bool Inside(int32_t winding) const { return (winding & mWindingMask) != 0; }

  FixedRect mBounds;
  int32_t mCurrentX = 0;
  int32_t mCurrentRow = 0;
  int32_t mRowStep = 0;
  int32_t mNextEventRow = 0;
  int32_t mLeftLimit = 0, mRightLimit = -1, mTopLimit = 0, mBottomLimit = -1;
  std::size_t mEdgeIndex = 0;
  int32_t mWindingTotal = 0;
  int32_t mPendingCount = 0;
  int32_t mWindingMask;
  bool mInside = false;
  int32_t mFillState = 0;
  int32_t mFillMode;
  CEdgeList mEdgeList;
  // Scratch of ProcessIntersection, kept between pixels: each edge with its x at the top of
  // the sub-strip and its area down to there.
  struct Crossing {
    BaseEdge* edge;
    Fixed x;
    Fixed area;
  };
  std::vector<Crossing> mCrossing;
};

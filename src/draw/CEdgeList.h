// The active edges of the current pixel row, made from a display list's transitions as the
// rows pass and ordered by the columns they touch. Belongs to one rasterizer and thread.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "draw/BaseEdge.h"
#include "draw/CDisplayList.h"

class CEdgeList {
 public:
  // The most segments joined into one edge inside one row: each join nests the edge once more.
  static constexpr int32_t kMostJoinsPerRow = 4096;

  explicit CEdgeList(const CDisplayList* list);
  ~CEdgeList();
  CEdgeList(const CEdgeList&) = delete;
  CEdgeList& operator=(const CEdgeList&) = delete;

  // Deletes the edges and starts over from the first transition, for targets whose columns
  // end before `rightLimit`: segments wholly at or right of it touch none of their pixels
  // and never become edges.
  void Reset(int32_t rightLimit = INT32_MAX);
  // Brings the edges to the top of `row`, activating and retiring them; returns the next row
  // at which the set of active edges changes. Raises PathTooComplex when more segments than
  // kMostJoinsPerRow would join into one edge.
  int32_t UpdateEdges(int32_t row);
  // Moves the edges to the top of `row`, before the row UpdateEdges last returned.
  void AdvanceEdges(int32_t row);
  // Whether a segment left out right of the target crosses `row`: there the winding that the
  // last edge leaves holds up to the target's right side.
  bool SkippedRightCross(int32_t row) const { return mSkippedBottom > int64_t(row) * 0x10000; }

  const std::vector<BaseEdge*>& Edges() const { return mActive; }
  // Segments made into edges since the last Reset.
  std::size_t SegmentsActivated() const { return mSegmentsActivated; }
  void Reserve(std::size_t count) { mActive.reserve(count); }

 private:
  // An edge of the row whose lower end lies inside the row, where a later segment may join it.
  struct OpenEnd {
    std::size_t slot;
    int32_t joins;
  };

  Fixed UpperY(uint32_t code) const { return mPoints[TransitionCode::UpperIndex(code)].y; }
  Fixed LowerY(uint32_t code) const { return mPoints[TransitionCode::LowerIndex(code)].y; }
  bool RightOfTarget(uint32_t code) const;
  void InsertEdge(Fixed rowTop, Fixed upperY, Fixed lowerY, uint32_t code);
  void AddOpenEnd(std::size_t slot, int32_t joins, Fixed rowTop);
  void IndexOpenEnds(Fixed rowTop);
  void Advance(std::size_t k, int64_t rowTop);
  void SortBySpan();
  // Span left, then span right, ascending.
  static bool SpanBefore(const BaseEdge* a, const BaseEdge* b);
  static uint64_t EndKey(Fixed x, Fixed y) { return uint64_t(uint32_t(x)) << 32 | uint32_t(y); }

  std::vector<BaseEdge*> mActive;
  // The open ends of the row being activated by end point, found without a scan of the row.
  std::unordered_multimap<uint64_t, OpenEnd> mOpenEnds;
  bool mOpenEndsIndexed = false;
  int64_t mRightLimit = INT64_MAX;  // Fixed x of the target's right side
  int64_t mSkippedBottom = INT64_MIN;  // the lowest end of the segments left out on the right
  std::size_t mSegmentsActivated = 0;
  int32_t mTransitionCount;
  int32_t mNextTransition = 0;
  const uint32_t* mTransitions;
  const FixedPoint* mPoints;
  const CDisplayList* mList;
};

// The active edges of the current pixel row, made from a display list's transitions as the
// rows pass and ordered by the columns they touch. Belongs to one rasterizer and thread.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/BaseEdge.h"
#include "draw/CDisplayList.h"

class CEdgeList {
 public:
  explicit CEdgeList(const CDisplayList* list);
  ~CEdgeList();
  CEdgeList(const CEdgeList&) = delete;
  CEdgeList& operator=(const CEdgeList&) = delete;

  void Reset();
  void InsertEdge(Fixed rowTop, Fixed upperY, Fixed lowerY, uint32_t code);
  // Brings the edges to the top of `row`, activating and retiring them; returns the next row
  // at which the set of active edges changes.
  int32_t UpdateEdges(int32_t row);
  // Moves the edges to the top of `row`, before the row UpdateEdges last returned.
  void AdvanceEdges(int32_t row);

  const std::vector<BaseEdge*>& Edges() const { return mActive; }
  void Reserve(std::size_t count) { mActive.reserve(count); }

 private:
  Fixed UpperY(uint32_t code) const { return mPoints[TransitionCode::UpperIndex(code)].y; }
  Fixed LowerY(uint32_t code) const { return mPoints[TransitionCode::LowerIndex(code)].y; }
  void Advance(std::size_t k, int64_t rowTop);
  void SortBySpan();
  // Span left, then span right, ascending.
  static bool SpanBefore(const BaseEdge* a, const BaseEdge* b);

  std::vector<BaseEdge*> mActive;
  bool mSorted = true;  // mActive is in span order
  int32_t mTransitionCount;
  int32_t mNextTransition = 0;
  const uint32_t* mTransitions;
  const FixedPoint* mPoints;
  const CDisplayList* mList;
};

// A light view over one packed contour: walks it as lines and quadratics (optionally
// recovering cubics), forwards or backwards, with every point mapped through a matrix as it is
// visited. The contour must outlive the view. The walk state is mutable: one walk at a time,
// on one thread; BeginTraversal restarts it.
#pragma once

#include <cstdint>

#include "draw/FixedPath.h"
#include "draw/MatrixRecord.h"

class UFixedContour {
 public:
  UFixedContour(const FixedContour* contour, const MatrixRecord* map, bool closed, bool findCubics);

  // The number of points walked: the stored count, less the repeated closing point of a
  // closed contour of two or more points whose first and last points are equal and on-curve.
  int32_t GetPointCount() const { return mPointCount; }
  bool IsClosed() const { return mClosed; }

  // Copies `count` points from the 1-based `start`, mapped.
  void GetPoints(int32_t start, int32_t count, FixedPoint* destination) const;
  void MapOnePoint(FixedPoint* point) const;

  // Starts a walk and returns its mapped start point (also written to `start` when given).
  FixedPoint BeginTraversal(FixedPoint* start, bool reverse) const;
  // Fills the next segment and returns its kind (ESegmentKind).
  int32_t GetNextSegment(FixedSegment* segment) const;
  bool DoneTraversingQ() const;

  // From on-curve point `index` (0-based), the cubic that the following run of off-curve
  // points approximates; returns the length of that run, or 0 when there is no such cubic.
  int32_t GetCubicSegment(int32_t index, FixedSegment* segment) const;

 private:
  bool IsOnCurve(int32_t i) const;  // i taken modulo the walked count
  FixedPoint MappedPoint(int32_t i) const;
  int32_t NextSegmentForwards(FixedSegment* segment) const;
  int32_t NextSegmentBackwards(FixedSegment* segment) const;

  const FixedContour* mContour;
  MatrixRecord mMap;
  int16_t mMapType;
  bool mClosed;
  bool mFindCubics;
  const FixedPoint* mPoints;
  mutable FixedPoint mStartPoint{};
  mutable FixedPoint mCurrentPoint{};
  mutable int32_t mIndex = 0;
  int32_t mPointCount;
  mutable bool mReverse = false;
};

// Builds one contour from drawing calls (lines, quadratic and cubic curves, arcs) and packs
// it, cubics becoming runs of quadratics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "draw/FixedPath.h"

// What one drawing call recorded.
enum ESegmentType : int32_t {
  kPointSegment = 0,    // one on-curve point
  kControlSegment = 1,  // one off-curve point
  kCurve2Segment = 2,   // control, end
  kCurve3Segment = 3,   // first control, second control, end
};

class CFixedContourBuilder {
 public:
  CFixedContourBuilder(Fixed x, Fixed y, bool offCurve);

  // Adds an on-curve point, unless it repeats the last point or the next line is to be skipped.
  void LineTo(Fixed x, Fixed y);
  // Adds an off-curve point, unless it repeats the last point.
  void Curve2To(Fixed x, Fixed y);
  // Adds a control and an end point.
  void Curve2To(Fixed controlX, Fixed controlY, Fixed x, Fixed y);
  // Adds a cubic, or a line to its end when both controls lie on the chord.
  void Curve3To(Fixed control1X, Fixed control1Y, Fixed control2X, Fixed control2Y, Fixed x, Fixed y);
  // An arc about `centre` from the last point to (x, y), towards decreasing angles when
  // `decreasing` is set (counter-clockwise on screen); the radius changes linearly with the
  // angle when the two ends lie at different distances.
  void ArcTo(Fixed x, Fixed y, FixedPoint centre, bool decreasing);

  void ReplaceFirst(Fixed x, Fixed y);
  void ReplaceLast(Fixed x, Fixed y);
  // `count` points from the 1-based `start`; a negative start counts from the end (−1 is the
  // last point).
  void GetPoints(int32_t start, int32_t count, FixedPoint* destination) const;
  int32_t GetPointCount() const { return static_cast<int32_t>(mPoints.size()); }

  // The next LineTo adds nothing (a miter tip already joins the next line).
  void SkipNextLine() { mSkipNextLine = true; }

  // The packed size in bytes; with a destination, also writes the contour there.
  std::size_t GetFixedContour(FixedContour* destination);

 private:
  void Add(ESegmentType type, std::initializer_list<FixedPoint> points);
  int32_t CountPackedPoints();

  std::vector<ESegmentType> mSegments;
  std::vector<FixedPoint> mPoints;
  bool mSkipNextLine = false;
  int32_t mPackedPointCount = -1;  // −1: to be counted again
};

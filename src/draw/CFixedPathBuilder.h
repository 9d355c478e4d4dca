// Builds a packed path from drawing calls: each MoveTo opens a contour that the following
// calls extend through CurrentContour().
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "draw/CFixedContourBuilder.h"
#include "draw/FixedPath.h"

class LPath;

class CFixedPathBuilder {
 public:
  void MoveTo(Fixed x, Fixed y, bool offCurve = false);
  // The contour that line, curve and arc calls extend; null before the first MoveTo.
  CFixedContourBuilder* CurrentContour() const { return mCurrentContour; }
  int32_t GetContourCount() const { return static_cast<int32_t>(mContours.size()); }

  // The packed size in bytes (0 without contours); with a destination, also writes the path.
  std::size_t GetFixedPath(FixedPath* destination);
  // The packed path in an array of its own; the empty path (one word 0) without contours.
  FixedPathPtr NewFixedPath();
  // A new path object over a block of the packed path (contour count 0 without contours),
  // its sole holder.
  std::unique_ptr<LPath> GetLPath();
  void Reset();

 private:
  CFixedContourBuilder* mCurrentContour = nullptr;
  std::vector<std::unique_ptr<CFixedContourBuilder>> mContours;
};

// A light view over a packed path: hands out contour views with the path's matrix and closed
// flag, maps a path in place, and tells its orientation. The path must outlive the view and
// stay unchanged while it is used.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/FixedPath.h"
#include "draw/MatrixRecord.h"
#include "draw/UFixedContour.h"

class UFixedPath {
 public:
  // A null map is the identity.
  UFixedPath(const FixedPath* path, const MatrixRecord* map, bool closed);

  int32_t GetContourCount() const { return mPath->contourCount; }
  // A view of the 1-based contour `number`; null when there is no such contour.
  std::unique_ptr<UFixedContour> GetContour(int32_t number) const;

  // Transforms the points of every contour in place.
  static void MapPoints(FixedPath* path, const MatrixRecord* map);
  // The orientation at the path's topmost point (the first found on ties): +1 when its contour
  // turns clockwise on screen (y down), −1 counter-clockwise, 0 when no contour has two
  // distinct points.
  static int32_t GetWinding(const FixedPath* path);

 private:
  const FixedPath* mPath;
  MatrixRecord mMap;
  bool mClosed;
  bool mFindCubics = false;  // views made here never recover cubics
  // The contour GetContour last reached; a view is used by one thread at a time.
  mutable const FixedContour* mCursor = nullptr;
  mutable int32_t mCursorNumber = 0;
};

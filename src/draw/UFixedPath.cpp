#include "draw/UFixedPath.h"

UFixedPath::UFixedPath(const FixedPath* path, const MatrixRecord* map, bool closed) : mPath(path), mClosed(closed) {
  if (map != nullptr) {
    mMap = *map;
  } else {
    SetIdentityMatrix(&mMap);
  }
}

std::unique_ptr<UFixedContour> UFixedPath::GetContour(int32_t number) const {
  if (number < 1 || number > mPath->contourCount) return nullptr;
  // Walk on from the contour last handed out when it lies before: callers go through the
  // contours in order, and a dashed path may have 2^18 of them.
  if (mCursor == nullptr || number < mCursorNumber) {
    mCursor = mPath->FirstContour();
    mCursorNumber = 1;
  }
  for (; mCursorNumber < number; ++mCursorNumber) mCursor = mCursor->Next();
  return std::make_unique<UFixedContour>(mCursor, &mMap, mClosed, mFindCubics);
}

void UFixedPath::MapPoints(FixedPath* path, const MatrixRecord* map) {
  FixedContour* contour = path->FirstContour();
  for (int32_t i = 0; i < path->contourCount; ++i, contour = contour->Next()) {
    if (contour->pointCount > 0) TransformFixedPoints(map, contour->Points(), contour->pointCount);
  }
}

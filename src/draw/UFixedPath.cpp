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
  const FixedContour* contour = mPath->FirstContour();
  for (int32_t i = 1; i < number; ++i) contour = contour->Next();
  return std::make_unique<UFixedContour>(contour, &mMap, mClosed, mFindCubics);
}

void UFixedPath::MapPoints(FixedPath* path, const MatrixRecord* map) {
  FixedContour* contour = path->FirstContour();
  for (int32_t i = 0; i < path->contourCount; ++i, contour = contour->Next()) {
    if (contour->pointCount > 0) TransformFixedPoints(map, contour->Points(), contour->pointCount);
  }
}

/*
 * Keeps the contours in drawing order and packs them behind a leading contour count. Both packers
 * call GetFixedPath twice, first for the size and then to fill the memory obtained.
 */
#include "draw/CFixedPathBuilder.h"

#include <cstdint>
#include <new>

#include "draw/LPath.h"
#include "draw/PathBlock.h"

void CFixedPathBuilder::MoveTo(Fixed x, Fixed y, bool offCurve) {
  mContours.push_back(std::make_unique<CFixedContourBuilder>(x, y, offCurve));
  // The contour lives on the heap, so this pointer stays valid when the vector grows.
  mCurrentContour = mContours.back().get();
}

std::size_t CFixedPathBuilder::GetFixedPath(FixedPath* destination) {
  if (mContours.empty()) return 0;
  std::size_t bytes = 4;
  if (destination == nullptr) {
    for (auto& contour : mContours) bytes += contour->GetFixedContour(nullptr);
    return bytes;
  }
  destination->contourCount = static_cast<int32_t>(mContours.size());
  FixedContour* out = destination->FirstContour();
  for (auto& contour : mContours) {
    bytes += contour->GetFixedContour(out);
    // Contours differ in length, so the next position is asked for after this one has been
    // written.
    out = out->Next();
  }
  return bytes;
}

FixedPathPtr CFixedPathBuilder::NewFixedPath() {
  const std::size_t bytes = GetFixedPath(nullptr);
  FixedPathPtr path = AllocateFixedPath(bytes > 0 ? bytes : 4);
  if (bytes > 0) GetFixedPath(path.get());
  return path;
}

std::unique_ptr<LPath> CFixedPathBuilder::GetLPath() {
  const std::size_t bytes = GetFixedPath(nullptr);
  if (bytes > UINT32_MAX) throw std::bad_alloc();
  TPathBlock* block = UPathBlock::NewBlock(bytes > 0 ? uint32_t(bytes) : 4u);
  if (bytes > 0) {
    GetFixedPath(block->Path());
  } else {
    block->Path()->contourCount = 0;
  }
  std::unique_ptr<LPath> path;
  try {
    path = std::make_unique<LPath>(block);
  } catch (...) {
    UPathBlock::DisposeBlock(block);
    throw;
  }
  // Gives up the builder's own hold, leaving the block to the path object; the catch above does
  // the same when that object cannot be made.
  UPathBlock::DisposeBlock(block);
  return path;
}

void CFixedPathBuilder::Reset() {
  mContours.clear();
  mCurrentContour = nullptr;
}

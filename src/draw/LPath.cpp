/*
 * Turns a path block and its drawing attributes into a display list, keeps that list until
 * something it depends on changes, and rasterizes it into coverage. The setters here and MapPoints
 * only mark the list invalid; GetBounds and Mask bring it up to date through CheckDisplayList,
 * which keeps it, shifts it or has Rebuild make a new one. A new map is noticed by comparing mMap
 * with mBuiltMap, the map the list was made for. These const methods write the mutable cache, so a
 * valid list must be in place before threads share the path.
 */
#include "draw/LPath.h"

#include <cstring>
#include <new>

#include "draw/CClippingBlitter.h"
#include "draw/CRasterizer.h"
#include "draw/DrawStop.h"
#include "draw/UFixedPath.h"

namespace {

constexpr Fixed kMostFixed = 0x7FFFFFFF;

// Negating INT32_MIN would overflow, so it becomes the largest Fixed.
Fixed SaturatingAbs(Fixed v) { return v == INT32_MIN ? kMostFixed : (v < 0 ? -v : v); }

// Rebuild passes only positive widths, so just the upper end is held: 1.5 gives 3.0, 20000.0 gives
// the largest Fixed.
Fixed SaturatingDouble(Fixed v) {
  const int64_t twice = 2 * int64_t(v);
  return twice > kMostFixed ? kMostFixed : Fixed(twice);
}

bool SameExceptTranslation(const MatrixRecord& a, const MatrixRecord& b) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Only (2,0) and (2,1) are skipped; (2,2) is compared, since a change in the divisor is more
      // than a move.
      if (row == 2 && column < 2) continue;
      if (a.matrix[row][column] != b.matrix[row][column]) return false;
    }
  }
  return true;
}

bool FitsFixed(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

// The count goes up by one, so a reference the caller already holds remains the caller's to
// release.
LPath::LPath(TPathBlock* block) : mBlock(block) {
  SetIdentityMatrix(&mMap);
  SetIdentityMatrix(&mBuiltMap);
  ++mBlock->referenceCount;
}

LPath::~LPath() {
  mDisplayList.reset();
  mUserObject.reset();
  mUserBuffer.reset();
  DashRecord::Delete(mDash);
  UPathBlock::DisposeBlock(mBlock);
}

void LPath::SetFillType(EPathFillType fillType) {
  if (fillType == mFillType) return;
  mFillType = fillType;
  Invalidate();
}

void LPath::SetOutset(Fixed outset) {
  if (outset == mOutset) return;
  mOutset = outset;
  Invalidate();
}

void LPath::SetPenWidth(Fixed width) {
  if (width == mPenWidth) return;
  mPenWidth = width;
  Invalidate();
}

void LPath::SetPen(const UPenStyle::Type& pen) {
  if (pen.kind == mPen.kind && pen.cap == mPen.cap && pen.join == mPen.join && pen.limit == mPen.limit) return;
  mPen = pen;
  Invalidate();
}

void LPath::SetDash(DashRecord* dash) {
  // Without this test, passing the current record again would delete it and then store the
  // dangling pointer.
  if (dash == mDash) return;
  DashRecord::Delete(mDash);
  mDash = dash;
  Invalidate();
}

void LPath::MapPoints(const MatrixRecord& map) {
  if (mBlock->Path()->contourCount <= 0) return;
  // Other holders must not see their points move, so a shared block is copied first. The new block
  // starts with one reference, which becomes this path's own, and the old one is released only
  // after the copy has read it.
  if (mBlock->referenceCount > 1) {
    TPathBlock* copy = UPathBlock::NewBlock(mBlock->byteLength);
    std::memcpy(copy->Path(), mBlock->Path(), mBlock->byteLength);
    UPathBlock::DisposeBlock(mBlock);
    mBlock = copy;
  }
  UFixedPath::MapPoints(mBlock->Path(), &map);
  Invalidate();
}

bool LPath::TranslateCache() const {
  // Under perspective the translation is divided by w, so only affine pairs move as a whole.
  if (GetMatrixType(&mMap) >= kPerspectiveMatrixType || GetMatrixType(&mBuiltMap) >= kPerspectiveMatrixType) {
    return false;
  }
  // The difference of two Fixed values can need 33 bits.
  const int64_t dx = int64_t(mMap.matrix[2][0]) - mBuiltMap.matrix[2][0];
  const int64_t dy = int64_t(mMap.matrix[2][1]) - mBuiltMap.matrix[2][1];
  if (!mDisplayList->Points().empty()) {
    // The bounds hold every point: when they stay in range, so do the points.
    const FixedRect& b = mDisplayList->Bounds();
    if (!FitsFixed(b.left + dx) || !FitsFixed(b.right + dx) || !FitsFixed(b.top + dy) ||
        !FitsFixed(b.bottom + dy)) {
      return false;
    }
  }
  mDisplayList->Translate(Fixed(dx), Fixed(dy));
  return true;
}

void LPath::CheckDisplayList() const {
  if (mValid && mDisplayList && SameExceptTranslation(mMap, mBuiltMap)) {
    // An unchanged map returns without writing anything, which is what lets several threads call
    // Mask on a valid path.
    if (mMap.matrix[2][0] == mBuiltMap.matrix[2][0] && mMap.matrix[2][1] == mBuiltMap.matrix[2][1]) return;
    if (TranslateCache()) {
      mBuiltMap = mMap;
      return;
    }
  }
  Rebuild();
  // Skipped when Rebuild throws; mValid is then false, so the next use builds again whatever the
  // maps say.
  mBuiltMap = mMap;
}

void LPath::Rebuild() const {
  // Empty the cache first, so a failed build leaves nothing stale behind.
  mDisplayList.reset();
  mValid = false;
  ++mBuilds;

  EPathFillType type = mFillType;
  const FixedPath* path = mBlock->Path();
  FixedPathPtr altered;
  if (mOutset != 0) {
    // The sign of the outset picks the side and its size the distance. A dash is not applied while
    // an outset is set.
    const UPenStyle::Type grow{mOutset > 0 ? UPenStyle::kOutsidePen : UPenStyle::kInsidePen, UPenStyle::kRoundCap,
                               UPenStyle::kRoundJoin, 0x40000};
    altered = UPenStyle::OutsetPath(path, SaturatingAbs(mOutset), grow);
  } else if (DashRecord::Cuts(mDash)) {
    altered = UPenStyle::BuildDashedPath(path, type != kOpenFrameFill, mDash);
    // The dashes are open pieces: never joined end to start.
    if (type == kClosedFrameFill) type = kOpenFrameFill;
  }
  const FixedPath* source = altered ? altered.get() : path;

  std::unique_ptr<CDisplayList> list;
  if (type <= kEvenOddFill || mPenWidth <= 0) {
    list = BuildDisplayList(source, mMap, type);
  } else {
    UPenStyle::Type pen = mPen;
    Fixed width = mPenWidth;
    if (pen.kind == UPenStyle::kOutsidePen || pen.kind == UPenStyle::kInsidePen) {
      // Stroked on both sides; Mask clips away the half on the wrong side.
      pen.kind = UPenStyle::kCenterPen;
      // A centred stroke puts half its width on each side, so a 3.0 pen is stroked at 6.0 to leave
      // 3.0 on the side that is kept.
      width = SaturatingDouble(width);
    }
    const FixedPathPtr outline = UPenStyle::BuildFillPath(source, path, width, pen, type != kOpenFrameFill);
    // The outline is itself an area to fill, whatever the path's own fill type; Mask rasterizes it
    // with the same winding rule.
    list = BuildDisplayList(outline.get(), mMap, kWindingFill);
  }
  mDisplayList = std::move(list);
  // A list cut short by a stop serves the stopped caller only: the next use builds it again.
  mValid = !drawstop::Stopped();
}

std::unique_ptr<CDisplayList> LPath::BuildDisplayList(const FixedPath* path, const MatrixRecord& map,
                                                      EPathFillType fillType) {
  try {
    return std::make_unique<CDisplayList>(path, &map, fillType);
  } catch (...) {
    throw std::bad_alloc();
  }
}

FixedRect& LPath::GetBounds(FixedRect& bounds) const {
  CheckDisplayList();
  bounds = mDisplayList->Bounds();
  return bounds;
}

void LPath::Mask(const TBlitDevice& device, ERenderField field) const {
  CheckDisplayList();
  if (mFillType <= kEvenOddFill) {
    CRasterizer rasterizer(mDisplayList.get(), mFillType);
    rasterizer.Mask(device, field);
    return;
  }
  if (mPen.kind != UPenStyle::kOutsidePen && mPen.kind != UPenStyle::kInsidePen) {
    CRasterizer rasterizer(mDisplayList.get(), kWindingFill);
    rasterizer.Mask(device, field);
    return;
  }
  // The interior is built here rather than cached: Mask only reads the path, so several
  // threads may mask one valid path at once.
  const std::unique_ptr<CDisplayList> interior = BuildDisplayList(mBlock->Path(), mBuiltMap, kWindingFill);
  CClippingBlitter blitter(std::make_unique<CRasterizer>(mDisplayList.get(), kWindingFill),
                           std::make_unique<CRasterizer>(interior.get(), kWindingFill),
                           mPen.kind == UPenStyle::kOutsidePen);
  blitter.Mask(device, field);
}

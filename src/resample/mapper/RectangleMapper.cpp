/*
 * Maps destination pixels back to source positions for a rectangle drawn at any angle. Initialize
 * derives the source steps per destination line and column, fills one table entry per column, and
 * in integer builds looks for a pure translation that allows a faster path. For each line,
 * ComputeLeftSource gives the line's share of the source position, to which the column tables add
 * theirs, and ComputeLineRange gives the columns to draw. Points hold vertical in x and horizontal
 * in y, and fixed-point positions are in 256ths of a pixel.
 */
#include "resample/mapper/RectangleMapper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/math/QuadriLateral.h"
#include "platform/math/Saturate.h"

namespace {

// Truncates towards zero: 1.5 gives 384 and -0.5 gives -128.
int32_t ToFixed(double pixels) { return TruncateToInt32(pixels * 256.0); }

// At least one pixel between p0 and p2 along each axis.
void WidenDegenerate(const Vector2& p0, Vector2& p2) {
  // The extents become divisors for the steps, so a collapsed side is opened to one pixel, to the
  // right or downwards even if it was flipped.
  if (std::fabs(p0.x - p2.x) < 1.0f) p2.x = p0.x + 1.0f;
  if (std::fabs(p0.y - p2.y) < 1.0f) p2.y = p0.y + 1.0f;
}

int RoundUp(float value) {
  const int32_t whole = TruncateToInt32(value);
  // Saturated at the largest int: no room to round up.
  return whole < INT32_MAX && static_cast<float>(whole) < value ? whole + 1 : whole;
}

}  // namespace

RectangleMapper::RectangleMapper(const Vector2* quad, const FloatRect& source, int lines, int width, bool quality,
                                 bool flatMapping, bool partialSource)
    : mFlatMapping(flatMapping), mPartialSource(partialSource) {
  // Initialize reads both flags, so they have to be set in the initialiser list before this call.
  Initialize(quad, source, lines, width, quality, true, true);
}

RectangleMapper::~RectangleMapper() { CleanUp(); }

void RectangleMapper::CleanUp() {
  mColumnH = {};
  mColumnHEnd = {};
  mColumnV = {};
  mColumnHFloat = {};
  mColumnVFloat = {};
}

void RectangleMapper::Initialize(const Vector2* quad, const FloatRect& source, int lines, int width, bool quality,
                                 bool /*columnTables*/, bool /*lineTables*/) {
  width = std::max(width, 0);
  mWidth = width;
  // The extra entry holds the position just past the last column.
  mColumns = width + 1;
  mLines = lines;
  mQuality = quality;
  mSource = source;
  std::copy(quad, quad + 4, mCorners);
  try {
    mColumnH.assign(mColumns, 0);
    mColumnHEnd.assign(mColumns, 0);
    mColumnV.assign(mColumns, 0);
    mColumnHFloat.assign(mColumns, 0.0f);
    mColumnVFloat.assign(mColumns, 0.0f);
  } catch (...) {
    // If one table cannot be allocated, all are emptied, so they are not left with differing
    // sizes.
    CleanUp();
    throw;
  }

  mCellKind = ComputeResampleCell(quad, source, mCell, mOrigin, quality);
  if (mFlatMapping) mOrigin = Vector2{0.0f, 0.0f};
  mQuadType = ComputeQuadriLateralType(quad, 0.0001f, 0.001f);

  const int64_t cellArea = int64_t(mCell.v) * mCell.h;
  // Both sides shrink by the same root, which keeps the cell's shape: an area four times the limit
  // halves each side. Neither side is brought below 256, one whole pixel. The product is taken in
  // 64 bits because two 32-bit sides could overflow.
  if (cellArea > kLargestCellArea) {
    const double shrink = std::sqrt(double(kLargestCellArea) / double(cellArea));
    mCell.v = std::max<int32_t>(256, int32_t(mCell.v * shrink));
    mCell.h = std::max<int32_t>(256, int32_t(mCell.h * shrink));
  }

  const float rh = source.bottom - source.top;
  const float rw = source.right - source.left;
  const Vector2 p0 = quad[0];
  Vector2 p2 = quad[2];
  mDvdy = mDhdy = mDhdx = mDvdx = 0.0f;
  mTurned = false;
  if (mQuadType == 0) {
    WidenDegenerate(p0, p2);
    // Upright case: source lines follow destination lines, so 100 source lines over 50 destination
    // lines step by 2, and a flipped side gives a negative step.
    mDvdy = rh / (p2.x - p0.x);
    mDhdx = rw / (p2.y - p0.y);
  } else if (mQuadType == 1) {
    WidenDegenerate(p0, p2);
    // Quarter-turn case: source lines follow destination columns and source columns follow
    // destination lines.
    mDvdx = rh / (p2.y - p0.y);
    mDhdy = rw / (p2.x - p0.x);
  } else {
    // A rectangle at any angle. Other quadrilaterals are taken as the parallelogram of
    // their first three corners, so they still map (callers pass rectangles).
    const Vector2 a{quad[1].x - p0.x, quad[1].y - p0.y};
    const Vector2 b{quad[3].x - p0.x, quad[3].y - p0.y};
    // Inverts the two edges from corner 0. Moving along b then advances the source by its full
    // height and not sideways, and moving along a advances it by its full width only. A
    // determinant below 2 in size is replaced so that a collapsed shape does not divide by nearly
    // zero.
    float det = b.x * a.y - b.y * a.x;
    if (!(std::fabs(det) >= 2.0f)) det = 2.0f;
    mDvdy = a.y * rh / det;
    mDhdx = b.x * rw / det;
    mDvdx = -a.x * rh / det;
    mDhdy = -b.y * rw / det;
    mTurned = true;
  }

  for (int x = 0; x <= width; ++x) {
    // Quality mode measures from the pixel's left edge and the other mode from its centre. With
    // corner 0 at column 10 and a step of 2, column 12 in quality mode lies at 4.0, stored as
    // 1024.
    const double delta = quality ? double(x) - p0.y : double(x) + 0.5 - p0.y;
    mColumnHFloat[x] = static_cast<float>(delta * mDhdx);
    mColumnVFloat[x] = static_cast<float>(delta * mDvdx);
    mColumnH[x] = ToFixed(mColumnHFloat[x]);
    mColumnV[x] = ToFixed(mColumnVFloat[x]);
  }
  if (mFlatMapping && mQuadType == 0) {
    // Starts are held back so that a whole cell ends inside the source: a right edge of 100 and a
    // cell of 512 give a last start of 25600 - 512 = 25088. The extra entry past the last column
    // is not adjusted.
    const int32_t lastStart = ToFixed(source.right) - mCell.h;
    for (int x = 0; x < width; ++x) {
      mColumnH[x] = std::min(mColumnH[x], lastStart);
      mColumnHEnd[x] = mColumnH[x] + mCell.h;
    }
  }

  if (!mTurned) {
    // Clipped to the destination, with the start rounded down and the end up so that part-covered
    // pixels are included: 3.4 to 7.2 covers columns 3 to 7, with mRight 8. A rectangle off the
    // destination can leave the start at or past the end, which means nothing to draw.
    mLeftFloat = std::max(std::min(p0.y, p2.y), 0.0f);
    mRightFloat = std::min(std::max(p0.y, p2.y), static_cast<float>(width));
    mTopFloat = std::max(std::min(p0.x, p2.x), 0.0f);
    mBottomFloat = std::min(std::max(p0.x, p2.x), static_cast<float>(lines));
    mLeft = TruncateToInt32(mLeftFloat);
    mTop = TruncateToInt32(mTopFloat);
    mRight = RoundUp(mRightFloat);
    mBottom = RoundUp(mBottomFloat);
  }

  mKind = kMapperGeneral;
#if !defined(KRV_BUILD_FLOAT)
  SetResampleOptimization(p0.x, p0.y, p2.x, p2.y);
#endif
}

#if !defined(KRV_BUILD_FLOAT)
void RectangleMapper::SetResampleOptimization(float top, float left, float bottom, float right) {
  // Depends on mCellKind, so the cell must have been computed first.
  const TranslationClass c = ClassifyTranslation(top, left, bottom, right, mCellKind, mPartialSource);
  mKind = c.kind;
  mColumnOffset = c.columnOffset;
  mLineOffset = c.lineOffset;
  mUpperLineOffset = c.upperLineOffset;
  mUpperLineWeight = c.upperLineWeight;
  mLeftColumnOffset = c.leftColumnOffset;
  mLeftColumnWeight = c.leftColumnWeight;
  std::copy(c.bilinear, c.bilinear + 4, mBilinearWeights);
}
#endif

void RectangleMapper::ComputeLeftSource(int line, bool centre) {
  // Passing centre forces the middle of the line even in quality mode.
  const double position = (centre || !mQuality) ? double(line) + 0.5 : double(line);
  const double delta = position - mCorners[0].x;
  mLineSourceVFloat = static_cast<float>(mOrigin.x + delta * mDvdy);
  mLineSourceHFloat = static_cast<float>(mOrigin.y + delta * mDhdy);
  mLineSourceV = ToFixed(mLineSourceVFloat);
  mLineSourceH = ToFixed(mLineSourceHFloat);
  if (mFlatMapping) {
    // The same limit as for the columns: the cell must not run past the bottom of the source.
    mLineSourceV = std::min(mLineSourceV, ToFixed(mSource.bottom) - mCell.v);
    mLineSourceVEnd = mLineSourceV + mCell.v;
  }
}

void RectangleMapper::ComputeLineRange(int line) {
  if (!mTurned) {
    if (mTop <= line && line < mBottom) {
      mFirst = mLeft;
      mEnd = mRight;
    } else {
      // An empty line starts at the width and ends at 0, so a loop from mFirst to mEnd does
      // nothing.
      mFirst = mWidth;
      mEnd = 0;
    }
    return;
  }
  float upper[2] = {0.0f, 0.0f}, lower[2] = {0.0f, 0.0f};
  bool meetsUpper = false, meetsLower = false;
  // A slanted side moves within the height of a line, so the crossings at its upper and lower
  // edges are joined: 3.2 to 5.1 above and 2.6 to 6.4 below give 2 to 7.
  IntersectLineWithRect(mCorners, upper, line, 0, meetsUpper);
  IntersectLineWithRect(mCorners, lower, line + 1, 0, meetsLower);
  if (!meetsUpper && !meetsLower) {
    mFirst = mWidth;
    mEnd = 0;
    return;
  }
  int first = INT32_MAX, end = INT32_MIN;
  for (const auto& [meets, span] : {std::pair{meetsUpper, upper}, std::pair{meetsLower, lower}}) {
    if (!meets) continue;
    first = std::min(first, TruncateToInt32(std::min(span[0], span[1])));
    end = std::max(end, RoundUp(std::max(span[0], span[1])));
  }
  mFirst = std::max(first, 0);
  mEnd = std::min(end, mWidth);
}

float RectangleMapper::GetSpans(int& horizontal, int& vertical, float& area) const {
  horizontal = mCell.h;
  vertical = mCell.v;
  // Two factors in 256ths make 65536ths: 512 by 384 is an area of 3 pixels. The spans are those
  // left after the size limit in Initialize.
  area = static_cast<float>(double(mCell.h) * mCell.v / 65536.0);
  return area;
}

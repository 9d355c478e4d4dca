#include "pixelops/varblur/VariablePWBlur.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "image/ImageView.h"
#include "image/queue/BankQueue.h"
#include "pixelops/maputil/RowJobs.h"

namespace {
constexpr int kOutOfMemory = -108;
// Tables above this many cells (4 channels of 8 bytes each) are refused as out of memory.
constexpr size_t kMaxCells = size_t(1) << 31;

PixFloat Unpremultiplied(double a, double r, double g, double b) {
  if (a == 0.0) return PixFloat::Transparent;
  PixFloat p;
  p.alpha = float(a);
  p.red = float(r / a);
  p.green = float(g / a);
  p.blue = float(b / a);
  return p;
}
}  // namespace

VariablePWBlur::VariablePWBlur(PassProgress* progress, const PixWorld& image, int maxRadiusX, int maxRadiusY,
                               int transparentEdges)
    : mProgress(progress),
      mMaxRadiusX(std::max(maxRadiusX, 0)),
      mMaxRadiusY(std::max(maxRadiusY, 0)),
      mTransparentEdges(transparentEdges != 0) {
  const ImageView v = ViewOf(image.GetImage());
  if (v.Holds(kBuildBitsPerPixel) && v.width <= INT_MAX / 4 && v.height <= INT_MAX / 4) {
    mWidth = int(v.width);
    mHeight = int(v.height);
    const bool bottomUp = image.GetImage()->IsBottomUp();
    mFirstRow = bottomUp ? v.Row(v.height - 1) : v.base;
    mRowBytes = bottomUp ? -std::ptrdiff_t(v.rowBytes) : std::ptrdiff_t(v.rowBytes);
  }
  if (mMaxRadiusX > INT_MAX / 8 || mMaxRadiusY > INT_MAX / 8) throw kOutOfMemory;
  mPadX = mMaxRadiusX + 1;
  mPadY = mMaxRadiusY + 1;
  mTableWidth = 2 * mPadX + mWidth;
  mTableHeight = 2 * mPadY + mHeight;
  if (size_t(mTableWidth) * size_t(mTableHeight) > kMaxCells) throw kOutOfMemory;
  mHalfPadX = float(mPadX) * 0.5f;
  mHalfPadY = float(mPadY) * 0.5f;
  mGroupCount = int(std::min<unsigned long>(std::max<unsigned long>(BankQueue::CountProcessors(), 1),
                                            RowJobs::kMaxGroups));
}

VariablePWBlur::~VariablePWBlur() = default;

void VariablePWBlur::SourceTableRow(int ty, double* out) const {
  const int y = ty - mPadY;
  const bool rowInside = y >= 0 && y < mHeight;
  if (mWidth == 0 || mHeight == 0 || (mTransparentEdges && !rowInside)) {
    std::fill(out, out + size_t(mTableWidth) * 4, 0.0);
    return;
  }
  const int sy = std::clamp(y, 0, mHeight - 1);
  const Pix* row = reinterpret_cast<const Pix*>(mFirstRow + std::ptrdiff_t(sy) * mRowBytes);
  constexpr double kScale = 1.0 / double(kBuildWhiteLevel);
  for (int tx = 0; tx < mTableWidth; ++tx) {
    const int x = tx - mPadX;
    double* cell = out + size_t(tx) * 4;
    if (mTransparentEdges && (x < 0 || x >= mWidth)) {
      cell[0] = cell[1] = cell[2] = cell[3] = 0.0;
      continue;
    }
    const Pix& p = row[std::clamp(x, 0, mWidth - 1)];
    const double a = double(p.alpha) * kScale;
    cell[0] = a;
    cell[1] = a * double(p.red) * kScale;
    cell[2] = a * double(p.green) * kScale;
    cell[3] = a * double(p.blue) * kScale;
  }
}

void VariablePWBlur::Progress(double fraction) const {
  if (mProgress) mProgress->progress(long(fraction * 1000.0), 1000, 0.0, 1.0);
}

PixFloat VariablePWBlur::getBlur(int x, int y, float rx, float ry) const {
  rx = std::min(rx, mHalfPadX);
  ry = std::min(ry, mHalfPadY);
  if (!(rx > 0.0f)) rx = 0.0f;  // negative and NaN radii count as 0
  if (!(ry > 0.0f)) ry = 0.0f;
  const int a = int(rx), b = int(ry);
  const double u = double(rx - float(a)), w = double(ry - float(b));
  const PixFloat b0 = getBlurInt(x, y, a, b), b1 = getBlurInt(x, y, a + 1, b), b2 = getBlurInt(x, y, a, b + 1);
  auto mix = [&](float c0, float c1, float c2) {
    return double(c0) + 0.5 * u * (double(c1) - double(c0)) + 0.5 * w * (double(c2) - double(c0));
  };
  return Unpremultiplied(mix(b0.alpha, b1.alpha, b2.alpha), mix(b0.red, b1.red, b2.red),
                         mix(b0.green, b1.green, b2.green), mix(b0.blue, b1.blue, b2.blue));
}

PixFloat VariablePWBlur::getBlurPrecise(int x, int y, float rx, float ry) const {
  rx = std::min(rx, float(mPadX));
  ry = std::min(ry, float(mPadY));
  if (!(rx > 0.0f)) rx = 0.0f;
  if (!(ry > 0.0f)) ry = 0.0f;
  const int a = int(rx), b = int(ry);
  const double t = (double(rx - float(a)) + double(ry - float(b))) * 0.5;
  const PixFloat b0 = getBlurInt(x, y, a, b), b1 = getBlurInt(x, y, a + 1, b + 1);
  auto mix = [&](float c0, float c1) { return double(c0) + t * (double(c1) - double(c0)); };
  const double alpha = mix(b0.alpha, b1.alpha);
  if (!(alpha > 0.0)) return PixFloat::Transparent;
  return Unpremultiplied(alpha, mix(b0.red, b1.red), mix(b0.green, b1.green), mix(b0.blue, b1.blue));
}

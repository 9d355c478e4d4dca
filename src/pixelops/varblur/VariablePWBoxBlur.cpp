#include "pixelops/varblur/VariablePWBoxBlur.h"

#include <new>

namespace {
constexpr int kOutOfMemory = -108;
}

VariablePWBoxBlur::VariablePWBoxBlur(PassProgress* progress, const PixWorld& image, int maxRadiusX,
                                     int maxRadiusY, int transparentEdges)
    : VariablePWBlur(progress, image, maxRadiusX, maxRadiusY, transparentEdges) {
  try {
    mTable.resize(Cell(mTableHeight, 0));
  } catch (const std::bad_alloc&) {
    throw kOutOfMemory;
  }
}

VariablePWBoxBlur::~VariablePWBoxBlur() = default;

void VariablePWBoxBlur::initialize() {
  const size_t rowValues = size_t(mTableWidth) * 4;
  // Each row summed along itself, then the rows accumulated downwards per column range:
  // every cell is added in the same order whatever the grouping.
  RunSplit(mTableHeight, [&](int first, int end) {
    for (int i = first; i < end; ++i) {
      double* row = mTable.data() + Cell(i, 0);
      SourceTableRow(i, row);
      for (size_t k = 4; k < rowValues; ++k) row[k] += row[k - 4];
    }
  });
  Progress(0.5);
  RunSplit(mTableWidth, [&](int first, int end) {
    for (int i = 1; i < mTableHeight; ++i) {
      const double* above = mTable.data() + Cell(i - 1, first);
      double* row = mTable.data() + Cell(i, first);
      for (size_t k = 0, n = size_t(end - first) * 4; k < n; ++k) row[k] += above[k];
    }
  });
  Progress(1.0);
}

PixFloat VariablePWBoxBlur::getBlurInt(int x, int y, int rx, int ry) const {
  rx = std::clamp(rx, 0, mPadX - 1);
  ry = std::clamp(ry, 0, mPadY - 1);
  const int X = ClampX(x) + mPadX, Y = ClampY(y) + mPadY;
  const double* a = mTable.data() + Cell(Y + ry, X + rx);
  const double* b = mTable.data() + Cell(Y + ry, X - rx - 1);
  const double* c = mTable.data() + Cell(Y - ry - 1, X + rx);
  const double* d = mTable.data() + Cell(Y - ry - 1, X - rx - 1);
  const double scale = 1.0 / (double(2 * rx + 1) * double(2 * ry + 1));
  PixFloat p;
  p.alpha = float((a[0] - b[0] - c[0] + d[0]) * scale);
  p.red = float((a[1] - b[1] - c[1] + d[1]) * scale);
  p.green = float((a[2] - b[2] - c[2] + d[2]) * scale);
  p.blue = float((a[3] - b[3] - c[3] + d[3]) * scale);
  return p;
}

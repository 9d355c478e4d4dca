#include "pixelops/varblur/VariablePWTriangleBlur.h"

#include <cmath>
#include <climits>
#include <mutex>
#include <new>

namespace {
constexpr int kOutOfMemory = -108;
constexpr int kMostFractionBits = 40;

void RowPrefix(uint64_t* row, size_t values) {
  for (size_t k = 4; k < values; ++k) row[k] += row[k - 4];
}
}  // namespace

VariablePWTriangleBlur::VariablePWTriangleBlur(PassProgress* progress, const PixWorld& image, int maxRadiusX,
                                               int maxRadiusY, int transparentEdges)
    : VariablePWBlur(progress, image, std::clamp(maxRadiusX, 0, INT_MAX / 8) + 2,
                     std::clamp(maxRadiusY, 0, INT_MAX / 8) + 2, transparentEdges) {
  try {
    mTable.resize(Cell(mTableHeight, 0));
  } catch (const std::bad_alloc&) {
    throw kOutOfMemory;
  }
}

VariablePWTriangleBlur::~VariablePWTriangleBlur() = default;

void VariablePWTriangleBlur::initialize() {
  const size_t rowValues = size_t(mTableWidth) * 4;
  // The largest magnitude sets the fixed point: a tent's weights sum to f^2 g^2, so every
  // query result stays below 2^61 in magnitude.
  double most = 0.0;
  std::mutex mostLock;
  RunSplit(mTableHeight, [&](int first, int end) {
    std::vector<double> row(rowValues);
    double groupMost = 0.0;
    for (int i = first; i < end; ++i) {
      SourceTableRow(i, row.data());
      for (double v : row)
        if (std::isfinite(v)) groupMost = std::max(groupMost, std::fabs(v));
    }
    std::lock_guard<std::mutex> hold(mostLock);
    most = std::max(most, groupMost);
  });
  const double f = double(mPadX - 1), g = double(mPadY - 1);
  const double bound = most * f * f * g * g;
  int exponent = 0;
  if (bound > 0.0) std::frexp(bound, &exponent);  // bound < 2^exponent
  mFractionBits = bound > 0.0 ? std::min(kMostFractionBits, 61 - exponent) : kMostFractionBits;

  RunSplit(mTableHeight, [&](int first, int end) {
    std::vector<double> values(rowValues);
    for (int i = first; i < end; ++i) {
      SourceTableRow(i, values.data());
      uint64_t* row = mTable.data() + Cell(i, 0);
      for (size_t k = 0; k < rowValues; ++k) {
        const double v = values[k];
        row[k] = std::isfinite(v) ? uint64_t(std::llround(std::ldexp(v, mFractionBits))) : 0;
      }
      RowPrefix(row, rowValues);
    }
  });
  auto columnPrefix = [&](int first, int end) {
    for (int i = 1; i < mTableHeight; ++i) {
      const uint64_t* above = mTable.data() + Cell(i - 1, first);
      uint64_t* row = mTable.data() + Cell(i, first);
      for (size_t k = 0, n = size_t(end - first) * 4; k < n; ++k) row[k] += above[k];
    }
  };
  RunSplit(mTableWidth, columnPrefix);
  Progress(0.5);
  RunSplit(mTableHeight, [&](int first, int end) {
    for (int i = first; i < end; ++i) RowPrefix(mTable.data() + Cell(i, 0), rowValues);
  });
  RunSplit(mTableWidth, columnPrefix);
  Progress(1.0);
}

PixFloat VariablePWTriangleBlur::getBlurInt(int x, int y, int rx, int ry) const {
  const int f = std::clamp(rx < 0 ? 1 : rx + 1, 1, mPadX - 1);
  const int g = std::clamp(ry < 0 ? 1 : ry + 1, 1, mPadY - 1);
  const int X = ClampX(x) + mPadX - 1, Y = ClampY(y) + mPadY - 1;
  uint64_t sum[4] = {0, 0, 0, 0};
  const int rows[3] = {Y - g, Y, Y + g};
  const int columns[3] = {X - f, X, X + f};
  const uint64_t weights[3] = {1, uint64_t(-2), 1};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const uint64_t w = weights[r] * weights[c];
      const uint64_t* cell = mTable.data() + Cell(rows[r], columns[c]);
      for (int k = 0; k < 4; ++k) sum[k] += w * cell[k];
    }
  }
  const double scale = std::ldexp(1.0, -mFractionBits) / (double(f) * double(f) * double(g) * double(g));
  PixFloat p;
  p.alpha = float(double(int64_t(sum[0])) * scale);
  p.red = float(double(int64_t(sum[1])) * scale);
  p.green = float(double(int64_t(sum[2])) * scale);
  p.blue = float(double(int64_t(sum[3])) * scale);
  return p;
}

/*
 * Scores candidate positions of a target patch, one row per call. BilinearRowError compares the
 * pixels of both work maps and interpolates the search side, so it resolves fractions of a pixel;
 * BlockRowDifference compares window sums from the search region's integral image with sums the
 * caller prepared, at whole pixels. In the Vector2 arguments x is vertical and y horizontal.
 */
#include "tracker/TrackerMatching.h"

#include <algorithm>
#include <cmath>

#include "pixelops/floatmap/Float32Map.h"
#include "tracker/TrackerRegion.h"

namespace {

typedef double Double2 __attribute__((vector_size(16)));
struct Lanes {
  Double2 low = {0.0, 0.0};
  Double2 high = {0.0, 0.0};
};

// A value's lane depends only on its index, and a remainder of one to three values goes to low[0].
// Chunks of 256 divide by 4, so only the last chunk of a row can leave a remainder.
void AddSquares(Lanes& lanes, const float* values, int count) {
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const Double2 a = {double(values[k]), double(values[k + 1])};
    const Double2 b = {double(values[k + 2]), double(values[k + 3])};
    lanes.low += a * a;
    lanes.high += b * b;
  }
  for (; k < count; ++k) {
    const double v = double(values[k]);
    lanes.low[0] += v * v;
  }
}

double SumLanes(const Lanes& lanes) { return (lanes.low[0] + lanes.low[1]) + (lanes.high[0] + lanes.high[1]); }

}  // namespace

double BilinearRowError(const TrackerRegion& search, const TrackerRegion& target, Vector2 offset, int row) {
  const Float32Map* searchMap = search.WorkMap();
  const Float32Map* targetMap = target.WorkMap();
  if (searchMap == nullptr || targetMap == nullptr) return 0.0;
  const int rows = searchMap->Rows(), columns = searchMap->Columns();
  const float y = offset.x + float(row);
  // The negated test rejects NaN too, and the strict upper bound guarantees that row y0 + 1
  // exists.
  if (!(y >= 0.0f && y < float(rows - 1))) return 0.0;
  const float x = offset.y;
  if (!std::isfinite(x)) return 0.0;
  const int y0 = int(std::floor(y));
  const float fy = y - float(y0);
  const float floorX = std::floor(x);
  const float fx = x - floorX;
  // Columns whose sample lies inside the search map: 0 < x + j <= columns − 1.
  const double firstJ = std::max(1.0, std::floor(-double(x)) + 1.0);
  // With 20 columns, x = 3 and a wide target this gives 16, whose sample is column 19; lastFull
  // stops at 15 because column x0 + 1 must exist, so j = 16 goes to the tail loop. The limits stay
  // in double until the range is known not to be empty, which keeps huge offsets out of the int
  // casts.
  const double lastJ = std::min(double(target.Width() - 3), std::floor(double(columns - 1) - double(x)));
  if (lastJ < firstJ) return 0.0;
  const int first = int(firstJ), last = int(lastJ);
  const int x0First = int(floorX) + first;
  const float* top = searchMap->Row(y0);
  const float* bottom = searchMap->Row(y0 + 1);
  const float* wanted = targetMap->Row(row);
  const float w00 = (1.0f - fy) * (1.0f - fx), w10 = fy * (1.0f - fx), w11 = fy * fx, w01 = fx * (1.0f - fy);
  const int lastFull = std::min(last, columns - 2 - int(floorX));
  // The differences are formed in float, a chunk at a time, and their squares summed in
  // double over four fixed lanes: the compiler can vectorise both loops and the order of
  // the additions never changes.
  constexpr int kChunk = 256;
  float differences[kChunk];
  Lanes sums{};
  for (int j = first; j <= lastFull; j += kChunk) {
    const int count = std::min(kChunk, lastFull - j + 1);
    const float* top0 = top + x0First + (j - first);
    const float* bottom0 = bottom + x0First + (j - first);
    const float* wanted0 = wanted + j;
    for (int k = 0; k < count; ++k) {
      differences[k] = wanted0[k] - (w00 * top0[k] + w10 * bottom0[k] + w11 * bottom0[k + 1] + w01 * top0[k + 1]);
    }
    AddSquares(sums, differences, count);
  }
  double total = SumLanes(sums);
  if (last > lastFull) {
    // A sample on the last column exactly has no right neighbour; its weight there is 0.
    for (int j = std::max(first, lastFull + 1); j <= last; ++j) {
      const int x0 = x0First + (j - first);
      const double d = double(wanted[j] - (w00 * top[x0] + w10 * bottom[x0]));
      total += d * d;
    }
  }
  return total;
}

float NormalisedSquaredError(double total, int targetWidth, int targetHeight) {
  return float(total * (1.0 / (double(targetWidth - 2) * double(targetHeight - 2))));
}

namespace {
// Three corners lose their fractions before they are combined, the bottom right one only with the
// result: 10.2 − 3.9 − 2.9 + 1.1 becomes 10.2 − 3 − 2 + 1 = 6.2, so 6, where GetPixel gives 4.5.
float TruncatedBlockSum(const TrackerRegion& region, int top, int left, int bottom, int right) {
  if (!region.Inside(top, left, bottom, right)) return 0.0f;
  constexpr int kV = TrackerRegion::kVPad, kH = TrackerRegion::kHPad;
  const float sum = region.Sum(bottom + kV, right + kH) - std::trunc(region.Sum(top + 1, right + kH)) -
                    std::trunc(region.Sum(bottom + kV, left + 1)) + std::trunc(region.Sum(top + 1, left + 1));
  return std::trunc(sum);
}
}  // namespace

double BlockRowDifference(const TrackerRegion& search, const BlockGrid& grid, const float* targetSums,
                          ShortPoint base, Vector2 candidate, int blockRow, bool truncated) {
  // The cast drops the fraction toward zero before the base is added: block height 8, row 2 and
  // candidate.x −1.5 give int(14.5) = 14.
  const int top = base.v + int(float(blockRow * grid.blockHeight) + candidate.x);
  const int bottom = top + grid.blockHeight - 1;
  const float* wanted = targetSums + size_t(blockRow) * size_t(grid.blocksAcross);
  double total = 0.0;
  for (int c = 0; c < grid.blocksAcross; ++c) {
    const int left = base.h + int(float(c * grid.blockWidth) + candidate.y);
    const int right = left + grid.blockWidth - 1;
    const float sum = truncated ? TruncatedBlockSum(search, top, left, bottom, right)
                                : search.GetPixel(top, left, bottom, right);
    // A block outside the search area has sum 0 and so costs its whole target sum, whereas a
    // bilinear sample outside costs nothing.
    total += std::fabs(double(sum) - double(wanted[c]));
  }
  return total;
}

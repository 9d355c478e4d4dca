#include "tracker/TrackerMatching.h"

#include <algorithm>
#include <cmath>

#include "pixelops/floatmap/Float32Map.h"
#include "tracker/TrackerRegion.h"

double BilinearRowError(const TrackerRegion& search, const TrackerRegion& target, Vector2 offset, int row) {
  const Float32Map* searchMap = search.WorkMap();
  const Float32Map* targetMap = target.WorkMap();
  if (searchMap == nullptr || targetMap == nullptr) return 0.0;
  const int rows = searchMap->Rows(), columns = searchMap->Columns();
  const float y = offset.x + float(row);
  if (!(y >= 0.0f && y < float(rows - 1))) return 0.0;
  const float x = offset.y;
  if (!std::isfinite(x)) return 0.0;
  const int y0 = int(std::floor(y));
  const float fy = y - float(y0);
  const float floorX = std::floor(x);
  const float fx = x - floorX;
  // Columns whose sample lies inside the search map: 0 < x + j <= columns − 1.
  const double firstJ = std::max(1.0, std::floor(-double(x)) + 1.0);
  const double lastJ = std::min(double(target.Width() - 3), std::floor(double(columns - 1) - double(x)));
  if (lastJ < firstJ) return 0.0;
  const int first = int(firstJ), last = int(lastJ);
  const int x0First = int(floorX) + first;
  const float* top = searchMap->Row(y0);
  const float* bottom = searchMap->Row(y0 + 1);
  const float* wanted = targetMap->Row(row);
  const float w00 = (1.0f - fy) * (1.0f - fx), w10 = fy * (1.0f - fx), w11 = fy * fx, w01 = fx * (1.0f - fy);
  // A sample on the last column exactly has no right neighbour; its weight there is 0.
  const int lastFull = std::min(last, columns - 2 - int(floorX));
  // Four running sums, always in the same order, so the compiler need not keep one chain.
  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  int j = first;
  for (; j + 3 <= lastFull; j += 4) {
    for (int k = 0; k < 4; ++k) {
      const int x0 = x0First + (j - first) + k;
      const float sample = w00 * top[x0] + w10 * bottom[x0] + w11 * bottom[x0 + 1] + w01 * top[x0 + 1];
      const double d = double(wanted[j + k] - sample);
      sums[k] += d * d;
    }
  }
  for (; j <= last; ++j) {
    const int x0 = x0First + (j - first);
    float sample = w00 * top[x0] + w10 * bottom[x0];
    if (j <= lastFull) sample += w11 * bottom[x0 + 1] + w01 * top[x0 + 1];
    const double d = double(wanted[j] - sample);
    sums[0] += d * d;
  }
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

float NormalisedSquaredError(double total, int targetWidth, int targetHeight) {
  return float(total * (1.0 / (double(targetWidth - 2) * double(targetHeight - 2))));
}

namespace {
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
  const int top = base.v + int(float(blockRow * grid.blockHeight) + candidate.x);
  const int bottom = top + grid.blockHeight - 1;
  const float* wanted = targetSums + size_t(blockRow) * size_t(grid.blocksAcross);
  double total = 0.0;
  for (int c = 0; c < grid.blocksAcross; ++c) {
    const int left = base.h + int(float(c * grid.blockWidth) + candidate.y);
    const int right = left + grid.blockWidth - 1;
    const float sum = truncated ? TruncatedBlockSum(search, top, left, bottom, right)
                                : search.GetPixel(top, left, bottom, right);
    total += std::fabs(double(sum) - double(wanted[c]));
  }
  return total;
}

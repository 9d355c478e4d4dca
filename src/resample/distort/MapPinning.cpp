// The pinning operations of FixedDistortionMap: they move the points of a filled map toward
// their identity positions before the distortion is rendered.
#include "resample/distort/MapPinning.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "resample/distort/DistortionEdgePin.h"
#include "resample/records/FixedDistortionMap.h"

namespace {

// Map coordinates count 1/256 pixel, so the identity position of row 3 is 768.
constexpr int64_t kPixel = 256;

// identity + d · weight, with d the point's displacement (64-bit: points may lie anywhere).
template <typename Scale>
int32_t Weakened(int32_t coordinate, int64_t identity, Scale scale) {
  const int64_t d = int64_t(coordinate) - identity;
  return static_cast<int32_t>(identity + scale(d));
}

#if defined(KRV_BUILD_FLOAT)
// Keeps e (0 … 1) of the displacement, rounding halves away from zero.
void KeepFraction(Fixed24Point& p, int row, int column, float e) {
  if (!(e > 0.0f)) e = 0.0f;  // also a weight that is not a number
  if (e >= 1.0f) return;
  auto scale = [e](int64_t d) { return static_cast<int64_t>(std::round(static_cast<float>(d) * e)); };
  p.v = Weakened(p.v, kPixel * row, scale);
  p.h = Weakened(p.h, kPixel * column, scale);
}
#else
// Keeps mean/1024 of the displacement; a full mean leaves the point alone.
void KeepFraction(Fixed24Point& p, int row, int column, int32_t mean) {
  if (mean >= 1024) return;
  mean = std::max(mean, 0);
  // The shift rounds toward minus infinity: with mean 512 a displacement of 300 becomes 150, 1
  // becomes 0 and -1 stays -1.
  auto scale = [mean](int64_t d) { return (d * mean) >> 10; };
  p.v = Weakened(p.v, kPixel * row, scale);
  p.h = Weakened(p.h, kPixel * column, scale);
}
#endif

// A pin-weight cell as a weight in 1/4096.
int PinWeightOf(MapCell cell) {
#if defined(KRV_BUILD_FLOAT)
  const float scaled = cell * 4096.0f;
  // The negated test also sends a cell that is not a number to 0, which leaves the point where it
  // is.
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 4096.0f ? 4096 : static_cast<int>(scaled + 0.5f);
#else
  // Integer cells run from 0 to 1024, so a cell of 512 gives 2048, half pinned.
  return std::clamp<int32_t>(cell, 0, 1024) * 4;
#endif
}

}  // namespace

void PinPoint(int row, int column, Fixed24Point& point, int weight) {
  if (weight <= 0) return;
  // A full weight writes the identity position directly, so no rounding residue of the
  // displacement remains.
  if (weight >= 4096) {
    point = Fixed24Point{int32_t(kPixel * row), int32_t(kPixel * column)};
    return;
  }
  const int64_t keep = 4096 - weight;
  auto scale = [keep](int64_t d) -> int64_t {
    // Scaling the magnitude and restoring the sign afterwards makes equal moves in opposite
    // directions shrink equally.
    const int64_t magnitude = std::llabs(d);
    int64_t kept;
    // Below 4 pixels every bit takes part: 1000 at weight 2048 keeps 500. Below 64 pixels the low
    // four bits are dropped first: 5000 becomes 312, and 312 · 2048 >> 8 keeps 2496. Larger
    // displacements go through float.
    if (magnitude < 1024) kept = (magnitude * keep) >> 12;
    else if (magnitude < 16384) kept = ((magnitude >> 4) * keep) >> 8;
    else kept = static_cast<int64_t>(static_cast<float>(magnitude) * static_cast<float>(keep) * (1.0f / 4096.0f));
    return d < 0 ? -kept : kept;
  };
  point.v = Weakened(point.v, kPixel * row, scale);
  point.h = Weakened(point.h, kPixel * column, scale);
}

// Scales each used point's displacement by the product of its row and column weights. These
// weights say how much is kept, the reverse of PinPoint: 0 pins the point to its identity
// position.
void FixedDistortionMap::Pin(PinMode, const DistortionEdgePin& pin) {
  if (mPoints.empty()) return;
  const std::vector<int32_t>& vertical = pin.Vertical();
  const std::vector<int32_t>& horizontal = pin.Horizontal();
  for (int row = 0; row < mHeight && !IsStopped(); ++row) {
    const Span& span = mFirstSpans[row];
    if (!span.used) continue;
    // A span outside the map, or beyond the pin weights, ends the pass.
    if (span.left < 0 || span.right >= mWidth || row >= int(vertical.size()) ||
        span.right >= int(horizontal.size())) {
      break;
    }
    const uint32_t rowWeight = static_cast<uint32_t>(vertical[row]);
    for (int column = span.left; column <= span.right; ++column) {
      Fixed24Point& p = Point(row, column);
      // A field map's vertical coordinate is halved before the identity row is subtracted, so both
      // are in the same units.
      if (mFields) p.v >>= 1;
      // The product is formed in 32 unsigned bits, and its top 12 bits are the weight, at most
      // 4095. Entries of 32768 and 65535 give 2047, so a displacement of 1600 keeps 799.
      const int64_t weight = (rowWeight * static_cast<uint32_t>(horizontal[column])) >> 20;
      auto scale = [weight](int64_t d) { return ((d >> 4) * weight) >> 8; };
      p.v = Weakened(p.v, kPixel * row, scale);
      p.h = Weakened(p.h, kPixel * column, scale);
    }
  }
  // Clearing the flag keeps a second call from halving the vertical coordinates again.
  mFields = false;
}

void FixedDistortionMap::ApplyPinMap(int row, const ProcessMap* weights) {
  if (weights == nullptr || mPoints.empty() || row < 0 || row >= mHeight || row >= weights->Rows()) return;
  const Span& span = mFirstSpans[row];
  if (!span.used || !weights->RowActive(row)) return;
  const MapCell* cells = weights->Row(row);
  // Spans include their right end; the last column is the smallest of the span's, the map's and
  // the weight map's.
  const int last = std::min({span.right, mWidth - 1, weights->Columns() - 1});
  for (int column = std::max(span.left, 0); column <= last; ++column) {
    PinPoint(row, column, Point(row, column), PinWeightOf(cells[column]));
  }
}

// Each point keeps the mean of the cells around it, taken from two cell rows. Here a full cell
// leaves the distortion alone, whereas in ApplyPinMap it removes it.
void FixedDistortionMap::ApplyPixelChooser(int row, const MapCell* upper, const MapCell* lower) {
  if (upper == nullptr || lower == nullptr || mPoints.empty() || row < 0 || row >= mHeight) return;
  const Span& span = mFirstSpans[row];
  if (!span.used) return;
  const int left = std::max(span.left, 0);
  const int right = std::min(span.right, mWidth - 1);
  const bool reachesEnd = right == mWidth - 1;
  // The four-cell mean reads column + 1, so the map's last column is left out: at width 10 the
  // loop ends at column 8, which reads cell 9.
  const int lastFour = reachesEnd ? right - 1 : right;
  for (int column = left; column <= lastFour; ++column) {
#if defined(KRV_BUILD_FLOAT)
    const float e = (upper[column] + upper[column + 1] + lower[column] + lower[column + 1]) / 4.0f;
    KeepFraction(Point(row, column), row, column, e);
#else
    const int32_t sum = upper[column] + upper[column + 1] + lower[column] + lower[column + 1];
    KeepFraction(Point(row, column), row, column, sum >> 2);
#endif
  }
  // The last column has no right neighbour and averages two cells. The second test skips a span
  // that lies wholly outside the map.
  if (reachesEnd && right >= left) {
#if defined(KRV_BUILD_FLOAT)
    KeepFraction(Point(row, right), row, right, (upper[right] + lower[right]) / 2.0f);
#else
    KeepFraction(Point(row, right), row, right, (upper[right] + lower[right]) >> 1);
#endif
  }
}

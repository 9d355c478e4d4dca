/*
 * Turns a grid of cells over the source image into coloured spheres flying through a repeating
 * depth cycle. CellSteps gives the cell centres along one axis, the constructor derives the values
 * common to all cells, and Walk fills a chunk with a sphere and a bounding box per cell and an
 * extent per row. Random draws are tied to a cell's place in the grid, so the way rows are split
 * between calls does not alter the picture.
 */
#include "filters/particle/diroviver/StarBurstCells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "filters/common/ChooserWeight.h"
#include "host/Host.h"
#include "image/ImageView.h"
#include "pixelops/blend/StdRand.h"
#include "platform/math/Saturate.h"

namespace StarBurstFilterNS {

namespace {

constexpr float kOneThird = 21845.333984375f;     // the cycle's start, nearest 65536 / 3
constexpr float kLayerPlane = 21845.115234375f;   // where the scale is 1
constexpr float kFadeLength = 4369.06689453125f;  // about 65536 / 15
constexpr float kCycle = 65536.0f;
constexpr uint64_t kDrawsPerCell = 6;

// fmod(v, 65536) of a v ≥ 0, exactly: v ÷ 65536 and its floor times 65536 are exact, and so
// is the difference (at most twice apart), without the library's general loop.
inline float CycleRemainder(float v) {
  if (!(v < 1.0e30f)) return std::fmod(v, kCycle);  // infinite or not a number, or beyond the fast way
  return v - std::floor(v * (1.0f / kCycle)) * kCycle;
}

// An index held within [0, count − 1] in float before it becomes an integer.
int64_t ClampedIndex(float v, int64_t count) {
  // `count` must be at least 1. With 100, 12.7 gives 12 and 250 gives 99.
  if (!(v > 0.0f)) return 0;  // also a NaN
  const float last = float(count - 1);
  return v >= last ? count - 1 : int64_t(v);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// Inverted on purpose: the first min or max against a real box replaces these limits.
constexpr CellBox kNoBox{kInf, kInf, -kInf, -kInf};

}  // namespace

std::vector<float> CellSteps(float G, float extent) {
  std::vector<float> steps;
  // A zero step would never advance the loop below.
  if (!std::isfinite(G) || !(G > 0.0f)) return steps;
  // Centres start half a step in: G = 20 with extent 50 gives 10 and 30, as 50 itself is outside.
  for (float v = G / 2.0f; v < extent; v += G) steps.push_back(v);
  return steps;
}

CellWalk::CellWalk(const StarBurstParams& params, const ImageView& source, const ImageView& destination,
                   const std::vector<float>& rows, const std::vector<float>& columns)
    : mParams(params),
      mSource(source),
      mRows(rows),
      mColumns(columns),
      mWidth(float(destination.width)),
      mHeight(float(destination.height)) {
  const StarBurstParams& p = mParams;
  mRadiusScale = p.mGridSpacing * p.mSize * 0.25f;
  // Phase and travel both lower the starting depth, which brings cells nearer as they grow.
  mPhi = -p.mPhase - p.mTravel + kOneThird;
  mXScale = 2.0f * p.mXScatter * mWidth / 65536.0f;
  mYScale = 2.0f * p.mYScatter * mWidth / 65536.0f;
}

// Handles rows `first` up to but not including `end`, storing them relative to `chunkFirst`, which
// must not exceed `first`. False means the host asked to stop, and the rows from there on are
// unwritten.
bool CellWalk::Walk(size_t first, size_t end, size_t chunkFirst, Host* host, CellChunk& chunk) const {
  const StarBurstParams& p = mParams;
  const size_t columns = mColumns.size();
  const float T = mRadiusScale, phi = mPhi, xs = mXScale, ys = mYScale;
  const float zs = p.mDepthScatter, dsX = p.mDownsampleX;
  const int64_t width = int64_t(mWidth), height = int64_t(mHeight);
  StdRand random(uint32_t(p.mSeed) + 1024u);
  // Jumps over the draws of earlier rows: starting at row 3 with 10 columns skips 180.
  random.Skip(uint64_t(first) * columns * kDrawsPerCell);
  auto draw = [&random] { return int32_t(random.Raw()); };
  for (size_t row = first; row < end; ++row) {
    const float y = mRows[row];
    if (host != nullptr && TruncateToInt32(double(y)) % 16 == 0 && host->ProgressReport(0, 0, true)) return false;
    const Pix* sourceRow = mSource.PixelRow<Pix>(long(y));
    CellBox* boxes = chunk.boxes + (row - chunkFirst) * columns;
    CellSphere* spheres = chunk.spheres + (row - chunkFirst) * columns;
    CellBox& extent = chunk.rows[row - chunkFirst];
    extent = kNoBox;
    for (size_t column = 0; column < columns; ++column) {
      const float x = mColumns[column];
      // Each rejection below leaves this empty box and an unwritten sphere, so a sphere may be
      // read only where its box is not empty.
      boxes[column] = kNoBox;
      // All six are drawn before any rejection, keeping later cells in step with the skip above.
      const int32_t s1 = draw(), s2 = draw(), s3 = draw(), s4 = draw(), s5 = draw(), s6 = draw();
      UnitPixel colour = ToUnit(sourceRow[int64_t(x)]);
      if (colour.a == 0.0f) continue;
      const float dx = float(s1 - s2), dy = float(s3 - s4), dz = float(s5 - s6);
      const float f = dz * zs + phi;
      // Wraps negative depths upward: -1000 becomes 64536.
      const float K = f >= 0.0f ? CycleRemainder(f) : kCycle - CycleRemainder(-f);
      // Fades alpha at both ends of the cycle to hide the jump; a depth of 64536 keeps about 0.23
      // of it.
      if (K < kFadeLength) colour.a = colour.a * K * 15.0f / 65536.0f;
      else if (K + kFadeLength > kCycle) colour.a = colour.a * (kCycle - K) * 15.0f / 65536.0f;
      const float q = 2.0f * (K - kLayerPlane);
      const float D = kCycle + q;
      if (D < 1.0f) continue;
      // The perspective scale falls from about 3 at depth 0, through 1 at the layer plane, to
      // about 0.43 at the cycle's end.
      const float O = kCycle / D;
      const float r = T * O + dsX * p.mSize;
      if (r < 0.1f || r > 64.0f) continue;
      // The source point stays fixed at each scale: a scattered cell 100 pixels right of it lands
      // 300 right at scale 3.
      const float px = p.mSourceX + (x + dx * xs - p.mSourceX) * O;
      const float py = p.mSourceY + (y + dy * ys - p.mSourceY) * O;
      const float z = q * dsX;
      // Damaged values that are not numbers pass every test above: not drawn.
      if (!std::isfinite(r) || !std::isfinite(px) || !std::isfinite(py) || !std::isfinite(z)) continue;
      if (p.mApplyChooser) {
        // The weight is taken where the sphere lands, not at its grid cell; centres outside the
        // image use the nearest edge pixel.
        const familychooser::ChooserWeightRow weights(p.mChooserMap, int(ClampedIndex(py, height)));
        colour.a *= weights.At(int(ClampedIndex(px, width)));
      }
      boxes[column] = {px - r, py - r, px + r, py + r};
      // Only top and bottom are gathered for the row; left and right keep their empty values.
      extent.top = std::min(extent.top, py - r);
      extent.bottom = std::max(extent.bottom, py + r);
      spheres[column] = {r, px, py, z, colour};
    }
  }
  return true;
}

}  // namespace StarBurstFilterNS

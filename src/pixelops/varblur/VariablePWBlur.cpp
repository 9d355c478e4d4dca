/*
 * Turns a padded image into fixed-point running sums and blends blur averages read from them at
 * fractional radii. The constructor fixes the geometry; AllocateTables must run before
 * BuildTables, which writes through the table pointer. BuildTables chooses the fixed-point
 * exponent first, because the row quantiser it runs on several bands reads that exponent. getBlur
 * and getBlurPrecise ask the subclass's getBlurInt for premultiplied averages at whole radii, mix
 * those, and divide by the mixed alpha last.
 */
#include "pixelops/varblur/VariablePWBlur.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "image/ImageView.h"
#include "image/queue/BankQueue.h"
#include "pixelops/maputil/RowJobs.h"

namespace {
constexpr int kOutOfMemory = -108;
// Tables above this many cells (4 channels of 8 bytes each) are refused as out of memory.
constexpr size_t kMaxCells = size_t(1) << 31;
// Finer quantisation than 2^-40 adds nothing a float result could show.
constexpr int kMostFractionBits = 40;

PixFloat Unpremultiplied(double a, double r, double g, double b) {
  // Only an exact zero is caught here; a negative alpha still divides, so a caller that wants it
  // transparent tests beforehand.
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
  // An image that fails this test stays 0 x 0 and its tables fill with zeros. The quarter limit,
  // with the radius limit below, keeps twice the pad plus the size within int.
  if (v.Holds(kBuildBitsPerPixel) && v.width <= INT_MAX / 4 && v.height <= INT_MAX / 4) {
    mWidth = int(v.width);
    mHeight = int(v.height);
    const bool bottomUp = image.GetImage()->IsBottomUp();
    // Table rows run from the top of the picture, so a bottom-up image starts at its last stored
    // row and steps backwards.
    mFirstRow = bottomUp ? v.Row(v.height - 1) : v.base;
    mRowBytes = bottomUp ? -std::ptrdiff_t(v.rowBytes) : std::ptrdiff_t(v.rowBytes);
  }
  if (mMaxRadiusX > INT_MAX / 8 || mMaxRadiusY > INT_MAX / 8) throw kOutOfMemory;
  mPadX = mMaxRadiusX + 1;
  mPadY = mMaxRadiusY + 1;
  mTableWidth = 2 * mPadX + mWidth;
  mTableHeight = 2 * mPadY + mHeight;
  // The product is formed in size_t, as two int factors could overflow. The limit of 2^31 cells at
  // 32 bytes each is 64 GiB.
  if (size_t(mTableWidth) * size_t(mTableHeight) > kMaxCells) throw kOutOfMemory;
  mHalfPadX = float(mPadX) * 0.5f;
  mHalfPadY = float(mPadY) * 0.5f;
  mGroupCount = int(std::min<unsigned long>(std::max<unsigned long>(BankQueue::CountProcessors(), 1),
                                            RowJobs::kMaxGroups));
}

VariablePWBlur::~VariablePWBlur() = default;

void VariablePWBlur::AllocateTables() {
  try {
    // The index of the cell just past the last row equals the number of values in the whole table.
    mStorage = std::make_unique<TableStorage>(Cell(mTableHeight, 0));
  } catch (const std::bad_alloc&) {
    throw kOutOfMemory;
  }
  mTable = mStorage->Data();
}

double VariablePWBlur::LargestValue() const {
  if constexpr (BuildTraits::kIsInteger) {
    // Stored channels may exceed white, and a colour is multiplied by alpha, so the bound is the
    // square: a maximum of twice white gives 4. It also covers alpha alone.
    const double most = double(std::numeric_limits<BuildTraits::Channel>::max()) / double(kBuildWhiteLevel);
    return most * most;
  } else {
    std::vector<double> most(size_t(mGroupCount), 0.0);
    const int groups = std::max(1, std::min(mGroupCount, mHeight));
    // Each band writes just its own slot of most, so no lock is needed. An empty image runs one
    // empty band and yields 0.
    RunBands(mHeight, groups, [&](int g, int first, int end) {
      double m = 0.0;
      for (int y = first; y < end; ++y) {
        const Pix* row = reinterpret_cast<const Pix*>(mFirstRow + std::ptrdiff_t(y) * mRowBytes);
        for (int x = 0; x < mWidth; ++x) {
          const double a = double(row[x].alpha);
          for (double v : {a, a * double(row[x].red), a * double(row[x].green), a * double(row[x].blue)})
            if (std::isfinite(v)) m = std::max(m, std::fabs(v));
        }
      }
      most[size_t(g)] = m;
    });
    return *std::max_element(most.begin(), most.end());
  }
}

void VariablePWBlur::QuantizedTableRow(int ty, uint64_t* out) const {
  const int y = ty - mPadY;
  const bool rowInside = y >= 0 && y < mHeight;
  // An empty image has no edge pixel to repeat, and the clamp below would get an upper bound of
  // -1.
  if (mWidth == 0 || mHeight == 0 || (mTransparentEdges && !rowInside)) {
    std::fill(out, out + size_t(mTableWidth) * 4, uint64_t(0));
    return;
  }
  const Pix* row = reinterpret_cast<const Pix*>(mFirstRow + std::ptrdiff_t(std::clamp(y, 0, mHeight - 1)) * mRowBytes);
  const double white = 1.0 / double(kBuildWhiteLevel);
  // One division by white is already in a, so colour needs just one more. With K = 40 and alpha
  // and red both at half white, cell[0] is 2^39 and cell[1] is 2^38.
  const double scale = std::ldexp(white, mFractionBits), alphaScale = white;
  // Negative float values become two's complement, which wrapping addition still sums correctly.
  auto quantised = [](double v) { return std::isfinite(v) ? uint64_t(std::llrint(v)) : uint64_t(0); };
  uint64_t* cells = out + size_t(mPadX) * 4;
  for (int x = 0; x < mWidth; ++x) {
    const Pix& p = row[x];
    const double a = double(p.alpha) * alphaScale;
    uint64_t* cell = cells + size_t(x) * 4;
    cell[0] = quantised(std::ldexp(a, mFractionBits));
    cell[1] = quantised(a * double(p.red) * scale);
    cell[2] = quantised(a * double(p.green) * scale);
    cell[3] = quantised(a * double(p.blue) * scale);
  }
  const uint64_t* first = cells;
  const uint64_t* last = cells + size_t(mWidth - 1) * 4;
  for (int k = 0; k < mPadX; ++k) {
    uint64_t* left = out + size_t(k) * 4;
    uint64_t* right = cells + size_t(mWidth + k) * 4;
    for (int c = 0; c < 4; ++c) {
      left[c] = mTransparentEdges ? 0 : first[c];
      right[c] = mTransparentEdges ? 0 : last[c];
    }
  }
}

void VariablePWBlur::BuildTables(int integrations, double extent) {
  const double bound = LargestValue() * extent;
  int exponent = 0;
  if (bound > 0.0) std::frexp(bound, &exponent);  // bound < 2^exponent
  // Table cells may wrap; only a query's final sum has to fit. A largest value of 1 over 2^30
  // cells gives exponent 31 and K = 30, so that sum is 2^60. Very large float values make K
  // negative, which ldexp accepts.
  mFractionBits = bound > 0.0 ? std::min(kMostFractionBits, 61 - exponent) : kMostFractionBits;

  const size_t values = size_t(mTableWidth) * 4;
  // Works in place, adding the same channel of the cell to the left, four values back; a second
  // pass sums the sums.
  auto integrateRow = [&](uint64_t* row) {
    for (int pass = 0; pass < integrations; ++pass)
      for (size_t k = 4; k < values; ++k) row[k] += row[k - 4];
  };
  // Each band first sums its rows (and, for two integrations, the running sums of its rows);
  // the bands' carries then follow in order, and each band writes its table rows once,
  // starting from its carry. Wrapping integers make the split invisible in the result.
  const int groups = std::max(1, std::min(mGroupCount, mTableHeight / 8));
  // Two table rows per band: its plain column sums, then the sums of its running sums. With a
  // single band they stay zero, which is the right carry for the top row.
  std::vector<uint64_t> sums(size_t(groups) * 2 * values, 0);
  auto sumOf = [&](int g) { return sums.data() + size_t(g) * 2 * values; };
  if (groups > 1) {
    RunBands(mTableHeight, groups, [&](int g, int first, int end) {
      std::vector<uint64_t> row(values);
      uint64_t* once = sumOf(g);
      uint64_t* twice = once + values;
      for (int i = first; i < end; ++i) {
        QuantizedTableRow(i, row.data());
        integrateRow(row.data());
        for (size_t k = 0; k < values; ++k) once[k] += row[k];
        if (integrations == 2)
          for (size_t k = 0; k < values; ++k) twice[k] += once[k];
      }
    });
    // Turn the bands' own sums into the carries into each band, first to last.
    std::vector<uint64_t> once(values, 0), twice(values, 0);
    for (int g = 0; g < groups; ++g) {
      uint64_t* ownOnce = sumOf(g);
      uint64_t* ownTwice = ownOnce + values;
      // This must repeat the band split of RunBands exactly, or the carry is multiplied by the
      // wrong row count.
      const uint64_t rows = uint64_t(long(mTableHeight) * (g + 1) / groups - long(mTableHeight) * g / groups);
      for (size_t k = 0; k < values; ++k) {
        const uint64_t o = ownOnce[k], t = ownTwice[k];
        ownOnce[k] = once[k];
        ownTwice[k] = twice[k];
        // Every row of the band adds the incoming once again, and this must use once before the
        // next line advances it. With a carry of 5 and rows 1 and 2, the running sums are 6 and 8;
        // their total 14 is 2 * 5 + 4.
        twice[k] += rows * once[k] + t;
        once[k] += o;
      }
    }
  }
  Progress(0.5);
  RunBands(mTableHeight, groups, [&](int g, int first, int end) {
    const uint64_t* carryOnce = sumOf(g);
    std::vector<uint64_t> running(carryOnce, carryOnce + values);
    // The first row of a band builds on its carry, later ones on the table row just written, so no
    // band waits for another. With one integration running merely holds that carry.
    const uint64_t* above = integrations == 2 ? carryOnce + values : running.data();
    for (int i = first; i < end; ++i) {
      uint64_t* row = mTable + Cell(i, 0);
      QuantizedTableRow(i, row);
      integrateRow(row);
      if (integrations == 2) {
        // running takes in this row before it is added, matching the order in which the first
        // sweep formed twice.
        for (size_t k = 0; k < values; ++k) row[k] = above[k] + (running[k] += row[k]);
      } else {
        for (size_t k = 0; k < values; ++k) row[k] += above[k];
      }
      above = row;
    }
  });
  Progress(1.0);
}

void VariablePWBlur::Progress(double fraction) const {
  if (mProgress) mProgress->progress(long(fraction * 1000.0), 1000, 0.0, 1.0);
}

PixFloat VariablePWBlur::getBlur(int x, int y, float rx, float ry) const {
  rx = std::min(rx, mHalfPadX);
  // Half the pad leaves room for the a + 1 and b + 1 queries: a pad of 5 limits the radius to 2.5,
  // so the largest query is 3. std::min passes a NaN first argument through to the tests below,
  // which must precede the int conversion.
  ry = std::min(ry, mHalfPadY);
  if (!(rx > 0.0f)) rx = 0.0f;  // negative and NaN radii count as 0
  if (!(ry > 0.0f)) ry = 0.0f;
  const int a = int(rx), b = int(ry);
  const double u = double(rx - float(a)), w = double(ry - float(b));
  const PixFloat b0 = getBlurInt(x, y, a, b), b1 = getBlurInt(x, y, a + 1, b), b2 = getBlurInt(x, y, a, b + 1);
  auto mix = [&](float c0, float c1, float c2) {
    // Radii 2.5 and 1.25 give u = 0.5 and w = 0.25, so b0, b1 and b2 weigh 0.625, 0.25 and 0.125.
    // Mixing premultiplied values keeps transparent pixels from tinting the colour.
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
  // One weight serves both axes, the mean of the two fractions: radii 2.5 and 1.25 give 0.375.
  // This takes two table queries where getBlur takes three.
  const double t = (double(rx - float(a)) + double(ry - float(b))) * 0.5;
  const PixFloat b0 = getBlurInt(x, y, a, b), b1 = getBlurInt(x, y, a + 1, b + 1);
  auto mix = [&](float c0, float c1) { return double(c0) + t * (double(c1) - double(c0)); };
  const double alpha = mix(b0.alpha, b1.alpha);
  // Written as a negated comparison so that a NaN alpha is transparent too, along with zero and
  // negative ones.
  if (!(alpha > 0.0)) return PixFloat::Transparent;
  return Unpremultiplied(alpha, mix(b0.red, b1.red), mix(b0.green, b1.green), mix(b0.blue, b1.blue));
}

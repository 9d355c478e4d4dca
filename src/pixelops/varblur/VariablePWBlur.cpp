#include "pixelops/varblur/VariablePWBlur.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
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
                               int transparentEdges, TableStorage* space)
    : mProgress(progress),
      mMaxRadiusX(std::max(maxRadiusX, 0)),
      mMaxRadiusY(std::max(maxRadiusY, 0)),
      mTransparentEdges(transparentEdges != 0),
      mSpace(space != nullptr ? space : &mOwnSpace) {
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

void VariablePWBlur::AllocateTables() {
  try {
    mTable = mSpace->Hold(Cell(mTableHeight, 0));
  } catch (const std::bad_alloc&) {
    throw kOutOfMemory;
  }
}

double VariablePWBlur::LargestValue() const {
  std::vector<double> most(size_t(mGroupCount), 0.0);
  std::vector<uint64_t> scratch(size_t(mGroupCount) * size_t(mWidth) * 4);
  const int groups = std::max(1, std::min(mGroupCount, mHeight));
  RunBands(mHeight, groups, [&](int g, int first, int end) {
    for (int y = first; y < end; ++y)
      QuantizedImageRow(y + mPadY, scratch.data() + size_t(g) * size_t(mWidth) * 4, &most[size_t(g)]);
  });
  return *std::max_element(most.begin(), most.end());
}

void VariablePWBlur::ChooseFractionBits(double most, double extent) {
  const double bound = most * extent;
  int exponent = 0, valueExponent = 0;
  if (bound > 0.0) std::frexp(bound, &exponent);  // bound < 2^exponent
  if (most > 0.0) std::frexp(most, &valueExponent);
  // Query sums stay below 2^61, single values below 2^50 (where the rounding below holds).
  mFractionBits = bound > 0.0 ? std::min({kMostFractionBits, 61 - exponent, 50 - valueExponent}) : kMostFractionBits;
  mUnit = std::ldexp(1.0, -mFractionBits);
}

bool VariablePWBlur::QuantizedImageRow(int ty, uint64_t* cells, double* most) const {
  const int y = ty - mPadY;
  if (mWidth == 0 || mHeight == 0 || (mTransparentEdges && (y < 0 || y >= mHeight))) return false;
  const Pix* row = reinterpret_cast<const Pix*>(mFirstRow + std::ptrdiff_t(std::clamp(y, 0, mHeight - 1)) * mRowBytes);
  const double white = 1.0 / double(kBuildWhiteLevel);
  const double alphaScale = std::ldexp(white, mFractionBits), colourScale = white;
  // Round to nearest through the double's mantissa: exact for magnitudes below 2^51, and
  // free of the conversion's range traps, so the loop vectorises.
  constexpr double kRound = 6755399441055744.0;  // 1.5 x 2^52
  constexpr uint64_t kRoundBits = 0x4338000000000000ull;
  auto quantised = [](double v) {
    const double shifted = v + kRound;
    uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    return std::isfinite(v) ? bits - kRoundBits : uint64_t(0);
  };
  double m = 0.0;
  for (int x = 0; x < mWidth; ++x) {
    const Pix& p = row[x];
    const double a = double(p.alpha) * alphaScale;  // alpha x 2^K
    const double values[4] = {a, a * double(p.red) * colourScale, a * double(p.green) * colourScale,
                              a * double(p.blue) * colourScale};
    uint64_t* cell = cells + size_t(x) * 4;
    for (int c = 0; c < 4; ++c) {
      cell[c] = quantised(values[c]);
      if (most != nullptr && std::isfinite(values[c])) m = std::max(m, std::fabs(values[c]));
    }
  }
  if (most != nullptr) *most = std::max(*most, std::ldexp(m, -mFractionBits));
  return true;
}

void VariablePWBlur::FillPads(uint64_t* row) const {
  const uint64_t* first = row + size_t(mPadX) * 4;
  const uint64_t* last = row + size_t(mPadX + mWidth - 1) * 4;
  for (int k = 0; k < mPadX; ++k) {
    uint64_t* left = row + size_t(k) * 4;
    uint64_t* right = row + size_t(mPadX + mWidth + k) * 4;
    for (int c = 0; c < 4; ++c) {
      left[c] = mTransparentEdges ? 0 : first[c];
      right[c] = mTransparentEdges ? 0 : last[c];
    }
  }
}

void VariablePWBlur::BuildTables(int integrations, double extent) {
  const size_t values = size_t(mTableWidth) * 4, imageValues = size_t(mWidth) * 4;
  auto integrateRow = [&](uint64_t* row) {
    for (int pass = 0; pass < integrations; ++pass)
      for (size_t k = 4; k < values; ++k) row[k] += row[k - 4];
  };
  // Integer pixels have a known largest value; float pixels are first assumed at most 1 and
  // measured while the bands are summed, then summed again should they exceed it.
  const double integerMost = double(std::numeric_limits<BuildTraits::Channel>::max()) / double(kBuildWhiteLevel);
  double assumed = BuildTraits::kIsInteger ? integerMost * integerMost : 1.0;

  // Each band first sums its rows (and, for two integrations, the sums of its running sums,
  // the rows weighted by how many rows of the band follow); the bands' carries then follow in
  // order, and each band writes its table rows once, from its carry. Integration is linear
  // and the integers wrap exactly, so the split leaves no trace in the tables.
  const int groups = std::max(1, std::min(mGroupCount, mTableHeight / 8));
  std::vector<uint64_t> sums(size_t(groups) * 2 * values, 0);
  auto sumOf = [&](int g) { return sums.data() + size_t(g) * 2 * values; };
  if (groups == 1) {
    if (!BuildTraits::kIsInteger) {
      ChooseFractionBits(1.0, extent);
      assumed = std::max(1.0, LargestValue());
    }
    ChooseFractionBits(assumed, extent);
  } else {
    std::vector<double> most(size_t(groups), 0.0);
    for (;;) {
      ChooseFractionBits(assumed, extent);
      std::fill(sums.begin(), sums.end(), uint64_t(0));
      std::fill(most.begin(), most.end(), 0.0);
      RunBands(mTableHeight, groups, [&](int g, int first, int end) {
        std::vector<uint64_t> row(imageValues);
        uint64_t* once = sumOf(g) + size_t(mPadX) * 4;
        uint64_t* twice = once + values;
        double* largest = BuildTraits::kIsInteger ? nullptr : &most[size_t(g)];
        for (int i = first; i < end; ++i) {
          if (!QuantizedImageRow(i, row.data(), largest)) continue;
          const uint64_t following = uint64_t(end - i);
          for (size_t k = 0; k < imageValues; ++k) once[k] += row[k];
          if (integrations == 2)
            for (size_t k = 0; k < imageValues; ++k) twice[k] += following * row[k];
        }
        FillPads(sumOf(g));
        integrateRow(sumOf(g));
        if (integrations == 2) {
          FillPads(sumOf(g) + values);
          integrateRow(sumOf(g) + values);
        }
      });
      const double measured = *std::max_element(most.begin(), most.end());
      if (measured <= assumed) break;
      assumed = measured;
    }
    // Turn the bands' own sums into the carries into each band, first to last.
    std::vector<uint64_t> once(values, 0), twice(values, 0);
    for (int g = 0; g < groups; ++g) {
      uint64_t* ownOnce = sumOf(g);
      uint64_t* ownTwice = ownOnce + values;
      const uint64_t rows = uint64_t(long(mTableHeight) * (g + 1) / groups - long(mTableHeight) * g / groups);
      for (size_t k = 0; k < values; ++k) {
        const uint64_t o = ownOnce[k], t = ownTwice[k];
        ownOnce[k] = once[k];
        ownTwice[k] = twice[k];
        twice[k] += rows * once[k] + t;
        once[k] += o;
      }
    }
  }
  Progress(0.5);
  RunBands(mTableHeight, groups, [&](int g, int first, int end) {
    const uint64_t* carryOnce = sumOf(g);
    std::vector<uint64_t> running(carryOnce, carryOnce + values);
    const uint64_t* above = integrations == 2 ? carryOnce + values : running.data();
    for (int i = first; i < end; ++i) {
      uint64_t* row = mTable + Cell(i, 0);
      if (QuantizedImageRow(i, row + size_t(mPadX) * 4, nullptr)) {
        FillPads(row);
      } else {
        std::fill(row, row + values, uint64_t(0));
      }
      // Along the row and onto the row above in one sweep.
      uint64_t once[4] = {0, 0, 0, 0}, twice[4] = {0, 0, 0, 0};
      if (integrations == 2) {
        for (size_t k = 0; k < values; k += 4)
          for (int c = 0; c < 4; ++c) {
            once[c] += row[k + c];
            twice[c] += once[c];
            running[k + c] += twice[c];
            row[k + c] = above[k + c] + running[k + c];
          }
      } else {
        for (size_t k = 0; k < values; k += 4)
          for (int c = 0; c < 4; ++c) {
            once[c] += row[k + c];
            row[k + c] = above[k + c] + once[c];
          }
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

void VariablePWBlur::PreciseStep(float rx, float ry, int& a, int& b, double& t) const {
  rx = std::min(rx, float(mPadX));
  ry = std::min(ry, float(mPadY));
  if (!(rx > 0.0f)) rx = 0.0f;
  if (!(ry > 0.0f)) ry = 0.0f;
  a = int(rx);
  b = int(ry);
  t = (double(rx - float(a)) + double(ry - float(b))) * 0.5;
}

PixFloat VariablePWBlur::getBlurPrecise(int x, int y, float rx, float ry) const {
  int a = 0, b = 0;
  double t = 0.0;
  PreciseStep(rx, ry, a, b, t);
  const PixFloat b0 = getBlurInt(x, y, a, b), b1 = getBlurInt(x, y, a + 1, b + 1);
  auto mix = [&](float c0, float c1) { return double(c0) + t * (double(c1) - double(c0)); };
  const double alpha = mix(b0.alpha, b1.alpha);
  if (!(alpha > 0.0)) return PixFloat::Transparent;
  return Unpremultiplied(alpha, mix(b0.red, b1.red), mix(b0.green, b1.green), mix(b0.blue, b1.blue));
}

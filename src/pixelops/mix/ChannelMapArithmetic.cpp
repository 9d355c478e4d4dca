/*
 * Reshapes weight maps in place, combines one map with another, and writes maps into worlds as
 * alpha or as grey. Arithmetic on fractions reads cells through CellFraction and puts them back
 * through ToCell or, for pixels, ChannelFraction::ToChannel. The integer builds round a cell to
 * steps of 1/1024, while the float build keeps the fraction. Loops that touch a world stay within
 * the area that both the map and the world have.
 */
#include <algorithm>
#include <cmath>

#include "pixelops/mix/ChannelFraction.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "pixelops/mix/ApplyChannelLine.h"
#include "platform/math/FastPow.h"
#include "platform/math/NumericUtilities.h"

namespace {

double CellFraction(MapCell v) { return double(v) / double(kMapCellFull); }

// Nothing is limited here, so the fraction must already lie within 0 .. 1 if the cell is to stay
// in range.
MapCell ToCell(double fraction) {
#if defined(KRV_BUILD_FLOAT)
  return MapCell(fraction);
#else
  return MapCell(std::lround(fraction * 1024.0));
#endif
}

double Limit01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

// Without a map the whole source is copied; with one, pixels outside the shared area keep what
// destination held.
void ChannelProcessMap::MaskPixMap(const ChannelProcessMap* map, const PixWorld& source,
                                   const PixWorld& destination) {
  if (map == nullptr) {
    source.CopyTo(destination);
    return;
  }
  if (!source.GetBaseAddress() || !destination.GetBaseAddress()) return;
  const int rows = std::min({map->mRows, int(source.GetHeight()), int(destination.GetHeight())});
  const int width = std::min({map->mColumns, int(source.GetWidth()), int(destination.GetWidth())});
  for (int y = 0; y < rows; ++y) {
    const Pix* s = source.Line(y).pixels;
    Pix* d = destination.Line(y).pixels;
    const MapCell* m = map->Row(y);
    for (int x = 0; x < width; ++x) {
      d[x] = s[x];
      d[x].alpha = ChannelFraction::ToChannel(CellFraction(m[x]) * ChannelFraction::Of(s[x].alpha));
    }
  }
}

void ChannelProcessMap::Scale(float factor, bool apply) {
  if (!apply || factor == 1.0f) return;
  if (factor == 0.0f) {
    std::fill(mCells.begin(), mCells.end(), kMapCellFull);
    return;
  }
  const double k = std::fabs(double(factor));
  for (MapCell& cell : mCells) {
    const double v = CellFraction(cell);
    double out;
    if (factor == -1.0f) out = 1 - v;
    else if (factor > 0) out = (1 - v) * k > 1 ? 0 : 1 - (1 - v) * k;
    else out = k * v > 1 ? 0 : 1 - k * v;
    cell = ToCell(out);
  }
}

void ChannelProcessMap::Invert() {
  for (MapCell& cell : mCells) cell = kMapCellFull - cell;
}

// The product goes into other and this map stays unchanged; in an integer build 512 times 512
// gives 256. Maps of different size are left alone.
void ChannelProcessMap::ScaleProcessMap(ChannelProcessMap* other) const {
  if (!other || other->mRows != mRows || other->mColumns != mColumns) return;
  for (size_t i = 0; i < mCells.size(); ++i)
    other->mCells[i] = ToCell(CellFraction(other->mCells[i]) * CellFraction(mCells[i]));
}

void ChannelProcessMap::ResizeProcessMaps(const ChannelProcessMap* small, ChannelProcessMap* big) {
  if (!small || !big || small->mRows <= 0 || small->mColumns <= 0) return;
  if (big->mColumns / small->mColumns != 2 || big->mRows / small->mRows != 2) return;
  const int h = small->mRows, w = small->mColumns;
  for (int j = 0; j < h; ++j) {
    const MapCell* s0 = small->Row(j);
    // The last row and column stand in for the neighbour past the edge: a single row 100, 200
    // becomes 100, 150, 200, 200.
    const MapCell* s1 = small->Row(std::min(j + 1, h - 1));
    MapCell* b0 = big->Row(2 * j);
    MapCell* b1 = big->Row(2 * j + 1);
    for (int k = 0; k < w; ++k) {
      const int k1 = std::min(k + 1, w - 1);
      b0[2 * k] = s0[k];
      b0[2 * k + 1] = (s0[k] + s0[k1]) / 2;
      b1[2 * k] = (s0[k] + s1[k]) / 2;
      b1[2 * k + 1] = (s0[k] + s0[k1] + s1[k] + s1[k1]) / 4;
    }
  }
}

void ChannelProcessMap::TranslateTo(const PixWorld& image, bool invert, const ChannelProcessMap* other) const {
  if (!image.GetBaseAddress()) return;
  const int rows = std::min(mRows, int(image.GetHeight())), width = std::min(mColumns, int(image.GetWidth()));
  const bool useOther = other && other->mRows >= rows && other->mColumns >= width;
  for (int y = 0; y < rows; ++y) {
    Pix* p = image.Line(y).pixels;
    for (int x = 0; x < width; ++x) {
      double g = CellFraction(Row(y)[x]);
      if (useOther) g = Limit01(g * CellFraction(other->Row(y)[x]));
      if (invert) g = Limit01(1 - g);
      const auto c = ChannelFraction::ToChannel(g);
      p[x].alpha = ChannelFraction::ToChannel(1.0);
      p[x].red = p[x].green = p[x].blue = c;
    }
  }
}

// The inset shifts the map against the image: with top 10, image row 0 reads map row 10. The
// -insetTop and -insetLeft limits keep a negative inset from indexing before the map, and mRows -
// insetTop ends the loop where the map does.
void ChannelProcessMap::SetAlpha(const PixWorld& image, const ShortRect& area, const ShortRect* inset) const {
  if (!image.GetBaseAddress()) return;
  const int insetTop = inset ? inset->top : 0, insetLeft = inset ? inset->left : 0;
  const int top = std::max<int>({area.top, 0, -insetTop});
  const int bottom = std::min<int>({area.bottom, int(image.GetHeight()), mRows - insetTop});
  const int left = std::max<int>({area.left, 0, -insetLeft});
  const int right = std::min<int>({area.right, int(image.GetWidth()), mColumns - insetLeft});
  for (int y = top; y < bottom; ++y) {
    Pix* p = image.Line(y).pixels;
    const MapCell* m = Row(y + insetTop) + insetLeft;
    for (int x = left; x < right; ++x) p[x].alpha = ChannelFraction::ToChannel(Limit01(CellFraction(m[x])));
  }
}

void ChannelProcessMap::SetAlphaWithInset(const PixWorld& image, const ShortRect& inset) const {
  SetAlpha(image, image.Box(), &inset);
}

// The float build stores just the two ends; the integer builds store one value per level, so low 0
// and high 100 put 50 at level 512.
void ChannelProcessMap::MakeMapToFloatTable(float low, float high) {
  mMapToFloat.assign(kLevels, 0.0f);
#if defined(KRV_BUILD_FLOAT)
  mMapToFloat[0] = low;
  mMapToFloat[1] = high;
#else
  for (int i = 0; i < kLevels; ++i) mMapToFloat[size_t(i)] = low + (high - low) * float(i) / 1024.0f;
#endif
}

void ChannelProcessMap::LevelsGamma(float low, float high, float gamma, const ShortRect& area) {
  if (std::fabs(gamma - 1.0f) < 0.0001f && std::fabs(low) < 0.0255f && std::fabs(high - 255.0f) < 0.0001f) return;
  // 1 / 0.01 is 100, so the fixed exponent continues the curve and keeps gamma 0 from dividing by
  // zero.
  const float exponent = gamma <= 0.01f ? 100.0f : 1.0f / gamma;
  const double lo = low / 255.0, hi = high / 255.0;
  const int top = std::max<int>(area.top, 0), bottom = std::min<int>(area.bottom, mRows);
  const int left = std::max<int>(area.left, 0), right = std::min<int>(area.right, mColumns);
  for (int y = top; y < bottom; ++y) {
    MapCell* cells = Row(y);
    for (int x = left; x < right; ++x) {
      const double v = CellFraction(cells[x]);
      double out;
      // Testing both ends first means hi - lo is positive whenever it divides; with low at or
      // above high the range becomes a step at lo. Low 51 and high 204 send 0.5 to 0.5, or to
      // about 0.71 with gamma 2.
      if (v <= lo) out = 0;
      else if (v >= hi) out = 1;
      else if (gamma == 1.0f) out = (v - lo) / (hi - lo);
      else out = FastPow(float((v - lo) / (hi - lo)), exponent);
      cells[x] = ToCell(out);
    }
  }
}

// other supplies a and this map supplies b, which matters for modes that treat the two
// differently. An amount of 256 gives the full combination; NaN or 0 changes nothing.
void ChannelProcessMap::ApplyChannelToProcessMap(const ChannelProcessMap* other, int mode, float amount,
                                                 const ShortRect& area) {
  if (other == nullptr || mode == 0 || amount == 0.0f || std::isnan(amount)) return;
  const int top = std::max<int>(area.top, 0), bottom = std::min<int>({area.bottom, mRows, other->mRows});
  const int left = std::max<int>(area.left, 0), right = std::min<int>({area.right, mColumns, other->mColumns});
  if (top >= bottom || left >= right) return;
  const int n = right - left;
  std::vector<MapCell> combined(size_t(n), MapCell(0));
#if !defined(KRV_BUILD_FLOAT)
  // Limiting before rounding keeps a huge amount inside int; 0.3 rounds to 0 and leaves the map as
  // it is.
  const int strength = int(std::lround(std::clamp(amount, -65536.0f, 65536.0f)));
  if (strength == 0) return;
#endif
  for (int y = top; y < bottom; ++y) {
    const MapCell* a = other->Row(y) + left;
    MapCell* b = Row(y) + left;
#if defined(KRV_BUILD_FLOAT)
    if (amount == 256.0f) {
      ApplyChannelLine(a, b, b, n, mode);
      continue;
    }
    ApplyChannelLine(a, b, combined.data(), n, mode);
    MixArrays256(b, combined.data(), b, n, amount / 256.0f);
#else
    for (int x = 0; x < n; ++x) {
      const double v = ApplyChannelValue(float(CellFraction(a[x])), float(CellFraction(b[x])), mode);
      combined[size_t(x)] = MapCell(std::clamp(std::lround(v * 1024.0), 0L, 1024L));
    }
    if (strength == 256) std::copy(combined.begin(), combined.end(), b);
    else MixArrays256(b, combined.data(), b, n, strength);
#endif
  }
}

namespace {

// The curve at v (0..1) sampled at v x count, linear between neighbouring entries, and v moved
// toward it by amount.
double CurvedValue(const float* curve, unsigned count, double v, double amount) {
  // With 256 entries v = 0.5 lands on entry 128; v = 1 gives position 256, where both indexes stop
  // at 255 and the last entry is used.
  const double position = v * double(count);
  const unsigned at = std::min(unsigned(position), count - 1), next = std::min(at + 1, count - 1);
  const double share = std::clamp(position - double(at), 0.0, 1.0);
  const double value = double(curve[at]) + (double(curve[next]) - double(curve[at])) * share;
  return v + (value - v) * amount;
}

}  // namespace

void ChannelProcessMap::ApplyCurve(const float* curve, unsigned count, float amount) {
  if (curve == nullptr || count == 0) return;
#if defined(KRV_BUILD_FLOAT)
  // Every depth reshapes the map: the float build computes each cell as the integer builds
  // compute each level.
  for (MapCell& cell : mCells) {
    const double v = std::isnan(cell) ? 0.0 : std::clamp(double(cell), 0.0, 1.0);
    const double curved = CurvedValue(curve, count, v, double(amount));
    cell = std::isnan(curved) ? 0.0f : float(std::clamp(curved, 0.0, 1.0));
  }
#else
  // One result per level is worked out first and the cells then look theirs up, so the curve is
  // evaluated kLevels times whatever the map's size.
  std::vector<MapCell> remap(kLevels);
  for (int i = 0; i < kLevels; ++i) {
    const double level = CurvedValue(curve, count, double(i) / 1024.0, double(amount)) * 1024.0;
    // The inner limit comes before lround so that a very large curve value cannot overflow long.
    remap[size_t(i)] = std::isnan(level) ? 0 : MapCell(std::clamp(std::lround(std::clamp(level, -1.0, 1025.0)), 0L, 1024L));
  }
  for (MapCell& cell : mCells) cell = remap[size_t(std::clamp<MapCell>(cell, 0, 1024))];
#endif
}

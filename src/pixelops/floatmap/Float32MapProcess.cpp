/*
 * Blurs, cuts out, weights and displays float maps. The general blur hands both maps to the
 * channel blur classes as buffers, while the five-tap blur does its two passes here. Operations on
 * two maps of different size work on the part both share, except the section cut, which fills its
 * whole map by repeating the source's edges. Display goes the other way, enlarging the map onto an
 * image's pixels.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "pixelops/channel/ChannelBlur.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "host/Host.h"

// Blurs, cut-outs, weighting and display of float maps.
namespace {

// The taps add up to 1, so a flat area keeps its value.
constexpr float kFiveTaps[5] = {0.0625f, 0.25f, 0.375f, 0.25f, 0.0625f};

// The stride is columns × sizeof(float), so this relies on the map's rows lying back to back. An
// empty map has no first row to point at and passes null.
ChannelBuffer<float> Wrap(const Float32Map& map) {
  return ChannelBuffer<float>(map.Columns(), map.Rows(), map.Rows() > 0 ? map.Row(0) : nullptr,
                              int(sizeof(float)) * map.Columns());
}

}  // namespace

// The radii are by-value copies, so widening them does not reach the caller. Two zero radii mean a
// plain copy.
void Float32Map::BlurMapToMap(float horizontal, float vertical, Host* host, Float32Map* destination,
                              float fullScale, bool box) {
  if (!destination) return;
  if (horizontal == 0.0f && vertical == 0.0f) {
    CopyTo(*destination);
    return;
  }
  mHost = host;
  WidenRadii(horizontal, vertical, host);
  ChannelBuffer<float> source = Wrap(*this), target = Wrap(*destination);
  // The limit is truncated and held in the int32 range: 255.9 gives 255. A NaN passes through the
  // clamp, so the next line tests for it before casting and uses 0.
  const double full = std::clamp<double>(std::trunc(double(fullScale)), INT32_MIN, INT32_MAX);
  target.SetLimits(fullScale == fullScale ? int32_t(full) : 0, 0);
  // The work buffer belongs to the blur object and goes with it, also on an exception.
  if (box) {
    ChannelBoxBlur<float> blur(nullptr, target, source, host);
    blur.blur(horizontal, vertical);
  } else {
    ChannelTriangleBlur<float> blur(nullptr, target, source, host);
    blur.blur(horizontal, vertical);
  }
}

// Changes the caller's radii in place. With a pixel aspect of 2 the horizontal radius is halved
// after the widening; an aspect of zero or less is ignored, which also avoids dividing by zero.
void Float32Map::WidenRadii(float& horizontal, float& vertical, Host* host) const {
  horizontal *= kRadiusWidening;
  vertical *= kRadiusWidening;
  if (host) {
    const float aspect = host->GetPixelAspect();
    if (aspect > 0.0f) horizontal /= aspect;
  }
  if (mField) vertical *= 0.5f;
}

// Blurs across into a temporary map, then down into the destination. This map is no longer read
// once the temporary is filled, so the destination may be this map itself.
void Float32Map::BlurFloatMap(Float32Map* destination) const {
  if (!destination || mRows <= 0 || mColumns <= 0) return;
  Float32Map across(mRows, mColumns, 0, mShift, mField, mSecond);
  for (int y = 0; y < mRows; ++y) {
    const float* in = Row(y);
    float* out = across.Row(y);
    for (int x = 0; x < mColumns; ++x) {
      float sum = 0.0f;
      for (int t = 0; t < 5; ++t) {
        const int k = x + t - 2;
        // Taps beyond the edge are dropped without rescaling the rest, so a flat row of 1 gives
        // 0.6875 in its first column.
        if (k >= 0 && k < mColumns) sum += kFiveTaps[t] * in[k];
      }
      out[x] = sum;
    }
  }
  // The second pass adds into the destination, so it must start at zero; cells outside the shared
  // part stay zero.
  destination->Set(0.0f);
  const int rows = std::min(mRows, destination->mRows), columns = std::min(mColumns, destination->mColumns);
  for (int y = 0; y < rows; ++y) {
    float* out = destination->Row(y);
    for (int t = 0; t < 5; ++t) {
      const int k = y + t - 2;
      if (k < 0 || k >= mRows) continue;
      const float* in = across.Row(k);
      for (int x = 0; x < columns; ++x) out[x] += kFiveTaps[t] * in[x];
    }
  }
}

// The section's size is this map's own; the rectangle's right and bottom only serve the test for
// lying outside the source.
void Float32Map::ExtractSection(const Float32Map* source, ShortRect rectangle) {
  if (!source || mRows <= 0 || mColumns <= 0) return;
  const int sourceRows = source->Rows(), sourceColumns = source->Columns();
  if (rectangle.bottom <= 0 || rectangle.right <= 0 || rectangle.left >= sourceColumns ||
      rectangle.top >= sourceRows || sourceRows <= 0 || sourceColumns <= 0) {
    Set(0.0f);
    return;
  }
  // Every map value comes from the source position under it, clamped into the source: the
  // rows and columns hanging over an edge repeat the edge.
  for (int y = 0; y < mRows; ++y) {
    const float* in = source->Row(std::clamp(rectangle.top + y, 0, sourceRows - 1));
    float* out = Row(y);
    // With left at -3, columns 0 to 3 all read source column 0.
    for (int x = 0; x < mColumns; ++x) out[x] = in[std::clamp(rectangle.left + x, 0, sourceColumns - 1)];
  }
}

// Works in place: a full cell keeps the value, a zero cell clears it, and values beyond the
// weights' size are unchanged.
void Float32Map::Scale(const ChannelProcessMap* weights) {
  if (!weights) return;
  const int rows = std::min(mRows, weights->Rows()), columns = std::min(mColumns, weights->Columns());
  constexpr float kPerCell = 1.0f / float(kMapCellFull);
  for (int y = 0; y < rows; ++y) {
    const MapCell* w = weights->Row(y);
    float* out = Row(y);
    for (int x = 0; x < columns; ++x) out[x] *= float(w[x]) * kPerCell;
  }
}

// One map value spans 2^shift pixels each way, with bilinear interpolation between values; pixels
// beyond the enlarged map are not written.
void Float32Map::TranslateTo(const PixWorld& image) const {
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels() || mRows <= 0 || mColumns <= 0) return;
  const unsigned shift = std::min(mShift, 16u);
  const long rows = std::min<long>(view.height, long(mRows) << shift);
  const long columns = std::min<long>(view.width, long(mColumns) << shift);
  using Channel = PixelTraits<Pix>::Channel;
  constexpr long kFull = BuildTraits::kWhiteLevel;
  const auto grey = [](float v, Pix& out) {
    const float limited = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN counts as 0
    // Integer builds truncate: at a white level of 255, 0.5 gives 127.
    const Channel c = BuildTraits::kIsInteger ? Channel(limited * float(kFull)) : Channel(limited);
    out.alpha = Channel(kFull);
    out.red = out.green = out.blue = c;
  };
  // Sampling position (whole part, fraction table index) of pixel i along an axis of n values.
  const auto sample = [&](long i, int n, long& low, long& high, int& fraction) {
    // The position is kept in 1/256 steps: pixel 5 at shift 2 gives 320, that is value 1 and
    // fraction 64, a quarter of the way to value 2.
    const long fixed = (i << 8) >> shift;
    low = fixed >> 8;
    fraction = int(fixed & 255);
    // The last value has no right or lower neighbour, so it is paired with itself.
    if (low >= n - 1) {
      low = high = n - 1;
    } else {
      high = low + 1;
    }
  };
  for (long y = 0; y < rows; ++y) {
    Pix* out = view.PixelRow<Pix>(y);
    if (shift == 0) {
      const float* in = Row(int(y));
      for (long x = 0; x < columns; ++x) grey(in[x], out[x]);
      continue;
    }
    long y0, y1;
    int fy;
    sample(y, mRows, y0, y1, fy);
    const float* r0 = Row(int(y0));
    const float* r1 = Row(int(y1));
    const float wy = mFraction[size_t(fy)], cy = mComplement[size_t(fy)];
    for (long x = 0; x < columns; ++x) {
      long x0, x1;
      int fx;
      sample(x, mColumns, x0, x1, fx);
      const float wx = mFraction[size_t(fx)], cx = mComplement[size_t(fx)];
      const float v = cy * cx * r0[x0] + cx * wy * r1[x0] + wy * wx * r1[x1] + wx * cy * r0[x1];
      grey(v, out[x]);
    }
  }
}

/*
 * Allocates a row-major array of floats and fills it from an image's channels or from a process
 * map. Every constructor goes through Init, which must run before any fill because the fills write
 * through the row pointers it builds. The channel fills hand the image to a renderer, and the
 * three Rows methods each do one band of rows through FillRows, which picks the pixel table and
 * the final form of the value. The Extract methods instead loop on the calling thread and apply a
 * scale.
 */
#include "pixelops/floatmap/Float32Map.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pixelops/channel/ChannelStorage.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/floatmap/Float32MapChannels.h"
#include "pixelops/floatmap/Float32MapMPRenderer.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "host/Host.h"

namespace {

// Maps beyond this many values are refused as out of memory.
constexpr int64_t kMaxValues = int64_t(1) << 31;

}  // namespace

// The host serves only for the alert and is not kept in mHost. Init's refusal of an oversized map
// is also a bad_alloc, so it is announced in the same way.
Float32Map::Float32Map(Host* host, int rows, int columns, int pad, unsigned shift, bool field, bool second) {
  try {
    Init(rows, columns, pad, shift, field, second);
  } catch (const std::bad_alloc&) {
    if (host) host->PostMemoryAlert();
    throw;
  }
}

Float32Map::Float32Map(int rows, int columns, int pad, unsigned shift, bool field, bool second) {
  Init(rows, columns, pad, shift, field, second);
}

Float32Map::Float32Map(Host* host, const ChannelProcessMap* map)
    : Float32Map(host, map ? map->Rows() : 0, map ? map->Columns() : 0, 0, 0, false, false) {
  // A null map has already produced a 0 by 0 array in the delegated constructor.
  if (!map) return;
  constexpr float kPerCell = 1.0f / float(kMapCellFull);
  for (int y = 0; y < mRows; ++y) {
    const MapCell* cells = map->Row(y);
    float* out = Row(y);
    for (int x = 0; x < mColumns; ++x) out[x] = float(cells[x]) * kPerCell;
  }
}

bool Float32Map::InitFor(const PixWorld& image, Float32MapChannel channel, bool thresholded, int pad,
                         bool normalised) {
  // The fills write every cell when the image has pixels and the channel is one of its form's:
  // the map is then left uncleared, which spares a whole pass over fresh memory.
  float probe = 0.0f;
  const auto form = normalised && !thresholded ? Float32MapChannels::kNormalised : Float32MapChannels::kPlain;
  // Value's answer depends on the channel and form alone, so one default pixel is enough to ask.
  // Channel 13 in the plain form is refused, for example: the fill will write nothing, and the map
  // has to be cleared to hold zeros.
  const bool filled = UprightPixels(image).HasPixels() && Float32MapChannels::Value(Pix{}, channel, form, probe);
  Init(int(std::max<long>(image.GetHeight(), 0)), int(std::max<long>(image.GetWidth(), 0)), 0, 0, false, false,
       !filled);
  // Set after Init, which was given a pad of 0 to keep the map at the image's size and stored that
  // 0 here.
  mPad = pad;
  return filled;
}

Float32Map::Float32Map(const PixWorld& image, Float32MapChannel channel, bool thresholded,
                       Float32MapThreshold threshold, int pad, bool normalised) {
  // A thresholded map ignores the normalised flag, here and in InitFor's choice of table; the two
  // choices must agree or uncleared cells could stay unwritten.
  InitFor(image, channel, thresholded, pad, normalised);
  if (thresholded)
    MakeChannelMapBinary(image, channel, threshold);
  else if (normalised)
    MakeChannelMapNormalized(image, channel);
  else
    MakeChannelMap(image, channel);
}

Float32Map::~Float32Map() = default;

void Float32Map::Init(int rows, int columns, int pad, unsigned shift, bool field, bool second, bool clear) {
  // The old storage is released before the new is requested, so the two are not held together.
  // mAllocated turns true only on the last line, so an exception leaves it false.
  mAllocated = false;
  mValues.reset();
  mValueCount = 0;
  mRowPointers.clear();
  // The sums are made in 64 bits so that a large pad cannot overflow an int, and negative sizes
  // become 0. Both sides are checked before they are multiplied.
  const int64_t r = std::max<int64_t>(int64_t(rows) + pad, 0), c = std::max<int64_t>(int64_t(columns) + pad, 0);
  // 65536 by 32768 is exactly 2^31 values and still passes; one more row is refused.
  if (r > INT32_MAX || c > INT32_MAX || r * c > kMaxValues) throw std::bad_alloc();
  mRows = int(r);
  mColumns = int(c);
  mPad = pad;
  mShift = shift;
  mShiftComplement = 8 - int(shift);
  mField = field;
  mSecond = second;
  mValues.reset(static_cast<float*>(AllocateChannelStorage(size_t(r * c) * sizeof(float), clear)));
  mValueCount = size_t(r * c);
  mRowPointers.resize(size_t(r));
  // Rows follow each other without gaps, which SweepBlurredChannelMap relies on when it treats
  // Row(0) as the base of the whole map.
  for (int64_t y = 0; y < r; ++y) mRowPointers[size_t(y)] = mValues.get() + y * c;
  // Just inside the far edge: 100 rows give 99.996, which truncates to row 99.
  mRowLimit = float(mRows) - 0.004f;
  mColumnLimit = float(mColumns) - 0.004f;
  // For an empty map these wrap to the largest unsigned value.
  mLastRow = unsigned(mRows - 1);
  mLastColumn = unsigned(mColumns - 1);
  // Weights for a position in 256ths: entry 64 holds 0.25 and 0.75.
  for (int i = 0; i < 256; ++i) {
    mFraction[size_t(i)] = float(i) / 256.0f;
    mComplement[size_t(i)] = 1.0f - float(i) / 256.0f;
  }
  mAllocated = true;
}

void Float32Map::CopyTo(Float32Map& destination) const {
  // memcpy must not be given overlapping ranges.
  if (&destination == this) return;
  const int rows = std::min(mRows, destination.mRows), columns = std::min(mColumns, destination.mColumns);
  for (int y = 0; y < rows; ++y) std::memcpy(destination.Row(y), Row(y), size_t(columns) * sizeof(float));
}

void Float32Map::Set(float value) { std::fill(mValues.get(), mValues.get() + mValueCount, value); }

void Float32Map::StorageRelease::operator()(float* values) const { FreeChannelStorage(values); }

float* Float32Map::PaddedMapLineStart(int row, int) const {
  // std::clamp needs its upper bound to be no lower than its lower one, which fails with no rows.
  if (mRows <= 0) return nullptr;
  return Row(std::clamp(row, 0, mRows - 1));
}

// ---- filling from an image ----

void Float32Map::FillRows(const ImageView& view, Float32MapChannel channel, int form,
                          Float32MapThreshold threshold, long first, long end) {
  if (!view.HasPixels()) return;
  first = std::max(first, 0L);
  end = std::min({end, long(mRows), view.height});
  const long columns = std::min<long>(mColumns, view.width);
  // The binary form reads the plain table, so the threshold is compared on the channel's own
  // scale.
  const auto table = form == kFillNormalised ? Float32MapChannels::kNormalised : Float32MapChannels::kPlain;
  for (long y = first; y < end; ++y) {
    const Pix* in = view.PixelRow<Pix>(y);
    float* out = Row(int(y));
    float v = 0.0f;
    for (long x = 0; x < columns; ++x) {
      // The refusal comes at the first pixel, before anything is written.
      if (!Float32MapChannels::Value(in[x], channel, table, v)) return;  // not in the table: rows untouched
      // In the binary form a value equal to the threshold gives 1, and a NaN gives 0 because the
      // comparison is false.
      if (form == kFillNormalised)
        out[x] = Float32MapChannels::Normalised(v);
      else if (form == kFillBinary)
        out[x] = float(threshold) <= v ? 1.0f : 0.0f;
      else
        out[x] = v;
    }
  }
}

void Float32Map::MakeChannelMapRows(const ImageView& view, Float32MapChannel channel, long first, long end) {
  FillRows(view, channel, kFillPlain, Float32MapThreshold{}, first, end);
}

void Float32Map::MakeChannelMapNormalizedRows(const ImageView& view, Float32MapChannel channel, long first,
                                              long end) {
  FillRows(view, channel, kFillNormalised, Float32MapThreshold{}, first, end);
}

void Float32Map::MakeChannelMapBinaryRows(const ImageView& view, Float32MapChannel channel,
                                          Float32MapThreshold threshold, long first, long end) {
  FillRows(view, channel, kFillBinary, threshold, first, end);
}

// The plain map runs in strips on the module's job queue.
void Float32Map::MakeChannelMap(const PixWorld& image, Float32MapChannel channel) {
  Float32MapMPRenderer renderer(nullptr, *this);
  renderer.RenderMakeChannelMap(image, channel);
}

// So does the normalised one: its rows do not depend on each other.
void Float32Map::MakeChannelMapNormalized(const PixWorld& image, Float32MapChannel channel) {
  Float32MapMPRenderer renderer(nullptr, *this);
  renderer.RenderMakeChannelMap(image, channel, true);
}

// And the thresholded one.
void Float32Map::MakeChannelMapBinary(const PixWorld& image, Float32MapChannel channel,
                                      Float32MapThreshold threshold) {
  Float32MapMPRenderer renderer(nullptr, *this);
  renderer.RenderMakeChannelMapBinary(image, channel, threshold);
}

// ---- extraction ----

void Float32Map::Extract(const PixWorld& image, float scale, const ShortRect* limit, Float32MapChannel channel) {
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels()) return;
  long top = 0, left = 0, bottom = mRows, right = mColumns;
  // Bottom and right are exclusive. Cells outside the limit keep what they held, and an inverted
  // rectangle writes nothing.
  if (limit) {
    top = std::max<long>(limit->top, 0);
    left = std::max<long>(limit->left, 0);
    bottom = std::min<long>(mRows, limit->bottom);
    right = std::min<long>(mColumns, limit->right);
  }
  bottom = std::min(bottom, view.height);
  right = std::min(right, view.width);
  for (long y = top; y < bottom; ++y) {
    const Pix* in = view.PixelRow<Pix>(y);
    float* out = Row(int(y));
    float v = 0.0f;
    for (long x = left; x < right; ++x) {
      // The answer can be ignored: the five callers pass only channels that the plain table has.
      Float32MapChannels::Value(in[x], channel, Float32MapChannels::kPlain, v);
      // With 8-bit pixels, red 51 and scale 2 give 51 / 255 × 2 = 0.4.
      out[x] = Float32MapChannels::Normalised(v) * scale;
    }
  }
}

void Float32Map::ExtractRed(const PixWorld& image, float scale, const ShortRect* limit) {
  Extract(image, scale, limit, kFloatMapRed);
}
void Float32Map::ExtractGreen(const PixWorld& image, float scale, const ShortRect* limit) {
  Extract(image, scale, limit, kFloatMapGreen);
}
void Float32Map::ExtractBlue(const PixWorld& image, float scale, const ShortRect* limit) {
  Extract(image, scale, limit, kFloatMapBlue);
}
// The luminance weights add up to 256, so a grey pixel keeps its level.
void Float32Map::ExtractLuma(const PixWorld& image, float scale, const ShortRect* limit) {
  Extract(image, scale, limit, kFloatMapLuminance);
}
void Float32Map::ExtractSaturation(const PixWorld& image, float scale, const ShortRect* limit) {
  Extract(image, scale, limit, kFloatMapSaturation);
}

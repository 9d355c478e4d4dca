/*
 * Keeps the matte's cells together with the per-row record of which columns were written, and
 * hands larger jobs out as strips. The constructor allocates everything and points the row table
 * into the cell block, and Row() relies on that table from then on. Set with a position, SetRow
 * and Fill also update the in-use flags and spans, while the other writers change values only.
 * RunStrips starts a pass, and RenderStrip picks the method for its kind.
 */
#include "pixelops/processmap/ProcessMap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pixelops/boost/Boost.h"
#include "platform/streams/LException.h"
#include "platform/streams/StreamErrors.h"

ProcessMap::ProcessMap(int rows, int columns, bool halfVertical, bool full, ProcessMapDataType type,
                       CellStart cells)
    : SimpleMPRenderer(std::max(columns, 0), std::max(rows, 0), nullptr, false, nullptr, nullptr),
      mDataType(type),
      mHalfVertical(halfVertical),
      mFull(full) {
  AllocateMapMem(std::max(rows, 0), std::max(columns, 0), cells);
  mAllocated = true;
  // The pointers stay valid only while mCells keeps this block, so the table has to be filled
  // after every allocation.
  for (int r = 0; r < mRows; ++r) mRowTable[size_t(r)] = mCells.data() + size_t(r) * size_t(mColumns);
  // Without full, each row starts unused with the empty span [0, 0), and a pass that follows the
  // spans writes nothing there.
  if (full) {
    std::fill(mActive.begin(), mActive.end(), uint8_t(1));
    std::fill(mSpanEnd.begin(), mSpanEnd.end(), mColumns);
  }
}

ProcessMap::~ProcessMap() { CleanUp(); }

// Both counts must already be non-negative, since the casts to size_t would turn a negative one
// into a huge size.
bool ProcessMap::AllocateMapMem(int rows, int columns, CellStart cells) {
  CleanUp();
  mRows = rows, mColumns = columns;
  mLastRow = rows - 1, mLastColumn = columns - 1;
  try {
    // Elements are made without a value, so the allocator's construct leaves unwritten cells as
    // the heap gave them.
    mCells = MapCells<MapCell>(size_t(rows) * size_t(columns), MapCellAllocator<MapCell>(cells));
    mSpanFirst.assign(size_t(rows), 0);
    mActive.assign(size_t(rows), 0);
    mSpanEnd.assign(size_t(rows), 0);
    mRowTable.assign(size_t(rows), nullptr);
  } catch (const std::bad_alloc&) {
    CleanUp();
    throw LException(kMemFullErr);
  }
  return true;
}

void ProcessMap::CleanUp() {
  // Swapping with an empty temporary gives the memory back, where clear() would keep the capacity.
  // The row and column counts stay, so Row() must not be used until the storage is allocated
  // again.
  MapCells<MapCell>().swap(mCells);
  std::vector<uint8_t>().swap(mActive);
  std::vector<int32_t>().swap(mSpanFirst);
  std::vector<int32_t>().swap(mSpanEnd);
  std::vector<MapCell*>().swap(mRowTable);
  for (std::unique_ptr<Boost>& boost : mBoosts) boost.reset();
}

long ProcessMap::GetWhiteLevel() const {
#if defined(KRV_BUILD_FLOAT)
  return 1;
#else
  return kMapCellFull;
#endif
}

void ProcessMap::Set(int y, int x, MapCell v) {
  if (y < 0 || y >= mRows || x < 0 || x >= mColumns) return;
  Row(y)[x] = v;
  // The first write replaces the span, because widening the initial [0, 0) would pull its start to
  // 0. Writing x = 7 gives [7, 8), and x = 3 after it gives [3, 8), with columns 4 to 6 inside
  // though not written.
  if (!mActive[size_t(y)]) {
    mActive[size_t(y)] = 1;
    mSpanFirst[size_t(y)] = x;
    mSpanEnd[size_t(y)] = x + 1;
    return;
  }
  mSpanFirst[size_t(y)] = std::min(mSpanFirst[size_t(y)], x);
  mSpanEnd[size_t(y)] = std::max(mSpanEnd[size_t(y)], x + 1);
}

void ProcessMap::Fill(MapCell v) {
  Set(v);
  std::fill(mActive.begin(), mActive.end(), uint8_t(1));
  std::fill(mSpanFirst.begin(), mSpanFirst.end(), 0);
  std::fill(mSpanEnd.begin(), mSpanEnd.end(), mColumns);
}

void ProcessMap::Set(MapCell v) {
  if (v == MapCell(0)) {
    if (!mCells.empty()) std::memset(mCells.data(), 0, mCells.size() * sizeof(MapCell));
  } else {
    std::fill(mCells.begin(), mCells.end(), v);
  }
}

void ProcessMap::SetLine(MapCell v, int row) { SetLine(v, row, 0, mColumns); }

void ProcessMap::SetLine(MapCell v, int row, int from, int to) {
  // A bad row throws here, while bad columns are only clipped: from -5 to 3 clears or sets columns
  // 0 to 2.
  if (row < 0 || row >= mRows) throw LException(kProcessMapSizeErr);
  from = std::max(from, 0), to = std::min(to, mColumns);
  if (to <= from) return;
  MapCell* cells = Row(row);
  if (v == MapCell(0)) std::memset(cells + from, 0, size_t(to - from) * sizeof(MapCell));
  else std::fill(cells + from, cells + to, v);
}

void ProcessMap::ClearLine(int row) { SetLine(MapCell(0), row, 0, mColumns); }
void ProcessMap::ClearLine(int row, int from, int to) { SetLine(MapCell(0), row, from, to); }

void ProcessMap::SetRow(int y, const MapCell* values, int count) {
  count = std::min(count, mColumns);
  if (y < 0 || y >= mRows || count <= 0) return;
  std::copy(values, values + count, Row(y));
  const size_t r = size_t(y);
  mSpanFirst[r] = mActive[r] ? std::min(mSpanFirst[r], 0) : 0;
  // A row in use with span [7, 9) that receives 4 values ends up with [0, 9).
  mSpanEnd[r] = mActive[r] ? std::max(mSpanEnd[r], count) : count;
  // The flags are whole bytes, so tasks writing different rows never touch the same element.
  mActive[r] = 1;
}

// Spans and flags of other are not copied. It must be a different map, as std::copy does not allow
// the target to start inside the source range.
void ProcessMap::CopyTo(ProcessMap& other) const {
  if (other.mRows < mRows || other.mColumns < mColumns) throw LException(kProcessMapSizeErr);
  for (int r = 0; r < mRows; ++r) std::copy(Row(r), Row(r) + mColumns, other.Row(r));
}

// Pass another map as out: in place, a border value just written would count as a non-zero
// neighbour of the next cell and spread.
void ProcessMap::CreateBorder(ProcessMap* out, int value) const {
  if (mRows <= 2 || mColumns <= 2) return;
  if (!out || out->mRows < mRows || out->mColumns < mColumns) throw LException(kProcessMapSizeErr);
  const MapCell border = MapCell(value);
  for (int r = 0; r < mRows; ++r) {
    // The missing neighbour rows and columns at the edges are mirrored.
    const MapCell* above = Row(r == 0 ? 1 : r - 1);
    const MapCell* row = Row(r);
    const MapCell* below = Row(r == mLastRow ? r - 1 : r + 1);
    MapCell* o = out->Row(r);
    for (int c = 0; c < mColumns; ++c) {
      if (row[c] != MapCell(0)) {
        o[c] = row[c];
        continue;
      }
      const int left = c == 0 ? 1 : c - 1, right = c == mLastColumn ? c - 1 : c + 1;
      // Diagonal neighbours count too, so a lone non-zero value gets a ring of eight.
      const bool touches = row[left] != 0 || row[right] != 0 || above[left] != 0 || above[c] != 0 ||
                           above[right] != 0 || below[left] != 0 || below[c] != 0 || below[right] != 0;
      if (touches) o[c] = border;
    }
  }
}

void ProcessMap::FillInBinary() {
  for (int r = 1; r + 1 < mRows; ++r) {
    const MapCell* above = Row(r - 1);
    MapCell* row = Row(r);
    const MapCell* below = Row(r + 1);
    for (int c = 1; c + 1 < mColumns; ++c) {
      if (row[c] != MapCell(0)) continue;
      // Filled cells count at once for those after them. In a row 1 0 0 1 whose second cell has
      // non-zero values above and below, that cell is filled first, and then the third one lies
      // between two non-zero values.
      if ((row[c - 1] != 0 && row[c + 1] != 0) || (above[c] != 0 && below[c] != 0)) row[c] = MapCell(1);
    }
  }
}

void MixValuesWithThreshold(int32_t* values, const int32_t* reference, int32_t threshold, int count) {
  // The sums are taken in 64 bits so that values near the int32 limits do not overflow. With
  // reference 500 and threshold 100, 350 becomes 400, 650 becomes 600 and 450 stays.
  const int64_t t = threshold;
  for (int i = 0; i < count; ++i) {
    const int64_t v = values[i], r = reference[i];
    if (v + t < r) values[i] = int32_t(r - t);
    else if (r < v - t) values[i] = int32_t(r + t);
  }
}

void ProcessMap::MixWithThreshold(const ProcessMap& other, int32_t threshold) {
#if defined(KRV_BUILD_FLOAT)
  (void)other, (void)threshold;
#else
  const int rows = std::min(mRows, other.mRows), width = std::min(mColumns, other.mColumns);
  for (int y = 0; y < rows; ++y) MixValuesWithThreshold(Row(y), other.Row(y), threshold, width);
#endif
}

void ProcessMap::RunStrips(uint32_t kind) {
  if (mRows <= 0 || mColumns <= 0) return;
  SimpleRenderProcess process(mHost, this);
  process.Process(kind, kStyleStrip);
}

void ProcessMap::RenderStrip(LongRect& strip, uint32_t kind, SimpleRenderLineSequence*) {
  switch (kind) {
    case kCompositeColorStrip: CompositeColorOverStrip(strip); break;
    case kSubSampleHorizontalStrip: FilterAndSubSampleHMpStrip(strip); break;
    case kSubSampleVerticalStrip: FilterAndSubSampleVMpStrip(strip); break;
    case kChannelExtractStrip: MakeChannelMapBasicMpStrip(strip); break;
    default: break;
  }
}


#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/BuildPixel.h"
#include "image/XIImage.h"
#include "pixelops/processmap/MapCells.h"
#include "image/render/SimpleMPRenderer.h"
#include "platform/math/Geometry.h"

class Boost;
class Host;
class PixWorld;

// One value of a matte: a float 0..1 in the float build, a level 0..1024 in the integer
// builds.
#if defined(KRV_BUILD_FLOAT)
using MapCell = float;
inline constexpr MapCell kMapCellFull = 1.0f;
#else
using MapCell = int32_t;
inline constexpr MapCell kMapCellFull = 1024;
#endif

// What a map's values stand for. Every map is made with kProcessMapValues; the map stores
// whatever it is given and nothing reads it back but DataType.
using ProcessMapDataType = int32_t;
inline constexpr ProcessMapDataType kProcessMapValues = 2;

// Thrown when a caller hands a map or image too small for the operation.
inline constexpr int kProcessMapSizeErr = 512;

// Each value limited to within threshold of its reference: below r - t it becomes r - t,
// above r + t it becomes r + t.
void MixValuesWithThreshold(int32_t* values, const int32_t* reference, int32_t threshold, int count);

// The one-channel matte under every weight map and shadow: rows x columns values in one
// block, with a row table, a per-row span [first, end) of the columns a producer filled, and
// an in-use flag per row. It is a strip renderer (passes over groups of rows on the worker
// tasks) and an image (one 32-bit channel) at the same time.
class ProcessMap : public SimpleMPRenderer, public XIImage {
 public:
  // Strip kinds of RenderStrip.
  static constexpr uint32_t kCompositeColorStrip = 2;
  static constexpr uint32_t kSubSampleHorizontalStrip = 3;
  static constexpr uint32_t kSubSampleVerticalStrip = 4;
  static constexpr uint32_t kChannelExtractStrip = 5;
  // Blur radii are widened by this factor, the horizontal one divided by the pixel aspect.
  static constexpr float kRadiusWidening = 1.54f;

  // With full every row is in use and spans every column. Values start at 0, or unwritten
  // for a maker that writes every one (CellStart). A negative row or column count makes an
  // empty map. Throws LException (-108) without memory.
  ProcessMap(int rows, int columns, bool halfVertical, bool full, ProcessMapDataType type = kProcessMapValues,
             CellStart cells = CellStart::kZeroed);
  ~ProcessMap() override;
  ProcessMap(const ProcessMap&) = delete;
  ProcessMap& operator=(const ProcessMap&) = delete;

  int Rows() const { return mRows; }
  int Columns() const { return mColumns; }
  bool HalfVertical() const { return mHalfVertical; }
  bool IsFull() const { return mFull; }
  ProcessMapDataType DataType() const { return mDataType; }
  MapCell* Row(int y) { return mRowTable[size_t(y)]; }
  const MapCell* Row(int y) const { return mRowTable[size_t(y)]; }
  bool RowActive(int y) const { return mActive[size_t(y)] != 0; }
  int RowFirst(int y) const { return mSpanFirst[size_t(y)]; }
  int RowEnd(int y) const { return mSpanEnd[size_t(y)]; }

  // Writes v at (y, x) (ignored outside the map) and marks the row in use, widening its span
  // to include x.
  void Set(int y, int x, MapCell v);
  // Writes values[0 .. count-1] at (y, 0 ..), as Set on each (columns beyond the map are
  // dropped). Rows are independent: different rows may be written at once.
  void SetRow(int y, const MapCell* values, int count);
  // Every value set to v; every row in use and full width.
  void Fill(MapCell v);

  // Every value becomes v (the spans stay as they are).
  void Set(MapCell v);
  void SetLine(MapCell v, int row);
  // Values from .. to - 1 of the row; nothing when to <= from. Columns are limited to the map.
  void SetLine(MapCell v, int row, int from, int to);
  void ClearLine(int row);
  void ClearLine(int row, int from, int to);
  // Every row into the same row of other, which must have at least as many rows and columns
  // (else kProcessMapSizeErr).
  void CopyTo(ProcessMap& other) const;
  // A one-value outline around the non-zero area written into out (at least this map's size,
  // else kProcessMapSizeErr): non-zero values are copied, zeros touching them become value,
  // other zeros leave out as it was. Maps of 2 rows or columns or fewer are left alone.
  void CreateBorder(ProcessMap* out, int value) const;
  // Closes one-value gaps inside the outermost rows and columns, in place.
  void FillInBinary();
  // Integer builds: every value limited to within threshold of the other map's value (on the
  // rows and columns both maps have). The float build leaves the map as it is.
  void MixWithThreshold(const ProcessMap& other, int32_t threshold);

  // Triangle blur into out (this map or one of the same size, else kProcessMapSizeErr) with
  // radii h x 1.54 / pixel aspect and v x 1.54 (halved on a half-vertical map); both 0 copy.
  // The integer builds limit their passes to whiteLevel.
  void BlurMapToMap(float h, float v, Host* host, ProcessMap* out, float whiteLevel);
  // BlurMapToMap in place with one radius; nothing for radius 0 or skip.
  void BlurMap(float radius, Host* host, bool skip, float whiteLevel);

  // Channel extraction (strip kind 5): the settings the pass reads. channel as in the
  // channel table (0 red .. 13 average x alpha); blank writes 0 over each span; offset
  // (horizontal, vertical) moves the written span (null: none). The source is not owned.
  void SetChannelExtraction(const PixWorld* source, int32_t channel, bool invert, int32_t blank,
                            const LongPoint* offset);
  // The subsampling passes (kinds 3 and 4) read this map and write this destination, of half
  // the width (kind 3) or half the height (kind 4).
  void SetSubSampleDestination(ProcessMap* destination) { mSubSampleDestination = destination; }
  // Runs one strip kind over every row, on the worker tasks when there are some.
  void RunStrips(uint32_t kind);

  void RenderStrip(LongRect& strip, uint32_t kind, SimpleRenderLineSequence* job) override;
  virtual void MakeChannelMapBasicMpStrip(LongRect& strip);
  virtual void FilterAndSubSampleHMpStrip(LongRect& strip);
  virtual void FilterAndSubSampleVMpStrip(LongRect& strip);
  // Colour compositing (strip kind 2): colour laid over the destination with each map value
  // as its strength. With modeFlag clear a plain mix scaled by an opacity below full, the
  // second map (may be null) only gating; with it set the apply mode's result (destination on
  // top), mixed toward the colour by modeMix, with the strength scaled by the second map and
  // the opacity and limited to full. Opacity and mode mix are fractions in the float build;
  // the integer builds take the opacity in 4096ths and the mode mix in 256ths. A boost mode's
  // object is made here, on the calling thread. destination and second are not owned and must
  // hold at least the map's rows and columns (else kProcessMapSizeErr).
  void SetCompositeColor(const PixWorld* destination, const ProcessMap* second, float opacity, const Pix& colour,
                         int32_t applyMode, bool modeFlag, float modeMix);
  // Runs the composite over every row.
  void CompositeColorOver();
  virtual void CompositeColorOverStrip(LongRect& strip);

  bool IsReadOnly() const override { return false; }
  long GetWidth() const override { return mColumns; }
  long GetHeight() const override { return mRows; }
  long GetRowBytes() const override { return long(mColumns) * long(sizeof(MapCell)); }
  void* GetBaseAddress() const override { return mRows > 0 && mColumns > 0 ? (void*)mCells.data() : nullptr; }
  long GetColorSpace() const override { return 1; }
  long GetBitDepth() const override { return 32; }
  long GetWhiteLevel() const override;
  bool IsBottomUp() const override { return false; }
  void* GetNative() const override { return nullptr; }

 protected:
  // Sizes the storage (rows x columns x 4 bytes, computed in size_t), zeroed or unwritten;
  // throws LException(-108) when it cannot be had.
  bool AllocateMapMem(int rows, int columns, CellStart cells);
  void CleanUp();

  int mRows = 0;
  int mColumns = 0;
  int mLastRow = -1;
  int mLastColumn = -1;
  MapCells<MapCell> mCells;
  std::vector<uint8_t> mActive;
  std::vector<int32_t> mSpanFirst;
  std::vector<int32_t> mSpanEnd;
  std::vector<MapCell*> mRowTable;
  ProcessMapDataType mDataType;
  bool mHalfVertical;
  bool mAllocated = false;
  bool mFull;

 private:
  const PixWorld* mExtractSource = nullptr;
  int32_t mExtractChannel = 0;
  bool mExtractInvert = false;
  int32_t mExtractBlank = 0;
  const LongPoint* mExtractOffset = nullptr;
  ProcessMap* mSubSampleDestination = nullptr;

  // The composite settings of kind 2.
  void CheckCompositeSizes() const;
  const PixWorld* mCompositeDestination = nullptr;
  const ProcessMap* mCompositeSecond = nullptr;
  float mCompositeOpacity = 0.0f;
  Pix mCompositeColour{};
  int32_t mApplyMode = 0;
  bool mModeFlag = false;
  float mModeMix = 0.0f;
  // Modes 29 to 33, made on first use and shared by every strip.
  std::unique_ptr<Boost> mBoosts[5];
};

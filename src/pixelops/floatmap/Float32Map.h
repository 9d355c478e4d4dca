#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"

class ChannelProcessMap;
class Host;
class PixWorld;
struct ImageView;

// What a channel map takes from a pixel (A, R, G, B). 7 to 12 are weighted by alpha (the
// value itself at full alpha, 0 at none, else value × alpha).
enum Float32MapChannel : int32_t {
  kFloatMapRed = 0,
  kFloatMapGreen = 1,
  kFloatMapBlue = 2,
  kFloatMapAlpha = 3,
  kFloatMapLuminance = 4,   // (77 R + 150 G + 29 B) / 256
  kFloatMapSaturation = 5,  // HLS saturation
  kFloatMapHue = 6,         // a fraction of a turn
  kFloatMapRedByAlpha = 7,
  kFloatMapGreenByAlpha = 8,
  kFloatMapBlueByAlpha = 9,
  kFloatMapLuminanceByAlpha = 10,
  kFloatMapAverageByAlpha = 11,
  kFloatMapLightnessByAlpha = 12,
  kFloatMapPerceivedByAlpha = 13,  // normalised maps only: 0.3038961 R + 0.5298701 G + 0.1662338 B
};

// A threshold on the channel's own scale: a float, or the integer builds' channel value.
using Float32MapThreshold = PixelTraits<Pix>::Channel;

// The least and greatest alpha of one image row; not known where the row was not read or
// held a NaN alpha.
struct Float32MapRowAlpha {
  float low = 0.0f;
  float high = 0.0f;
  bool known = false;
};

// How a map made from an image is blurred into itself: BlurMapToMap's arguments.
struct Float32MapBlur {
  float horizontal = 0.0f;
  float vertical = 0.0f;
  Host* host = nullptr;
  float fullScale = 1.0f;
  bool box = false;
  // One entry per image row, set for the rows a blurring sweep reads (their pixels are then in
  // the cache): a caller that needs the source's alpha later can skip what the range decides.
  Float32MapRowAlpha* rowAlpha = nullptr;
};

// A plain rows × columns array of floats (height, flow, bump or gradient maps; the motion
// tracker's search areas), row-major. Maps made from an image hold the channel on its own
// scale (0 .. 1, 255 or 32768) unless normalised. Operations between maps work on the part
// both maps have.
class Float32Map {
 public:
  // BlurMapToMap's radii are this many times the ones it is given.
  static constexpr float kRadiusWidening = 1.54f;

  // rows + pad by columns + pad, cleared. The host's form posts its out-of-memory alert
  // before the allocator's exception passes on.
  Float32Map(Host* host, int rows, int columns, int pad, unsigned shift, bool field, bool second);
  Float32Map(int rows, int columns, int pad, unsigned shift, bool field, bool second);
  // The process map's cells (the integer builds' levels as fractions of 1024).
  Float32Map(Host* host, const ChannelProcessMap* map);
  // The image's height by width (the pad is only recorded), filled by MakeChannelMapBinary
  // when thresholded, else MakeChannelMapNormalized when normalised, else MakeChannelMap.
  Float32Map(const PixWorld& image, Float32MapChannel channel, bool thresholded, Float32MapThreshold threshold,
             int pad, bool normalised);
  // The map of the constructor above (not thresholded) then BlurMapToMap(blur.horizontal,
  // blur.vertical, blur.host, this, blur.fullScale, blur.box), with the same values. Where the
  // blur sweeps its rows through a ring, the channel values are made inside its pass across
  // (on the job queue), so the unblurred map is never stored.
  Float32Map(const PixWorld& image, Float32MapChannel channel, int pad, bool normalised, const Float32MapBlur& blur);
  ~Float32Map();
  Float32Map(const Float32Map&) = delete;
  Float32Map& operator=(const Float32Map&) = delete;

  // clear false leaves the cells unwritten, for a caller that writes every one.
  void Init(int rows, int columns, int pad, unsigned shift, bool field, bool second, bool clear = true);

  int Rows() const { return mRows; }
  int Columns() const { return mColumns; }
  int Pad() const { return mPad; }
  unsigned Shift() const { return mShift; }
  bool IsAllocated() const { return mAllocated; }
  bool FieldFlag() const { return mField; }
  float RowLimit() const { return mRowLimit; }
  float ColumnLimit() const { return mColumnLimit; }
  Host* GetHost() const { return mHost; }
  float* Row(int y) const { return mRowPointers[std::size_t(y)]; }
  float& At(int y, int x) const { return mRowPointers[std::size_t(y)][x]; }
  const std::array<float, 256>& FractionTable() const { return mFraction; }
  const std::array<float, 256>& ComplementTable() const { return mComplement; }

  // Every row into the destination, over the rows and columns both have.
  void CopyTo(Float32Map& destination) const;
  void Set(float value);
  // The row clamped to 0 .. rows-1 (null for an empty map); the column is not used.
  float* PaddedMapLineStart(int row, int column) const;

  // Filling from an image (its display rows; the part the map and the image share).
  void MakeChannelMap(const PixWorld& image, Float32MapChannel channel);
  void MakeChannelMapNormalized(const PixWorld& image, Float32MapChannel channel);
  // 1 where threshold <= the channel value, else 0.
  void MakeChannelMapBinary(const PixWorld& image, Float32MapChannel channel, Float32MapThreshold threshold);
  // Rows first .. end-1 of the plain channel map from the image's upright view (the strips of
  // MakeChannelMap); rows and columns outside the image or the map are skipped.
  void MakeChannelMapRows(const ImageView& view, Float32MapChannel channel, long first, long end);
  // The same rows of the normalised map (the strips of MakeChannelMapNormalized).
  void MakeChannelMapNormalizedRows(const ImageView& view, Float32MapChannel channel, long first, long end);
  // The same rows of the thresholded map (the strips of MakeChannelMapBinary).
  void MakeChannelMapBinaryRows(const ImageView& view, Float32MapChannel channel, Float32MapThreshold threshold,
                                long first, long end);
  // value = channel (as a fraction of full) × scale; with a limit only its rows and columns.
  void ExtractRed(const PixWorld& image, float scale, const ShortRect* limit);
  void ExtractGreen(const PixWorld& image, float scale, const ShortRect* limit);
  void ExtractBlue(const PixWorld& image, float scale, const ShortRect* limit);
  void ExtractLuma(const PixWorld& image, float scale, const ShortRect* limit);
  void ExtractSaturation(const PixWorld& image, float scale, const ShortRect* limit);

  // Box or triangle blur into the destination (which may be this map): radii × 1.54, the
  // horizontal one divided by the host's pixel aspect, the vertical one halved for fields;
  // both 0 copies. On the host's job queue when it has one.
  void BlurMapToMap(float horizontal, float vertical, Host* host, Float32Map* destination, float fullScale,
                    bool box);
  // The five taps (1, 4, 6, 4, 1) / 16 across and then down. Taps past the edges are dropped
  // without renormalising: edge values keep 0.6875 of their weight.
  void BlurFloatMap(Float32Map* destination) const;
  // The part of the source under the rectangle, edges repeated; a rectangle wholly off the
  // source's top-left (bottom or right <= 0) or beyond its far sides clears the map.
  void ExtractSection(const Float32Map* source, ShortRect rectangle);
  // Every value × the weight at the same row and column.
  void Scale(const ChannelProcessMap* weights);
  // The map as opaque grey limited to 0 .. full, enlarged 2^shift times by bilinear sampling.
  void TranslateTo(const PixWorld& image) const;

 private:
  enum FillForm { kFillPlain, kFillNormalised, kFillBinary };
  // Sized to the image; answers whether the image's pixels will fill every cell (the cells
  // are then left uncleared).
  bool InitFor(const PixWorld& image, Float32MapChannel channel, bool thresholded, int pad, bool normalised);
  // The radii BlurMapToMap blurs with.
  void WidenRadii(float& horizontal, float& vertical, Host* host) const;
  // The blurred channel map in one sweep; false, with nothing written, where the sweep does
  // not apply.
  bool SweepBlurredChannelMap(const PixWorld& image, Float32MapChannel channel, bool normalised,
                              const Float32MapBlur& blur);
  void FillRows(const ImageView& view, Float32MapChannel channel, int form, Float32MapThreshold threshold,
                long first, long end);
  void Extract(const PixWorld& image, float scale, const ShortRect* limit, Float32MapChannel channel);

  int mRows = 0;
  int mColumns = 0;
  struct StorageRelease {
    void operator()(float* values) const;
  };
  std::unique_ptr<float[], StorageRelease> mValues;
  size_t mValueCount = 0;
  int mPad = 0;
  float mRowLimit = 0.0f;
  float mColumnLimit = 0.0f;
  unsigned mLastRow = 0;
  unsigned mLastColumn = 0;
  bool mAllocated = false;
  std::vector<float*> mRowPointers;
  std::array<float, 256> mFraction{};
  std::array<float, 256> mComplement{};
  unsigned mShift = 0;
  int mShiftComplement = 8;
  bool mField = false;
  bool mSecond = false;
  Host* mHost = nullptr;
};

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "image/PixWorld.h"
#include "pixelops/mix/ChannelValue.h"
#include "pixelops/mix/ProcessMapCells.h"

// The one-channel weight map of the pixel operations: made from an image channel (or by the
// pixel chooser) and used for the final mix of an effect's result with its source.
//
// Strips run on the job queue over the map's rows: type 0 the final mix, 1 the channel map,
// 7 the half-turned channel map. One map runs one mix at a time.
class ChannelProcessMap : public ProcessMapCells {
 public:
  static constexpr uint32_t kMixStrip = 0;
  static constexpr uint32_t kChannelStrip = 1;
  static constexpr uint32_t kTurnedChannelStrip = 7;
  static constexpr int kLevels = 1025;

  ChannelProcessMap(int height, int width, bool unused, bool allRows);

  // Fills the map from the source's channel. The map is the source's size plus the inset
  // margins (top, left, bottom, right), which are cleared; turned reads the source half
  // turned. Source cells beyond the source's extent are not read.
  void MakeChannelMap(const PixWorld& source, ProcessMapChannel channel, const ShortRect& inset, bool turned);
  void MakeChannelMap(const PixWorld& source, ProcessMapChannel channel, bool turned = false);

  // The final mix: result = source + (result - source) * map * (1 - mix), amount on the
  // 0..256 scale (MixPixMaps) or as a fraction (...Normalize). Works on the rows and
  // columns the map, source and result share.
  void MixPixMaps(const PixWorld& source, const PixWorld& result, float amount);
  void MixPixMapsNormalize(const PixWorld& source, const PixWorld& result, float amount);
  // The same mixing premultiplied colours, on the calling thread.
  void MixPixMapsAlphaAware(const PixWorld& source, const PixWorld& result, float amount);
  void MixPixMapsNormalizeAlphaAware(const PixWorld& source, const PixWorld& result, float amount);
  // One row of the alpha-aware mix over width columns (bounded to the map's width).
  void MixLineNormalizeAlphaAware(const Pix* source, Pix* result, int row, int width, float amount);

  void RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence* job) override;

  ProcessMapChannel Channel() const { return mChannel; }
  // Entry i = i / 1024 (float and 8-bit builds); in the 16-bit build entry i = 32 i.
  const std::vector<float>& LevelTable() const { return mLevelTable; }
#if defined(KRV_BUILD_8BIT)
  // 8-bit value -> level and level -> 8-bit value, rounded half away from zero.
  const std::array<int32_t, 256>& ByteToLevel() const { return mByteToLevel; }
  const std::array<int32_t, kLevels>& LevelToByte() const { return mLevelToByte; }
#endif

 private:
  void RunStrips(uint32_t type);
  void MixRows(int top, int bottom);
  void ChannelRows(int top, int bottom, bool turned);
  int SharedWidth(const PixWorld& a, const PixWorld& b) const;
  int SharedRows(const PixWorld& a, const PixWorld& b) const;
  MapCell CellOf(const Pix& p) const;

  ProcessMapChannel mChannel = kMapChannelRed;
  ShortRect mInset{};
  const PixWorld* mChannelSource = nullptr;
  const PixWorld* mFirst = nullptr;   // the untouched source of a pending mix
  const PixWorld* mSecond = nullptr;  // the effect's result, overwritten
  float mAmount = 0.0f;
  int mMixRows = 0;
  int mMixWidth = 0;
  std::vector<float> mLevelTable;
#if defined(KRV_BUILD_8BIT)
  std::array<int32_t, 256> mByteToLevel{};
  std::array<int32_t, kLevels> mLevelToByte{};
#endif
};

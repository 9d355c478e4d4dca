#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "image/PixWorld.h"
#include "pixelops/mix/ChannelValue.h"
#include "pixelops/processmap/ProcessMap.h"

// The one-channel weight map of the pixel operations: made from an image channel (or by the
// pixel chooser) and used for the final mix of an effect's result with its source.
//
// Strips run on the job queue over the map's rows: type 0 the final mix, 1 the channel map,
// 7 the half-turned channel map, 8 the alpha-aware final mix. One map runs one mix at a time.
class ChannelProcessMap : public ProcessMap {
 public:
  static constexpr uint32_t kMixStrip = 0;
  static constexpr uint32_t kChannelStrip = 1;
  static constexpr uint32_t kTurnedChannelStrip = 7;
  static constexpr uint32_t kAlphaAwareMixStrip = 8;
  static constexpr int kLevels = 1025;

  ChannelProcessMap(int height, int width, bool halfVertical, bool allRows, CellStart cells = CellStart::kZeroed);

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
  // The same mixing premultiplied colours.
  void MixPixMapsAlphaAware(const PixWorld& source, const PixWorld& result, float amount);
  void MixPixMapsNormalizeAlphaAware(const PixWorld& source, const PixWorld& result, float amount);
  // One row of the alpha-aware mix over width columns (bounded to the map's width).
  void MixLineNormalizeAlphaAware(const Pix* source, Pix* result, int row, int width, float amount);

  // The source copied into the destination with alpha multiplied by the map (on their
  // shared area); a null map copies the source.
  static void MaskPixMap(const ChannelProcessMap* map, const PixWorld& source, const PixWorld& destination);

  // Map arithmetic. Scale: f 0 fills with 1; f -1 inverts; 0 < f: 1 - (1 - v) f; f < 0:
  // 1 - |f| v; beyond +-1 a product above 1 gives 0. Nothing when apply is false or f is 1.
  void Scale(float factor, bool apply);
  void Invert();
  // other *= this, cell by cell, when the sizes match.
  void ScaleProcessMap(ChannelProcessMap* other) const;
  // Two-times enlargement of small into big (sizes exactly half), interpolating between
  // neighbours.
  static void ResizeProcessMaps(const ChannelProcessMap* small, ChannelProcessMap* big);
  // The map written as opaque grey (inverted and/or multiplied by another map, limited to 0..1).
  void TranslateTo(const PixWorld& image, bool invert, const ChannelProcessMap* other) const;
  // The map written into the image's alpha over area (clipped), read at an inset.
  void SetAlpha(const PixWorld& image, const ShortRect& area, const ShortRect* inset) const;
  void SetAlphaWithInset(const PixWorld& image, const ShortRect& inset) const;
  // Levels and gamma over area (clipped to the map), low and high on 0..255: v <= low
  // gives 0, v >= high 1, else ((v - low) / (high - low))^(1 / gamma). The identity
  // settings leave the map alone.
  void LevelsGamma(float low, float high, float gamma, const ShortRect& area);
  // This map combined with other's cells (a = other, b = this, see ApplyChannelValue) over
  // area, clipped to both maps; amount on 0..256: 256 writes the combination, others mix it
  // with the map by amount / 256. Nothing for mode 0 or amount 0. The integer builds combine
  // levels as fractions of 1024 and take the amount as a whole number.
  void ApplyChannelToProcessMap(const ChannelProcessMap* other, int mode, float amount, const ShortRect& area);
  // The pixel chooser's curve (count values 0..1) applied by amount: the integer builds remap
  // every level through it; the float build leaves the map as it is.
  void ApplyCurve(const float* curve, unsigned count, float amount);
  // Map value v stands for low + (high - low) v.
  void MakeMapToFloatTable(float low, float high);
  const std::vector<float>& MapToFloatTable() const { return mMapToFloat; }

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
  void MixRowsAlphaAware(int top, int bottom);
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
  std::vector<float> mMapToFloat;
#if defined(KRV_BUILD_8BIT)
  std::array<int32_t, 256> mByteToLevel{};
  std::array<int32_t, kLevels> mLevelToByte{};
#endif
};

// Gives the render framework the maps' float table (RenderResamplingServices); done when the
// module is loaded.
void InstallMapToFloatTableService();

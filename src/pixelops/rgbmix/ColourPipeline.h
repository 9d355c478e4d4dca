#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/BuildPixel.h"
#include "pixelops/rgbmix/ColourAdjust.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"

// A composite's colour adjustment of red, green and blue, built once from its settings and
// then read by many threads. The float build computes brightness and contrast per value and
// reads levels from a table; the integer builds read every step from lookup tables.
class ColourPipeline {
 public:
  ColourPipeline() = default;
  explicit ColourPipeline(const CompositeDataBlock& block);

  // Any adjustment at all; without one the composite skips the pipeline.
  bool Active() const { return mActive; }
  bool LevelsActive() const { return mLevelsActive; }

#if defined(KRV_BUILD_FLOAT)
  // Channel 0 red, 1 green, 2 blue: contrast and brightness, then the levels when active.
  float Apply(int channel, float v) const;
  const LevelsCurve& Levels() const { return mLevels; }
#else
  // The integer table sizes: 2^bits + 1 entries.
  static constexpr int kBits = BuildTraits::kWhiteLevel == 255 ? 10 : 13;
  static constexpr int64_t kIndexMax = int64_t(1) << kBits;

  // A channel value looked up directly (8-bit: the 256-entry arrays; 16-bit: the large
  // table at value >> 2).
  int64_t Apply(int channel, int64_t v) const;
  // The large table of a channel at an index at table precision, limited to the table.
  int64_t AtIndex(int channel, int64_t index) const;
  const std::vector<uint32_t>& Table(int channel) const { return *mTables[size_t(channel)]; }
  bool SharesTable(int a, int b) const { return mTables[size_t(a)] == mTables[size_t(b)]; }
#endif

 private:
  bool mActive = false;
  bool mLevelsActive = false;
#if defined(KRV_BUILD_FLOAT)
  std::array<float, 3> mBrightness{};
  std::array<float, 3> mContrast{};
  LevelsCurve mLevels;
#else
  std::array<std::shared_ptr<const std::vector<uint32_t>>, 3> mTables;
#if defined(KRV_BUILD_8BIT)
  std::array<std::array<uint32_t, 256>, 3> mByteTables{};
#endif
#endif
};

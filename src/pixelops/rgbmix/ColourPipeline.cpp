/*
 * Prepares the colour adjustment at construction, so that Apply only reads it. In the integer
 * builds active levels select one concatenated table for the three channels; otherwise each
 * channel gets a brightness-contrast table, shared where its settings equal red's. Without an
 * adjustment the integer tables stay null, so Active must hold before a lookup.
 */
#include "pixelops/rgbmix/ColourPipeline.h"

#include <algorithm>

namespace {

// The values go in by position, with gamma third, ahead of the output pair, unlike the order in
// the block.
LevelsSettings LevelsOf(const CompositeDataBlock& b) {
  return LevelsSettings{b.inputLow, b.inputHigh, b.gamma, b.outputLow, b.outputHigh};
}

}  // namespace

#if defined(KRV_BUILD_FLOAT)

ColourPipeline::ColourPipeline(const CompositeDataBlock& block)
    : mBrightness{block.brightnessRed, block.brightnessGreen, block.brightnessBlue},
      mContrast{block.contrastRed, block.contrastGreen, block.contrastBlue} {
  mLevelsActive = block.LevelsActive();
  mActive = mLevelsActive || block.ContrastOrBrightness();
  if (mLevelsActive) mLevels = LevelsCurve(LevelsOf(block));
}

float ColourPipeline::Apply(int channel, float v) const {
  v = AdjustChannel(v, mContrast[size_t(channel)], mBrightness[size_t(channel)]);
  return mLevelsActive ? mLevels(v) : v;
}

#else

ColourPipeline::ColourPipeline(const CompositeDataBlock& block) {
  constexpr long kFull = BuildTraits::kWhiteLevel;
  mLevelsActive = block.LevelsActive();
  const std::array<float, 3> brightness{block.brightnessRed, block.brightnessGreen, block.brightnessBlue};
  const std::array<float, 3> contrast{block.contrastRed, block.contrastGreen, block.contrastBlue};
  if (mLevelsActive) {
    // One table of the red channel's brightness and contrast with the levels, for all three.
    auto table = std::make_shared<std::vector<uint32_t>>();
    MakeConcatenatedLookupTable(brightness[0], contrast[0], LevelsOf(block), *table, kBits, kFull);
    mTables = {table, table, table};
  } else if (block.ContrastOrBrightness()) {
    for (size_t c = 0; c < 3; ++c) {
      // Only red is compared, so green and blue that equal each other but differ from red get
      // separate tables.
      if (c > 0 && brightness[c] == brightness[0] && contrast[c] == contrast[0]) {
        mTables[c] = mTables[0];
        continue;
      }
      auto table = std::make_shared<std::vector<uint32_t>>();
      MakeBCLookup(brightness[c], contrast[c], *table, kBits, kFull);
      mTables[c] = table;
    }
  } else {
    return;
  }
  mActive = true;
#if defined(KRV_BUILD_8BIT)
  // The large table is sampled once per byte value, so Apply needs no index arithmetic: byte 128
  // takes entry 130944 >> 8 = 511.
  for (size_t c = 0; c < 3; ++c)
    for (size_t i = 0; i < 256; ++i) mByteTables[c][i] = (*mTables[c])[(i * 1023) >> 8];
#endif
}

int64_t ColourPipeline::AtIndex(int channel, int64_t index) const {
  return (*mTables[size_t(channel)])[size_t(std::clamp<int64_t>(index, 0, kIndexMax))];
}

int64_t ColourPipeline::Apply(int channel, int64_t v) const {
  v = std::clamp<int64_t>(v, 0, BuildTraits::kWhiteLevel);
#if defined(KRV_BUILD_8BIT)
  return mByteTables[size_t(channel)][size_t(v)];
#else
  // Full, 32768, becomes index 8192, the table's last entry.
  return AtIndex(channel, v >> 2);
#endif
}

#endif

// The matte conversion tables of the channel map in each build.
#include <gtest/gtest.h>

#include "image/BuildPixel.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

TEST(MatteTables, LevelTableOfThisBuild) {
  const ChannelProcessMap map(2, 3, false, true);
  const auto& levels = map.LevelTable();
  ASSERT_EQ(levels.size(), size_t(ChannelProcessMap::kLevels));
  for (int i = 0; i < ChannelProcessMap::kLevels; ++i) {
#if defined(KRV_BUILD_16BIT)
    ASSERT_EQ(levels[size_t(i)], float(32 * i)) << i;  // 1024 gives 32768
#else
    ASSERT_EQ(levels[size_t(i)], float(i) / 1024.0f) << i;
#endif
  }
}

#if defined(KRV_BUILD_8BIT)
// Rounded half away from zero, written with integers: (2 n + d) / (2 d) for n / d.
TEST(MatteTables, ByteAndLevelTablesRoundToNearest) {
  const ChannelProcessMap map(2, 3, false, true);
  const auto& toLevel = map.ByteToLevel();
  const auto& toByte = map.LevelToByte();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(toLevel[size_t(i)], (2 * i * 1024 + 255) / 510) << i;
  for (int i = 0; i < ChannelProcessMap::kLevels; ++i) ASSERT_EQ(toByte[size_t(i)], (2 * i * 255 + 1024) / 2048) << i;
  EXPECT_EQ(toLevel[255], 1024);
  EXPECT_EQ(toByte[1024], 255);
  EXPECT_EQ(toByte[512], 128);  // 127.5 goes up
  EXPECT_EQ(toByte[2], 0);      // 0.498
  EXPECT_EQ(toByte[3], 1);      // 0.747
}
#endif

}  // namespace

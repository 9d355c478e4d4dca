#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "pixelops/channel/ChannelStorage.h"
#include "pixelops/floatmap/Float32Map.h"

namespace {

constexpr size_t kLarge = size_t(12) << 20;  // kept for reuse once freed

bool AllZero(const void* block, size_t bytes) {
  const auto* b = static_cast<const uint8_t*>(block);
  for (size_t i = 0; i < bytes; i += 4093)
    if (b[i] != 0) return false;
  return b[bytes - 1] == 0;
}

// A freed large block comes back for the next request of its size: cleared when asked, its
// old bytes otherwise, and line-aligned either way; small blocks are freed as they were.
TEST(ChannelStorage, ReusedLargeBlocksAreClearedWhenAsked) {
  for (size_t bytes : {kLarge, kLarge - 100, size_t(1000)}) {
    void* dirty = AllocateChannelStorage(bytes, false);
    std::memset(dirty, 0xA5, bytes);
    FreeChannelStorage(dirty);
    void* again = AllocateChannelStorage(bytes, true);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % 64, 0u) << bytes;
    EXPECT_TRUE(AllZero(again, bytes)) << bytes;
    std::memset(again, 0x5A, bytes);
    FreeChannelStorage(again);
    void* scratch = AllocateChannelStorage(bytes, false);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(scratch) % 64, 0u) << bytes;
    std::memset(scratch, 0, bytes);  // written whole, as its callers do
    FreeChannelStorage(scratch);
  }
}

// A zeroed map made where a written one stood reads 0 everywhere.
TEST(ChannelStorage, AFreshMapAfterAFreedOneIsZero) {
  {
    Float32Map old(2048, 2048, 0, 0, false, false);
    old.Set(7.0f);
  }
  Float32Map fresh(2048, 2048, 0, 0, false, false);
  for (int y = 0; y < fresh.Rows(); y += 97)
    for (int x = 0; x < fresh.Columns(); x += 89) ASSERT_EQ(fresh.At(y, x), 0.0f) << y << "," << x;
  EXPECT_EQ(fresh.At(fresh.Rows() - 1, fresh.Columns() - 1), 0.0f);
}

}  // namespace

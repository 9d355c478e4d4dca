#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <vector>

#include "image/render/RecycledFloats.h"

namespace {

bool AllZero(const float* values, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (values[i] != 0.0f || std::signbit(values[i])) return false;
  return true;
}

// A released buffer comes back for a request that fits it, cleared of what the last user
// wrote, and never for a request it cannot hold.
TEST(RecycledFloats, ReusedBuffersComeBackZeroedAndLargeEnough) {
  constexpr std::size_t kFloats = 4099;
  const float* first;
  {
    RecycledFloats a = MakeZeroedFloats(kFloats);
    ASSERT_TRUE(AllZero(a.get(), kFloats));
    for (std::size_t i = 0; i < kFloats; ++i) a[i] = i % 2 ? -0.0f : 7.0f;
    first = a.get();
  }
  RecycledFloats b = MakeZeroedFloats(kFloats - 3);
  EXPECT_EQ(b.get(), first);  // the held buffer, not fresh memory
  EXPECT_TRUE(AllZero(b.get(), kFloats - 3));
  RecycledFloats c = MakeZeroedFloats(kFloats * 3);  // b is taken; nothing held fits
  EXPECT_NE(c.get(), first);
  EXPECT_TRUE(AllZero(c.get(), kFloats * 3));
  RecycledFloats none = MakeZeroedFloats(0);
  EXPECT_NE(none.get(), nullptr);
}

// Buffers handed out at once are distinct, whatever the store holds.
TEST(RecycledFloats, BuffersInUseAtOnceNeverAlias) {
  std::vector<RecycledFloats> held;
  for (int round = 0; round < 2; ++round) {
    std::set<const float*> seen;
    for (int i = 0; i < 20; ++i) {
      held.push_back(MakeZeroedFloats(1000 + std::size_t(i)));
      EXPECT_TRUE(seen.insert(held.back().get()).second);
      for (int j = 0; j < 1000 + i; ++j) held.back()[j] = 1.0f;
    }
    held.clear();
  }
}

}  // namespace

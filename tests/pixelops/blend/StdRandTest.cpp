// The shared generator: the raw values the filters' random patterns are built from, and the
// draws and skips that follow the same state.
#include <gtest/gtest.h>

#include <cstdint>

#include "pixelops/blend/StdRand.h"

namespace {

TEST(StdRand, RawFollowsTheClassicSequence) {
  // The first values of the C library's reference generator from seed 1.
  const uint32_t expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
  StdRand rand(1);
  for (uint32_t want : expected) EXPECT_EQ(rand.Raw(), want);
  // Seed 0 starts at 12345 >> 16 = 0, and every value stays within 0..32767.
  StdRand zero(0);
  EXPECT_EQ(zero.Raw(), 0u);
  for (int i = 0; i < 100000; ++i) ASSERT_LE(zero.Raw(), StdRand::kRawMax);
}

TEST(StdRand, DrawsAndSkipsWalkTheRawSequence) {
  StdRand raw(77), drawn(77), skipped(77);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(drawn.Draw(), float(raw.Raw()) * 3.0518509e-05f) << i;
  skipped.Skip(1000);
  EXPECT_EQ(skipped.Raw(), raw.Raw());
}

}  // namespace

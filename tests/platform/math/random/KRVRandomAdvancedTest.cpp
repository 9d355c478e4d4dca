/*
 * Checks two generators held by one object: a lagged additive ring, seeded by RandInitUnSync and
 * read with DrawLagged, and a congruential one, seeded by RandInitFastSync and read with DrawFast.
 * Both seedings write mParamA and mParamB, as lags in one case and as multiplier and increment in
 * the other, so the draw must match the last seeding. Expected words are recomputed here with
 * wrapping 32-bit arithmetic. The pair tables are read from the class, so comparing against them
 * checks which pair is chosen, not the numbers in it.
 */
#include "platform/math/random/KRVRandomAdvanced.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// An independent shuffle: the fraction is taken as mantissa / 2^23 (exact in a float).
std::vector<int> ReferenceOrder(uint32_t seed, std::vector<int>* firstSteps = nullptr) {
  std::vector<int> order(32);
  for (int i = 0; i < 32; ++i) order[i] = i;
  uint32_t c = seed & 0x7FFFFFFFu;
  for (int i = 0; i < 32; ++i) {
    // The fraction uses only the low 23 bits of the product, which depend only on the low 23 bits
    // of c. Seeds 1 and 0x80000001 therefore give the same order.
    const uint32_t p = c * 314159269u;
    const float f = static_cast<float>(p & 0x7FFFFFu) * (1.0f / 8388608.0f);
    // The fraction is below 1, so j is 0 for i = 0 and stays below i afterwards; order[j] is
    // always a slot already visited.
    const int j = static_cast<int>(static_cast<float>(i) * f);
    if (firstSteps && i == 0) firstSteps->push_back(j);
    std::swap(order[i], order[j]);
    c = p & 0x7FFFFFFFu;
  }
  return order;
}

std::vector<uint32_t> Draws(KRVRandomAdvanced& r, int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.DrawLagged());
  return out;
}

}  // namespace

TEST(KRVRandomAdvanced, LaggedSeedingPicksShuffledPairAndFillsRing) {
  for (uint32_t seed : {1u, 7u, 126549873u, 0x80000001u, 0xFFFFFFFFu, 424242u}) {
    const std::vector<int> order = ReferenceOrder(seed);
    for (uint32_t stream : {0u, 1u, 5u, 31u}) {
      KRVRandomAdvanced r;
      r.RandInitUnSync(seed, stream);
      const auto& pair = KRVRandomAdvanced::sLagPairs[order[stream]];
      EXPECT_EQ(r.mParamA, pair.longLag);
      EXPECT_EQ(r.mParamB, pair.shortLag);
      EXPECT_EQ(r.mWrite, 0u);
      // With the write position at 0, slot 0 holds the word longLag draws back, and slot longLag -
      // shortLag holds the one shortLag draws back.
      EXPECT_EQ(r.mPartner, pair.longLag - pair.shortLag);
      EXPECT_EQ(r.mLast, pair.longLag - 1);
      // The first ring word is the start value itself, before any step: seed 7 on stream 5 starts
      // at 42.
      uint32_t v = seed * (stream + 1);
      for (uint32_t i = 0; i < pair.longLag; ++i, v = v * 1664525u + 1013904223u) ASSERT_EQ(r.mRing[i], v) << i;
    }
  }
}

TEST(KRVRandomAdvanced, StreamsBelow32UseDistinctPairs) {
  std::set<uint32_t> pairs;
  for (uint32_t stream = 0; stream < 32; ++stream) {
    KRVRandomAdvanced r;
    r.RandInitUnSync(99, stream);
    // Lags 97 and 6 pack to 9706. Two pairs falling on one key could only lower the count, so a
    // clash cannot hide a repeated pair.
    pairs.insert(r.mParamA * 100 + r.mParamB);
  }
  EXPECT_EQ(pairs.size(), 32u);
}

TEST(KRVRandomAdvanced, SeedZeroActsAsItsStandIn) {
  for (uint32_t stream : {0u, 3u, 40u}) {
    KRVRandomAdvanced a, b;
    a.RandInitUnSync(0, stream);
    b.RandInitUnSync(126549873u, stream);
    EXPECT_EQ(a.mParamA, b.mParamA);
    EXPECT_EQ(a.mParamB, b.mParamB);
    // Only the first mParamA words belong to the ring in use, so the comparison stops there.
    EXPECT_EQ(0, std::memcmp(a.mRing, b.mRing, a.mParamA * sizeof(uint32_t)));
    EXPECT_EQ(Draws(a, 500), Draws(b, 500));
  }
}

TEST(KRVRandomAdvanced, WideStreamsUseTheLongestRing) {
  for (uint32_t stream : {32u, 33u, 1000u, 0xFFFFFFFEu}) {
    KRVRandomAdvanced r;
    r.RandInitUnSync(5, stream);
    EXPECT_EQ(r.mParamB, 6u);
    EXPECT_EQ(r.mParamA, 97u);
    EXPECT_EQ(r.mLast, 96u);
    EXPECT_EQ(r.mPartner, 91u);
    // The product wraps: stream 0xFFFFFFFE gives 5 * 0xFFFFFFFF, which is 0xFFFFFFFB.
    uint32_t v = 5u * (stream + 1u);
    for (int i = 0; i < 97; ++i, v = v * 1664525u + 1013904223u) ASSERT_EQ(r.mRing[i], v) << i;
  }
}

TEST(KRVRandomAdvanced, ShuffleFirstStepMovesNothing) {
  std::vector<int> firstSteps;
  for (uint32_t seed = 1; seed < 2000; seed += 37) {
    int order[32];
    KRVRandomAdvanced::ShuffledPairOrder(seed, order);
    EXPECT_EQ(std::vector<int>(order, order + 32), ReferenceOrder(seed, &firstSteps)) << seed;
    std::set<int> seen(order, order + 32);
    EXPECT_EQ(seen.size(), 32u);
  }
  for (int j : firstSteps) EXPECT_EQ(j, 0);
}

TEST(KRVRandomAdvanced, LaggedSequenceObeysItsRecurrence) {
  for (uint32_t stream : {0u, 9u, 32u}) {
    KRVRandomAdvanced r;
    r.RandInitUnSync(31337, stream);
    const uint32_t L = r.mParamA, S = r.mParamB;
    // The seeded words are copied before the first draw and become x[0] to x[L-1]. With lags 97
    // and 6 the first draw must be x[0] + x[91].
    std::vector<uint32_t> x(r.mRing, r.mRing + L);
    for (int n = 0; n < 2000; ++n) x.push_back(r.DrawLagged());
    for (size_t n = L; n < x.size(); ++n) ASSERT_EQ(x[n], x[n - L] + x[n - S]) << n;
  }
}

TEST(KRVRandomAdvanced, ReseedingReproduces) {
  KRVRandomAdvanced a;
  a.RandInitUnSync(77, 4);
  const std::vector<uint32_t> first = Draws(a, 300);
  a.RandInitUnSync(77, 4);
  EXPECT_EQ(a.mWrite, 0u);
  EXPECT_EQ(Draws(a, 300), first);

  // The same object now changes generator, so nothing left by the lagged seeding may affect the
  // fast sequence.
  a.RandInitFastSync(12345);
  std::vector<uint32_t> fast;
  for (int i = 0; i < 100; ++i) fast.push_back(a.DrawFast());
  a.RandInitFastSync(12345);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.DrawFast(), fast[i]);
}

TEST(KRVRandomAdvanced, FastSeedZero) {
  KRVRandomAdvanced r;
  r.RandInitFastSync(0);
  EXPECT_EQ(r.mSeed, 128753496u);
  EXPECT_EQ(r.mState, 128753496u);
  EXPECT_EQ(r.mParamA, 1115363u);
  EXPECT_EQ(r.mParamB, 32749u);
  EXPECT_EQ(r.mMultiplierShift, 1u);
  EXPECT_EQ(r.DrawFast(), 128753496u * 1115363u + 32749u);
}

TEST(KRVRandomAdvanced, FastSeedPicksPairAndShift) {
  for (uint32_t seed : {1u, 2u, 65536u, 0xDEADBEEFu, 0xFFFFFFFFu, 987654321u}) {
    KRVRandomAdvanced r;
    r.RandInitFastSync(seed);
    // Seed 65536 gives (1 + 327680) & 31 = 1, so the high half of the seed also affects the
    // choice.
    const uint32_t pairNumber = ((seed >> 16) + seed * 5u) & 31u;
    const auto& pair = KRVRandomAdvanced::sCongruentialPairs[pairNumber];
    EXPECT_EQ(r.mSeed, seed);
    EXPECT_EQ(r.mParamA, pair.multiplier);
    EXPECT_EQ(r.mParamB, pair.increment);
    // The shift is the number of trailing zero bits in multiplier - 1. For 1115363, 1115362 halves
    // once to the odd 557681, giving 1.
    uint32_t shift = 0;
    for (uint32_t m = pair.multiplier - 1; m && !(m & 1u); m >>= 1) ++shift;
    EXPECT_EQ(r.mMultiplierShift, shift);
    uint32_t s = seed;
    for (int i = 0; i < 50; ++i) {
      // The state steps before it is returned, so the first draw is never the bare seed.
      s = s * pair.multiplier + pair.increment;
      ASSERT_EQ(r.DrawFast(), s);
    }
  }
}

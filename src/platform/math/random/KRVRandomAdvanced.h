#pragma once

#include <cstdint>

// The noise renderers' random source: two independent generators in one stack object,
// chosen by how it is seeded. RandInitUnSync prepares an additive lagged-Fibonacci
// generator (lag pair picked by a seed-dependent shuffle of 32 pairs); RandInitFastSync a
// linear congruential one (multiplier and increment picked by the seed). The same seed
// always reproduces the same values, so renderers reseed per block, line or particle and
// get identical results on any thread. No global state.
class KRVRandomAdvanced {
 public:
  static constexpr int kRingWords = 97;
  static constexpr int kPairCount = 32;
  static constexpr uint32_t kZeroSeedLagged = 126549873u;  // stands in for seed 0
  static constexpr uint32_t kZeroSeedFast = 128753496u;

  struct LagPair {
    uint32_t shortLag, longLag;
  };
  struct CongruentialPair {
    uint32_t multiplier, increment;
  };
  static const LagPair sLagPairs[kPairCount];
  static constexpr LagPair kWideLagPair{6, 97};  // stream numbers 32 and above
  static const CongruentialPair sCongruentialPairs[kPairCount];

  // Sets nothing: one of the seeding operations must run before any draw.
  KRVRandomAdvanced() {}
  virtual ~KRVRandomAdvanced();

  void RandInitUnSync(unsigned int seed, unsigned int stream);
  void RandInitFastSync(unsigned int seed);

  // One lagged-Fibonacci draw: the wrapping sum of the partner and write words is stored at
  // the write position, then both positions move on (the "move after" form; moving before
  // gives the same sequence shifted by one).
  uint32_t DrawLagged() {
    const uint32_t value = mRing[mPartner] + mRing[mWrite];
    mRing[mWrite] = value;
    mWrite = mWrite == mLast ? 0 : mWrite + 1;
    mPartner = mPartner == mLast ? 0 : mPartner + 1;
    return value;
  }

  // One congruential draw: state = state x multiplier + increment (mod 2^32).
  uint32_t DrawFast() {
    mState = mState * mParamA + mParamB;
    return mState;
  }

  // The shuffled order of the lag pairs for a seed (already mapped from 0), as
  // RandInitUnSync picks from it.
  static void ShuffledPairOrder(uint32_t seed, int order[kPairCount]);

  uint32_t mSeed;
  uint32_t mState;
  uint32_t mRing[kRingWords];
  uint32_t mWrite;    // ring positions as word indices
  uint32_t mPartner;
  uint32_t mLast;     // word long lag - 1
  uint32_t mParamA;   // long lag, or the multiplier
  uint32_t mParamB;   // short lag, or the increment
  uint32_t mMultiplierShift;
};

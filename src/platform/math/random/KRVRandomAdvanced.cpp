/*
 * Seeds the two generators that share one object; the inline draws then run on the state left
 * here. The lagged path shuffles the 32 lag pairs by seed, takes the one at the stream's place and
 * fills the ring, while the congruential path picks its multiplier and increment from the seed's
 * bits. Both write mParamA and mParamB, so DrawFast needs RandInitFastSync to be the latest
 * seeding.
 */
#include "platform/math/random/KRVRandomAdvanced.h"

#include <cstring>
#include <utility>

const KRVRandomAdvanced::LagPair KRVRandomAdvanced::sLagPairs[kPairCount] = {
    {24, 55}, {7, 57},  {22, 57}, {19, 58}, {1, 60},  {11, 60}, {1, 63},  {5, 63},
    {31, 63}, {18, 65}, {32, 65}, {9, 68},  {33, 68}, {6, 71},  {9, 71},  {18, 71},
    {20, 71}, {35, 71}, {25, 73}, {28, 73}, {31, 73}, {9, 79},  {19, 79}, {4, 81},
    {16, 81}, {35, 81}, {13, 84}, {13, 87}, {38, 89}, {2, 93},  {21, 94}, {11, 95}};

const KRVRandomAdvanced::CongruentialPair KRVRandomAdvanced::sCongruentialPairs[kPairCount] = {
    {1115363, 32749},  {1150861, 32719},  {1215827, 32717},  {1269641, 32713},  {1273681, 32707},
    {1293931, 32693},  {1326239, 32687},  {1376017, 32653},  {1413479, 32647},  {1427617, 32633},
    {1494463, 65521},  {1535879, 65519},  {1576229, 65497},  {1616851, 65479},  {1624991, 65449},
    {2425523, 65447},  {2645827, 65437},  {3146431, 65423},  {3486863, 65419},  {3927419, 65413},
    {3937469, 131071}, {4207771, 131063}, {4287841, 131059}, {4428013, 131041}, {4878581, 131023},
    {5228953, 131011}, {5409133, 131009}, {6060233, 130987}, {6170363, 130981}, {6400697, 130973},
    {6490817, 262139}, {7351987, 262133}};

KRVRandomAdvanced::~KRVRandomAdvanced() = default;

void KRVRandomAdvanced::ShuffledPairOrder(uint32_t seed, int order[kPairCount]) {
  for (int i = 0; i < kPairCount; ++i) order[i] = i;
  uint32_t c = seed & 0x7FFFFFFFu;
  for (int i = 0; i < kPairCount; ++i) {
    const uint32_t p = c * 314159269u;
    // A fraction in [0, 1) from the low 23 bits: the float 1.m minus 1.
    const uint32_t bits = 0x3F800000u | (p & 0x7FFFFFu);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    f -= 1.0f;
    // i x f rounds to at most i in single precision, so j never passes i.
    const int j = static_cast<int>(static_cast<float>(i) * f);
    // Swapping keeps order a permutation, so streams 0 to 31 of one seed get 32 different lag
    // pairs.
    std::swap(order[i], order[j]);
    c = p & 0x7FFFFFFFu;
  }
}

void KRVRandomAdvanced::RandInitUnSync(unsigned int seed, unsigned int stream) {
  if (seed == 0) seed = kZeroSeedLagged;
  LagPair pair = kWideLagPair;
  if (stream < static_cast<unsigned>(kPairCount)) {
    int order[kPairCount];
    ShuffledPairOrder(seed, order);
    pair = sLagPairs[order[stream]];
  }
  mParamA = pair.longLag;
  mParamB = pair.shortLag;

  uint32_t v = seed * (stream + 1u);
  for (uint32_t i = 0; i < pair.longLag; ++i) {
    mRing[i] = v;
    // Multiplier and increment are both odd, so the words alternate between odd and even; with
    // even words only, bit 0 of every sum would stay 0.
    v = v * 1664525u + 1013904223u;
  }
  mWrite = 0;
  // With lags 24 and 55 the partner starts at word 31, 24 places behind the next value, while
  // mWrite sits on the oldest word, 55 places behind.
  mPartner = pair.longLag - pair.shortLag;
  mLast = pair.longLag - 1;
}

void KRVRandomAdvanced::RandInitFastSync(unsigned int seed) {
  uint32_t pairNumber = 0;
  if (seed == 0) {
    seed = kZeroSeedFast;
  } else {
    // Seed 1 gives 314159269 & 31 = 5, so multiplier 1293931 and increment 32693.
    pairNumber = ((seed >> 16) + seed * 314159269u) & 31u;
  }
  mSeed = seed;
  mState = seed;
  mParamA = sCongruentialPairs[pairNumber].multiplier;
  mParamB = sCongruentialPairs[pairNumber].increment;

  mMultiplierShift = 0;
  if (mParamA & 1u) {
    const uint32_t even = mParamA - 1u;
    // Finds the lowest set bit of the multiplier minus 1: 1150860 is 4 x 287715, so the shift is
    // 2.
    for (uint32_t k = 1; k < 32; ++k) {
      if (even & (1u << k)) {
        mMultiplierShift = k;
        break;
      }
    }
  }
}

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "resample/displace/DisplaceMixing.h"

// The integer mixers of the displacers, in the 8-bit and the 16-bit arithmetic side by side.
namespace {

using displace::MakeDeflickerWeights;
using M8 = displace::Mixer<Pix32>;
using M16 = displace::Mixer<Pix64>;

template <typename Mx>
void ExpectPixel(const decltype(Mx::Transparent())& p, int a, int r, int g, int b) {
  EXPECT_EQ(int(p.alpha), a);
  EXPECT_EQ(int(p.red), r);
  EXPECT_EQ(int(p.green), g);
  EXPECT_EQ(int(p.blue), b);
}

TEST(DisplaceMixing, DeflickerWeightsOfTheExamplesAndAlwaysWhole) {
  struct Case {
    uint32_t v, w0, w1, w2, w3;
  } cases[] = {{0, 0, 64, 128, 64}, {2, 1, 65, 128, 62}, {64, 16, 80, 112, 48},
               {128, 32, 96, 96, 32}, {254, 64, 128, 64, 0}, {256, 64, 128, 64, 0}};
  for (const Case& c : cases) {
    auto d = MakeDeflickerWeights(c.v);
    EXPECT_EQ(d.w[0], c.w0) << c.v;
    EXPECT_EQ(d.w[1], c.w1) << c.v;
    EXPECT_EQ(d.w[2], c.w2) << c.v;
    EXPECT_EQ(d.w[3], c.w3) << c.v;
  }
  for (uint32_t v = 0; v <= 256; ++v) {
    auto d = MakeDeflickerWeights(v);
    EXPECT_EQ(d.w[0] + d.w[1] + d.w[2] + d.w[3], 256u) << v;
  }
}

TEST(DisplaceMixing, FourTapPlainMix) {
  const uint32_t even[4] = {64, 64, 64, 64};
  const Pix32 same[4] = {M8::Make(0, 40, 80, 120), M8::Make(0, 40, 80, 120), M8::Make(0, 40, 80, 120),
                         M8::Make(0, 40, 80, 120)};
  ExpectPixel<M8>(M8::MixN(even, same, 4), 0, 40, 80, 120);

  const Pix32 clear[4] = {M8::Make(0, 0, 0, 0), M8::Make(0, 100, 0, 0), M8::Make(0, 200, 0, 0),
                          M8::Make(0, 100, 4, 0)};
  ExpectPixel<M8>(M8::MixN(even, clear, 4), 0, 100, 1, 0);

  const uint32_t skewed[4] = {0, 64, 128, 64};
  const Pix32 firstOnly[4] = {M8::Make(255, 9, 9, 9), M8::Make(0, 1, 2, 3), M8::Make(0, 4, 5, 6),
                              M8::Make(0, 7, 8, 9)};
  ExpectPixel<M8>(M8::MixN(skewed, firstOnly, 4), 0, 0, 0, 0);
  const Pix64 firstOnly16[4] = {M16::Make(32768, 9, 9, 9), M16::Make(0, 1, 2, 3), M16::Make(0, 4, 5, 6),
                                M16::Make(0, 7, 8, 9)};
  ExpectPixel<M16>(M16::MixN(skewed, firstOnly16, 4), 0, 0, 0, 0);
}

// Random four-tap mixes against the mix computed in double precision: the integer result is
// never above it and at most three levels below (every step rounds down; the 8-bit build's
// reciprocal of S loses up to S * 255 / 2^23 levels; the 16-bit build's colour weights are
// the shifted weighted alphas).
template <typename Mx, typename P>
void CompareWithExact(int full, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> channel(0, full);
  std::uniform_int_distribution<int> split(0, 256);
  for (int n = 0; n < 2000; ++n) {
    int a = split(random), b = split(random);
    if (a > b) std::swap(a, b);
    int c = split(random);
    uint32_t w[4] = {uint32_t(a), uint32_t(b - a), uint32_t(256 - b), 0};
    w[3] = uint32_t(c) * w[2] / 256;
    w[2] -= w[3];
    P taps[4];
    for (P& t : taps) t = Mx::Make(channel(random), channel(random), channel(random), channel(random));
    P m = Mx::MixN(w, taps, 4);
    double s = 0, cr = 0, sw = 0;
    for (int i = 0; i < 4; ++i) {
      s += double(w[i]) * taps[i].alpha;
      // The 16-bit build weights each colour by (w * A) >> 8, as its rule says.
      const double weight = full == 255 ? double(w[i]) * taps[i].alpha : std::floor(w[i] * taps[i].alpha / 256.0);
      cr += weight * taps[i].red;
      sw += weight;
    }
    EXPECT_EQ(int(m.alpha), int(std::floor(s / 256.0)));
    if (m.alpha == 0) continue;
    // ... and divides their sum by S >> 8.
    const double exact = full == 255 ? cr / sw : cr / std::floor(s / 256.0);
    EXPECT_LE(m.red, exact + 1e-9);
    EXPECT_GE(m.red, exact - 3.0) << n;
  }
}

TEST(DisplaceMixing, FourTapMixFollowsTheExactWeightedMean) {
  CompareWithExact<M8, Pix32>(255, 1);
  CompareWithExact<M16, Pix64>(32768, 2);
}

TEST(DisplaceMixing, TwoTapMix) {
  ExpectPixel<M8>(M8::Mix2(M8::Make(255, 200, 100, 50), M8::Make(0, 0, 0, 0), 64), 63, 200, 100, 50);
  ExpectPixel<M8>(M8::Mix2(M8::Make(0, 0, 0, 0), M8::Make(255, 10, 20, 30), 128), 127, 10, 20, 30);
  // Both weighted alphas round to 0: the colour is the first tap's, the alpha follows the rule.
  ExpectPixel<M8>(M8::Mix2(M8::Make(2, 200, 100, 50), M8::Make(1, 10, 20, 30), 100), 1, 200, 100, 50);
  ExpectPixel<M16>(M16::Mix2(M16::Make(2, 200, 100, 50), M16::Make(1, 10, 20, 30), 100), 1, 200, 100, 50);
}

// Every right shift rounds towards minus infinity, also when the blend goes down (a signed
// division would round -49.5 to -49).
TEST(DisplaceMixing, ShiftsRoundDownAlsoTowardsSmallerValues) {
  EXPECT_EQ(M8::Blend(200, 101, 128), 150);
  EXPECT_EQ(M8::Blend(101, 200, 128), 150);
  EXPECT_EQ(M16::Blend(20000, 10001, 16384), 15000);
  ExpectPixel<M8>(M8::OpaqueMix2(M8::Make(255, 101, 101, 101), M8::Make(255, 200, 200, 200), 128), 255, 150, 150,
                  150);
  // Two-tap alpha 201 + ((-101 * 128) >> 8) = 201 - 51.
  EXPECT_EQ(int(M8::Mix2(M8::Make(100, 10, 10, 10), M8::Make(201, 20, 20, 20), 128).alpha), 150);
  Pix32 d = M8::Make(255, 200, 200, 200);
  M8::LayOverOpaque(&d, M8::Make(128, 101, 101, 101));
  ExpectPixel<M8>(d, 255, 150, 150, 150);
}

TEST(DisplaceMixing, OverColorOverOpaqueAndOpaqueMix) {
  const Pix32 black = M8::Make(255, 0, 0, 0);
  const Pix32 background = M8::Make(77, 1, 2, 3);
  Pix32 d = M8::Make(255, 9, 9, 9);
  M8::LayOverColor(&d, M8::Make(0, 50, 50, 50), background);
  ExpectPixel<M8>(d, 77, 1, 2, 3);
  M8::LayOverColor(&d, M8::Make(128, 200, 200, 200), black);
  ExpectPixel<M8>(d, 255, 100, 100, 100);

  Pix32 o = M8::Make(200, 100, 50, 0);
  M8::LayOverOpaque(&o, M8::Make(128, 200, 150, 100));
  ExpectPixel<M8>(o, 200, 150, 100, 50);
  M8::LayOverOpaque(&o, M8::Make(0, 1, 1, 1));
  ExpectPixel<M8>(o, 200, 150, 100, 50);
  M8::LayOverOpaque(&o, M8::Make(255, 1, 2, 3));
  ExpectPixel<M8>(o, 255, 1, 2, 3);

  const uint32_t w[4] = {64, 64, 64, 64};
  const Pix32 taps[4] = {M8::Make(0, 40, 0, 0), M8::Make(255, 80, 0, 0), M8::Make(255, 120, 0, 0),
                         M8::Make(255, 160, 0, 0)};
  ExpectPixel<M8>(M8::OpaqueMixN(w, taps, 4), 255, 100, 0, 0);

  Pix64 d16 = M16::Make(32768, 0, 0, 0);
  M16::LayOverColor(&d16, M16::Make(16384, 20000, 10000, 2), M16::Make(32768, 0, 0, 0));
  ExpectPixel<M16>(d16, 32768, 10000, 5000, 1);
}

TEST(DisplaceMixing, CompositeOverAPartlyCoveredPixel) {
  Pix32 d = M8::Make(128, 0, 0, 0);
  M8::Composite(&d, M8::Make(128, 255, 255, 255));
  // under = (127 * 128) >> 8 = 63; alpha 191; colour (65536 / 191 * 128 * 255) >> 16.
  ExpectPixel<M8>(d, 191, 170, 170, 170);
  Pix32 e = M8::Make(0, 9, 9, 9);
  M8::Composite(&e, M8::Make(10, 1, 2, 3));
  ExpectPixel<M8>(e, 10, 1, 2, 3);
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "resample/displace/PixelDisplacer.h"
#include "tests/resample/ResampleTestSupport.h"

// The line loops of the displacers on small sources, at the edges of the source and inside.
#if !defined(KRV_BUILD_FLOAT)
namespace {

using M = displace::Mixer<Pix>;
using resampletest::At;
constexpr int F = M::kFull;
constexpr auto kMix = displace::kPixelDisplacerMix;

// A channel value given on the 8-bit scale, in the build's levels.
int L(int v8) { return F == 255 ? v8 : v8 * 32768 / 255; }
Pix P8(int a, int r, int g, int b) { return M::Make(L(a), L(r), L(g), L(b)); }

void ExpectPixel(const Pix& p, int a, int r, int g, int b) {
  EXPECT_EQ(int(p.alpha), a);
  EXPECT_EQ(int(p.red), r);
  EXPECT_EQ(int(p.green), g);
  EXPECT_EQ(int(p.blue), b);
}

struct Source {
  PixWorld world;
  Source(int w, int h, Pix fill) : world(w, h) { resampletest::FillWith(world, fill); }
};

TEST(DisplacerLines, RollAboveTheSourceMixesWithTheTransparentRowEvenWhenOpaque) {
  Source s(3, 2, P8(255, 200, 100, 50));
  RollDisplacer roll(64, s.world, kLayerOpaque, kMix, false);
  Pix dst[3];
  roll.MixPixels(dst, -1, 0, 3);
  for (const Pix& p : dst) ExpectPixel(p, (F * 192) >> 8, L(200), L(100), L(50));
}

TEST(DisplacerLines, RollOnTheLastRowWithFullFractionKeepsTheRow) {
  Source s(4, 3, P8(200, 10, 20, 30));
  At(s.world, 1, 2) = P8(90, 1, 2, 3);
  RollDisplacer roll(256, s.world, kLayerNormal, kMix, false);
  Pix dst[4];
  roll.MixPixels(dst, 2, 0, 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(M::Equal(dst[i], At(s.world, i, 2))) << i;
}

TEST(DisplacerLines, CrawlEdgesAreSoft) {
  Source s(4, 1, P8(255, 10, 20, 30));
  CrawlDisplacer left(128, s.world, kLayerOpaque, kMix, false);
  Pix dst[5];
  left.MixPixels(dst, 0, -1, 5);
  ExpectPixel(dst[0], (F * 128) >> 8, L(10), L(20), L(30));
  ExpectPixel(dst[1], F, L(10), L(20), L(30));
  ExpectPixel(dst[4], (F * 128) >> 8, L(10), L(20), L(30));
}

// A one-column source: every run is all edge, on both sides, for the two-column displacers.
TEST(DisplacerLines, OneColumnSourceIsEdgeOnBothSides) {
  Source s(1, 2, P8(255, 10, 20, 30));
  CrawlDisplacer crawl(64, s.world, kLayerOpaque, kMix, false);
  Pix dst[2];
  crawl.MixPixels(dst, 0, -1, 2);
  ExpectPixel(dst[0], (F * 192) >> 8, L(10), L(20), L(30));
  ExpectPixel(dst[1], (F * 64) >> 8, L(10), L(20), L(30));
  DiagonalDisplacer diagonal(64, 64, 64, 64, s.world, kLayerOpaque, kMix);
  Pix one[1];
  diagonal.MixPixels(one, 0, 0, 1);
  // Alpha-weighted colour: the 8-bit build divides through floor(2^23 / S), S = 128 * 255.
  auto weighted = [](int c8) {
    const uint64_t sum = 128u * 255u;
    return F == 255 ? int(((uint64_t(1) << 23) / sum * sum * uint64_t(c8)) >> 23) : L(c8);
  };
  ExpectPixel(one[0], (F * 128) >> 8, weighted(10), weighted(20), weighted(30));
}

TEST(DisplacerLines, CrawlWithDeflickerOnTheFirstLineOfAnOpaqueSource) {
  Source s(4, 3, P8(255, 40, 80, 120));
  CrawlDisplacer crawl(100, s.world, kLayerNormal, kMix, true);
  Pix dst[2];
  crawl.MixPixels(dst, 0, 0, 2);
  // The row above is transparent: the filter gives it no colour and alpha (192 * F) >> 8. The
  // 8-bit colour goes through the reciprocal floor(2^23 / S) of S = 192 * 255.
  auto filtered = [](int c8) { return F == 255 ? int((171u * 192u * 255u * uint32_t(c8)) >> 23) : L(c8); };
  ExpectPixel(dst[0], (192 * F) >> 8, filtered(40), filtered(80), filtered(120));
  // With the opaque flag the two-tap step makes it opaque, even though both columns match.
  CrawlDisplacer opaque(100, s.world, kLayerOpaque, kMix, true);
  opaque.MixPixels(dst, 0, 0, 2);
  ExpectPixel(dst[0], F, filtered(40), filtered(80), filtered(120));
}

TEST(DisplacerLines, InPlaceDeflickerOnTheFirstLineAddsBlack) {
  Source s(2, 2, P8(255, 100, 100, 100));
  At(s.world, 0, 1) = P8(255, 200, 40, 0);
  InPlaceMixer mixer(s.world, kLayerOpaque, kMix, true);
  Pix dst[1];
  mixer.MixPixels(dst, 0, 0, 1);
  ExpectPixel(dst[0], F, (2 * L(100) + L(200)) >> 2, (2 * L(100) + L(40)) >> 2, (2 * L(100)) >> 2);
}

TEST(DisplacerLines, DiagonalAboveTheSourceExchangesTheWeights) {
  Source s(3, 2, P8(255, 0, 0, 0));
  At(s.world, 0, 0) = P8(255, 100, 0, 0);
  At(s.world, 1, 0) = P8(128, 0, 200, 0);
  DiagonalDisplacer diagonal(10, 20, 90, 136, s.world, kLayerOpaque, kMix);
  Pix dst[1];
  diagonal.MixPixels(dst, -1, 0, 1);
  const uint32_t w[4] = {90, 136, 10, 20};
  const Pix taps[4] = {At(s.world, 0, 0), At(s.world, 1, 0), M::Transparent(), M::Transparent()};
  EXPECT_TRUE(M::Equal(dst[0], M::MixN(w, taps, 4)));
  EXPECT_EQ(diagonal.Weights()[0], 90u);
  // Independently: alpha (90 * F + 136 * F/2) >> 8.
  EXPECT_EQ(int(dst[0].alpha), int((90u * F + 136u * uint32_t(L(128))) >> 8));
}

TEST(DisplacerLines, OverOpaqueLeavesEmptyMixesAndKeepsTheDestinationAlpha) {
  Source s(3, 1, P8(0, 0, 0, 0));
  At(s.world, 1, 0) = P8(128, 200, 200, 200);
  InPlaceMixer mixer(s.world, kLayerNormal, displace::kPixelDisplacerOverOpaque, false);
  Pix dst[3] = {P8(200, 10, 10, 10), P8(200, 0, 0, 0), P8(200, 7, 7, 7)};
  mixer.MixPixels(dst, 0, 0, 3);
  ExpectPixel(dst[0], L(200), L(10), L(10), L(10));
  EXPECT_EQ(int(dst[1].alpha), L(200));
  EXPECT_GT(int(dst[1].red), L(90));
  ExpectPixel(dst[2], L(200), L(7), L(7), L(7));
}

TEST(DisplacerLines, SetBackgroundColorTurnsCompositeIntoOverColor) {
  Source s(1, 1, P8(0, 0, 0, 0));
  InPlaceMixer mixer(s.world, kLayerNormal, displace::kPixelDisplacerComposite, false);
  mixer.SetBackgroundColor(P8(255, 1, 2, 3));
  EXPECT_EQ(mixer.CompositeType(), displace::kPixelDisplacerOverColor);
  Pix dst[1] = {P8(9, 9, 9, 9)};
  mixer.MixPixels(dst, 0, 0, 1);
  ExpectPixel(dst[0], L(255), L(1), L(2), L(3));
}

// A whole-line shift by a fraction through the displacers equals the two-tap arithmetic
// evaluated directly per pixel on an opaque interior.
TEST(DisplacerLines, OpaqueInteriorRollMatchesADirectBlend) {
  PixWorld w(6, 4);
  resampletest::FillRandom(w, 7);
  RollDisplacer roll(77, w, kLayerOpaque, kMix, false);
  Pix dst[6];
  roll.MixPixels(dst, 1, 0, 6);
  for (int i = 0; i < 6; ++i) {
    const Pix a = At(w, i, 1), b = At(w, i, 2);
    if (M::Equal(a, b)) continue;
    auto blend = [](int up, int down) { return down + (77 * (up - down) >> 8); };
    ExpectPixel(dst[i], F, blend(a.red, b.red), blend(a.green, b.green), blend(a.blue, b.blue));
  }
}

}  // namespace
#endif

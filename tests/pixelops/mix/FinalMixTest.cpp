#include <gtest/gtest.h>

#include <cmath>

#include "../blend/BlendTestSupport.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace BlendTest;

Pix SourceAt(int x, int y) {
  static const double kAlphas[] = {0.0, 1.0, 0.5, 0.25, 0.75};
  return Make(kAlphas[(x + y) % 5], 0.1 * (x % 10), 0.07 * (y % 13), 0.9 - 0.08 * ((x * y) % 11));
}
Pix ResultAt(int x, int y) {
  static const double kAlphas[] = {0.0, 0.6, 1.0, 0.0, 0.3, 0.9};
  return Make(kAlphas[(2 * x + y) % 6], 0.9 - 0.07 * (y % 12), 0.05 * (x % 19), 0.3 + 0.1 * ((x + y) % 7));
}

struct Images {
  PixWorld source, result;
  Images(int w, int h) : source(w, h), result(w, h) {
    FillWorld(source, SourceAt);
    FillWorld(result, ResultAt);
  }
};

double Mix(double s, double r, double w) { return s + (r - s) * w; }

// Equal pixels; where the wanted alpha is 0 and colours may stay the result's (the
// alpha-aware mix), only the alphas. Float results may differ by rounding (s + (r - s) * 1).
bool Matches(const Pix& got, const Pix& want, bool alphaOnlyWhenClear) {
  const double tol = kFloatBuild ? 1e-6 : 0;
  auto near = [tol](double a, double b) { return std::fabs(a - b) <= tol; };
  if (!near(got.alpha, want.alpha)) return false;
  if (alphaOnlyWhenClear && want.alpha == 0) return true;
  return near(got.red, want.red) && near(got.green, want.green) && near(got.blue, want.blue);
}

// The float final mix, written directly from its formula.
TEST(FinalMixTest, FloatMatchesTheFormulaForEveryChannelMapAndAmount) {
  if constexpr (!kFloatBuild) GTEST_SKIP() << "float formula";
  const int w = 11, h = 7;
  Images maps(w, h);
  for (int channel = 0; channel <= 14; ++channel)
    for (double amount : {-0.5, 0.0, 1.0, 1.5, 0.25}) {
      for (bool turned : {false, true}) {
        ChannelProcessMap map(h + 2, w + 3, false, true);
        map.MakeChannelMap(maps.source, ProcessMapChannel(channel), ShortRect{1, 2, 1, 1}, turned);
        Images im(w + 3, h + 2);
        map.MixPixMapsNormalize(im.source, im.result, float(amount));
        for (int y = 0; y < h + 2; ++y)
          for (int x = 0; x < w + 3; ++x) {
            const Pix s = SourceAt(x, y), r = ResultAt(x, y), out = At(im.result, x, y);
            const double m = map.Row(y)[x];
            const double k = amount == 0 ? 1 : 1 - amount;
            const bool all = amount == 0 || (k >= 0 && k <= 1);
            const double wt = m * k;
            ASSERT_NEAR(out.red, Mix(s.red, r.red, wt), 1e-6) << channel << " " << amount;
            ASSERT_NEAR(out.green, Mix(s.green, r.green, wt), 1e-6);
            ASSERT_NEAR(out.blue, Mix(s.blue, r.blue, wt), 1e-6);
            ASSERT_NEAR(out.alpha, all ? Mix(s.alpha, r.alpha, wt) : r.alpha, 1e-6) << channel << " " << amount;
          }
      }
    }
}

TEST(FinalMixTest, FloatAlphaAwareMatchesThePremultipliedFormula) {
  if constexpr (!kFloatBuild) GTEST_SKIP() << "float formula";
  const int w = 11, h = 7;
  Images maps(w, h);
  for (int channel = 0; channel <= 14; ++channel)
    for (double amount : {-0.5, 0.0, 1.0, 1.5, 0.25}) {
      ChannelProcessMap map(h, w, false, true);
      map.MakeChannelMap(maps.source, ProcessMapChannel(channel), channel % 2 == 1);
      Images im(w, h);
      map.MixPixMapsNormalizeAlphaAware(im.source, im.result, float(amount));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Pix s = SourceAt(x, y), r = ResultAt(x, y), out = At(im.result, x, y);
          const double k = amount == 0 ? 1 : 1 - amount;
          if (k < 0 || k > 1) {
            ASSERT_TRUE(Same(out, r)) << "an amount outside 0..1 changes nothing";
            continue;
          }
          const double wt = map.Row(y)[x] * k;
          const double a = Mix(s.alpha, r.alpha, wt);
          ASSERT_NEAR(out.alpha, a, 1e-6);
          auto colour = [&](double sc, double rc) { return a == 0 ? rc : Mix(sc * s.alpha, rc * r.alpha, wt) / a; };
          ASSERT_NEAR(out.red, colour(s.red, r.red), 1e-5) << channel << " " << amount << " " << x << "," << y;
          ASSERT_NEAR(out.green, colour(s.green, r.green), 1e-5);
          ASSERT_NEAR(out.blue, colour(s.blue, r.blue), 1e-5);
        }
    }
}

// Map 1 with amount 0 keeps the effect; map 0, or amount 256, gives back the source. Both
// alphas 0 in the alpha-aware mix keep the result's colours. In every build.
TEST(FinalMixTest, FullAndEmptyMapsAndFullAmount) {
  const int w = 9, h = 5;
  struct Case {
    MapCell cell;
    float amount;
    bool wantSource;
  } const cases[] = {{kMapCellFull, 0.0f, false}, {0, 0.0f, true}, {kMapCellFull, 256.0f, true}, {0, 128.0f, true}};
  for (const Case& c : cases)
    for (bool alphaAware : {false, true}) {
      Images im(w, h);
      ChannelProcessMap map(h, w, false, true);
      map.Fill(c.cell);
      if (alphaAware) map.MixPixMapsAlphaAware(im.source, im.result, c.amount);
      else map.MixPixMaps(im.source, im.result, c.amount);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Pix want = c.wantSource ? SourceAt(x, y) : ResultAt(x, y), got = At(im.result, x, y);
          ASSERT_TRUE(Matches(got, want, alphaAware)) << x << "," << y << " amount " << c.amount << " aware "
                                                      << alphaAware;
        }
    }
}

TEST(FinalMixTest, BothAlphasZeroKeepTheResultsColours) {
  PixWorld source(1, 1), result(1, 1);
  source.Line(0).pixels[0] = Make(0, 0.2, 0.4, 0.6);
  result.Line(0).pixels[0] = Make(0, 0.8, 0.1, 0.5);
  ChannelProcessMap map(1, 1, false, true);
  map.Fill(kMapCellFull / 2);
  map.MixPixMapsNormalizeAlphaAware(source, result, 0.0f);
  EXPECT_TRUE(Same(At(result, 0, 0), Make(0, 0.8, 0.1, 0.5)));
}

// The integer builds' level arithmetic at a few points: the map level m, the amount a on
// 0..1024 and out = s + (((r - s) * l) >> 10), l = ((1024 - a) * m) >> 10 (l = m for a = 0).
TEST(FinalMixTest, IntegerLevelsPinnedValues) {
  if constexpr (kFloatBuild) GTEST_SKIP() << "integer builds";
  using C = PixelTraits<Pix>::Channel;
  const long full = BuildTraits::kWhiteLevel;
  struct Case {
    MapCell m;
    float amount256;
    long s, r, want;
  };
  // 8-bit: 100 -> 200 at m 512: 100 + (100 * 512 >> 10) = 150; down 200 -> 100 at m 300:
  // 200 + ((-100 * 300) >> 10) = 200 - 30 = 170 (floor of -29.3). amount 64 (a = 256):
  // l = (768 * 1000) >> 10 = 750, 10 + ((245 * 750) >> 10) = 10 + 179 = 189. amount -128
  // (a = -512): l = (1536 * 1024) >> 10 = 1536, 200 + ((55 * 1536) >> 10) = 282 -> 255.
  const Case cases8[] = {{512, 0, 100, 200, 150}, {300, 0, 200, 100, 170}, {1000, 64, 10, 255, 189},
                         {1024, -128, 200, 255, 255}, {1024, 384, 100, 50, 125}};
  const Case cases16[] = {{512, 0, 1000, 30000, 15500}, {300, 0, 30000, 1000, 21503}, {1000, 64, 0, 32768, 24000},
                          {1024, -128, 20000, 32768, 32768}, {1024, 384, 10000, 0, 15000}};
  for (const Case& c : k8BitBuild ? cases8 : cases16) {
    PixWorld source(1, 1), result(1, 1);
    source.Line(0).pixels[0] = Pix{{C(full), C(c.s), C(c.s), C(c.s)}};
    result.Line(0).pixels[0] = Pix{{C(full), C(c.r), C(c.r), C(c.r)}};
    ChannelProcessMap map(1, 1, false, true);
    map.Fill(c.m);
    map.MixPixMaps(source, result, c.amount256);
    const Pix out = At(result, 0, 0);
    EXPECT_EQ(long(out.red), c.want) << "m " << c.m << " amount " << c.amount256 << " " << c.s << "->" << c.r;
    EXPECT_EQ(long(out.blue), c.want);
    // Alpha mixes too in the integer builds, and is limited to full.
    EXPECT_EQ(long(out.alpha), full);
  }
}

// The integer alpha-aware mix: premultiplied (exact division by 255 in 8-bit), mixed by the
// level weight, divided back by the mixed alpha. Source alpha full, result alpha half, map 512.
TEST(FinalMixTest, IntegerAlphaAwarePinnedValues) {
  if constexpr (kFloatBuild) GTEST_SKIP() << "integer builds";
  using C = PixelTraits<Pix>::Channel;
  // 8-bit: alpha 255 + ((-127 * 512) >> 10) = 191; colours 100 and 200 premultiply to 100
  // both, so 100 * 255 / 191 = 133. 16-bit: alpha 24576, colours 10000 * 32768 / 24576.
  const long sa = k8BitBuild ? 255 : 32768, ra = k8BitBuild ? 128 : 16384;
  const long sc = k8BitBuild ? 100 : 10000, rc = k8BitBuild ? 200 : 20000;
  const long wantA = k8BitBuild ? 191 : 24576, wantC = k8BitBuild ? 133 : 13333;
  PixWorld source(1, 1), result(1, 1);
  source.Line(0).pixels[0] = Pix{{C(sa), C(sc), C(sc), C(sc)}};
  result.Line(0).pixels[0] = Pix{{C(ra), C(rc), C(rc), C(rc)}};
  ChannelProcessMap map(1, 1, false, true);
  map.Fill(512);
  map.MixPixMapsAlphaAware(source, result, 0.0f);
  EXPECT_EQ(long(At(result, 0, 0).alpha), wantA);
  EXPECT_EQ(long(At(result, 0, 0).green), wantC);
}

// The integer mix stays within one level step (plus the map's quantisation) of the float
// formula for amounts within 0..1.
TEST(FinalMixTest, IntegerLevelsFollowTheFloatFormulaClosely) {
  if constexpr (kFloatBuild) GTEST_SKIP() << "integer builds";
  const int w = 11, h = 7;
  const double full = double(BuildTraits::kWhiteLevel);
  for (double amount : {0.0, 0.25, 1.0}) {
    Images im(w, h);
    ChannelProcessMap map(h, w, false, true);
    map.MakeChannelMap(im.source, kMapChannelLuminance);
    map.MixPixMapsNormalize(im.source, im.result, float(amount));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Pix s = SourceAt(x, y), r = ResultAt(x, y), out = At(im.result, x, y);
        const double wt = map.Row(y)[x] / 1024.0 * (amount == 0 ? 1 : 1 - amount);
        ASSERT_NEAR(double(out.red), Mix(s.red, r.red, wt), full / 255 * 1.25 + 1) << amount;
        ASSERT_NEAR(double(out.alpha), Mix(s.alpha, r.alpha, wt), full / 255 * 1.25 + 1);
      }
  }
}

// Map, source and result of different sizes: only the shared rows and columns are mixed.
TEST(FinalMixTest, MismatchedSizesMixTheOverlapOnly) {
  for (bool alphaAware : {false, true}) {
    PixWorld source(8, 6), result(5, 9);
    FillWorld(source, SourceAt);
    FillWorld(result, ResultAt);
    ChannelProcessMap map(7, 12, false, true);
    map.Fill(0);
    if (alphaAware) map.MixPixMapsAlphaAware(source, result, 0.0f);
    else map.MixPixMaps(source, result, 0.0f);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_TRUE(Matches(At(result, x, y), y < 6 ? SourceAt(x, y) : ResultAt(x, y), alphaAware)) << x << "," << y;
  }
}

// Many rows so the mix runs as several strips on the queue: the same as a row-by-row walk.
TEST(FinalMixTest, StripsOnTheQueueCoverEveryRow) {
  const int w = 37, h = 301;
  Images im(w, h), ref(w, h);
  ChannelProcessMap map(h, w, false, true);
  map.MakeChannelMap(im.source, kMapChannelAverage);
  map.MixPixMaps(im.source, im.result, 40.0f);
  for (int y = 0; y < h; ++y) {
    ChannelProcessMap one(1, w, false, true);
    std::copy(map.Row(y), map.Row(y) + w, one.Row(0));
    PixWorld s(w, 1), r(w, 1);
    std::copy(ref.source.Line(y).pixels, ref.source.Line(y).pixels + w, s.Line(0).pixels);
    std::copy(ref.result.Line(y).pixels, ref.result.Line(y).pixels + w, r.Line(0).pixels);
    one.MixPixMaps(s, r, 40.0f);
    for (int x = 0; x < w; ++x) ASSERT_TRUE(Same(At(im.result, x, y), At(r, x, 0))) << x << "," << y;
  }
}


}  // namespace

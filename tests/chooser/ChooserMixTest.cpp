#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "PixelChooserTestSupport.h"

// Mixing an effect back toward its source through the chooser: settled modes, the fade by an
// amount with its alpha rule, the integer builds' arithmetic shift, and whole images against
// a direct formula on the rows and columns every party shares.
namespace {

using namespace ChooserTest;

double F(double c) { return c / double(kBuildWhiteLevel); }

PixWorld Copy(const PixWorld& image) {
  PixWorld copy(int(image.GetWidth()), int(image.GetHeight()));
  image.CopyTo(copy);
  return copy;
}

bool SameImage(const PixWorld& a, const PixWorld& b) {
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (!SamePixel(a.Line(y).pixels[x], b.Line(y).pixels[x])) return false;
  return true;
}

constexpr MixAmount kHalf =
#if defined(KRV_BUILD_FLOAT)
    0.5f;
#else
    512;
#endif

TEST(ChooserMix, ModeZeroLeavesTheEffect) {
  PixWorld source = Noise(16, 8, 1), effect = Noise(16, 8, 2), before = Copy(effect);
  PixelChooser all(0, MatteParms(kChooseAll, 0, 100, 0), source, nullptr, 100, nullptr);
  all.MixLine(source.Line(3).pixels, effect.Line(3).pixels, 3);
  all.MixLineNormalize(source.Line(4).pixels, effect.Line(4).pixels, nullptr, 4, 0);
  all.MixPixMapsNormalize(source, effect, 0.0f);
  EXPECT_TRUE(SameImage(effect, before));
  EXPECT_EQ(all.OwnMap(), nullptr);
  // A fade with every pixel chosen mixes by the fade alone.
  all.MixLineNormalize(source.Line(5).pixels, effect.Line(5).pixels, nullptr, 5, kHalf);
  const Pix s = source.Line(5).pixels[2], r = before.Line(5).pixels[2], m = effect.Line(5).pixels[2];
  EXPECT_NEAR(F(m.red), F(s.red) + (F(r.red) - F(s.red)) * 0.5, 2.0 / 255);
}

TEST(ChooserMix, ModeNinetyNineGivesTheSource) {
  PixWorld source = Noise(16, 8, 3), effect = Noise(16, 8, 4);
  PixelChooser nothing(0, MatteParms(kChooseLuma, 100, 100, 0), source, nullptr, 100, nullptr);
  ASSERT_EQ(nothing.mMode, kChooseNothing);
  nothing.MixLine(source.Line(0).pixels, effect.Line(0).pixels, 0);
  nothing.MixLineNormalize(source.Line(1).pixels, effect.Line(1).pixels, nullptr, 1, kHalf);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_TRUE(SamePixel(effect.Line(y).pixels[x], source.Line(y).pixels[x]));
  // The whole-image mix copies the source over everything, beyond the chooser's size too.
  PixWorld wide = Noise(20, 9, 5);
  nothing.MixPixMapsNormalize(Noise(20, 9, 6), wide, 0.3f);
  PixWorld big = Noise(20, 9, 6);
  EXPECT_TRUE(SameImage(wide, big));
}

// Amount 1.5: the colours move away from the effect by half, the effect's alpha stays.
TEST(ChooserMix, FadeBeyondOneMixesOnlyTheColours) {
  PixWorld source = RowOf({Rgb(0.2, 0.2, 0.2, 0.4)});
  PixelChooser chooser(0, MatteParms(kChooseLuma, 0, 255, 0), source, nullptr, 100, nullptr);
  PixWorld effect = RowOf({Rgb(0.6, 0.6, 0.6, 0.9)});
  ASSERT_EQ(WeightsOf(chooser)[0], 1.0);
#if defined(KRV_BUILD_FLOAT)
  const MixAmount amount = 1.5f;
#else
  const MixAmount amount = 1536;
#endif
  chooser.MixLineNormalize(source.Line(0).pixels, effect.Line(0).pixels, nullptr, 0, amount);
  const Pix out = effect.Line(0).pixels[0];
  const double tolerance = BuildTraits::kIsInteger ? 1.0 / 255 : 1e-6;
  EXPECT_NEAR(F(out.red), 0.0, tolerance);
  EXPECT_NEAR(F(out.blue), 0.0, tolerance);
  EXPECT_EQ(out.alpha, Rgb(0, 0, 0, 0.9).alpha);
}

#if defined(KRV_BUILD_8BIT)
// (r - s) x w >> 10 shifts arithmetically: negative differences round down.
TEST(ChooserMix, IntegerMixShiftsArithmetically) {
  PixWorld source = RowOf({Grey(0), Grey(0)});
  PixelChooser chooser(0, MatteParms(kChooseLuma, 0, 255, 0), source, nullptr, 100, nullptr);
  chooser.MakePixelChooserMap(false, nullptr);
  chooser.mOwnMap->Row(0)[0] = chooser.mOwnMap->Row(0)[1] = 300;
  Pix s[2], r[2];
  s[0].red = 100, r[0].red = 200;
  s[1].red = 200, r[1].red = 100;
  chooser.MixLine(s, r, 0);
  EXPECT_EQ(r[0].red, 129);
  EXPECT_EQ(r[1].red, 170);
}
#endif

// Whole images through a luma ramp, checked pixel by pixel against s + (r - s) w (1 - a),
// with a result smaller than the chooser: only the shared rows and columns are mixed.
TEST(ChooserMix, WholeImagesMixOnTheSharedArea) {
  for (int processors : {1, 16}) {
    Workers workers(processors);
    MatteHost host;
    PixWorld source = Noise(37, 29, 7);
    PixelChooser chooser(0, MatteParms(kChooseLuma, 60, 200, 50), source, &host, 100, nullptr);
    for (float amount : {0.0f, 0.25f}) {
      PixWorld effect = Noise(31, 23, 8), before = Copy(effect);
      chooser.MixPixMapsNormalize(source, effect, amount);
      const ChannelProcessMap& map = *chooser.OwnMap();
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 31; ++x) {
          const double w = Fraction(map.Row(y)[x]) * (1 - amount);
          const Pix s = source.Line(y).pixels[x], r = before.Line(y).pixels[x], o = effect.Line(y).pixels[x];
          const double tolerance = BuildTraits::kIsInteger ? 2.0 / 255 : 1e-5;
          EXPECT_NEAR(F(o.green), F(s.green) + (F(r.green) - F(s.green)) * w, tolerance) << x << "," << y;
          EXPECT_NEAR(F(o.alpha), F(s.alpha) + (F(r.alpha) - F(s.alpha)) * w, tolerance) << x << "," << y;
        }
    }
    // An amount of 1 copies the source.
    PixWorld effect = Noise(37, 29, 9);
    chooser.MixPixMapsNormalize(source, effect, 1.0f);
    EXPECT_TRUE(SameImage(effect, source));
  }
}

TEST(ChooserMix, RendersAreIdenticalAtOneAndSixteenWorkers) {
  PixWorld source = Noise(130, 70, 10);
  PixWorld results[2] = {Noise(130, 70, 11), Noise(130, 70, 11)};
  for (int i = 0; i < 2; ++i) {
    Workers workers(i == 0 ? 1 : 16);
    MatteHost host;
    PixelChooser chooser(0, MatteParms(kChooseSaturation, 40, 200, 60), source, &host, 80, nullptr);
    chooser.MixPixMapsNormalize(source, results[i], 0.1f);
  }
  EXPECT_TRUE(SameImage(results[0], results[1]));
}

}  // namespace

namespace {

bool SameBits(const PixWorld& a, const PixWorld& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, sizeof(Pix) * size_t(a.GetWidth())) != 0) return false;
  return true;
}

// A chooser whose map is still to be made makes it row by row inside the mix: the same map
// bit for bit, every row and column of it (beyond a smaller result's, beyond a smaller matte
// source's), and the same mixed pixels as a chooser that made its map first, at 1 and 16
// workers. The luma and channel mattes weigh and mix in one pass there, in each edge mode;
// the other modes weigh, then mix. Choosers with a blur, a choke or an intensity make the
// whole map first, as before.
TEST(ChooserMix, MapMadeWhileMixingMatchesTheMapMadeFirst) {
  GarbageInNewBlocks garbage;
  PcParms blurred = MatteParms(kChooseLuma, 60, 200, 50);
  blurred.blur = 3;
  PcParms rectangle = MatteParms(kChooseRectangle, 4, 12, 3);
  rectangle.centerH = 0.4f, rectangle.centerV = 0.6f;
  struct Case {
    PcParms parms;
    float intensity;
    bool rowByRow;
    int grow;          // the chooser this many columns and rows larger than its matte source
    bool ownSource;    // the mix's source is not the matte source
  };
  const Case cases[] = {
      {MatteParms(kChooseLuma, 60, 200, 50), 100, true, 0, false},
      {MatteParms(kChooseLuma, 50, 1448.1547f, 150), 100, true, 0, false},
      {MatteParms(kChooseLuma, 0, 150, 40), 100, true, 0, true},
      {MatteParms(kChooseLuma, 0, 150, 40, true), 100, true, 5, false},
      {MatteParms(kChooseLuma, 60, 200, 50, true), 100, true, 11, true},
      {MatteParms(kChooseRed, 40, 180, 30, true), 100, true, 0, false},
      {MatteParms(kChooseGreen, 40, 180, 0), 100, true, 3, false},
      {MatteParms(kChooseBlue, 0, 160, 40), 100, true, 0, true},
      {MatteParms(kChooseAlpha, 30, 220, 40), 100, true, 0, false},
      {MatteParms(kChooseSaturation, 40, 200, 60), 100, true, 0, false},
      {MatteParms(kChooseHue, 20, 200, 30), 100, true, 6, true},
      {MatteParms(kChooseUnused, 20, 200, 30), 100, true, 0, false},
      {rectangle, 100, true, 4, false},
      {MatteParms(kChooseLuma, 60, 200, 50), 70, false, 0, false},
      {blurred, 100, false, 0, false},
  };
  constexpr int kWidth = 37, kHeight = 29;
  for (const Case& c : cases) {
    for (float amount : {0.0f, 0.25f, 1.5f}) {
      PixWorld mixed[2] = {PixWorld(1, 1), PixWorld(1, 1)};
      for (int i = 0; i < 2; ++i) {
        Workers workers(i == 0 ? 1 : 16);
        MatteHost host;
        const PixWorld matte = NoiseWithSpecials(kWidth, kHeight, 12);
        const ShortRect rect{0, 0, int16_t(kHeight + c.grow), int16_t(kWidth + c.grow)};
        PixelChooser first(0, c.parms, matte, &host, c.intensity, nullptr);
        PixelChooser whileMixing(0, c.parms, matte, &host, c.intensity, nullptr);
        first.Construct(rect);
        whileMixing.Construct(rect);
        EXPECT_EQ(whileMixing.MapMadeRowByRow(), c.rowByRow) << c.parms.mode;
        first.MakePixelChooserMap(false, nullptr);
        const int mixWidth = kWidth + c.grow - 6, mixHeight = kHeight + c.grow - 6;
        const PixWorld source = c.ownSource ? NoiseWithSpecials(kWidth + c.grow, kHeight + c.grow, 14) : Copy(matte);
        PixWorld expected = NoiseWithSpecials(mixWidth, mixHeight, 13), got = Copy(expected);
        first.MixPixMapsNormalize(source, expected, amount);
        whileMixing.MixPixMapsNormalize(source, got, amount);
        EXPECT_TRUE(SameBits(got, expected)) << "mode " << c.parms.mode << " amount " << amount;
        mixed[i] = Copy(got);
        const ChannelProcessMap* a = first.OwnMap();
        const ChannelProcessMap* b = whileMixing.OwnMap();
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->Rows(), b->Rows());
        ASSERT_EQ(a->Columns(), b->Columns());
        EXPECT_TRUE(SameCells(*a, *b)) << "mode " << c.parms.mode;
        // The old way: into a caller's zeroed map.
        PixelChooser reference(0, c.parms, matte, &host, c.intensity, nullptr);
        reference.Construct(rect);
        ChannelProcessMap zeroed(a->Rows(), a->Columns(), false, true);
        reference.MakePixelChooserMap(false, &zeroed);
        EXPECT_TRUE(SameCells(*a, zeroed)) << "mode " << c.parms.mode;
        // The cases weigh some pixels fully and leave others.
        if (c.parms.mode != kChooseUnused) {
          int chosen = 0, left = 0;
          for (int y = 0; y < a->Rows(); ++y)
            for (int x = 0; x < a->Columns(); ++x) (a->Row(y)[x] == kMapCellFull ? chosen : left) += 1;
          EXPECT_TRUE(chosen > 0 && left > 0) << c.parms.mode;
        }
      }
      EXPECT_TRUE(SameBits(mixed[0], mixed[1])) << "mode " << c.parms.mode << " amount " << amount;
    }
  }
}

// A render stopped before its workers start makes no row: a map made first and a map made
// while mixing are all 0, as a zeroed map would be, and the effect is not mixed.
TEST(ChooserMix, AStoppedRenderLeavesTheMapZeroAndTheEffectAsItWas) {
  GarbageInNewBlocks garbage;
  Workers workers(16);
  MatteHost host;
  host.abort = true;
  const PixWorld source = Noise(41, 37, 31);
  for (bool whileMixing : {false, true}) {
    PixelChooser chooser(0, MatteParms(kChooseLuma, 0, 150, 40), source, &host, 100, nullptr);
    PixWorld effect = Noise(41, 37, 32);
    const PixWorld before = Copy(effect);
    if (!whileMixing) chooser.MakePixelChooserMap(false, nullptr);
    chooser.MixPixMapsNormalize(source, effect, 0.0f);
    EXPECT_TRUE(SameBits(effect, before)) << whileMixing;
    ASSERT_NE(chooser.OwnMap(), nullptr);
    ChannelProcessMap zeroed(37, 41, false, true);
    EXPECT_TRUE(SameCells(*chooser.OwnMap(), zeroed)) << whileMixing;
  }
}

// The effect rendered into the chooser's own source: each pixel is weighed before it is mixed,
// as when the map is made first.
TEST(ChooserMix, MixingIntoTheMatteSourceWeighsEachPixelBeforeMixingIt) {
  GarbageInNewBlocks garbage;
  Workers workers(16);
  MatteHost host;
  const PixWorld source = NoiseWithSpecials(45, 19, 21);
  for (const PcParms& parms : {MatteParms(kChooseLuma, 60, 200, 50), MatteParms(kChooseGreen, 0, 150, 40, true),
                               MatteParms(kChooseSaturation, 40, 200, 60)}) {
    PixWorld expected = NoiseWithSpecials(45, 19, 22), got = Copy(expected);
    PixelChooser first(0, parms, expected, &host, 100, nullptr), whileMixing(0, parms, got, &host, 100, nullptr);
    first.MakePixelChooserMap(false, nullptr);
    first.MixPixMapsNormalize(source, expected, 0.0f);
    whileMixing.MixPixMapsNormalize(source, got, 0.0f);
    EXPECT_TRUE(SameBits(got, expected)) << "mode " << parms.mode;
    EXPECT_TRUE(SameCells(*first.OwnMap(), *whileMixing.OwnMap())) << "mode " << parms.mode;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "../blend/BlendTestSupport.h"
#include "pixelops/mix/ProcessMapCompositor.h"

namespace {

using namespace BlendTest;

double Frac(double v) { return v / double(BuildTraits::kWhiteLevel); }
// The integer builds lay the source over the colour with the integer over (shifts by 8 bits
// where the float form divides by 255): up to two steps apart.
double Tol() { return kFloatBuild ? 1e-5 : 2.0 / 255; }
CompositorScale Scale(double f) {
  if constexpr (kFloatBuild) return CompositorScale(f);
  else return CompositorScale(std::lround(f * double(BuildTraits::kWhiteLevel)));
}

const Pix kColour = Make(1, 0.2, 0.4, 0.6);

void ExpectPixel(const Pix& got, double a, double r, double g, double b, int x, int y) {
  EXPECT_NEAR(Frac(got.alpha), a, Tol()) << x << "," << y;
  EXPECT_NEAR(Frac(got.red), r, Tol()) << x << "," << y;
  EXPECT_NEAR(Frac(got.green), g, Tol()) << x << "," << y;
  EXPECT_NEAR(Frac(got.blue), b, Tol()) << x << "," << y;
}

TEST(ProcessMapCompositorTest, EmptyMatteGivesTheSourceAndClearColourElsewhere) {
  PixWorld source(4, 2), dest(6, 5);
  FillWorld(source, [](int x, int) { return Make(1, 0.1 * x, 0.5, 0.9); });
  ProcessMapCompositor map(5, 6, false);
  map.CompositeColor(source, dest, kApplyNormal, 0, kColour, Scale(1), Scale(1), CompositorOffset{1, 2}, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inSource = y >= 2 && y < 4 && x >= 1 && x < 5;
      const Pix p = At(dest, x, y);
      if (inSource) ExpectPixel(p, 1, 0.1 * (x - 1), 0.5, 0.9, x, y);
      else ExpectPixel(p, 0, 0.2, 0.4, 0.6, x, y);
    }
}

TEST(ProcessMapCompositorTest, OpacityGammaAndHalfAlphaSource) {
  PixWorld source(2, 1), dest(4, 2);
  FillWorld(source, [](int, int) { return Make(0.5, 1, 1, 1); });
  for (float opacity : {0.5f, 1.0f}) {
    ProcessMapCompositor map(2, 4, false);
    map.Fill(kMapCellFull);
    map.CompositeColor(source, dest, kApplyNormal, 0, kColour, Scale(opacity), Scale(1), CompositorOffset{0, 0}, 1);
    // Where no source lies: the colour at the opacity.
    ExpectPixel(At(dest, 3, 0), opacity, 0.2, 0.4, 0.6, 3, 0);
    ExpectPixel(At(dest, 0, 1), opacity, 0.2, 0.4, 0.6, 0, 1);
    if (opacity == 1.0f) {
      // Half-alpha source over a full matte: alpha 1, half way from the colour.
      ExpectPixel(At(dest, 1, 0), 1, 0.6, 0.7, 0.8, 1, 0);
    } else {
      const double e = 0.5 * 0.5, sum = e + 0.5;
      ExpectPixel(At(dest, 1, 0), sum, (0.2 * e + 0.5) / sum, (0.4 * e + 0.5) / sum, (0.6 * e + 0.5) / sum, 1, 0);
    }
  }
}

// A source wider than the room left, at negative and positive offsets: reads stay inside
// the source's columns and the destination's width.
TEST(ProcessMapCompositorTest, OffsetsBoundTheSourceColumns) {
  for (int h : {-3, 0, 2, 5, 9}) {
    PixWorld source(3, 2), dest(6, 2);
    FillWorld(source, [](int x, int) { return Make(1, 0.1 * (x + 1), 0, 0); });
    ProcessMapCompositor map(2, 6, false);
    map.CompositeColor(source, dest, kApplyNormal, 0, kColour, Scale(1), Scale(1), CompositorOffset{h, 0}, 1);
    for (int x = 0; x < 6; ++x) {
      const int sx = x - h;
      if (sx >= 0 && sx < 3) ExpectPixel(At(dest, x, 1), 1, 0.1 * (sx + 1), 0, 0, x, h);
      else ExpectPixel(At(dest, x, 1), 0, 0.2, 0.4, 0.6, x, h);
    }
  }
}

// The 8-bit build's integer API: opacity and source alpha scale on 0..255, the gamma table in
// alphas; values worked by hand (gamma 2 at level 512: round(255 sqrt 0.5) = 180).
TEST(ProcessMapCompositorTest, EightBitPinnedValues) {
  if constexpr (!k8BitBuild) GTEST_SKIP() << "8-bit build only";
  struct Case {
    int level, opacity, scale;
    uint32_t sourceAlpha;
    int want[4];
  } const cases[] = {
      {512, 128, 255, 128, {172, 202, 26, 187}},  // a = 90: the general over
      {1024, 255, 255, 128, {255, 153, 51, 176}}, // a full: colour + ((B (s - colour)) >> 8)
      {512, 128, 128, 200, {154, 183, 35, 183}},  // B = round(200 x 128 / 255) = 100
      {0, 128, 128, 200, {100, 255, 0, 200}},     // matte 0: the source's colours with alpha B
      {512, 128, 255, 255, {255, 255, 0, 200}},   // opaque source: the source
  };
  for (const Case& c : cases) {
    PixWorld source(1, 1), dest(2, 1);
    source.Line(0).pixels[0] = RawPix<Pix>(c.sourceAlpha, 255, 0, 200);
    ProcessMapCompositor map(1, 2, false);
    map.Fill(c.level);
    map.CompositeColor(source, dest, kApplyNormal, 0, RawPix<Pix>(255, 51, 102, 153), CompositorScale(c.opacity),
                       CompositorScale(c.scale), CompositorOffset{0, 0}, 2.0f);
    const Pix got = At(dest, 0, 0);
    EXPECT_EQ(int(got.alpha), c.want[0]) << c.level << " " << c.opacity << " " << c.scale;
    EXPECT_EQ(int(got.red), c.want[1]) << c.level << " " << c.opacity << " " << c.scale;
    EXPECT_EQ(int(got.green), c.want[2]) << c.level << " " << c.opacity << " " << c.scale;
    EXPECT_EQ(int(got.blue), c.want[3]) << c.level << " " << c.opacity << " " << c.scale;
    // Beside the source: the colour with the shaped alpha.
    EXPECT_EQ(int(At(dest, 1, 0).alpha), int(map.ShapedAlpha(c.level)));
    EXPECT_EQ(int(At(dest, 1, 0).red), 51);
  }
}

// An installed table maker replaces the built-in curve.
TEST(ProcessMapCompositorTest, InstalledGammaMakerShapesTheMatte) {
  SetLevelsGammaLookupMaker([](float, float, float, GammaEntry* table, int n, float outWhite) {
    for (int i = 0; i < n; ++i) table[i] = GammaEntry(outWhite / 4);
  });
  PixWorld source(1, 1), dest(2, 1);
  ProcessMapCompositor map(1, 2, false);
  map.Fill(kMapCellFull);
  map.CompositeColor(source, dest, kApplyNormal, 0, kColour, Scale(1), Scale(1), CompositorOffset{0, 3}, 1);
  SetLevelsGammaLookupMaker(nullptr);
  ExpectPixel(At(dest, 1, 0), 0.25, 0.2, 0.4, 0.6, 1, 0);
}

}  // namespace

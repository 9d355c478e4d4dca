#include <gtest/gtest.h>

#include <cmath>

#include "PixelChooserTestSupport.h"
#include "chooser/MatteServices.h"
#include "pixelops/blur/ConvolutionLab.h"
#include "pixelops/convolve/SteppedEngines.h"
#include "pixelops/rgbmix/RGBMix.h"
#include "resample/distort/DistortTestSupport.h"
#include "resample/distort/DistortionProcess.h"

// Real choosers through the code that reads them: unsharp masking, the RGB mixer's mix back
// and the distortions' weakening.
namespace {

using namespace ChooserTest;

// Dark on the left, bright on the right, with texture for sharpening to find.
PixWorld Halves(int width, int height) {
  return ImageOf(width, height, [&](int x, int y) {
    const double t = 0.08 * ((x * 7 + y * 3) % 5);
    return x < width / 2 ? Rgb(0.1 + t, 0.15 + t, 0.1) : Rgb(0.55 + t, 0.6 + t, 0.5);
  });
}

// Luma above 128: weight 1, else 0.
const PcParms kBright = MatteParms(kChooseLuma, 0, 128, 0, true);

bool Same(const Pix& a, const Pix& b) { return SamePixel(a, b); }

PixWorld Sharpened(const PixWorld& source, MatteHost& host, int option, ChooserWeightSource* const* choosers, int count) {
  const int w = int(source.GetWidth()), h = int(source.GetHeight());
  PixWorld out(w, h);
  UnSharpMask sharpen(&host, source, out, 1.5f, 1.5f, false, ShortRect{0, 0, int16_t(h), int16_t(w)}, 256, 0, option,
                      choosers, count);
  sharpen.Render();
  return out;
}

struct ChooserUnsharp : ::testing::Test {
  void SetUp() override {
    InstallConvolutionEngines();
    InstallMatteServices();
  }
};

TEST_F(ChooserUnsharp, SharpensOnlyChosenPixels) {
  MatteHost host;
  PixWorld source = Halves(32, 12);
  for (int option : {0, 1}) {
    const PixWorld everywhere = Sharpened(source, host, option, nullptr, 0);
    PixelChooser chooser(0, kBright, source, &host, 100, nullptr);
    ChooserWeightSource* choosers[] = {&chooser};
    const PixWorld chosen = Sharpened(source, host, option, choosers, 1);
    ASSERT_NE(chooser.OwnMap(), nullptr);
    int changed = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 32; ++x) {
        const bool bright = chooser.OwnMap()->Row(y)[x] == kMapCellFull;
        ASSERT_EQ(bright, x >= 16) << x;
        const Pix got = chosen.Line(y).pixels[x];
        const Pix want = bright ? everywhere.Line(y).pixels[x] : source.Line(y).pixels[x];
        EXPECT_TRUE(Same(got, want)) << option << " " << x << "," << y;
        changed += !Same(everywhere.Line(y).pixels[x], source.Line(y).pixels[x]);
      }
    EXPECT_GT(changed, 100);
  }
  // A chooser of every pixel takes no part and builds no map.
  PixelChooser all(0, MatteParms(kChooseAll, 0, 100, 0), source, &host, 100, nullptr);
  ChooserWeightSource* choosers[] = {&all};
  const PixWorld withAll = Sharpened(source, host, 0, choosers, 1), plain = Sharpened(source, host, 0, nullptr, 0);
  EXPECT_EQ(all.OwnMap(), nullptr);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_TRUE(Same(withAll.Line(y).pixels[x], plain.Line(y).pixels[x]));
  // A chooser of nothing has no map but weighs every pixel 0: nothing is sharpened.
  PixelChooser nothing(0, MatteParms(kChooseLuma, 100, 100, 0), source, &host, 100, nullptr);
  ChooserWeightSource* none[] = {&nothing};
  const PixWorld unchanged = Sharpened(source, host, 0, none, 1);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_TRUE(Same(unchanged.Line(y).pixels[x], source.Line(y).pixels[x]));
}

// Mix back through the choosers: the weight 0 keeps the background (the source), the weight
// 1 keeps the blend.
TEST(ChooserCallers, RGBMixMixesBackThroughALumaChooser) {
  PixWorld background = Halves(16, 4);
  PixWorld layer = ImageOf(16, 4, [](int x, int y) { return Rgb(0.3 + 0.02 * x, 0.9, 0.2 + 0.1 * y, 0.8); });
  CompositeDataBlock block;
  block.firstMode = kApplyDifference;
  block.mixBackMode = kMixBackChoosers;
  block.mixBackLow = -256.0f * 1025.0f / 1024.0f;  // where the map is 0: the background
  block.mixBackHigh = 0.0f;                        // where it is 1: the blend unchanged
  CompositeDataBlock noMixBack = block;
  noMixBack.mixBackMode = kMixBackNone;
  PixWorld blend(16, 4), out(16, 4);
  RGBMix(background, background, layer, blend, noMixBack).Render(nullptr);
  MatteHost host;
  PixelChooser chooser(0, kBright, background, &host, 100, nullptr);
  MixChooser* choosers[] = {&chooser};
  RGBMix(background, background, layer, out, block, 1, choosers).Render(nullptr);
  // The mixer spreads its mix back over 1025 map levels, so full weight leaves 1/1025 of it.
  const double tolerance = (BuildTraits::kIsInteger ? 1.5 / 255 : 0) + 1.0 / 1024;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) {
      const Pix want = x < 8 ? background.Line(y).pixels[x] : blend.Line(y).pixels[x];
      const Pix got = out.Line(y).pixels[x];
      const double full = double(kBuildWhiteLevel);
      EXPECT_NEAR(got.red / full, want.red / full, tolerance) << x << "," << y;
      EXPECT_NEAR(got.green / full, want.green / full, tolerance) << x << "," << y;
      EXPECT_NEAR(got.alpha / full, want.alpha / full, tolerance) << x << "," << y;
    }
}

// A distortion weakened by a real chooser, from its whole map (blur on) or row by row, moves
// exactly as under the table chooser of the same weights.
TEST(ChooserCallers, DistortionsWeakenAsUnderTheSameWeights) {
  using namespace distorttest;
  constexpr int kWidth = 14, kHeight = 9;
  auto displaced = [](int r, int c) { return Fixed24Point{256 * r + 700, 256 * c - 333}; };
  PixWorld picture = ImageOf(kWidth, kHeight, [](int x, int y) {
    const double v = std::fmod(0.09 * x + 0.17 * y, 1.0);
    return Rgb(v, v, v);
  });
  auto weaken = [&](DistortionChooser* chooser) {
    auto map = MakeMap(kWidth, kHeight, displaced);
    PixWorld source(kWidth, kHeight), dest(kWidth, kHeight);
    DistortionChooser* choosers[1] = {chooser};
    DistortionProcess(nullptr, dest, source, map.get(), 2, true, kPinNothing, choosers, 1, 0.0f, nullptr, false)
        .Process();
    return map;
  };
  MatteHost host;
  host.fullWidth = kWidth;
  host.SetDestinationWorld(std::make_shared<PixWorld>(kWidth, kHeight), ShortRect{0, 0, kHeight, kWidth});
  for (bool blur : {true, false}) {
    PcParms parms = MatteParms(kChooseLuma, 40, 200, 50);
    parms.blur = blur ? 2.0f : 0.0f;
    PixelChooser chooser(0, parms, picture, &host, 100, nullptr);
    ASSERT_EQ(chooser.WorksFromMap(), blur);
    auto real = weaken(&chooser);
    ASSERT_NE(chooser.OwnMap(), nullptr);
    const ChannelProcessMap& weights = *chooser.OwnMap();
    TableChooser table(kWidth, kHeight, blur, [&](int y, int x) { return Fraction(weights.Row(y)[x]); });
    auto expected = weaken(&table);
    int moved = 0;
    for (int r = 0; r <= kHeight; ++r)
      for (int c = 0; c <= kWidth; ++c) {
        ASSERT_EQ(real->Point(r, c).v, expected->Point(r, c).v) << blur << " " << r << "," << c;
        ASSERT_EQ(real->Point(r, c).h, expected->Point(r, c).h) << blur << " " << r << "," << c;
        moved += real->Point(r, c).v != 256 * r + 700 && real->Point(r, c).v != 256 * r;
      }
    EXPECT_GT(moved, 10);
  }
  // Row by row, a chooser wider or narrower than the destination weighs it as the map of its
  // weights cut or extended to the destination's width.
  for (int width : {20, 9}) {
    PixWorld other = ImageOf(width, kHeight, [](int x, int y) { return Grey(std::fmod(0.11 * x + 0.23 * y, 1.0)); });
    PixelChooser chooser(0, MatteParms(kChooseLuma, 40, 200, 50), other, &host, 100, nullptr);
    ASSERT_FALSE(chooser.WorksFromMap());
    auto real = weaken(&chooser);
    const ChannelProcessMap& weights = *chooser.OwnMap();
    TableChooser table(kWidth, kHeight, true,
                       [&](int y, int x) { return Fraction(weights.Row(y)[std::min(x, width - 1)]); });
    auto expected = weaken(&table);
    for (int r = 0; r <= kHeight; ++r)
      for (int c = 0; c <= kWidth; ++c) {
        ASSERT_EQ(real->Point(r, c).v, expected->Point(r, c).v) << width << " " << r << "," << c;
        ASSERT_EQ(real->Point(r, c).h, expected->Point(r, c).h) << width << " " << r << "," << c;
      }
  }
  // A chooser of nothing (mode 99) has no map but weighs every row 0: no distortion is left.
  PixelChooser nothing(0, MatteParms(kChooseLuma, 100, 100, 0), picture, &host, 100, nullptr);
  ASSERT_EQ(nothing.mMode, kChooseNothing);
  auto kept = weaken(&nothing);
  for (int r = 0; r <= kHeight; ++r)
    for (int c = 0; c <= kWidth; ++c) {
      ASSERT_EQ(kept->Point(r, c).v, 256 * r) << r << "," << c;
      ASSERT_EQ(kept->Point(r, c).h, 256 * c) << r << "," << c;
    }
}

}  // namespace

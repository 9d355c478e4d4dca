// The edge light: its settings and gains as built from a caller's block, its cleared edge
// map, and the merging of edge values into a row of spot-light values, against the merge
// worked out directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "lighting/EdgeLight.h"

namespace {

using Value = EdgeLight::LightValue;
using Channel = BuildTraits::Channel;
constexpr bool kInteger = BuildTraits::kIsInteger;
// The value of a full light: 256 in the 8-bit build, although its white is 255, then 32768 for 16
// bits and 1 in float.
constexpr double kFullLight = kInteger ? (BuildTraits::kWhite == 255 ? 256 : 32768) : 1;

// Truncates in the integer builds: 0.8 of 256 is 204, and 0.3 is 76. The tests build their
// expected values from this function as well, so both sides lose the same fraction.
Value LightOf(double fraction) { return Value(fraction * kFullLight); }

// Adding 0.5 before the cast rounds to nearest, which holds for the non-negative fractions used
// here.
Pix Colour(double a, double r, double g, double b) {
  const double full = double(BuildTraits::kWhite);
  auto c = [full](double v) { return kInteger ? Channel(v * full + 0.5) : Channel(v); };
  Pix p;
  p.alpha = c(a), p.red = c(r), p.green = c(g), p.blue = c(b);
  return p;
}

class EdgeLightTest : public ::testing::Test {
 protected:
  // Building the light can change the caller's block, since a non-zero intensity is scaled in
  // place.
  EdgeLight Make(FindEdgesDataBlock* block) { return EdgeLight(&mHost, mSource, mDestination, block); }

  ScriptedHost mHost;
  // The source width enters the gain, while the destination gives the size of the edge map. The
  // sizes differ, so mixing them up would fail the tests.
  const PixWorld mSource{101, 7};
  const PixWorld mDestination{12, 9};
};

TEST_F(EdgeLightTest, WithoutSettingsOrIntensityItIsOff) {
  const EdgeLight none(&mHost, mSource, mDestination, nullptr);
  EXPECT_EQ(none.EdgeMap(), nullptr);
  EXPECT_EQ(none.mSettings.mEdgeIntensity, 0.0f);
  EXPECT_FALSE(none.mEnabled);
  EXPECT_FALSE(none.HasEdgeLight());
  EXPECT_EQ(none.mSettings.mEdgeColor.alpha, BuildTraits::kWhite) << "opaque black";
  // The size is taken from the destination even when the light is off.
  EXPECT_EQ(none.mWidth, 12);
  EXPECT_EQ(none.mHeight, 9);

  FindEdgesDataBlock block;
  block.mEdgeWidth = 3;
  block.mEdgeMode = 1;
  // An intensity of 0 stops the setup before any setting is copied, so the width of 3 and the mode
  // of 1 do not arrive.
  const EdgeLight zero(&mHost, mSource, mDestination, &block);
  EXPECT_EQ(zero.EdgeMap(), nullptr);
  EXPECT_EQ(block.mEdgeIntensity, 0.0f) << "left unchanged";
  EXPECT_EQ(zero.mSettings.mEdgeWidth, 0.0f) << "nothing copied";
  EXPECT_FALSE(zero.mEnabled);
}

TEST_F(EdgeLightTest, TheCallersIntensityIsScaledInPlaceAndCopied) {
  FindEdgesDataBlock block;
  block.mEdgeIntensity = 2;
  block.mEdgeWidth = 0.3f;
  block.mEdgeMode = 2;
  block.mEdgeColor = Colour(1, 0.2, 0.4, 0.6);
  const EdgeLight first(&mHost, mSource, mDestination, &block);
  // The scale is 256: 2 becomes 512.
  EXPECT_EQ(first.mSettings.mEdgeIntensity, 512.0f);
  EXPECT_EQ(block.mEdgeIntensity, 512.0f) << "the block comes back scaled";
  EXPECT_EQ(first.mSettings.mEdgeColor.red, block.mEdgeColor.red);
  // The edge width widens the gain in proportion to 40 over the source width: 512 x (12 / 101 + 1)
  // is about 572.8. The comparison is exact, so the order of operations and the double precision
  // matter.
  const float gain = float(512.0 * (double(0.3f) * 40.0 / 101.0 + 1.0));
  EXPECT_EQ(first.mEdgeGain, gain);
  EXPECT_EQ(first.mEdgeGainDiv128, gain * 0.0078125f);
  EXPECT_TRUE(first.mEnabled);
  EXPECT_TRUE(first.HasEdgeLight());

  // The block still holds 512 from the first light, so building another from it multiplies by 256
  // once more. A caller who wants the same gain twice has to restore the intensity in between.
  const EdgeLight second(&mHost, mSource, mDestination, &block);
  EXPECT_EQ(second.mSettings.mEdgeIntensity, 131072.0f) << "scaled again";
  EXPECT_EQ(block.mEdgeIntensity, 131072.0f);
  EXPECT_FLOAT_EQ(second.mEdgeGain, 256.0f * gain);

  // The map: one cleared value per destination pixel, every row in use.
  const ProcessMap* map = first.EdgeMap();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->Rows(), 9);
  ASSERT_EQ(map->Columns(), 12);
  EXPECT_TRUE(map->IsFull());
  EXPECT_EQ(map->DataType(), kProcessMapValues);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(map->Row(y)[x], 0);
}

TEST_F(EdgeLightTest, ModeZeroAndNegativeIntensities) {
  FindEdgesDataBlock off;
  // The mode is left at its default of 0, so the light stays disabled although its intensity is
  // not 0.
  off.mEdgeIntensity = 1;
  EXPECT_FALSE(Make(&off).mEnabled) << "mode 0 is off";

  FindEdgesDataBlock negative;
  negative.mEdgeIntensity = -1;
  negative.mEdgeMode = 1;
  const EdgeLight light = Make(&negative);
  EXPECT_NE(light.EdgeMap(), nullptr);
  // The edge width is 0 here, so the gain is the scaled intensity itself, with its sign kept.
  EXPECT_EQ(light.mEdgeGain, -256.0f);
  EXPECT_TRUE(light.mEnabled);
  EXPECT_FALSE(light.HasEdgeLight()) << "the spot light uses only intensities above 0";

  // A source without pixels widens nothing (rather than dividing by its width of 0).
  FindEdgesDataBlock wide;
  wide.mEdgeIntensity = 1;
  wide.mEdgeWidth = 5;
  const PixWorld empty;
  const EdgeLight noSource(&mHost, empty, mDestination, &wide);
  // The width of 5 has no effect, and just the scaled intensity of 256 remains.
  EXPECT_EQ(noSource.mEdgeGain, 256.0f);
}

// The merge of one pixel worked out directly: the weighted colour channel.
Channel Merged(double l, Channel lc, double e, Channel ec) {
  if constexpr (!kInteger) {
    // The average is weighted by the two light values, so their sum must not be 0; pixels that
    // lack one of the lights are checked separately.
    return Channel((float(l) * lc + float(e) * ec) / float(l + e));
  } else {
    uint64_t wl = uint64_t(l), we = uint64_t(e);
    if (BuildTraits::kWhite == 32768) {
      // The 16-bit build weighs in whole 32nds and so drops the low 5 bits of each value. When
      // both vanish, the unshifted edge value and the already summed light value take over as
      // weights.
      wl >>= 5, we >>= 5;
      if (wl == 0 && we == 0) wl = uint64_t(l + e), we = uint64_t(e);
    }
    return Channel((wl * lc + we * ec) / (wl + we));
  }
}

TEST_F(EdgeLightTest, MixLightMergesEdgeValuesIntoTheRow) {
  const Pix lightColour = Colour(0.5, 1.0, 0.5, 0.0);
  const Pix edgeColour = Colour(1.0, 0.0, 0.25, 1.0);
  const Pix untouched = Colour(0.3, 0.3, 0.3, 0.3);
  // Mode 2 takes the edge out of the light first; 1 and 7 simply add, which shows that an unlisted
  // mode works like mode 1.
  for (int mode : {2, 1, 7}) {
    FindEdgesDataBlock block;
    block.mEdgeIntensity = 1;
    block.mEdgeMode = mode;
    block.mEdgeColor = edgeColour;
    const EdgeLight edgeLight = Make(&block);
    // Columns: l > e, l < e, no edge, no light, then one outside the span.
    std::vector<Value> light = {LightOf(0.8), LightOf(0.2), LightOf(0.6), 0, LightOf(0.9)};
    const std::vector<Value> edge = {LightOf(0.3), LightOf(0.3), 0, LightOf(0.4), LightOf(0.1)};
    std::vector<Pix> colours(5, untouched);
    // The span ends before column 4, so the fifth entry has to stay as it was.
    edgeLight.MixLight(light.data(), lightColour, edge.data(), colours.data(), 0, 4);

    const double l0 = double(LightOf(0.8)), l1 = double(LightOf(0.2)), e = double(LightOf(0.3));
    // With 8 bits, mode 2 keeps 204 - 76 = 128 of the first column, and adding the edge gives 204
    // again, the larger of the two values. The other modes give 204 + 76 = 280, so the sum is not
    // capped at a full light of 256.
    const double kept0 = mode == 2 ? l0 - e : l0, kept1 = mode == 2 ? 0 : l1;
    EXPECT_EQ(light[0], Value(kept0 + e)) << mode;
    EXPECT_EQ(light[1], Value(kept1 + e)) << mode;
    // In the 8-bit build with mode 2 this is (128 x 255 + 76 x 0) / 204 = 160.
    EXPECT_EQ(colours[0].red, Merged(kept0, lightColour.red, e, edgeColour.red)) << mode;
    EXPECT_EQ(colours[0].green, Merged(kept0, lightColour.green, e, edgeColour.green)) << mode;
    EXPECT_EQ(colours[0].blue, Merged(kept0, lightColour.blue, e, edgeColour.blue)) << mode;
    // In mode 2 nothing of the light is kept in this column, so the result is the edge colour
    // alone.
    EXPECT_EQ(colours[1].blue, Merged(kept1, lightColour.blue, e, edgeColour.blue)) << mode;
    EXPECT_EQ(colours[0].alpha, untouched.alpha) << "a merged pixel keeps its alpha";
    EXPECT_EQ(light[2], LightOf(0.6));
    EXPECT_EQ(colours[2].alpha, lightColour.alpha) << "no edge: the light colour whole";
    EXPECT_EQ(colours[2].red, lightColour.red);
    EXPECT_EQ(light[3], LightOf(0.4));
    EXPECT_EQ(colours[3].alpha, edgeColour.alpha) << "no light: the edge colour whole";
    EXPECT_EQ(colours[3].blue, edgeColour.blue);
    EXPECT_EQ(light[4], LightOf(0.9)) << "outside the span";
    EXPECT_EQ(colours[4].red, untouched.red);
  }
  if constexpr (!kInteger) {
    // Mode 2 where the edge is the larger: pure edge light.
    FindEdgesDataBlock block;
    block.mEdgeIntensity = 1;
    block.mEdgeMode = 2;
    block.mEdgeColor = edgeColour;
    Value l = LightOf(0.2), e = LightOf(0.3);
    Pix c = untouched;
    Make(&block).MixLight(&l, lightColour, &e, &c, 0, 1);
    EXPECT_FLOAT_EQ(l, 0.3f);
    EXPECT_FLOAT_EQ(c.green, edgeColour.green);
    EXPECT_FLOAT_EQ(c.blue, edgeColour.blue);
  }
}

TEST_F(EdgeLightTest, AnEmptySpanWritesNothing) {
  FindEdgesDataBlock block;
  block.mEdgeIntensity = 1;
  block.mEdgeMode = 1;
  const EdgeLight edgeLight = Make(&block);
  Value light = LightOf(0.5), edge = LightOf(0.5);
  Pix colour = Colour(0.1, 0.1, 0.1, 0.1);
  // The span starts and ends at 3 while each pointer refers to a single value, so even a read
  // before the bounds are checked would go outside them.
  edgeLight.MixLight(&light, Colour(1, 1, 1, 1), &edge, &colour, 3, 3);
  EXPECT_EQ(light, LightOf(0.5));
  EXPECT_EQ(colour.red, Colour(0.1, 0.1, 0.1, 0.1).red);
}

#if defined(KRV_BUILD_16BIT)
TEST_F(EdgeLightTest, SixteenBitWeightsBelow32) {
  FindEdgesDataBlock block;
  block.mEdgeIntensity = 1;
  block.mEdgeMode = 1;
  // The edge colour's red is 0, so the merged red shows the weight of the light colour directly.
  block.mEdgeColor = Colour(1, 0, 0, 0);
  const EdgeLight edgeLight = Make(&block);
  // Both weights vanish in 32nds: the edge value weighs the edge colour, the summed value
  // (30) the light colour: (20 x 0 + 30 x 32768) / 50.
  Value light = 10, edge = 20;
  Pix colour{};
  edgeLight.MixLight(&light, Colour(1, 1, 1, 1), &edge, &colour, 0, 1);
  EXPECT_EQ(light, 30u);
  // The division truncates: 983040 / 50 gives 19660.
  EXPECT_EQ(colour.red, 30 * 32768 / 50);
  // At 32 and above the 32nds weigh: (1 x 32768 + 2 x 0) / 3.
  light = 40, edge = 64;
  edgeLight.MixLight(&light, Colour(1, 1, 1, 1), &edge, &colour, 0, 1);
  EXPECT_EQ(light, 104u);
  EXPECT_EQ(colour.red, 32768 / 3);
}
#endif

}  // namespace

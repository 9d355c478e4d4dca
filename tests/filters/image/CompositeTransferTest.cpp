// "KRV Composite"'s transfer modes: each item's block against the menu's table written out
// here, each item's composite against the layered composite of that block, the plain items
// against their per-pixel formulas, and the values of a damaged project.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "filters/image/composite/CompositeTransfer.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "pixelops/rgbmix/RGBMixTestSupport.h"

namespace {

using namespace KRVCompositeFilterNS;
using namespace MixTest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kW = 24, kH = 16;

// By item: the blend mode's number and whether the composite's own alpha is used (-1 marks
// the items whose alpha follows "Transfer Alpha").
struct MenuRow {
  const char* name;
  int mode;
  bool fixedAlpha;
};
// The index is the item's number, so the order matters: blocks, names and failure messages all
// read this table by it.
const MenuRow kMenu[35] = {
    {"Behind", 0, false},         {"In front", 0, false},        {"Dissolve", 35, true},
    {"Add", 12, false},           {"Multiply", 3, false},        {"Screen", 4, false},
    {"Overlay", 14, false},       {"Soft light", 15, false},     {"Hard light", 16, false},
    {"Darken", 2, false},         {"Lighten", 1, false},         {"Difference", 5, false},
    {"Hue", 17, false},           {"Saturation", 18, false},     {"Color", 19, false},
    {"Luminosity", 20, false},    {"Alpha Mask", 37, true},      {"Luma Mask", 38, true},
    {"Inverse Alpha Mask", 39, true}, {"Inverse Luma Mask", 40, true}, {"Add Premultiplied", 42, true},
    {"Add Alpha", 41, true},      {"Lighter", 6, false},         {"Darker", 7, false},
    {"Scale Multiply", 8, false}, {"Scale Screen", 9, false},    {"Difference X 2", 10, false},
    {"Difference X 4", 11, false}, {"Subtract", 13, false},      {"Boost Expo 1", 29, false},
    {"Boost Expo 2", 30, false},  {"Boost Eq Power +", 31, false}, {"Boost Eq Power -", 32, false},
    {"Boost Bias", 33, false},    {"50 50 Mix", 34, false},
};

// The block of the menu's row: the layer-mode menu's settings, then the row's mode, the
// opacity in front (or behind, for "Behind") and the alpha rule.
LayeredCompositeDataBlock MenuBlock(int item, double opacity, bool transferAlpha) {
  LayeredCompositeDataBlock block;
  // Runs first because it fills the whole block, and the lines below replace the mode, the
  // opacities and the alpha rule.
  block.InitForKrvIceModes(KrvIceApplyMode(0), 100.0f, kLayeredAlphaComposite);
  block.composite.firstMode = PixelApplyMode(kMenu[item].mode);
  // A fraction of 1 becomes 256, and 128 / 255 about 128.5. For item 0 the layer lies behind, so
  // its opacity goes to the other field and this one is 0.
  block.layerOpacity = item == 0 ? 0.0f : float(256.0 * opacity);
  block.behindOpacity = item == 0 ? float(256.0 * opacity) : 0.0f;
  // A fixed alpha is decided before transferAlpha is looked at, so both values of that flag give
  // the same block for such items.
  block.alphaMode = kMenu[item].fixedAlpha ? kLayeredAlphaDissolve
                    : transferAlpha        ? kLayeredAlphaComposite
                                           : kLayeredAlphaSource;
  return block;
}

::testing::AssertionResult SameBlock(const LayeredCompositeDataBlock& a, const LayeredCompositeDataBlock& b) {
  // Compares field by field, exactly. A field added to either block type has to be added here as
  // well, or a difference in it would go unnoticed.
  const CompositeDataBlock &x = a.composite, &y = b.composite;
  const bool same =
      a.layerOpacity == b.layerOpacity && a.behindOpacity == b.behindOpacity && a.alphaMode == b.alphaMode &&
      a.trailing == b.trailing && x.firstMode == y.firstMode && x.secondMode == y.secondMode &&
      x.modeMix == y.modeMix && x.mixBack == y.mixBack && x.compositeOpacity == y.compositeOpacity &&
      x.levels == y.levels && x.inputLow == y.inputLow && x.inputHigh == y.inputHigh && x.outputLow == y.outputLow &&
      x.outputHigh == y.outputHigh && x.gamma == y.gamma && x.alternativeCompositing == y.alternativeCompositing &&
      x.mixBackMode == y.mixBackMode && x.mixBackLow == y.mixBackLow && x.mixBackHigh == y.mixBackHigh &&
      x.redOpacity == y.redOpacity && x.alphaOpacity == y.alphaOpacity && x.noScratch == y.noScratch;
  if (same) return ::testing::AssertionSuccess();
  // Prints the fields that MenuBlock sets; with all of these equal, the difference lies in one of
  // the others.
  return ::testing::AssertionFailure() << "mode " << x.firstMode << "/" << y.firstMode << ", opacities " << a.layerOpacity
                                       << "/" << b.layerOpacity << " and " << a.behindOpacity << "/" << b.behindOpacity
                                       << ", alpha " << a.alphaMode << "/" << b.alphaMode;
}

// Two noise pictures and two targets of one size. The noise depends on position alone, so fixtures
// built with the same arguments hold the same pixels.
struct Fixture {
  PixWorld source{kW, kH}, layer{kW, kH}, out{kW, kH}, want{kW, kH};
  // The layer's lower alpha limit comes first, then the source's. Passing 1.0 for both makes every
  // pixel opaque.
  explicit Fixture(double layerAlphaLow = 0.0, double sourceAlphaLow = 0.0) {
    // The two fills mix x and y with different factors, so source and layer do not repeat each
    // other.
    Fill(source, [&](int x, int y) { return Noise(uint32_t(x * 131 + y * 7 + 5), sourceAlphaLow); });
    Fill(layer, [&](int x, int y) { return Noise(uint32_t(x * 17 + y * 211 + 3), layerAlphaLow); });
  }
};

TEST(CompositeTransfer, TheMenuNamesItsItemsInOrder) {
  std::string items;
  // Joins the names with a bar between them and none at the ends, the form of the popup's item
  // string.
  for (const MenuRow& row : kMenu) items += (items.empty() ? "" : "|") + std::string(row.name);
  EXPECT_EQ(std::string(kTransferModeItems), items);
  // The table of modes must name its items in the same order as the string, since one number
  // selects from both.
  for (int item = 0; item < kTransferModeCount; ++item) EXPECT_STREQ(kTransferModes[size_t(item)].name, kMenu[item].name);
}

TEST(CompositeTransfer, EachItemsBlockIsTheMenuRows) {
  for (int item = 0; item < 35; ++item)
    for (bool transferAlpha : {true, false}) {
      const std::optional<LayeredCompositeDataBlock> have = TransferBlock(item, 128.0f, transferAlpha);
      // An empty result ends the test before it is dereferenced below.
      ASSERT_TRUE(have) << item;
      // TransferBlock takes the slider's 128, MenuBlock the fraction 128 / 255; both must arrive
      // at the same float.
      const LayeredCompositeDataBlock want = MenuBlock(item, 128.0 / 255.0, transferAlpha);
      EXPECT_TRUE(SameBlock(*have, want)) << kMenu[item].name << ", transfer alpha " << transferAlpha;
    }
  // Numbers on either side of 0 .. 34 give no block at all, which is how a caller can tell that
  // there is nothing to composite.
  for (int item : {-1, 35, 36, 200, 255}) EXPECT_FALSE(TransferBlock(item, 255.0f, true)) << item;
}

TEST(CompositeTransfer, OpacityIsHeldToItsRangeWithNaNAsTheDefault) {
  const struct {
    // The slider's value, held to 0 .. 255 and divided by 255: 300 counts as 255 and gives 1, -5
    // gives 0. NaN counts as full opacity, not as none.
    float opacity;
    double fraction;
  } cases[] = {{255.0f, 1.0}, {128.0f, 128.0 / 255.0}, {0.0f, 0.0}, {kNaN, 1.0}, {1e30f, 1.0},
               {kInf, 1.0},   {-kInf, 0.0},           {-5.0f, 0.0}, {300.0f, 1.0}};
  for (const auto& c : cases) EXPECT_NEAR(OpacityFraction(c.opacity), c.fraction, 1e-15) << c.opacity;
}

TEST(CompositeTransfer, EachItemRendersTheLayeredCompositeOfItsRow) {
  for (int item = 0; item < 35; ++item)
    for (float opacity : {255.0f, 128.0f})
      for (bool transferAlpha : {true, false}) {
        // A new fixture for each case, so no pixels of an earlier item are left in the targets.
        Fixture f;
        CompositeLayer(f.source, f.layer, f.out, item, opacity, transferAlpha);
        // The same composite without CompositeLayer in between; the results must be identical,
        // with no tolerance.
        LayeredComposite(f.source, f.layer, f.want, MenuBlock(item, opacity / 255.0, transferAlpha)).Render(nullptr);
        EXPECT_TRUE(SameWorld(f.out, f.want)) << kMenu[item].name << " at " << opacity << ", transfer alpha " << transferAlpha;
      }
}

// Straight colour of `top` laid over `bottom`, each alpha scaled first.
Pix Over(const Pix& top, double topScale, const Pix& bottom, double bottomScale) {
  // The top covers its scaled alpha and the bottom shows through the rest. A top of alpha 0.5 over
  // an opaque bottom gives alpha 1 and half of each colour.
  const double ht = Frac(top.alpha) * topScale, hb = Frac(bottom.alpha) * bottomScale;
  const double under = (1.0 - ht) * hb, a = ht + under;
  // Divides by the joint alpha to return to straight colour; with no alpha on either side the
  // colour is 0, which avoids 0 / 0.
  auto c = [&](BuildTraits::Channel t, BuildTraits::Channel b) { return a > 0 ? (ht * Frac(t) + under * Frac(b)) / a : 0.0; };
  return Make(a, c(top.red, bottom.red), c(top.green, bottom.green), c(top.blue, bottom.blue));
}

TEST(CompositeTransfer, BehindAndInFrontLayOneOverTheOther) {
  for (double opacity : {1.0, 128.0 / 255.0})
    for (bool transferAlpha : {true, false})
      for (int item : {0, 1}) {
        Fixture f;
        // Turns the fraction back into slider units, so 128 / 255 is passed as 128.
        CompositeLayer(f.source, f.layer, f.out, item, float(opacity * 255.0), transferAlpha);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const Pix s = At(f.source, x, y), l = At(f.layer, x, y);
            // For item 0 the source lies on top at full strength and the layer below is scaled;
            // for item 1 the scaled layer lies on top.
            Pix want = item == 0 ? Over(s, 1.0, l, opacity) : Over(l, opacity, s, 1.0);
            // Without the transfer the colour stays that of the composite and the alpha alone
            // returns to the source's.
            if (!transferAlpha) want.alpha = s.alpha;
            const Pix have = At(f.out, x, y);
            // Divides the tolerance below, as a rounding step in alpha moves a faint colour
            // further. From alpha 0.25 up it is Steps(4); at 0.1 it is two and a half times as
            // wide.
            const double colourWeight = Frac(want.alpha);
            // Colours under (nearly) no alpha carry no weight.
            if (colourWeight < 0.02) ASSERT_NEAR(Frac(have.alpha), Frac(want.alpha), Steps(1.5));
            else
              // The integer builds scale the alpha behind with truncation: a few levels.
              ASSERT_TRUE(Near(have, want, Steps(4) / std::min(1.0, colourWeight * 4)))
                  << kMenu[item].name << " at " << opacity << ", transfer alpha " << transferAlpha << ", " << x << "," << y;
            // Alpha taken from the source must come through bit-true, so no tolerance applies
            // here.
            if (!transferAlpha) ASSERT_EQ(have.alpha, s.alpha);
          }
      }
}

// Over opaque pixels a blend mode is its formula mixed in by the opacity.
TEST(CompositeTransfer, PlainModesOverOpaquePixelsFollowTheirFormulas) {
  const struct {
    int item;
    // Takes the source's channel and then the layer's, each as a fraction from 0 to 1.
    std::function<double(double, double)> blend;
  } cases[] = {
      {4, [](double s, double l) { return s * l; }},
      {5, [](double s, double l) { return 1.0 - (1.0 - s) * (1.0 - l); }},
      {9, [](double s, double l) { return std::min(s, l); }},
      {10, [](double s, double l) { return std::max(s, l); }},
      {11, [](double s, double l) { return std::fabs(s - l); }},
      {34, [](double s, double l) { return (s + l) / 2.0; }},
  };
  for (const auto& c : cases)
    for (double opacity : {1.0, 128.0 / 255.0}) {
      // With both pictures opaque, coverage drops out and the blend formula is left alone with the
      // opacity.
      Fixture f(1.0, 1.0);
      CompositeLayer(f.source, f.layer, f.out, c.item, float(opacity * 255.0), true);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const Pix s = At(f.source, x, y), l = At(f.layer, x, y);
          auto mixed = [&](BuildTraits::Channel sv, BuildTraits::Channel lv) {
            // Moves from the source toward the blended value. Multiplying 0.5 by 0.5 gives 0.25,
            // which at opacity 128 / 255 ends near 0.375.
            return Frac(sv) + (c.blend(Frac(sv), Frac(lv)) - Frac(sv)) * opacity;
          };
          // Alpha is expected to stay 1, as nothing here is transparent.
          ASSERT_TRUE(Near(At(f.out, x, y), 1.0, mixed(s.red, l.red), mixed(s.green, l.green), mixed(s.blue, l.blue),
                           Steps(1.5)))
              << kMenu[c.item].name << " at " << opacity << ", " << x << "," << y;
        }
    }
}

TEST(CompositeTransfer, ItemsBeyondTheMenuLeaveTheSource) {
  for (int item : {-1, 35, 100, 255}) {
    Fixture f;
    CompositeLayer(f.source, f.layer, f.out, item, 255.0f, true);
    // Not just left undrawn: the output, a separate world, must hold a copy of the source.
    EXPECT_TRUE(SameWorld(f.out, f.source)) << item;
  }
}

// A layer of another size is composited where it overlaps; where the modes lay the layer
// over the source or the source over it, the source stands elsewhere.
TEST(CompositeTransfer, ALayerOfAnotherSizeIsCompositedOverTheOverlap) {
  for (int item : {0, 1, 4, 16}) {
    Fixture f;
    PixWorld small(10, 6), cropSource(10, 6), cropOut(10, 6);
    // The small layer is the top left corner of the large one, and cropSource is the same corner
    // of the source.
    Fill(small, [&](int x, int y) { return At(f.layer, x, y); });
    Fill(cropSource, [&](int x, int y) { return At(f.source, x, y); });
    CompositeLayer(f.source, small, f.out, item, 200.0f, true);
    // A composite of equal sizes serves as the reference for the 60 overlapping pixels, so the
    // larger source must not change them.
    CompositeLayer(cropSource, small, cropOut, item, 200.0f, true);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool overlap = x < 10 && y < 6;
        if (!overlap && item == 16) continue;  // the mask's reach beyond the layer is its own
        // Outside the overlap the source is expected unchanged, for multiply as well as for the
        // two plain overlays.
        const Pix want = overlap ? At(cropOut, x, y) : At(f.source, x, y);
        ASSERT_TRUE(SamePixel(At(f.out, x, y), want)) << kMenu[item].name << " at " << x << "," << y;
      }
  }
}

TEST(CompositeTransfer, TinyAndEmptyImagesAreDefined) {
  for (int item = 0; item < 35; ++item) {
    PixWorld one(1, 1), layer(1, 1), out(1, 1);
    Ref(one, 0, 0) = Make(0.5, 0.2, 0.4, 0.6);
    Ref(layer, 0, 0) = Make(0.7, 0.9, 0.1, 0.3);
    // A NaN opacity counts as full, so the result must still be finite; in the integer builds this
    // can just show that the call completes.
    CompositeLayer(one, layer, out, item, kNaN, true);
    EXPECT_TRUE(std::isfinite(double(At(out, 0, 0).alpha))) << item;
    PixWorld none, noLayer, noOut;
    // No result to compare: the call has to return with all three worlds empty, for each item.
    CompositeLayer(none, noLayer, noOut, item, 255.0f, true);
    // A layer without pixels is the source.
    PixWorld fromNone(1, 1), fromSource(1, 1);
    CompositeLayer(one, noLayer, fromNone, item, 200.0f, true);
    // Passes the source explicitly as the layer, giving the picture that the empty layer has to
    // match exactly.
    CompositeLayer(one, one, fromSource, item, 200.0f, true);
    EXPECT_TRUE(SameWorld(fromNone, fromSource)) << item;
  }
}

}  // namespace

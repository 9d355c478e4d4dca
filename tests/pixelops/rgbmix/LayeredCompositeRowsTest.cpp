/*
 * Renders each configuration twice, once through Render and once through PrepareRows followed by
 * one RenderRow per line, and compares the results byte by byte. Block builds a configuration from
 * a layer-menu mode, and SameRows names the first pixel that differs. PrepareRows has to accept a
 * block before RenderRow is called, so the refusal test stops at its return value. The last test
 * leaves the rows aside and holds Render in normal mode against InFrontPixel::Composite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "RGBMixTestSupport.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/rgbmix/InFrontPixel.h"
#include "pixelops/rgbmix/LayeredComposite.h"

// The layered composite row by row against the whole-image render: the very same pixels for
// every configuration the rows accept, and a refusal for those that need the whole image.
using namespace MixTest;

namespace {

// 301 is 18 x 16 + 13, so a loop working in blocks of 4, 8 or 16 pixels is left with a remainder
// at the end of the row.
constexpr int kW = 301, kH = 5;

struct Layers : SoftLayers {
  Layers() : SoftLayers(kW, kH) {}
};

// Compares bytes, so a NaN matches the same NaN and 0 differs from -0 in the float build. The
// position goes to where only on a mismatch, and both images must be kW by kH.
bool SameRows(const PixWorld& a, const PixWorld& b, std::string& where) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (std::memcmp(&a.Line(y).pixels[x], &b.Line(y).pixels[x], sizeof(Pix)) != 0) {
        where = "at " + std::to_string(x) + "," + std::to_string(y);
        return false;
      }
  return true;
}

LayeredCompositeDataBlock Block(int menuMode, float mixPercent, LayeredAlphaMode alpha, float opacityPercent = 100.0f,
                                uint8_t alternative = 1) {
  LayeredCompositeDataBlock block;
  // Has to come before the assignments below: it sets the alpha mode, the mix and the alternative
  // flag itself and would overwrite them.
  block.InitForKrvIceModes(KrvIceApplyMode(menuMode), opacityPercent, kLayeredAlphaComposite);
  block.alphaMode = alpha;
  // Percent to the 0..256 scale: 50 becomes 128. Rounding makes 100 land on exactly 256, the full
  // mix, whatever 2.56f loses in single precision.
  block.composite.modeMix = std::round(mixPercent * 2.56f);
  block.composite.alternativeCompositing = alternative;
  return block;
}

}  // namespace

TEST(LayeredCompositeRows, RowsGiveTheWholeImagePixels) {
  const Layers l;
  struct Case {
    const char* what;
    LayeredCompositeDataBlock block;
  };
  std::vector<Case> cases;
  // The glow's operations (layer-menu modes) at full, half and no mix, keeping the layer's alpha.
  for (int mode : {1, 2, 5, 4, 6, 7, 8, 11, 12, 10, 9, 13, 16, 14})
    for (float mix : {100.0f, 50.0f, 0.0f})
      cases.push_back({"menu mode", Block(mode, mix, kLayeredAlphaLayer)});
  cases.push_back({"normal", Block(0, 100.0f, kLayeredAlphaLayer)});
  cases.push_back({"source alpha", Block(13, 100.0f, kLayeredAlphaSource)});
  cases.push_back({"composited alpha", Block(1, 50.0f, kLayeredAlphaComposite)});
  cases.push_back({"half opacity", Block(1, 100.0f, kLayeredAlphaLayer, 50.0f)});
  cases.push_back({"no opacity", Block(1, 100.0f, kLayeredAlphaComposite, 0.0f)});
  cases.push_back({"per channel", Block(13, 100.0f, kLayeredAlphaComposite, 100.0f, 0)});
  for (const Case& c : cases) {
    const std::string what = std::string(c.what) + " " + std::to_string(int(c.block.composite.firstMode)) + " mix " +
                             std::to_string(c.block.composite.modeMix);
    PixWorld whole(kW, kH), rows(kW, kH), inLayer(kW, kH);
    LayeredComposite(l.source, l.layer, whole, c.block).Render(nullptr);
    LayeredComposite composite(l.source, l.layer, rows, c.block);
    ASSERT_TRUE(composite.PrepareRows()) << what;
    // Refilled for each case, because RenderRow overwrites it below and l.layer must stay intact
    // as the input.
    l.layer.CopyTo(inLayer);
    for (int y = 0; y < kH; ++y) {
      composite.RenderRow(l.source.Line(y).pixels, l.layer.Line(y).pixels, rows.Line(y).pixels, kW);
      // The layer's own row as the output.
      composite.RenderRow(l.source.Line(y).pixels, inLayer.Line(y).pixels, inLayer.Line(y).pixels, kW);
    }
    std::string where;
    EXPECT_TRUE(SameRows(rows, whole, where)) << what << " " << where;
    EXPECT_TRUE(SameRows(inLayer, whole, where)) << what << ", into the layer, " << where;
  }
}

TEST(LayeredCompositeRows, RefusedWhereTheWholeImageIsNeeded) {
  const Layers l;
  PixWorld out(kW, kH);
  LayeredCompositeDataBlock behind = Block(1, 100.0f, kLayeredAlphaLayer);
  behind.behindOpacity = 128.0f;
  LayeredCompositeDataBlock mixed = Block(1, 100.0f, kLayeredAlphaLayer);
  mixed.composite.secondMode = kApplyScreen;
  mixed.composite.modeMix = 90.0f;
  LayeredCompositeDataBlock mixBack = Block(1, 100.0f, kLayeredAlphaLayer);
  mixBack.composite.mixBack = 64.0f;
  LayeredCompositeDataBlock boost = Block(1, 100.0f, kLayeredAlphaLayer);
  // Both modes are set alike so that the block counts as a single mode, and the refusal comes from
  // the boost mode rather than from mixing two.
  boost.composite.firstMode = boost.composite.secondMode = kApplyBoostExpo1;
  LayeredCompositeDataBlock dissolve = Block(1, 100.0f, kLayeredAlphaLayer);
  dissolve.composite.firstMode = dissolve.composite.secondMode = kApplyDissolve;
  // Each block departs in one respect from menu mode 1 at full mix with the layer's alpha, which
  // the test above shows to be accepted.
  const struct {
    const char* what;
    LayeredCompositeDataBlock block;
  } cases[] = {{"behind", behind}, {"two modes", mixed}, {"mix back", mixBack}, {"boost", boost},
               {"dissolve", dissolve}};
  for (const auto& c : cases) EXPECT_FALSE(LayeredComposite(l.source, l.layer, out, c.block).PrepareRows()) << c.what;
}

// The in-front compositing of a row against the pixel function: every case of top and
// bottom alpha, the values beyond 0..1 and not a number in the float build.
TEST(LayeredCompositeRows, InFrontRowsEqualThePixelComposite) {
  const std::vector<double> alphas = EdgeAlphas();
  // One pixel for each ordered pair: with n alphas, pixel x has bottom alpha x / n and top alpha x
  // % n, so pixel n + 2 pairs bottom 1 with top 2.
  const int w = int(alphas.size() * alphas.size());
  PixWorld source(w, 1), layer(w, 1), out(w, 1);
  PairAlphas(alphas, source, layer);
  LayeredComposite(source, layer, out, Block(0, 100.0f, kLayeredAlphaComposite)).Render(nullptr);
  for (int x = 0; x < w; ++x) {
    Pix want;
    // The layer's pixel is passed twice because in normal mode the blended colour is the top's
    // own.
    InFrontPixel::Composite(want, At(layer, x, 0), At(layer, x, 0), At(source, x, 0), nullptr);
    EXPECT_EQ(std::memcmp(&want, &out.Line(0).pixels[x], sizeof(Pix)), 0)
        << "bottom alpha " << alphas[size_t(x) / alphas.size()] << " top alpha " << alphas[size_t(x) % alphas.size()];
  }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "RGBMixTestSupport.h"
#include "image/queue/QueueTestSupport.h"
#include "pixelops/rgbmix/InFrontPixel.h"
#include "pixelops/rgbmix/RGBMix.h"

// The mixer's rows on the job queue against its whole-image render, and the per-channel
// in-front row against the one-pixel form.
using namespace MixTest;

namespace {

bool SameBytes(const PixWorld& a, const PixWorld& b, std::string& where) {
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (std::memcmp(&a.Line(y).pixels[x], &b.Line(y).pixels[x], sizeof(Pix)) != 0) {
        where = "at " + std::to_string(x) + "," + std::to_string(y);
        return false;
      }
  return true;
}

CompositeDataBlock PerChannel(float red, float green, float blue, float alpha) {
  CompositeDataBlock block;
  block.redOpacity = red;
  block.greenOpacity = green;
  block.blueOpacity = blue;
  block.alphaOpacity = alpha;
  block.noScratch = 1;
  return block;
}

}  // namespace

// Rows at 1 and 16 processors give Render's bytes for the blocks the rows take, the layer's
// alpha soft, opaque and transparent over a background that is partly so too.
TEST(RGBMixRows, RowsGiveRendersPixels) {
  constexpr int kW = 301, kH = 7;
  const SoftLayers images(kW, kH);
  const PixWorld& background = images.source;
  const PixWorld& layer = images.layer;
  CompositeDataBlock multiply = PerChannel(256, 256, 256, 256);
  multiply.firstMode = kApplyMultiply;
  CompositeDataBlock alternative = PerChannel(200, 256, 256, 256);
  alternative.alternativeCompositing = 1;
  const CompositeDataBlock blocks[] = {PerChannel(256, 256, 256, 256), PerChannel(204.8f, 128, 51.2f, 128),
                                       PerChannel(0, 256, 100.5f, 0), multiply, alternative};
  for (const CompositeDataBlock& block : blocks)
    for (unsigned long processors : {1ul, 16ul}) {
      SCOPED_TRACE(std::to_string(block.redOpacity) + " " + std::to_string(int(block.firstMode)) + " at " +
                   std::to_string(processors));
      ProcessorScope scope(processors);
      ScriptedHost host;
      PixWorld whole(kW, kH), rows(kW, kH);
      CompositeDataBlock withScratch = block;
      withScratch.noScratch = 0;
      RGBMix(background, background, layer, whole, withScratch).Render(nullptr);
      RGBMix mix(background, background, layer, rows, block);
      ASSERT_TRUE(mix.RenderRows(&host));
      EXPECT_FALSE(mix.HasScratch());
      std::string where;
      EXPECT_TRUE(SameBytes(whole, rows, where)) << where;
    }
}

// Images of different sizes, and blocks whose pixels need more than a row, are left to Render.
TEST(RGBMixRows, RefusedWhereRenderIsNeeded) {
  PixWorld background(9, 4), layer(9, 4), narrow(8, 4), out(9, 4);
  Fill(out, [](int x, int y) { return Noise(uint32_t(x + 10 * y)); });
  PixWorld before(9, 4);
  out.CopyTo(before);
  CompositeDataBlock mixedBack = PerChannel(256, 256, 256, 256);
  mixedBack.mixBack = 100.0f;
  CompositeDataBlock twoModes = PerChannel(256, 256, 256, 256);
  twoModes.firstMode = kApplyMultiply;
  twoModes.secondMode = kApplyScreen;
  twoModes.modeMix = 128.0f;
  EXPECT_FALSE(RGBMix(background, background, narrow, out, PerChannel(256, 256, 256, 256)).RenderRows(nullptr));
  EXPECT_FALSE(RGBMix(background, background, layer, out, mixedBack).RenderRows(nullptr));
  EXPECT_FALSE(RGBMix(background, background, layer, out, twoModes).RenderRows(nullptr));
  std::string where;
  EXPECT_TRUE(SameBytes(before, out, where)) << "written " << where;
}

// The per-channel row against InFrontPixel::PerChannel for every pair of bottom and top
// alpha (beyond 0..1 and not a number in the float build) and a table of opacities.
TEST(RGBMixRows, PerChannelRowEqualsThePixelForm) {
  const std::vector<double> alphas = EdgeAlphas();
  const int w = int(alphas.size() * alphas.size());
  PixWorld background(w, 1), layer(w, 1), out(w, 1);
  PairAlphas(alphas, background, layer);
  const float opacities[][4] = {{256, 256, 256, 256}, {128, 64, 256, 200}, {0, 256, 300, 0}, {255.5f, 1, 0.5f, 256}};
  for (const auto& o : opacities) {
    RGBMix(background, background, layer, out, PerChannel(o[0], o[1], o[2], o[3])).Render(nullptr);
#if defined(KRV_BUILD_FLOAT)
    const float opacity[3] = {o[0], o[1], o[2]};
    const float alphaOpacity = o[3];
#else
    auto whole = [](float v) { return int(std::clamp(std::lround(v), 0L, 256L)); };
    const int opacity[3] = {whole(o[0]), whole(o[1]), whole(o[2])};
    const int alphaOpacity = whole(o[3]);
#endif
    for (int x = 0; x < w; ++x) {
      Pix want;
      InFrontPixel::PerChannel(want, At(layer, x, 0), At(layer, x, 0), At(background, x, 0), opacity, alphaOpacity,
                               nullptr);
      EXPECT_EQ(std::memcmp(&want, &out.Line(0).pixels[x], sizeof(Pix)), 0)
          << "opacities " << o[0] << " " << o[1] << " " << o[2] << " " << o[3] << " bottom alpha "
          << alphas[size_t(x) / alphas.size()] << " top alpha " << alphas[size_t(x) % alphas.size()];
    }
  }
}

// The integer builds' premultiplied vector sampling that ignores edge pixels: samples off the
// image weigh nothing, so a vector wholly outside is transparent and one partly outside
// keeps the colour of what it reads inside.
#include <gtest/gtest.h>

#include <cstdlib>

#include "filters/blur/vectorblur/VectorBlurPass.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/ParamsTestHost.h"

namespace {

using namespace VectorBlurFilterNS;

#if !defined(KRV_BUILD_FLOAT)

using Channel = PixelTraits<Pix>::Channel;
constexpr long kS = BuildTraits::kWhite;

Pix Levels(long a, long r, long g, long b) {
  Pix p;
  p.alpha = Channel(a), p.red = Channel(r), p.green = Channel(g), p.blue = Channel(b);
  return p;
}

bool Transparent(const Pix& p) { return p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0; }

TEST(VectorSamplingEdges, OffTheImageIsTransparentAndPartlyOffKeepsTheColour) {
  PixWorld source(6, 4), dest(6, 4);
  const Pix plain = Levels(kS / 2, kS / 5, kS * 3 / 4, kS);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) source.Line(y).pixels[x] = plain;
  ParamsTestHost host;
  VectorBlurParams params(&host, dest);
  params.mHighQuality = true;
  params.mEdgeMode = kEdgeIgnore;
  const VectorBlurPass pass(&host, &source, &dest, params);
  // No samples, and every sample left of and above the image.
  EXPECT_TRUE(Transparent(pass.SampleVectorPMClampIgnoreEdgePixels(0, 1.0f, 2.0, 2.0, 1.0f, 0.0f)));
  EXPECT_TRUE(Transparent(pass.SampleVectorPMClampIgnoreEdgePixels(8, 0.125f, -40.0, -30.0, -1.5f, 0.5f)));
  EXPECT_TRUE(Transparent(pass.SampleVectorPMClamp(8, 0.125f, 100.0, 2.0, 3.0f, 0.0f)));
  // From inside out past the right edge: the samples outside do not thin the pixel.
  for (const Pix& got : {pass.SampleVectorPMClampIgnoreEdgePixels(10, 0.1f, 2.0, 1.0, 1.0f, 0.0f),
                         pass.SampleVectorPMClamp(10, 0.1f, 2.0, 1.0, 1.0f, 0.0f)}) {
    EXPECT_EQ(got.alpha, plain.alpha);
    EXPECT_LE(std::abs(long(got.red) - long(plain.red)), 1);
    EXPECT_LE(std::abs(long(got.green) - long(plain.green)), 1);
    EXPECT_LE(std::abs(long(got.blue) - long(plain.blue)), 1);
  }
}

#endif

}  // namespace

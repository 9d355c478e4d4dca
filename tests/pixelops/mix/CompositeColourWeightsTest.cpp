// The flat-colour composite of the process map in the integer builds: a matte weight of
// 1024 writes the composed pixel, 0 leaves the pixel, and weights between move the pixel
// toward the composed one by ((composed − pixel) × weight) >> 10 on all four channels.
#include <gtest/gtest.h>

#include <cstdint>

#include "../blend/BlendTestSupport.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace BlendTest;

#if !defined(KRV_BUILD_FLOAT)

TEST(CompositeColourWeights, FullZeroAndBetween) {
  const int32_t weights[] = {0, 1024, 512, 1, 1023, 300};
  const int n = int(std::size(weights));
  for (PixelApplyMode mode : {kApplyMultiply, kApplyScreen, kApplyBoostEqPowerPlus}) {
    ChannelProcessMap map(1, n, false, true);
    for (int x = 0; x < n; ++x) map.Set(0, x, weights[x]);
    PixWorld dest(n, 1);
    const Pix pixel = Make(0.3, 0.9, 0.15, 0.55);
    FillWorld(dest, [&](int, int) { return pixel; });
    map.SetCompositeColor(&dest, nullptr, 4096.0f, Make(1, 0.2, 0.7, 0.4), mode, true, 256.0f);
    map.CompositeColorOver();
    const Pix composed = At(dest, 1, 0);
    EXPECT_TRUE(Same(At(dest, 0, 0), pixel)) << mode;
    EXPECT_FALSE(Same(composed, pixel)) << mode;
    for (int x = 2; x < n; ++x) {
      auto toward = [&](int64_t p, int64_t c) { return p + (((c - p) * weights[x]) >> 10); };
      const Pix got = At(dest, x, 0);
      EXPECT_EQ(got.alpha, toward(pixel.alpha, composed.alpha)) << mode << " " << weights[x];
      EXPECT_EQ(got.red, toward(pixel.red, composed.red)) << mode << " " << weights[x];
      EXPECT_EQ(got.green, toward(pixel.green, composed.green)) << mode << " " << weights[x];
      EXPECT_EQ(got.blue, toward(pixel.blue, composed.blue)) << mode << " " << weights[x];
    }
  }
}

#endif

}  // namespace

// The integer builds' exponential boost against its table formula, and the fall-backs of
// every boost kind when one alpha is 0.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../blend/BlendTestSupport.h"
#include "pixelops/boost/Boost.h"

namespace {

using namespace BlendTest;

TEST(BoostFallbacks, TransparentTopGivesTheBottomAndTransparentBottomTheTop) {
  const Pix bottom = Make(0.6, 0.1, 0.5, 0.9), top = Make(0.3, 0.8, 0.2, 0.4);
  for (PixelApplyMode mode :
       {kApplyBoostExpo1, kApplyBoostExpo2, kApplyBoostEqPowerPlus, kApplyBoostEqPowerMinus, kApplyBoostBias}) {
    PixWorld bg(2, 1), layer(2, 1), out(2, 1);
    bg.Line(0).pixels[0] = bottom;
    layer.Line(0).pixels[0] = Make(0, 0.8, 0.2, 0.4);
    bg.Line(0).pixels[1] = Make(0, 0.1, 0.5, 0.9);
    layer.Line(0).pixels[1] = top;
    Boost boost(mode, 256);
    ASSERT_EQ(boost.Render(bg, layer, out), 0);
    EXPECT_TRUE(Same(At(out, 0, 0), bottom)) << mode;
    EXPECT_TRUE(Same(At(out, 1, 0), top)) << mode;
  }
}

#if !defined(KRV_BUILD_FLOAT)

constexpr long kS = BuildTraits::kWhiteLevel;

// The soft maximum of two channel values through the exponential table, offset 0.
long Exponential(long b, long t, float k) {
  if (b == t) return b;
  if (kS == 255) {
    auto e = [k](long i) { return double(std::exp(std::min(float(i) * k, 80.0f))); };
    const double v = std::trunc(std::log(e(t) + e(b)) / double(k));
    return long(std::clamp(v, 0.0, 255.0));
  }
  auto e = [k](long i) { return double(std::exp(std::min(0.0625f * k * float(i), 80.0f))); };
  const double v = std::trunc(std::log(e(t >> 3) + e(b >> 3)) / double(k)) * 128.0;
  return long(std::clamp(v, 0.0, 32768.0));
}

TEST(BoostIntegerExponential, ChannelsFollowTheTable) {
  std::vector<long> values;
  const long step = kS == 255 ? 1 : 61;
  for (long v = 0; v < kS; v += step) values.push_back(v);
  values.push_back(kS);
  const int n = int(values.size());
  for (PixelApplyMode mode : {kApplyBoostExpo1, kApplyBoostExpo2}) {
    const float k = mode == kApplyBoostExpo1 ? 0.2f : 0.03f;
    PixWorld bg(n, n), layer(n, n), out(n, n);
    FillWorld(bg, [&](int x, int) { return RawPix<Pix>(uint32_t(kS), uint32_t(values[x]), 0, 0); });
    FillWorld(layer, [&](int, int y) { return RawPix<Pix>(uint32_t(kS), uint32_t(values[y]), 0, 0); });
    Boost boost(mode, 256);
    ASSERT_EQ(boost.Render(bg, layer, out), 0);
    int wrong = 0;
    for (int y = 0; y < n && wrong < 5; ++y)
      for (int x = 0; x < n && wrong < 5; ++x) {
        const long want = Exponential(values[x], values[y], k), got = At(out, x, y).red;
        if (got != want) {
          ++wrong;
          ADD_FAILURE() << "mode " << mode << " b " << values[x] << " t " << values[y] << ": " << got << " want " << want;
        }
      }
  }
}

#endif

}  // namespace

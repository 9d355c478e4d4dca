// The alpha-aware mix of one pixel, which the whole-image mix and the fused blurs share: the
// premultiplied formula in single precision, operation for operation, so that both routes and
// any vectorised form of it give the same bits.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <type_traits>

#include "MapTestSupport.h"
#include "pixelops/maputil/MapChannels.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/maputil/PixelMix.h"

namespace {

using MapChannels::Store;
using MapChannels::Unit;

// The formula over the three colours in turn: c = (s sa + (d da - s sa) f) / a as c times 1 / a,
// with a = sa + (da - sa) f; both alphas 0 keep the result's colours.
Pix Formula(const Pix& s, const Pix& d, float f) {
  Pix out = d;
  const float sa = Unit(s.alpha), da = Unit(d.alpha);
  const float a = sa + (da - sa) * f;
  out.alpha = Store(a);
  if (a == 0.0f) return out;
  const float inverse = 1.0f / a;
  using Channel = std::remove_cvref_t<decltype(s.red)>;
  Channel Pix::*const colours[] = {&Pix::red, &Pix::green, &Pix::blue};
  for (auto colour : colours) {
    const float premultipliedSource = Unit(s.*colour) * sa;
    const float premultipliedResult = Unit(d.*colour) * da;
    out.*colour = Store((premultipliedSource + (premultipliedResult - premultipliedSource) * f) * inverse);
  }
  return out;
}

TEST(PixelMix, AlphaAwareIsThePremultipliedFormulaToTheBit) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int w = 64, h = 16;
  PixWorld source(w, h), result(w, h);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      // Rows with a transparent source, a transparent result, both, and opaque ones.
      const double sa = y == 0 || y == 2 ? 0.0 : y == 3 ? 1.0 : unit(rng);
      const double da = y == 1 || y == 2 ? 0.0 : y == 3 ? 1.0 : unit(rng);
      MapTest::At(source, x, y) = MapTest::Px(sa, unit(rng), unit(rng), unit(rng));
      MapTest::At(result, x, y) = MapTest::Px(da, unit(rng), unit(rng), unit(rng));
    }
  for (float amount : {1.0f, 64.0f, 128.0f, 200.0f, 255.0f}) {
    const float f = PixelMix::ResultWeight(amount);
    PixWorld mixed(w, h);
    mixed.Duplicate(result);
    MixPixMapsAlphaAware(source, mixed, amount);
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x) {
        const Pix want = Formula(MapTest::At(source, x, y), MapTest::At(result, x, y), f);
        Pix one = MapTest::At(result, x, y);
        PixelMix::MixAlphaAware(MapTest::At(source, x, y), one, f);
        ASSERT_EQ(std::memcmp(&one, &want, sizeof(Pix)), 0) << "one pixel, amount " << amount << " at " << x << "," << y;
        ASSERT_EQ(std::memcmp(&MapTest::At(mixed, x, y), &want, sizeof(Pix)), 0)
            << "whole image, amount " << amount << " at " << x << "," << y;
      }
  }
}

}  // namespace

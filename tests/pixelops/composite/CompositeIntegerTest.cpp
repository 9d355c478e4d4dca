#include <gtest/gtest.h>

#include "../blend/BlendTestSupport.h"
#include "pixelops/composite/CompositeOver.h"
#include "pixelops/composite/CompositePixMaps.h"

namespace {

using namespace BlendTest;

struct OverCase {
  uint32_t bottom[4], top[4];
  uint32_t opacity;
  int want[4];
  const char* what;
};

template <typename P, size_t N>
void ExpectOverCases(const OverCase (&cases)[N]) {
  for (const OverCase& c : cases) {
    auto b = RawPix<P>(c.bottom[0], c.bottom[1], c.bottom[2], c.bottom[3]);
    CompositePixels(b, RawPix<P>(c.top[0], c.top[1], c.top[2], c.top[3]), c.opacity);
    EXPECT_EQ(int(b.alpha), c.want[0]) << c.what;
    EXPECT_EQ(int(b.red), c.want[1]) << c.what;
    EXPECT_EQ(int(b.green), c.want[2]) << c.what;
    EXPECT_EQ(int(b.blue), c.want[3]) << c.what;
  }
}

// The integer over with an opacity, worked by hand through its cases: shifts by 8 (15)
// bits, the 8-bit reciprocal 2^23 / d with its rounding term, the 16-bit division.
TEST(CompositeIntegerTest, ThreeArgumentOverPinnedValues) {
  const OverCase eight[] = {
      {{128, 100, 200, 0}, {7, 250, 10, 128}, 100, {177, 184, 92, 72}, "general: c 77, d 177, q 47393"},
      {{255, 100, 200, 0}, {7, 250, 10, 128}, 100, {255, 158, 125, 50}, "opaque bottom: shift, floor below"},
      {{0, 100, 200, 0}, {7, 250, 10, 128}, 100, {100, 250, 10, 128}, "clear bottom: top colours, alpha 100"},
      {{128, 100, 200, 0}, {7, 250, 10, 128}, 255, {7, 250, 10, 128}, "full opacity copies alpha too"},
      {{128, 100, 200, 0}, {7, 250, 10, 128}, 0, {128, 100, 200, 0}, "opacity 0 changes nothing"},
      {{1, 255, 255, 255}, {7, 255, 255, 255}, 1, {1, 255, 255, 255}, "white over white stays white"},
      // By design: at tiny alphas the bottom's share (254 x 1) >> 8 truncates to 0.
      {{1, 0, 0, 0}, {7, 5, 5, 5}, 1, {1, 5, 5, 5}, "tiny alphas: the top's colour"},
  };
  ExpectOverCases<Pix32>(eight);
  const OverCase sixteen[] = {
      {{16384, 3000, 30000, 0}, {7, 32768, 100, 12345}, 10000, {21384, 16920, 16017, 5773}, "general"},
      {{32768, 3000, 30000, 0}, {7, 32768, 100, 12345}, 10000, {32768, 12084, 20875, 3767}, "opaque bottom"},
      {{16384, 3000, 30000, 0}, {7, 32768, 100, 12345}, 32767, {32767, 32768, 100, 12345}, "just below full"},
      {{16384, 3000, 30000, 0}, {7, 32768, 100, 12345}, 40000, {7, 32768, 100, 12345}, "above full copies"},
  };
  ExpectOverCases<Pix64>(sixteen);
}

// 8-bit bottom/top value pairs at a few alphas and opacities stay within three steps of the
// straight-alpha over in doubles, alpha within two (the shifted share of the bottom drifts
// further below a bottom alpha of about 40, by design: pinned above).
TEST(CompositeIntegerTest, EightBitOverFollowsTheExactOver) {
  for (int op : {1, 64, 128, 200, 254})
    for (int ba : {0, 40, 77, 128, 200, 254, 255})
      for (int bv = 0; bv < 256; bv += 3)
        for (int tv = 0; tv < 256; tv += 5) {
          auto b = RawPix<Pix32>(ba, bv, 255 - bv, bv);
          CompositePixels(b, RawPix<Pix32>(0, tv, tv, 255 - tv), uint32_t(op));
          const double h = op / 255.0, da = ba / 255.0, a = (1 - h) * da, sum = h + a;
          const double want = (a * bv + h * tv) / sum, wantAlpha = 255 * sum;
          ASSERT_NEAR(b.alpha, wantAlpha, 2.0) << op << " " << ba;
          ASSERT_NEAR(b.red, want, 3.0) << op << " " << ba << " " << bv << " " << tv;
        }
}

// The opacity tables of the integer builds.
TEST(CompositeIntegerTest, OpacityTables) {
  AlphaLookupTable half, full;
  half.Fill(128);
  full.Fill(256);
  if constexpr (k8BitBuild) {
    EXPECT_EQ(half.Alpha(255), 128);  // round(127.5) away from zero
    EXPECT_EQ(half.Alpha(3), 2);
    EXPECT_EQ(full.Alpha(127), 127);
    EXPECT_EQ(full.Alpha(128), 129);  // from 128 on: i + 1
    EXPECT_EQ(full.Alpha(255), 256);
  } else if constexpr (!kFloatBuild) {
    EXPECT_EQ(half.Alpha(32768), 16384);
    EXPECT_EQ(half.Alpha(32767), 16382);  // indexed by alpha / 4
    EXPECT_EQ(half.Alpha(6), 2);
    EXPECT_EQ(full.Alpha(32768), 32768);
    EXPECT_EQ(full.Alpha(65535), 32768);  // beyond full reads the last entry
  }
}

// Behind: the destination in front of the source faded to the opacity, checked against the
// over formula worked directly.
TEST(CompositeIntegerTest, BehindLaysTheDestinationOverTheFadedSource) {
  PixWorld source(3, 2), destination(3, 2), mask(3, 2);
  FillWorld(source, [](int x, int) { return Make(1, 0.2 * x, 0.4, 0.8); });
  FillWorld(destination, [](int x, int y) { return Make(y == 0 ? 0.5 : (x == 0 ? 0.0 : 1.0), 0.9, 0.1, 0.3); });
  FillWorld(mask, [](int, int) { return Make(0.5, 0, 0, 0); });
  const double tol = kFloatBuild ? 1e-5 : 3.0 / 255;
  auto frac = [](double v) { return v / double(BuildTraits::kWhiteLevel); };
  for (bool withMask : {false, true}) {
    PixWorld dest(3, 2);
    FillWorld(dest, [&](int x, int y) { return At(destination, x, y); });
    CompositePixMapsBehind(source, dest, withMask ? &mask : nullptr, 128.0f, false, nullptr);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const Pix s = At(source, x, y), d = At(destination, x, y);
        const double h = frac(d.alpha) * (withMask ? 0.5 : 1.0), sa = frac(s.alpha) * 0.5;
        const double a = (1 - h) * sa, sum = h + a;
        const Pix got = At(dest, x, y);
        EXPECT_NEAR(frac(got.alpha), sum, tol) << x << "," << y << " mask " << withMask;
        EXPECT_NEAR(frac(got.red), (a * frac(s.red) + h * frac(d.red)) / sum, tol) << x << "," << y;
        EXPECT_NEAR(frac(got.blue), (a * frac(s.blue) + h * frac(d.blue)) / sum, tol) << x << "," << y;
      }
  }
  // No destination pixels: nothing to do, nothing thrown.
  PixWorld none;
  EXPECT_NO_THROW(CompositePixMapsBehind(source, none, nullptr, 128.0f, false, nullptr));
}

}  // namespace

// The lens renderer against its mapping worked out in double precision: the disc, the
// refraction, the undistort blend, the growing box of a pushing lens and the rim softening; and
// its use on a bare key frame without a chooser map, as the lens wipe builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DistortReference.h"
#include "LensReference.h"
#include "filters/distort/lens/LensRenderer.h"

namespace {

using namespace distorttest;

PixWorld RenderLens(TapHost& host, const PixWorld& source, const LensSettings& s, ChannelProcessMap* map = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  return RenderWith<LensRenderer>(host, key, source, map);
}

Mapping LensMapping(const LensSettings& s, long w, long h, const std::function<double(long, long)>& weight = nullptr) {
  return [=](long x, long y) { return LensMap(s, w, h, x, y, weight); };
}

struct LensCase {
  const char* name;
  long w, h;
  LensSettings s;
};

const LensCase kCases[] = {
    {"defaults", 64, 48, {}},
    {"convergence 50", 64, 48, {.convergence = 50}},
    {"convergence 0", 64, 48, {.convergence = 0}},
    {"convergence -50", 64, 48, {.convergence = -50}},
    {"convergence -100", 64, 48, {.convergence = -100}},
    {"convergence -2000", 64, 48, {.convergence = -2000}},
    {"convergence 1000", 64, 48, {.convergence = 1000}},
    {"size 300", 64, 48, {.size = 300}},
    {"off centre", 64, 48, {.size = 40, .convergence = 70, .centerX = 0.8, .centerY = 0.3}},
    {"undistort 50", 64, 48, {.undistort = 50}},
    {"undistort 100", 64, 48, {.undistort = 100}},
    {"undistort -300", 64, 48, {.convergence = 30, .undistort = -300}},
    {"pixel aspect 2", 32, 48, {.convergence = -60, .pixelAspect = 2.0}},
};

TEST(LensRenderer, MatchesItsMappingAtBothQualities) {
  for (const LensCase& c : kCases) {
    TapHost host;
    host.pixelAspect = float(c.s.pixelAspect);
    host.quality = 0;
    const PixWorld checkered = Checkered(c.w, c.h);
    ExpectMatchesMapping(RenderLens(host, checkered, c.s), multipasstest::Read(checkered), LensMapping(c.s, c.w, c.h),
                         false, 0.0, std::string(c.name) + ", nearest");
    host.quality = 2;
    const PixWorld smooth = SmoothOpaque(c.w, c.h);
    ExpectMatchesMapping(RenderLens(host, smooth, c.s), multipasstest::Read(smooth), LensMapping(c.s, c.w, c.h), true,
                         kAreaTolerance, std::string(c.name) + ", best");
  }
}

// 64 x 48 at the defaults: radius 20 about (32, 24).
TEST(LensRenderer, PinnedPixels) {
  const LensSettings s;
  EXPECT_DOUBLE_EQ(LensRadius(s, 64, 48), 20.0);
  const Mapped inner = LensMap(s, 64, 48, 42, 24), rim = LensMap(s, 64, 48, 52, 24);
  EXPECT_DOUBLE_EQ(inner.x, 39.5);
  EXPECT_DOUBLE_EQ(rim.x, 32.0);
  EXPECT_DOUBLE_EQ(rim.y, 24.0);

  TapHost host;
  host.quality = 0;
  const PixWorld checkered = Checkered(64, 48);
  const PixWorld out = RenderLens(host, checkered, s);
  EXPECT_TRUE(SamePixel(out.Line(24).pixels[42], checkered.Line(24).pixels[39]));
  EXPECT_TRUE(SamePixel(out.Line(24).pixels[52], checkered.Line(24).pixels[32]));
  EXPECT_TRUE(SamePixel(out.Line(24).pixels[53], Pix::Transparent));

  // At best quality the rim pixel (51, 24) keeps 39/111 of its alpha; the integer builds
  // truncate the product.
  TapHost best;
  const PixWorld rimOut = RenderLens(best, SmoothOpaque(64, 48), s);
  const Pix& p = rimOut.Line(24).pixels[51];
  const double softened = kWhite * 39.0 / 111.0;
  if constexpr (kInteger) EXPECT_EQ(double(p.alpha), std::floor(softened));
  else EXPECT_NEAR(p.alpha, 0.35135135, 1e-6);
}

// Size 0 shows nothing, the centre pixel included.
TEST(LensRenderer, SizeZeroIsTransparent) {
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld out = RenderLens(host, SmoothOpaque(64, 48), {.size = 0});
    EXPECT_TRUE(SameImages(out, PixWorld(64, 48))) << quality;
  }
}

// The lens wipe's use: a key frame holding only the values it writes, no chooser map; the
// undistort fraction is read again when rendering.
TEST(LensRenderer, BareKeyFrameWithoutMap) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(64, 48);
  KeyFrame key(&host);
  SetFloat(key, kLensSizeID, 50.0f);
  SetFloat(key, kLensConvergenceID, 100.0f);
  SetFloat(key, kLensCenterID, 0.25f);
  SetFloat(key, kLensCenterID + 1, 0.5f);
  PixWorld dest(64, 48);
  LensRenderer renderer(&host, key, source, dest, nullptr);
  EXPECT_FALSE(renderer.mActive);
  SetFloat(key, 0x7A0008, 50.0f);
  renderer.Render();
  const LensSettings s{.centerX = 0.25, .undistort = 50};
  ExpectMatchesMapping(dest, multipasstest::Read(source), LensMapping(s, 64, 48), false, 0.0, "bare key frame");
}

// The chooser weight: 0 shows the unrefracted source inside the disc, transparent outside.
TEST(LensRenderer, ChooserWeight) {
  const LensSettings s{.convergence = 80};
  for (double weight : {0.0, 0.5, 1.0}) {
    TapHost host;
    host.quality = 0;
    const PixWorld source = Checkered(64, 48);
    auto map = MakeWeightMap(64, 48, [weight](long, long) { return weight; });
    ExpectMatchesMapping(RenderLens(host, source, s, map.get()), multipasstest::Read(source),
                         LensMapping(s, 64, 48, [weight](long, long) { return weight; }), false, 0.0,
                         "weight " + std::to_string(weight));
  }
}

}  // namespace

// The simple shadow's renderer on bare key frames: the square and its red shadow worked out
// by hand, the shadow alone and the source alone, the boost above full strength, the
// reciprocal table's limits, capped offsets, stops between the steps and a refused scratch
// image.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "../../pixelops/channel/ChannelTestSupport.h"
#include "../blur/MultiPassReference.h"
#include "ShadowTestImages.h"
#include "filters/threed/simpleshadow/SimpleShadowRenderer.h"
#include "host/HostDependent.h"
#include "platform/streams/LException.h"
#include "resample/translate/TranslatePixMap.h"

namespace {

using multipasstest::TapHost;
using namespace shadowtest;

constexpr double kLevel = 1.0 / double(BuildTraits::kWhite);

// The output a 720 x 486 layer grows to with the shadow 10 to the right: 731 x 486, the
// layer at the origin, an opaque white square of 100 at (50, 50).
struct SquareScene {
  TapHost host;
  PixWorld source{731, 486};
  PixWorld dest{731, 486};
  ShadowSettings s;

  SquareScene() {
    Fill(source, 50, 50, 100, 100, MakePix(1, 1, 1, 1));
    s.direction = 90;
    s.distance = 10;
    s.color = Pix32{{255, 255, 0, 0}};
  }
  void Render() {
    KeyFrame key(&host);
    s.Apply(key);
    SimpleShadowRenderer renderer(&host, key, source, dest, nullptr, 720, 486);
    renderer.Render();
  }
};

void ExpectNear(const Fractions& got, const Fractions& want, double tolerance) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[size_t(i)], want[size_t(i)], tolerance) << "channel " << i;
}

TEST(SimpleShadowRenderer, TheRedShadowShowsBesideTheSquareAtHalfStrength) {
  SquareScene scene;
  scene.Render();
  for (int y : {50, 99, 149}) {
    SCOPED_TRACE(y);
    for (int x = 150; x < 160; ++x) ExpectNear(At(scene.dest, x, y), {0.5, 1, 0, 0}, kLevel / 2 + 1e-6);
    ExpectNear(At(scene.dest, 160, y), {0, 0, 0, 0}, 0);
    for (int x : {50, 100, 149}) ExpectNear(At(scene.dest, x, y), {1, 1, 1, 1}, 0);
  }
  if constexpr (BuildTraits::kWhite == 255) EXPECT_EQ(scene.dest.Line(60).pixels[155].alpha, 128);
  if constexpr (BuildTraits::kWhite == 32768) EXPECT_EQ(scene.dest.Line(60).pixels[155].alpha, 16384);
  // Above and below the square nothing is drawn.
  ExpectNear(At(scene.dest, 155, 49), {0, 0, 0, 0}, 0);
  ExpectNear(At(scene.dest, 155, 150), {0, 0, 0, 0}, 0);
}

TEST(SimpleShadowRenderer, BlendZeroLeavesTheShadowAloneAndStrengthZeroTheSource) {
  SquareScene shadowOnly;
  shadowOnly.s.blend = 0;
  shadowOnly.Render();
  for (int x : {60, 100, 159}) ExpectNear(At(shadowOnly.dest, x, 80), {0.5, 1, 0, 0}, kLevel / 2 + 1e-6);
  ExpectNear(At(shadowOnly.dest, 55, 80), {0, 0, 0, 0}, 0);

  SquareScene sourceOnly;
  sourceOnly.s.strength = 0;
  sourceOnly.s.blend = 40;
  sourceOnly.Render();
  ExpectNear(At(sourceOnly.dest, 100, 80), {0.4, 1, 1, 1}, kLevel / 2 + 1e-6);
  ExpectNear(At(sourceOnly.dest, 155, 80), {0, 0, 0, 0}, 0);
}

TEST(SimpleShadowRenderer, WithoutBloomTheSoftenedAlphaIsTheTranslatedAlpha) {
  // Blend 0 and strength 100 leave the softened alpha itself; a fractional offset spreads it
  // over two columns (and rows), which the softening must not change. Draft quality takes the
  // resampler's nearest pixel.
  for (const auto& [quality, direction] : {std::pair{2, 90.0f}, std::pair{2, 135.0f}, std::pair{1, 135.0f}}) {
    SCOPED_TRACE(testing::Message() << "quality " << quality << ", direction " << direction);
    TapHost host;
    host.quality = quality;
    PixWorld source(40, 20), dest(40, 20);
    Fill(source, 10, 5, 6, 6, MakePix(1, 0.5, 0.5, 0.5));
    Fill(source, 16, 5, 3, 6, MakePix(0.6, 0.5, 0.5, 0.5));
    ShadowSettings s;
    s.direction = direction;
    s.distance = 2.5f;
    s.strength = 100;
    s.blend = 0;
    KeyFrame key(&host);
    s.Apply(key);
    SimpleShadowRenderer renderer(&host, key, source, dest, nullptr, 720, 486);
    renderer.Render();
    // Against the source translated by the resampler. The 16-bit build's process maps hold
    // 1024 levels, so there it agrees to that step.
    PixWorld moved(40, 20);
    TranslatePixMap(source, moved, renderer.mOffsetX, renderer.mOffsetY, &host);
    const int step = BuildTraits::kWhite == 32768 ? 32 : 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_NEAR(dest.Line(y).pixels[x].alpha, moved.Line(y).pixels[x].alpha, step) << x << "," << y;
    EXPECT_GT(At(dest, 13, 8)[0], 0.99);
  }
}

// A host whose aspect width sets the aspect scale the alpha process widens its radii by.
struct AspectHost : TapHost {
  float aspectWidth = 1;
  float GetAspectX() override { return aspectWidth; }
};

TEST(SimpleShadowRenderer, TheBloomIsOneTentOverTheTranslatedAlpha) {
  // Strength 100 and blend 0 leave the softened alpha itself. The alpha process receives half
  // of each half bloom; its tent is widened by 1.35 and 1.54, the horizontal one divided by the
  // pixel aspect. The shift is a whole number of pixels, so the translated alpha is the source's.
  constexpr int kW = 96, kH = 72;
  struct Case {
    float horizontal, vertical;
    bool locked;
    float pixelAspect;
    float aspectWidth;  // the destination's width over it is the aspect scale
  };
  for (const Case& c : {Case{10, 0, true, 1, kW}, Case{6, 16, false, 1, kW}, Case{12, 3, true, 2, kW},
                        Case{5, 3, false, 1, kW / 2}}) {
    SCOPED_TRACE(testing::Message() << c.horizontal << " " << c.vertical << " " << c.locked << " " << c.pixelAspect
                                    << " " << c.aspectWidth);
    AspectHost host;
    host.pixelAspect = c.pixelAspect;
    host.aspectWidth = c.aspectWidth;
    PixWorld source(kW, kH), dest(kW, kH);
    host.SetDestinationWorld(std::make_shared<PixWorld>(1, 1), dest.Box());
    Fill(source, 30, 24, 22, 16, MakePix(1, 0.2, 0.4, 0.6));
    Fill(source, 40, 40, 9, 6, MakePix(0.4, 0.9, 0.1, 0.3));
    Fill(source, 36, 30, 3, 3, MakePix(0.75, 0.5, 0.5, 0.5));
    ShadowSettings s;
    s.direction = 90;
    s.distance = 4;
    s.strength = 100;
    s.blend = 0;
    s.horizontalBloom = c.horizontal;
    s.verticalBloom = c.vertical;
    s.lockBloom = c.locked;
    KeyFrame key(&host);
    s.Apply(key);
    // 720 x 486: the frame scale is 1.
    SimpleShadowRenderer renderer(&host, key, source, dest, nullptr, 720, 486);
    renderer.Render();

    const long shift = std::lround(4.0 / c.pixelAspect);
    std::vector<double> translated(size_t(kW * kH), 0.0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (x - shift >= 0) translated[size_t(y * kW + x)] = At(source, int(x - shift), y)[0];
    const double aspectScale = HostDependent(&host).GetAspectScale();
    ASSERT_GT(aspectScale, 0.4);
    const double bloomX = 0.5 * c.horizontal, bloomY = 0.5 * (c.locked ? c.horizontal : c.vertical);
    const double rh = 0.5 * bloomX * aspectScale * 1.35 * 1.54 / c.pixelAspect;
    const double rv = 0.5 * bloomY * aspectScale * 1.35 * 1.54;
    const std::vector<double> want = ChannelTest::Convolve(
        ChannelTest::Convolve(translated, kW, kH, rh, true, true), kW, kH, rv, true, false);
    // The integer builds' process maps hold 1024 levels.
    const double tolerance = BuildTraits::kIsInteger ? 3.0 / 1024.0 + kLevel : 1e-4;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_NEAR(At(dest, x, y)[0], want[size_t(y * kW + x)], tolerance) << x << "," << y;
  }
}

TEST(SimpleShadowRenderer, StrengthAboveFullBoostsTheShadow) {
  TapHost host;
  PixWorld source(8, 8), dest(8, 8);
  ShadowSettings s;
  const struct {
    float strength;
    double boost;
  } cases[] = {{100, 0}, {100.0001f, 0.000309}, {1000, std::sqrt(0.9)}, {50, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strength);
    s.strength = c.strength;
    KeyFrame key(&host);
    s.Apply(key);
    SimpleShadowRenderer renderer(&host, key, source, dest, nullptr, 8, 8);
    EXPECT_NEAR(renderer.mBoost, c.boost, 2e-6);
    // d + (1 - d) x boost x (3d - 2d^2), at most 1; scaled below full strength.
    for (float d : {0.0f, 0.25f, 0.5f, 1.0f}) {
      const double want = c.strength > 100
                              ? std::min(1.0, d + (1 - d) * double(renderer.mBoost) * (3 * d - 2 * d * d))
                              : d * c.strength / 100.0;
      EXPECT_NEAR(renderer.ShadowOpacity(d), want, 1e-6) << d;
    }
  }
}

TEST(SimpleShadowRenderer, TheReciprocalTableIsLimitedAndNaNReadsEntryZero) {
  TapHost host;
  PixWorld source(4, 4), dest(4, 4);
  KeyFrame key(&host);
  ShadowSettings{}.Apply(key);
  SimpleShadowRenderer renderer(&host, key, source, dest, nullptr, 4, 4);
  EXPECT_EQ(renderer.mReciprocalTable[0], 0.0f);
  EXPECT_EQ(renderer.mReciprocalTable[1], 1000.0f);
  EXPECT_EQ(renderer.mReciprocalTable[1000], 1.0f);
  EXPECT_EQ(renderer.Reciprocal(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(renderer.Reciprocal(-1.0f), 0.0f);
  EXPECT_EQ(renderer.Reciprocal(0.0005f), 0.0f);
  EXPECT_EQ(renderer.Reciprocal(7.0f), 1.0f);
  EXPECT_EQ(renderer.Reciprocal(std::numeric_limits<float>::infinity()), 1.0f);
  EXPECT_FLOAT_EQ(renderer.Reciprocal(0.5f), 2.0f);
}

#if defined(KRV_BUILD_FLOAT)
TEST(SimpleShadowRenderer, AFaintSourcePixelOverNoShadowIsBlackWithItsAlpha) {
  TapHost host;
  PixWorld source(8, 8), dest(8, 8);
  source.Line(7).pixels[0] = MakePix(0.0005, 0.8, 0.6, 0.4);
  ShadowSettings s;
  KeyFrame key(&host);
  s.Apply(key);
  // The reference frame's scale: the shadow moves out of the image.
  SimpleShadowRenderer renderer(&host, key, source, dest, nullptr, 720, 486);
  renderer.Render();
  ExpectNear(At(dest, 0, 7), {0.0005, 0, 0, 0}, 1e-9);
}
#endif

TEST(SimpleShadowRenderer, AnOffsetBeyondTheImageLeavesNoShadowAndNoneOnTheOtherSide) {
  for (float direction : {270.0f, 90.0f, 0.0f, 180.0f}) {
    SCOPED_TRACE(direction);
    SquareScene scene;
    scene.s.direction = direction;
    scene.s.distance = 4000;
    scene.s.strength = 100;
    scene.Render();
    for (int y = 0; y < 486; y += 5)
      for (int x = 0; x < 731; x += 3) {
        const bool square = x >= 50 && x < 150 && y >= 50 && y < 150;
        ASSERT_EQ(At(scene.dest, x, y)[0], square ? 1.0 : 0.0) << x << "," << y;
      }
  }
}

TEST(SimpleShadowRenderer, AStopBeforeTheFirstStepLeavesTheDestination) {
  SquareScene scene;
  scene.host.stopFrom = 0;
  Fill(scene.dest, 0, 0, 731, 486, MakePix(1, 0, 1, 0));
  scene.Render();
  for (int x : {0, 100, 155, 730}) ExpectNear(At(scene.dest, x, 100), {1, 0, 1, 0}, 0);
}

TEST(SimpleShadowRenderer, ARefusedScratchImageThrowsTheMemoryError) {
  const RefuseShadowImage refuse(shadow::ShadowImage::kShadowWorld);
  SquareScene scene;
  try {
    scene.Render();
    FAIL() << "no error";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), -108);
  }
}

}  // namespace

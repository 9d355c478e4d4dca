// The ball renderer against a reference written here in double precision that replays the
// generator: the camera distance, the draws, the scatter offset, the twist about the centre,
// the thirteen twist measures, the size cap, the stamp's least size, the opaque-only rule,
// damaged settings, and the farm rule (1 and 16 workers give the same pixels, the noise
// follows the output row).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/TestLights.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/particle/ballaction/BallActionPass.h"
#include "filters/particle/ballaction/BallActionRenderer.h"
#include "filters/particle/ParticleTestLights.h"
#include "filters/particle/ParticleTestPixels.h"
#include "lighting/LightGroupIDs.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace BallActionFilterNS;
using drawtest::ValuesKeyFrame;
using multipasstest::Px;
using multipasstest::TapHost;
using multipasstest::kInteger;
using multipasstest::kWhite;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The filter's defaults, then the changes.
ValuesKeyFrame Defaults() {
  ValuesKeyFrame k;
  k.Set(kScatterID, 0);
  k.Set(kRotationID, 0);
  k.Set(kTwistAngleID, 0);
  k.Set(kGridSpacingID, 5);
  k.Set(kBallSizeID, 1);
  k.Set(kInstabilityID, 0);
  k.Set(kPerspectiveID, 55);
  k.Set(kSizeRandomizationID, 0);
  k.Set(kRandomSeedID, 1024);
  k.Set(kShadingID, 50);
  k.values[kLightingID] = ParameterValue::FromInt(kLightingSimple);
  return k;
}

PixWorld Opaque(long w, long h, const Px& colour = {1, 0.8, 0.4, 0.2}) {
  return multipasstest::MakeWorld(w, h, [&](long, long) { return colour; });
}

// A layer whose colour varies over it, opaque.
PixWorld Varied(long w, long h) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    return Px{1, double(x % 7) / 6.0, double(y % 5) / 4.0, double((x + y) % 3) / 2.0};
  });
}

// The balls the pass places over the whole image, the record filled by the renderer.
struct Placed {
  BallActionParams params;
  std::vector<PlacedBall> balls;
};

Placed Place(ValuesKeyFrame k, const PixWorld& source, int quality = 2,
             const ChannelProcessMap* map = nullptr, bool modifyTwist = false, bool modifyScatter = false) {
  TapHost host;
  host.quality = quality;
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  Placed out;
  out.params.mChooserMap = map;
  out.params.mModifyTwistAngle = modifyTwist;
  out.params.mModifyScatter = modifyScatter;
  BallActionRenderer renderer(&host, k, source, dest, out.params);
  BallActionPass pass(&host, source, dest, out.params, 1, k);
  const ShortRect all{0, 0, int16_t(dest.GetHeight()), int16_t(dest.GetWidth())};
  out.balls = pass.PlaceBalls(all);
  return out;
}

using particletest::PixelsOf;
using particletest::SameBits;

std::vector<Pix> RenderPixels(ValuesKeyFrame k, const PixWorld& source, int quality, unsigned workers,
                              const KRVLightParams* light = nullptr) {
  MPSetProcessorsForTesting(workers);
  TapHost host;
  host.quality = quality;
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  BallActionParams params;
  if (light != nullptr) params.mLight = *light;
  {
    BallActionRenderer renderer(&host, k, source, dest, params);
    renderer.Render();
  }
  MPSetProcessorsForTesting(0);
  return PixelsOf(dest);
}

TEST(BallActionRenderer, CameraDistanceAndSeedAsPublished) {
  EXPECT_NEAR(PerspectiveOf(0.25f), 0.0436922, 1e-6);
  EXPECT_NEAR(PerspectiveOf(55.0f), 0.995265, 1e-5);
  EXPECT_NEAR(PerspectiveOf(100.0f), 87.8175, 1e-3);
  uint32_t s = 1024;
  for (uint32_t expected : {6457u, 24133u, 7670u, 28769u, 4811u, 13183u}) EXPECT_EQ(NextBallDraw(s), expected);
}

// "Scatter" 1 on a 320-wide layer throws each ball by up to 1/320 of the width per axis; with
// "Instability State" 0 the tumble turns nothing.
TEST(BallActionRenderer, FirstBallIsThrownByTheFirstDraws) {
  ValuesKeyFrame k = Defaults();
  k.Set(kScatterID, 1);
  const Placed p = Place(k, Opaque(320, 24));
  ASSERT_FALSE(p.balls.empty());
  const PlacedBall& b = p.balls[0];
  const double dx = -0.53945, dy = -0.64391, dz = -0.25550;
  EXPECT_NEAR(b.z, dz, 1e-4);
  const double D = 320.0 * double(PerspectiveOf(55.0f));
  const double kk = D / (dz + D);
  EXPECT_NEAR(b.px, ((6.0 - 160.0) + dx) * kk + 160.0, 1e-3);
  EXPECT_NEAR(b.py, ((6.0 - 12.0) + dy) * kk + 12.0, 1e-3);
  EXPECT_NEAR(b.radius, 0.5 * 24.0 * kk, 1e-4);
}

TEST(BallActionRenderer, ZAxisQuarterTurnMovesTheBallAboutTheCentre) {
  ValuesKeyFrame k = Defaults();
  k.values[kRotationAxisID] = ParameterValue::FromInt(kAxisZ);
  k.Set(kRotationID, 90);
  const Placed p = Place(k, Opaque(24, 24));
  ASSERT_EQ(p.balls.size(), 4u);
  // Grid point (6, 6) is the first ball.
  const PlacedBall& b = p.balls[0];
  EXPECT_NEAR(b.px, 18.0, 1e-4);
  EXPECT_NEAR(b.py, 6.0, 1e-4);
  EXPECT_NEAR(b.radius, 12.0, 1e-5);
  EXPECT_EQ(b.colour.alpha, BuildTraits::kWhite);
  EXPECT_NEAR(double(b.colour.red), 0.8 * kWhite, kInteger ? 1.0 : 1e-5);
}

// The reference of each measure for a grid point (gx, gy) of a W × H layer, s7 and s8 the
// generator's states after its seventh and eighth draws. The products the measures take in
// single precision are taken so here too.
int ReferenceTwist(int property, float gx, float gy, float W, float H, const Pix& c, uint32_t s7, uint32_t s8) {
  const float cx = gx - W / 2, cy = gy - H / 2;
  const int centreX = std::abs(int(cx * 360.0f * (2.0f / W)));
  const int centreY = std::abs(int(360.0f * cy * (2.0f / H)));
  const int rowY = int(360.0f * gy / H);
  const double diagonal = 0.5 * std::sqrt(double(W) * W + double(H) * H);
  auto measure = [&](double sum, int scale) {
    return kInteger ? int(int64_t(sum) * scale / int64_t(kBuildWhiteLevel)) : int(float(scale) * float(sum));
  };
  switch (property) {
    case 0: return int(360.0f * gx / W);
    case 1: return rowY;
    case 2: return centreX;
    case 3: return centreY;
    case 4: return int(std::sqrt(double(cx) * cx + double(cy) * cy) * 360.0 / diagonal);
    case 5: return (((int(s7 >> 16) - int(s8 >> 16)) & 0x7FFF) * 360) >> 15;
    case 6: return measure(double(c.red), 360);
    case 7: return measure(double(c.green), 360);
    case 8: return measure(double(c.blue), 360);
    case 9: return measure(double(float(c.red) + float(c.green) + float(c.blue)), 120);
    case 10: return int(0.5 * (centreX + centreY));
    case 11: return std::abs(int(cx * 180.0f * (2.0f / W) + (2.0f / H) * (cy * 180.0f)));
    case 12: return int(0.5 * (centreX + rowY));
  }
  return 361;
}

TEST(BallActionRenderer, TwistMeasuresOnAFiveByFourGrid) {
  const PixWorld layer = Varied(60, 48);
  for (int property = 0; property <= 12; ++property) {
    SCOPED_TRACE(property);
    ValuesKeyFrame k = Defaults();
    k.values[kTwistPropertyID] = ParameterValue::FromInt(property);
    const Placed p = Place(k, layer, 1);
    ASSERT_EQ(p.balls.size(), 20u);
    uint32_t s = 1024;
    for (int i = 0; i < 20; ++i) {
      const float gx = float(6 + 12 * (i % 5)), gy = float(6 + 12 * (i / 5));
      uint32_t st[17];
      for (int d = 1; d <= 16; ++d) {
        NextBallDraw(s);
        st[d] = s;
      }
      const Pix c = layer.Line(int(gy)).pixels[int(gx)];
      EXPECT_EQ(p.balls[size_t(i)].twist, ReferenceTwist(property, gx, gy, 60, 48, c, st[7], st[8])) << i;
    }
  }
}

// A chooser weight of 0 pulls every index to 360, the untwisted end, and with "Modify
// Scatter" leaves the balls on their grid points.
TEST(BallActionRenderer, ZeroWeightMeansNoTwistAndNoScatter) {
  ChannelProcessMap zero(48, 60, false, true);
  ValuesKeyFrame k = Defaults();
  k.Set(kScatterID, 50);
  const Placed p = Place(k, Opaque(60, 48), 2, &zero, true, true);
  ASSERT_EQ(p.balls.size(), 20u);
  for (size_t i = 0; i < p.balls.size(); ++i) {
    EXPECT_EQ(p.balls[i].twist, 360);
    EXPECT_NEAR(p.balls[i].px, 6 + 12 * double(i % 5), 1e-4);
    EXPECT_NEAR(p.balls[i].z, 0.0, 1e-6);
  }
}

TEST(BallActionRenderer, SizesAreCappedAndStampsHaveALeastSize) {
  {
    ValuesKeyFrame k = Defaults();
    k.Set(kBallSizeID, 12.5f);  // 0.25 × 12 × 12.5 × 8 = 300 units
    const Placed p = Place(k, Opaque(24, 24));
    ASSERT_FALSE(p.balls.empty());
    EXPECT_EQ(p.balls[0].radius, 128.0f);
    EXPECT_EQ(p.balls[0].size, 256);
  }
  {
    ValuesKeyFrame k = Defaults();
    k.Set(kBallSizeID, 1.0f / 24.0f);  // 1 unit
    const Placed p = Place(k, Opaque(24, 24), 1);
    ASSERT_FALSE(p.balls.empty());
    EXPECT_NEAR(p.balls[0].radius, 0.5, 1e-5);
    EXPECT_EQ(p.balls[0].size, 2);
    // The stamp of size 2 covers its centre pixel.
    const std::vector<Pix> px = RenderPixels(k, Opaque(24, 24), 1, 1);
    EXPECT_EQ(px[size_t(6 * 24 + 6)].alpha, BuildTraits::kWhite);
  }
}

// Grid points that are not exactly opaque make no ball, and what the destination held stays.
TEST(BallActionRenderer, OnlyOpaqueSamplesMakeBalls) {
  for (int quality : {1, 2}) {
    SCOPED_TRACE(quality);
    const PixWorld almost = Opaque(24, 24, {kInteger ? 1.0 - 1.0 / kWhite : 0.999, 1, 1, 1});
    EXPECT_TRUE(Place(Defaults(), almost, quality).balls.empty());
    TapHost host;
    host.quality = quality;
    PixWorld dest = Opaque(24, 24, {0.5, 0.25, 0.5, 0.75});
    const std::vector<Pix> before = PixelsOf(dest);
    BallActionParams params;
    ValuesKeyFrame k = Defaults();
    // The renderer keeps the source by reference: it must outlive the render.
    const PixWorld clear = Opaque(24, 24, {0, 0, 0, 0});
    BallActionRenderer renderer(&host, k, clear, dest, params);
    renderer.Render();
    EXPECT_TRUE(SameBits(PixelsOf(dest), before));
  }
}

// Settings a damaged project may hold: the walk ends, the index stays in the table, balls far
// beyond the integers are dropped; nothing may crash or convert out of range.
TEST(BallActionRenderer, DamagedSettingsRenderSafely) {
  const uint32_t ids[] = {kScatterID, kRotationID, kTwistAngleID, kGridSpacingID, kBallSizeID, kPerspectiveID,
                          kInstabilityID, kRandomSeedID};
  for (uint32_t id : ids)
    for (float v : {kNaN, kInf, -kInf, 1e30f, -1.0f, -0.9999f}) {
      SCOPED_TRACE(testing::Message() << id << " = " << v);
      ValuesKeyFrame k = Defaults();
      k.Set(id, v);
      for (int quality : {1, 2}) RenderPixels(k, Varied(30, 20), quality, 4);
    }
  ValuesKeyFrame k = Defaults();
  k.Set(kGridSpacingID, -1.0f);
  EXPECT_EQ(Place(k, Opaque(24, 24)).params.mGridSpacing, 2.0f);
  k.values[kTwistPropertyID] = ParameterValue::FromInt(40);
  const Placed damaged = Place(k, Opaque(24, 24));
  ASSERT_FALSE(damaged.balls.empty());
  EXPECT_EQ(damaged.balls[0].twist, 361);
  for (long size : {0L, 1L}) RenderPixels(Defaults(), Opaque(size, size), 2, 2);
}

TEST(BallActionRenderer, ColourMeasuresOfWildFloatColoursStayInTheTable) {
  if (kInteger) GTEST_SKIP() << "integer channels stay in range";
  const PixWorld wild = multipasstest::MakeWorld(40, 30, [](long x, long y) {
    const double v[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 7.5, -3.0};
    return Px{1, v[x % 5], v[(x + y) % 5], v[y % 5]};
  });
  for (int property : {kTwistRed, kTwistGreen, kTwistBlue, kTwistBrightness}) {
    ValuesKeyFrame k = Defaults();
    k.values[kTwistPropertyID] = ParameterValue::FromInt(property);
    for (const PlacedBall& b : Place(k, wild).balls) {
      EXPECT_GE(b.twist, 0);
      EXPECT_LE(b.twist, 361);
    }
    RenderPixels(k, wild, 2, 4);
    RenderPixels(k, wild, 1, 4);
  }
}

// A render farm splits frames over machines with different worker counts.
TEST(BallActionRenderer, TheImageDoesNotDependOnTheWorkerCount) {
  const KRVLightParams light = particletest::NoisyLight(77);
  for (int lighting : {kLightingSimple, kLightingStandard})
    for (int quality : {1, 2}) {
      SCOPED_TRACE(testing::Message() << lighting << " " << quality);
      ValuesKeyFrame k = Defaults();
      k.values[kLightingID] = ParameterValue::FromInt(lighting);
      k.Set(kScatterID, 40);
      k.Set(kInstabilityID, 30);
      k.Set(kSizeRandomizationID, 60);
      k.Set(kGridSpacingID, 2);
      k.values[kRotationAxisID] = ParameterValue::FromInt(kAxisXY15Z);
      k.Set(kTwistAngleID, 200);
      const PixWorld layer = Varied(97, 61);
      EXPECT_TRUE(SameBits(RenderPixels(k, layer, quality, 1, &light), RenderPixels(k, layer, quality, 16, &light)));
    }
}

// The built-in light's noise for row y starts at seed + 16743 + 1000 y: one ball lit by the
// noise alone (no ambient, diffuse or highlight) shows the first value of each row at the
// row's first interior pixel.
TEST(BallActionRenderer, NoiseFollowsTheOutputRow) {
  KRVLightParams light;
  light.mLightOn = true;
  light.mColor = Pix{BuildTraits::kWhite, BuildTraits::kWhite, BuildTraits::kWhite, BuildTraits::kWhite};
  light.mNoiseScale = 1.0f / 32768.0f;
  light.mSeed = 5;
  light.mLightVector = {0.0f, 0.0f, 1.0f};
  ValuesKeyFrame k = Defaults();
  k.values[kLightingID] = ParameterValue::FromInt(kLightingStandard);
  k.Set(kBallSizeID, 3.5f);  // one ball of diameter 84 over the 24 × 24 layer
  k.Set(kGridSpacingID, 11);
  const PixWorld layer = Opaque(24, 24, {1, 0.25, 0.25, 0.25});
  for (unsigned workers : {1u, 16u}) {
    SCOPED_TRACE(workers);
    const std::vector<Pix> px = RenderPixels(k, layer, 2, workers, &light);
    for (int y = 0; y < 24; ++y) {
      uint32_t state = uint32_t(5 + 16743 + 1000 * y);
      const double nu = double(NextBallDraw(state)) / 32768.0;
      // c × ν + c × Lc × ν with c = 0.25, Lc = 1.
      const double c = kInteger ? double(std::lround(0.25 * kWhite)) / kWhite : 0.25;
      const double expected = std::min(1.0, 2.0 * c * nu);
      EXPECT_NEAR(double(px[size_t(y * 24)].red) / (kInteger ? kWhite : 1.0), expected,
                  kInteger ? 0.6 / kWhite : 1e-6)
          << y;
    }
  }
}

}  // namespace

// Balls every 2 units on 640 x 360: 57600 of them, placed and drawn by each band, ask the host
// whether to stop every 4096. Without a stop they are the balls of a host that is never asked;
// a stop ends the placing at once, and the renderer reports it.
TEST(BallActionRenderer, ManyBallsAnswerTheHostsStopEveryFewThousand) {
  ValuesKeyFrame k = Defaults();
  k.Set(kGridSpacingID, 0);
  k.values[kLightingID] = ParameterValue::FromInt(kLightingNone);
  const PixWorld source = Varied(640, 360);
  const auto place = [&](int stopFrom, int* polls, bool* stopped) {
    TapHost host;
    host.withQueue = false;
    host.stopFrom = stopFrom;
    PixWorld dest(640, 360);
    BallActionParams params;
    BallActionRenderer renderer(&host, k, source, dest, params);
    BallActionPass pass(&host, source, dest, params, 1, k);
    const std::vector<PlacedBall> balls = pass.PlaceBalls(ShortRect{0, 0, 360, 640});
    *polls = host.polls.load();
    *stopped = pass.Stopped();
    return balls;
  };
  int polls = 0;
  bool stopped = true;
  const std::vector<PlacedBall> all = place(-1, &polls, &stopped);
  ASSERT_EQ(all.size(), 57600u);
  EXPECT_EQ(polls, 14);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(Place(k, source).balls.size(), all.size());
  for (int at : {0, 7}) {
    const std::vector<PlacedBall> cut = place(at, &polls, &stopped);
    EXPECT_TRUE(stopped) << at;
    EXPECT_EQ(polls, at + 1) << at;
    EXPECT_EQ(cut.size(), size_t(at + 1) * 4096 - 1) << at;
    for (size_t i = 0; i < cut.size(); ++i) ASSERT_EQ(cut[i].ix, all[i].ix) << i;
  }
  // The renderer's answer: stopped when the host asks, not otherwise.
  for (int stopFrom : {-1, 20}) {
    TapHost host;
    host.withQueue = false;
    host.stopFrom = stopFrom;
    PixWorld dest(640, 360);
    BallActionParams params;
    BallActionRenderer renderer(&host, k, source, dest, params);
    EXPECT_EQ(renderer.Render(), stopFrom >= 0) << stopFrom;
  }
}

// The bubble renderer against a reference written here in double precision that replays the
// generator: the first bubble's draws, the centres, radii and wobble of a 200-bubble frame in
// both motion models with and without the deflector, the wrap's edges, the legacy model's fixed
// columns, the counts and caps of damaged values, the chooser lookups at the borders, every
// bubble drawn as the sphere drawer draws it alone, and the farm rule (1 and 16 workers give
// the same pixels; the light noise follows the output row).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/TestLights.h"
#include "draw/raster/TexSphereParams.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/particle/ParticleTestLights.h"
#include "filters/particle/bubbles/BubbleMotion.h"
#include "filters/particle/bubbles/BubblesPass.h"
#include "filters/particle/bubbles/BubblesRenderer.h"
#include "image/PixWorldAccessor.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace BubblesFilterNS;
using drawtest::ValuesKeyFrame;
using multipasstest::Px;
using multipasstest::TapHost;
using multipasstest::kInteger;
using multipasstest::kWhite;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
constexpr double kPi = 3.14159265358979323846;

// A frame's record much as the filter fills it at its defaults, with wobble and drift.
BubblesParams Frame(float amount = 50.0f) {
  BubblesParams p;
  p.mBubbleAmount = amount;
  p.mWobbleAmplitude = 10.0f;
  p.mBubbleRadius = 32.0f;
  p.mDriftDistance = -37.25f;
  p.mWobblePhase = 2.3f;
  p.mSizeSpread = 0.1f;
  p.mSpeedSpread = 0.2f;
  p.mDriftAngle = 0.6f;
  p.mDirectionSpread = 0.1f;
  p.mAmplitudeSpread = 0.3f;
  p.mFrequencySpread = 0.15f;
  p.mReflectionType = kReflectInverse;
  p.mReflectionAmount = -1.0f;
  p.mTransparencyMap = kFadeIn;
  p.mOpacity = 1.0f;
  p.mShading = 0.75f;
  p.mRandomSeed = 1024;
  return p;
}

struct RefBubble {
  double t[9];
  double x, y, r, wx, wy;
};

// The bubbles of the record over a W × H pixel destination, in double.
std::vector<RefBubble> Reference(const BubblesParams& p, int width, int height, const ChannelProcessMap* map = nullptr) {
  const bool legacy = p.mLegacyMotion;
  const double W = width / double(p.mScaleX), H = height / double(p.mScaleY), k = legacy ? 1 : 2;
  double amount = std::min(double(p.mBubbleAmount), 5000.0);
  if (!(amount > 0)) amount = 0;
  const long n = long(std::floor(legacy ? amount : 4 * amount));
  auto weight = [&](double x, double y) {
    long c = long(std::trunc(x * p.mScaleX + 0.5)), r = long(std::trunc(y * p.mScaleY + 0.5));
    c = std::clamp(c, 0L, long(width) - 1);
    r = std::clamp(r, 0L, long(height) - 1);
    const double cell = double(map->Row(int(r))[c]);
    return kInteger ? cell / 1024.0 : cell;
  };
  auto wrap = [](double v, double period) { return v >= 0 ? std::fmod(v, period) : period - std::fmod(-v, period); };
  uint32_t s = uint32_t(p.mRandomSeed);
  std::vector<RefBubble> out;
  for (long i = 0; i < n; ++i) {
    RefBubble b{};
    for (int d = 0; d < (legacy ? 4 : 9); ++d) {
      s = s * 1103515245u + 12345u;
      b.t[d] = double((s >> 16) & 0x7FFF) / 32767.0;
    }
    const double* t = b.t;
    const double x0 = t[0] * 2 * k * W - k * W, y0 = t[1] * 2 * k * H - k * H;
    const double fs = legacy ? 1 : 1 + p.mSpeedSpread * (2 * t[4] - 1);
    const double j = legacy ? 0 : t[5] * 2 * kPi - kPi;
    const double fa = legacy ? 1 : 1 + p.mAmplitudeSpread * (2 * t[6] - 1);
    const double ff = legacy ? 1 : 1 + p.mFrequencySpread * (2 * t[7] - 1);
    const double fz = legacy ? 1 : 1 + p.mSizeSpread * (2 * t[8] - 1);
    const double a = j * p.mDirectionSpread + p.mDriftAngle, d = fs * p.mDriftDistance;
    const double x = x0 + std::sin(a) * d, y = y0 + std::cos(a) * d;
    const double yw = wrap(y, 2 * k * H);
    const double xs = legacy ? x : wrap(x, 2 * k * W) - k * W;
    const double F = 2 * W / (W + 2 * W * t[2]);
    double X = xs * F + W / 2, Y = (yw - k * H) * F + H / 2;
    double R = fz * p.mBubbleRadius * F;
    if (map != nullptr && p.mModifySize) R *= weight(X, Y);
    R = std::min(R, 320.0);
    if (p.mDeflectorForce > 0.000001 && p.mDeflectorRadius > 0.000001) {
      const double dx = p.mDeflectorX - X, dy = p.mDeflectorY - Y, e = R + std::hypot(dx, dy);
      double bearing = std::atan2(-dy, dx);
      if (bearing < 0) bearing += 2 * kPi;
      const double across = a + kPi / 2, h = (across - bearing) / (2 * kPi);
      const double side = h - std::floor(h) >= 0.5 ? 1 : -1;
      if (p.mDeflectorRadius > e) {
        const double q = 1 - e / p.mDeflectorRadius, g = (std::sin(q * kPi - kPi / 2) + 1) / 2;
        const double m = (q + g) / 2 * p.mDeflectorForce * side * p.mDeflectorRadius;
        X += std::sin(across) * m;
        Y += std::cos(across) * m;
      }
    }
    if (p.mWobbleAmplitude > 0) {
      double w = std::cos((2 * t[3] - 1) * kPi + ff * p.mWobblePhase) * fa * p.mWobbleAmplitude;
      if (map != nullptr && p.mModifyWobble) w *= weight(X, Y);
      b.wx = std::sin(a + kPi / 2) * F * w;
      b.wy = std::cos(a + kPi / 2) * F * w;
      X += b.wx;
      Y += b.wy;
    }
    b.x = X;
    b.y = Y;
    b.r = R;
    out.push_back(b);
  }
  return out;
}

std::vector<PlacedBubble> Placed(const BubblesParams& p, int width, int height) {
  BubbleField field(p, width, height);
  std::vector<PlacedBubble> out;
  PlacedBubble b;
  while (field.Next(b)) out.push_back(b);
  return out;
}

void ExpectAgrees(const std::vector<PlacedBubble>& got, const std::vector<RefBubble>& want, double tolerance = 1e-4) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, tolerance);
    EXPECT_NEAR(got[i].y, want[i].y, tolerance);
    EXPECT_NEAR(got[i].radius, want[i].r, tolerance);
    EXPECT_NEAR(got[i].wobbleX, want[i].wx, tolerance);
    EXPECT_NEAR(got[i].wobbleY, want[i].wy, tolerance);
  }
}

TEST(BubblesRenderer, FirstBubblesDrawsAsPublished) {
  const std::vector<PlacedBubble> b = Placed(Frame(1), 64, 48);
  ASSERT_EQ(b.size(), 4u);
  const double want[9] = {0.197058, 0.736503, 0.234077, 0.877987, 0.146825, 0.402326, 0.156041, 0.535966, 0.184271};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(b[0].draws[i], want[i], 1e-6) << i;
  // The legacy model takes four draws a bubble: its second bubble starts at the fifth draw.
  BubblesParams legacy = Frame(2);
  legacy.mLegacyMotion = true;
  const std::vector<PlacedBubble> l = Placed(legacy, 64, 48);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_NEAR(l[1].draws[0], want[4], 1e-6);
  EXPECT_EQ(l[1].draws[4], 0.0f);
}

TEST(BubblesRenderer, CentresRadiiAndWobbleAgreeWithTheReference) {
  for (bool legacy : {false, true})
    for (bool deflector : {false, true}) {
      SCOPED_TRACE(testing::Message() << legacy << " " << deflector);
      BubblesParams p = Frame(legacy ? 200 : 50);
      p.mLegacyMotion = legacy;
      if (deflector) {
        p.mBubbleRadius = 8.0f;
        p.mDeflectorForce = 0.8f;
        p.mDeflectorRadius = 60.0f;
        p.mDeflectorX = 30.0f;
        p.mDeflectorY = 20.0f;
      }
      const std::vector<RefBubble> want = Reference(p, 64, 48);
      ASSERT_EQ(want.size(), 200u);
      ExpectAgrees(Placed(p, 64, 48), want);
      if (deflector) {
        // The deflector moved some bubbles and left the far ones alone.
        BubblesParams off = p;
        off.mDeflectorForce = 0;
        const std::vector<RefBubble> free = Reference(off, 64, 48);
        int moved = 0;
        for (size_t i = 0; i < want.size(); ++i) moved += want[i].x != free[i].x;
        EXPECT_GT(moved, 3);
        EXPECT_LT(moved, 150);
      }
    }
  // Downsampled by half and with a pixel aspect: the same layout in units.
  BubblesParams p = Frame();
  p.mScaleX = 0.5f * 0.9f;
  p.mScaleY = 0.5f;
  p.mInvScaleX = 1.0f / p.mScaleX;
  p.mInvScaleY = 2.0f;
  ExpectAgrees(Placed(p, 29, 24), Reference(p, 29, 24), 2e-4);
}

TEST(BubblesRenderer, ExactMultiplesOfTheFieldLandOnItsEdges) {
  const float P = 256.0f;
  EXPECT_EQ(WrapOnto(0.0f, P), 0.0f);
  EXPECT_EQ(WrapOnto(3 * P, P), 0.0f);
  EXPECT_EQ(WrapOnto(-P, P), P);
  EXPECT_EQ(WrapOnto(-2 * P, P), P);
  EXPECT_EQ(WrapOnto(-1.0f, P), P - 1.0f);
  // A bubble whose travelled x is 0 sits on the field's left edge, -kW (64 × 48: W = 64, k = 2).
  BubblesParams p = Frame(1);
  p.mWobbleAmplitude = 0;
  p.mSpeedSpread = 0;
  p.mDirectionSpread = 0;
  p.mDriftAngle = float(kPi / 2);
  ASSERT_EQ(std::sin(p.mDriftAngle), 1.0f);
  const float x0 = Placed(p, 64, 48)[0].draws[0] * 256.0f - 128.0f;
  p.mDriftDistance = -x0;
  const PlacedBubble left = Placed(p, 64, 48)[0];
  const float F = 2.0f / (1.0f + 2.0f * left.draws[2]);
  EXPECT_EQ(left.x, -128.0f * F + 32.0f);
  // A negative exact multiple: the right edge, +kW.
  p.mDriftDistance = -x0 - 256.0f;
  ASSERT_EQ(x0 + p.mDriftDistance, -256.0f);
  EXPECT_EQ(Placed(p, 64, 48)[0].x, 128.0f * F + 32.0f);
}

TEST(BubblesRenderer, LegacyModelAtDriftAngleZeroKeepsEveryColumn) {
  BubblesParams p = Frame(200);
  p.mLegacyMotion = true;
  p.mDriftAngle = 0;
  p.mWobbleAmplitude = 0;
  p.mDriftDistance = 0;
  const std::vector<PlacedBubble> still = Placed(p, 64, 48);
  for (float drift : {13.5f, -700.0f, 5000.0f}) {
    p.mDriftDistance = drift;
    const std::vector<PlacedBubble> moved = Placed(p, 64, 48);
    int rowsMoved = 0;
    for (size_t i = 0; i < still.size(); ++i) {
      ASSERT_EQ(moved[i].x, still[i].x) << i;
      rowsMoved += moved[i].y != still[i].y;
      // Within the field twice the frame's height about it, seen at depth F.
      const float F = 2.0f / (1.0f + 2.0f * moved[i].draws[2]);
      EXPECT_LE(std::fabs(moved[i].y - 24.0f), 48.0f * F + 1e-3f);
    }
    EXPECT_GT(rowsMoved, 150);
  }
}

TEST(BubblesRenderer, CountsAndCapsOfDamagedValues) {
  struct Case {
    float amount;
    bool legacy;
    int32_t count;
  };
  for (const Case& c : {Case{0.2f, false, 0}, Case{0.25f, false, 1}, Case{0.8f, true, 0}, Case{150, false, 600},
                        Case{1e9f, false, 20000}, Case{kInf, false, 20000}, Case{1e9f, true, 5000},
                        Case{kNaN, false, 0}, Case{-kInf, false, 0}}) {
    BubblesParams p = Frame(c.amount);
    p.mLegacyMotion = c.legacy;
    EXPECT_EQ(BubbleCount(p), c.count) << c.amount << " " << c.legacy;
  }
  // Radii above 320 units are drawn at 320; damaged travel gives positions the drawer skips.
  BubblesParams p = Frame(2);
  p.mBubbleRadius = 1e6f;
  for (const PlacedBubble& b : Placed(p, 64, 48)) EXPECT_EQ(b.radius, 320.0f);
  for (float bad : {kNaN, kInf, 1e30f}) {
    BubblesParams q = Frame(2);
    q.mDriftDistance = bad;
    q.mWobblePhase = bad;
    q.mDeflectorForce = 1;
    q.mDeflectorRadius = bad;
    EXPECT_EQ(Placed(q, 64, 48).size(), 8u);
  }
}

// Weights rising from left to right and top to bottom.
void FillRamp(ChannelProcessMap& map) {
  const int width = map.Columns(), height = map.Rows();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double w = double(x + 1) / width * double(y + 1) / height;
      map.Row(y)[x] = kInteger ? MapCell(std::lround(w * 1024)) : MapCell(w);
    }
}

TEST(BubblesRenderer, ChooserLookupsClampToTheBorders) {
  ChannelProcessMap map(48, 64, false, true);
  FillRamp(map);
  BubblesParams p = Frame(50);
  p.mChooserMap = &map;
  p.mModifySize = true;
  p.mModifyWobble = true;
  p.mDeflectorForce = 0.5f;
  p.mDeflectorRadius = 30;
  p.mDeflectorX = 32;
  p.mDeflectorY = 24;
  const std::vector<RefBubble> want = Reference(p, 64, 48, &map);
  ExpectAgrees(Placed(p, 64, 48), want);
  int outside = 0;
  for (const RefBubble& b : want) outside += b.x < 0 || b.x >= 64 || b.y < 0 || b.y >= 48;
  EXPECT_GT(outside, 20);
  // Positions that are not numbers read the first cell; nothing overflows.
  p.mDriftDistance = kNaN;
  const double first = kInteger ? std::lround(1024.0 / (64 * 48)) / 1024.0 : 1.0 / (64 * 48);
  for (const PlacedBubble& b : Placed(p, 64, 48)) {
    const float F = 2.0f / (1.0f + 2.0f * b.draws[2]);
    EXPECT_NEAR(b.radius, (1.0f + 0.1f * (2 * b.draws[8] - 1)) * 32.0f * F * first, 1e-5);
  }
  // A destination without pixels places bubbles nowhere, and reads nothing.
  p.mDriftDistance = 10;
  for (const PlacedBubble& b : Placed(p, 0, 0)) EXPECT_FALSE(std::isfinite(b.x) && std::isfinite(b.y));
}

// ---- drawing ----

PixWorld Varied(long w, long h) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    return Px{1, double(x % 7) / 6.0, double(y % 5) / 4.0, double((x + y) % 3) / 2.0};
  });
}

std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> out;
  for (int y = 0; y < world.GetHeight(); ++y)
    out.insert(out.end(), world.Line(y).pixels, world.Line(y).pixels + world.GetWidth());
  return out;
}

bool SameBits(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

std::vector<Pix> Rendered(BubblesParams p, const PixWorld& source, unsigned workers, bool* stopped = nullptr,
                          int stopFrom = -1) {
  MPSetProcessorsForTesting(workers);
  TapHost host;
  host.quality = p.mHighQuality ? 2 : 1;
  host.stopFrom = stopFrom;
  ValuesKeyFrame k;
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  {
    BubblesRenderer renderer(&host, k, source, dest, p);
    const bool s = renderer.Render();
    if (stopped != nullptr) *stopped = s;
  }
  MPSetProcessorsForTesting(0);
  return PixelsOf(dest);
}

// Every bubble drawn in order by the sphere drawer alone, over the whole image, with the row
// lights of the built-in light.
std::vector<Pix> DrawnDirectly(const BubblesParams& p, const PixWorld& source) {
  TapHost host;
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  ShortRect all{0, 0, int16_t(dest.GetHeight()), int16_t(dest.GetWidth())};
  KRVLight light(p.mLight);
  std::vector<KRVLight> rows(size_t(dest.GetHeight()), light);
  std::vector<KRVLight*> table;
  for (int y = 0; y < dest.GetHeight(); ++y) {
    rows[size_t(y)].SeedForRow(y);
    table.push_back(&rows[size_t(y)]);
  }
  AreaResample resampler(&host, source, true);
  PixWorldAccessor accessor(source);
  SDrawTexSphereParams s;
  FillSphereFields(s, p);
  s.clip = &all;
  s.texture = const_cast<PixWorld*>(&source);
  s.destination = &dest;
  s.resampler = p.mHighQuality ? &resampler : nullptr;
  s.accessor = &accessor;
  s.light = &light;
  if (p.mShadingType == kShadeStandard) s.rowLights = table.data();
  for (const PlacedBubble& b : Placed(p, int(dest.GetWidth()), int(dest.GetHeight()))) {
    s.radius = b.radius;
    s.x = b.x;
    s.y = b.y;
    SDrawTexSphere(s);
  }
  return PixelsOf(dest);
}

TEST(BubblesRenderer, EveryBubbleIsTheSphereDrawnAlone) {
  const PixWorld source = Varied(64, 48);
  for (int shading : {kShadeNone, kShadeLighten, kShadeDarken, kShadeStandard})
    for (bool hq : {false, true})
      for (int reflection : {kReflectInverse, kReflectWorld}) {
        SCOPED_TRACE(testing::Message() << shading << " " << hq << " " << reflection);
        BubblesParams p = Frame(12);
        p.mShadingType = shading;
        p.mHighQuality = hq;
        p.mReflectionType = reflection;
        p.mReflectionAmount = reflection == kReflectWorld ? 0.7f : -1.0f;
        p.mInvertReflection = reflection == kReflectWorld;
        p.mPinStrength = 0.4f;
        p.mPinX = 20;
        p.mPinY = 30;
        p.mLight = particletest::NoisyLight(7);
        const std::vector<Pix> drawn = Rendered(p, source, 16);
        EXPECT_TRUE(SameBits(drawn, DrawnDirectly(p, source)));
        int covered = 0;
        for (const Pix& px : drawn) covered += px.alpha != 0;
        EXPECT_GT(covered, 64 * 48 / 4);
      }
}

TEST(BubblesRenderer, OneAndSixteenWorkersGiveTheSameBits) {
  const PixWorld source = Varied(96, 80);
  for (int shading : {kShadeNone, kShadeLighten, kShadeDarken, kShadeStandard, kShadeHostLights})
    for (bool hq : {false, true})
      for (int map : {kTransparencyFlat, kFadeIn, kFadeOutSofter}) {
        SCOPED_TRACE(testing::Message() << shading << " " << hq << " " << map);
        BubblesParams p = Frame(40);
        p.mShadingType = shading;
        p.mHighQuality = hq;
        p.mTransparencyMap = map;
        p.mLight = particletest::NoisyLight(3);
        p.mDeflectorForce = 0.6f;
        p.mDeflectorRadius = 30;
        p.mDeflectorX = 48;
        p.mDeflectorY = 40;
        EXPECT_TRUE(SameBits(Rendered(p, source, 1), Rendered(p, source, 16)));
      }
}

// The built-in light's noise for row y starts at seed + 16743 + 1000 y: one bubble far larger
// than the layer, lit by the noise alone, shows the first value of each row in its first pixel.
TEST(BubblesRenderer, NoiseOfEachRowStartsAtItsRowSeed) {
  KRVLightParams light;
  light.mLightOn = true;
  light.mColor = Pix{BuildTraits::kWhite, BuildTraits::kWhite, BuildTraits::kWhite, BuildTraits::kWhite};
  light.mNoiseScale = 1.0f / 32768.0f;
  light.mSeed = 5;
  light.mLightVector = {0.0f, 0.0f, 1.0f};
  BubblesParams p = Frame(0.25f);
  p.mBubbleRadius = 1000;
  p.mWobbleAmplitude = 0;
  p.mTransparencyMap = kTransparencyFlat;
  p.mShadingType = kShadeStandard;
  p.mLight = light;
  const PixWorld layer = multipasstest::MakeWorld(24, 24, [](long, long) { return Px{1, 0.25, 0.25, 0.25}; });
  for (unsigned workers : {1u, 16u}) {
    SCOPED_TRACE(workers);
    const std::vector<Pix> px = Rendered(p, layer, workers);
    for (int y = 0; y < 24; ++y) {
      uint32_t state = uint32_t(5 + 16743 + 1000 * y);
      state = state * 1103515245u + 12345u;
      const double nu = double((state >> 16) & 0x7FFF) / 32768.0;
      const double c = kInteger ? double(std::lround(0.25 * kWhite)) / kWhite : 0.25;
      // The integer builds light in their own fixed point: within a level or so; another
      // row's seed would be far off.
      EXPECT_NEAR(double(px[size_t(y * 24)].red) / (kInteger ? kWhite : 1.0), std::min(1.0, 2.0 * c * nu),
                  kInteger ? 1.5 / kWhite : 1e-6)
          << y;
    }
  }
}

TEST(BubblesRenderer, AStopEndsTheBandsQuietly) {
  const PixWorld source = Varied(64, 48);
  BubblesParams p = Frame(150);
  bool stopped = true;
  const std::vector<Pix> all = Rendered(p, source, 1, &stopped);
  EXPECT_FALSE(stopped);
  const std::vector<Pix> part = Rendered(p, source, 1, &stopped, 3);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(SameBits(all, part));
  // The band ends at a poll: what it drew is the first bubbles, a whole number of 32.
  int matches = 0;
  for (int polls = 1; polls <= 4; ++polls) {
    BubblesParams first = p;
    first.mBubbleAmount = 8.0f * float(polls);
    matches += SameBits(part, Rendered(first, source, 1));
  }
  EXPECT_EQ(matches, 1);
}

// Damaged values of every field a slider fills, on layers of 24 x 16, 1 x 1 and none, with the
// chooser on: the renders finish, and what the drawer gets is a number or nothing.
TEST(BubblesRenderer, DamagedValuesRenderSafely) {
  using Field = float BubblesParams::*;
  const Field fields[] = {&BubblesParams::mBubbleAmount,    &BubblesParams::mBubbleRadius,
                          &BubblesParams::mDriftDistance,   &BubblesParams::mWobblePhase,
                          &BubblesParams::mWobbleAmplitude, &BubblesParams::mDeflectorForce,
                          &BubblesParams::mDeflectorRadius, &BubblesParams::mReflectionAmount};
  for (long size : {24L, 1L, 0L}) {
    const PixWorld source = Varied(size, size == 24 ? 16 : size);
    ChannelProcessMap map(int(source.GetHeight()), int(source.GetWidth()), false, true);
    FillRamp(map);
    for (Field f : fields)
      for (float bad : {kNaN, kInf, -kInf, 1e30f}) {
        SCOPED_TRACE(testing::Message() << size << " " << bad);
        BubblesParams p = Frame(10);
        p.mChooserMap = &map;
        p.mModifySize = p.mModifyWobble = true;
        p.mDeflectorForce = 0.5f;
        p.mDeflectorRadius = 10;
        p.mReflectionType = kReflectWorld;
        p.mHighQuality = true;
        p.*f = bad;
        const std::vector<Pix> px = Rendered(p, source, 4);
        EXPECT_EQ(px.size(), size_t(source.GetWidth() * source.GetHeight()));
        if constexpr (!kInteger) {
          for (const Pix& q : px) ASSERT_TRUE(std::isfinite(q.alpha) && std::isfinite(q.red));
        }
      }
  }
}

// "Drift Direction" 0 rises and 90 moves right: the filter's angle -direction x pi/180 and its
// negative distance for a positive speed move every bubble that does not wrap by the distance
// seen at its depth.
TEST(BubblesRenderer, DirectionZeroRisesAndNinetyMovesRight) {
  for (float direction : {0.0f, 90.0f}) {
    SCOPED_TRACE(direction);
    BubblesParams p = Frame(50);
    p.mWobbleAmplitude = 0;
    p.mSpeedSpread = 0;
    p.mDirectionSpread = 0;
    p.mDriftAngle = -direction * float(kPi / 180);
    p.mDriftDistance = 0;
    const std::vector<PlacedBubble> still = Placed(p, 64, 48);
    p.mDriftDistance = -5;  // a positive speed
    const std::vector<PlacedBubble> moved = Placed(p, 64, 48);
    int checked = 0;
    for (size_t i = 0; i < still.size(); ++i) {
      const float F = 2.0f / (1.0f + 2.0f * still[i].draws[2]);
      const float dx = moved[i].x - still[i].x, dy = moved[i].y - still[i].y;
      if (std::fabs(dx) > 6 * F || std::fabs(dy) > 6 * F) continue;  // wrapped round the field
      ++checked;
      EXPECT_NEAR(dx, direction == 0 ? 0.0f : 5 * F, 1e-3);
      EXPECT_NEAR(dy, direction == 0 ? -5 * F : 0.0f, 1e-3);
    }
    EXPECT_GT(checked, 180);
  }
}

}  // namespace

// The renderer of "KRV Divadevo Dorezid OZ" on the job queue: the same frame whatever the
// banding (one group, 48 groups, one-row bands on 8 and 33 rows, 1 and 16 workers), lit
// kinds with noisy lights included, in both qualities, with the particles made once and shared
// by the bands or made by every band; the seed's rounding; and a stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/particle/ParticleTestLights.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZEngine.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "pixelops/rgbmix/FloatPixel.h"

namespace {

using namespace KRVDivadevoDorezidOZFilterNS;
using multipasstest::TapHost;

// Opaque source whose red grows with x and green with y, so a colour read from it tells where it
// was read: at width 64, column 16 gives red 0.25. Both ramps stop short of 1 (the last column is
// 63/64), and a size of 0 skips the loops and with them the divisions.
std::unique_ptr<PixWorld> Gradient(int w, int h) {
  auto world = std::make_unique<PixWorld>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      world->Line(y).pixels[x] = FloatPixel::To(PixFloat{{1.0f, float(x) / float(w), float(y) / float(h), 0.5f}});
  return world;
}

// Goes through Line() for each row, so the copy is packed whatever the row stride, and it stays
// valid after the world is gone.
std::vector<Pix> Pixels(const PixWorld& w) {
  std::vector<Pix> out;
  for (int y = 0; y < w.GetHeight(); ++y) out.insert(out.end(), w.Line(y).pixels, w.Line(y).pixels + w.GetWidth());
  return out;
}

// Exact comparison, with no tolerance for rounding. The sizes are compared first so that memcmp
// can't run past the shorter vector.
bool SameBits(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

// Twelve batches of `kind` from an emitter moving right, at 24 frames per second.
void Fill(DivadevoDorezidOZParams& p, int kind, int system, int w, int h) {
  // Lengths follow the layer's diagonal, so the scene scales with the frame. At 64 x 48, D is 80:
  // radius 4, gravity 0.04, velocity about 1.33.
  const double D = std::sqrt(double(w * w + h * h));
  p.mTimeScale = 2400, p.mStep = 100, p.mEmitterTime = 4800, p.mBatchRandomTime = 4800;
  p.mLife = 13.0f, p.mShutterFraction = 0.5f, p.mSubStep = 0.25f;
  p.mLight = particletest::NoisyLight(77);
  p.mBatchCount = 12;
  // One element more than mBatchCount; the loop below leaves the last one as constructed.
  p.mBatches.reset(new EmissionBatch[13]);
  for (int i = 0; i < 12; ++i) {
    EmissionBatch& b = p.mBatches[size_t(i)];
    b.empty = 0;
    b.birthRate = 8 * 256;
    b.radiusX = b.radiusY = float(10 * D / 200);
    // Batch 0 is the newest and furthest right. Positions are in pixels, but the previous ones are
    // fractions of the layer: at width 64, batch 0 is at 32 with previousX 0.48, and batch 1 is at
    // 30.72, the same 0.48. This chain, and the one for direction, must stay in step.
    b.positionX = w * (0.5 - 0.02 * i), b.positionY = h * 0.5;
    b.previousX = 0.5 - 0.02 * (i + 1), b.previousY = 0.5;
    b.secondPreviousX = 0.5 - 0.02 * (i + 2), b.secondPreviousY = 0.5;
    b.animationSystem = system, b.particleKind = kind;
    b.extra = 1, b.gravity = float(D / 2000), b.velocity = float(D / 60);
    b.direction = -512 + 4.0f * i, b.previousDirection = -512 + 4.0f * (i + 1);
    b.maxOpacity = 0.75f;
    b.birthColour = PixFloat{{1, 0.9f, 0.9f, 0}}, b.deathColour = PixFloat{{1, 0.8f, 0, 0}};
    b.colourMap = 1;  // the source's colour at the birth point
    b.birthSize = 1.0f, b.deathSize = 2.0f, b.sizeRandomization = 0.25f;
    b.lightStyle = 3, b.lightIntensity = 0.75f, b.opacityShape = 0;
  }
}

// Renders one frame from fresh objects, so calls share no state. `seedBits` is the bit pattern of
// a float, and 0 leaves the parameter unset. Quality, seed and batches are all in place before the
// renderer is constructed.
std::vector<Pix> RenderWith(int kind, int system, int w, int h, int groups, bool hq, int32_t seedBits = 0,
                            bool share = true) {
  TapHost host;
  host.quality = hq ? 2 : 1;
  KeyFrame key(&host);
  if (seedBits != 0) key.SetParamValue(0x84001B, ParameterValue::FromBits(uint32_t(seedBits)));
  auto source = Gradient(w, h);
  PixWorld dest(w, h);
  DivadevoDorezidOZParams p(&host);
  Fill(p, kind, system, w, h);
  DivadevoDorezidOZRenderer renderer(&host, key, *source, dest, p);
  // False means the render ran to its end without a stop.
  EXPECT_FALSE(renderer.Render(groups, share));
  return Pixels(dest);
}

struct KindCase {
  int kind, system;
};
// Each kind is paired with a different system, which covers eight of both without rendering every
// combination.
constexpr KindCase kCases[] = {{kAntialiasedPixel, kJet}, {kPixel, kFire},           {kStar, kTwirl},
                               {kCuby, kExplosive},      {kTexturedPoly, kVortex},   {kAdvancedSphere, kDirectional},
                               {kLensConcave, kFractalExplosive}, {kDrop, kBiDirectional}};

TEST(DivadevoDorezidOZRendererTest, TheFrameDoesNotDependOnTheBanding) {
  for (const KindCase& c : kCases) {
    for (bool hq : {false, true}) {
      for (int h : {48, 8, 33}) {
        // Also labels failures raised inside RenderWith.
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " hq " << hq << " rows " << h);
        const std::vector<Pix> one = RenderWith(c.kind, c.system, 64, h, 1, hq);
        int covered = 0;
        for (const Pix& px : one) covered += px.alpha != 0;
        // Blank frames would match under any banding, so the reference must have drawn something.
        EXPECT_GT(covered, 0);
        // With 8 or 33 rows this asks for more groups than there are rows.
        EXPECT_TRUE(SameBits(one, RenderWith(c.kind, c.system, 64, h, 48, hq)));
        EXPECT_TRUE(SameBits(one, RenderWith(c.kind, c.system, 64, h, h, hq)));  // one row each
        // Every band making the particles itself, as above the shared list's size.
        EXPECT_TRUE(SameBits(one, RenderWith(c.kind, c.system, 64, h, 1, hq, 0, false)));
        EXPECT_TRUE(SameBits(one, RenderWith(c.kind, c.system, 64, h, 48, hq, 0, false)));
      }
    }
  }
}

TEST(DivadevoDorezidOZRendererTest, OneAndSixteenWorkers) {
  for (const KindCase& c : {KindCase{kAdvancedSphere, kExplosive}, KindCase{kAntialiasedPixel, kJetSideways}}) {
    MPSetProcessorsForTesting(1);
    const std::vector<Pix> one = RenderWith(c.kind, c.system, 64, 48, 0, true);
    MPSetProcessorsForTesting(16);
    const std::vector<Pix> sixteen = RenderWith(c.kind, c.system, 64, 48, 0, true);
    // Comes after both renders, so neither 1 nor 16 stays set for later tests.
    MPSetProcessorsForTesting(0);
    EXPECT_TRUE(SameBits(one, sixteen)) << c.kind;
  }
}

TEST(DivadevoDorezidOZRendererTest, QualityAndSeedFromTheHostAndTheKeyFrame) {
  TapHost host;
  KeyFrame key(&host);
  auto source = Gradient(8, 8);
  PixWorld dest(8, 8);
  struct Case {
    int quality;
    float seed;
    bool hq;
    int32_t want;
  };
  // Halves round up: 12.5 gives 13, where rounding to even would give 12. NaN becomes 0, and 1e30
  // is held at INT32_MAX.
  for (const Case& c : {Case{2, 12.5f, true, 13}, Case{1, 12.49f, false, 12}, Case{2, 0, true, 0},
                        Case{2, std::nanf(""), true, 0}, Case{2, 1e30f, true, INT32_MAX}}) {
    host.quality = c.quality;
    key.SetParamValue(0x84001B, ParameterValue::FromFloat(c.seed));
    DivadevoDorezidOZParams p(&host);
    // Construction alone fills in the quality and the seed; Render isn't called.
    DivadevoDorezidOZRenderer renderer(&host, key, *source, dest, p);
    EXPECT_EQ(p.mHighQuality, c.hq);
    EXPECT_EQ(p.mRandomSeed, c.want) << c.seed;
  }
}

// Passes as soon as one byte differs between the two frames.
TEST(DivadevoDorezidOZRendererTest, SeedMovesEveryParticle) {
  const std::vector<Pix> a = RenderWith(kStar, kExplosive, 64, 48, 1, false, int32_t(0x40000000));  // 2.0
  const std::vector<Pix> b = RenderWith(kStar, kExplosive, 64, 48, 1, false, int32_t(0x40400000));  // 3.0
  EXPECT_FALSE(SameBits(a, b));
}

TEST(DivadevoDorezidOZRendererTest, ALayerOfNoSizeDrawsNothing) {
  TapHost host;
  KeyFrame key(&host);
  PixWorld source(0, 0), dest(0, 0);
  DivadevoDorezidOZParams p(&host);
  // The twelve batches are still there, but with D at 0 their radius, gravity and velocity are 0
  // too.
  Fill(p, kAdvancedSphere, kExplosive, 0, 0);
  DivadevoDorezidOZRenderer renderer(&host, key, source, dest, p);
  EXPECT_FALSE(renderer.Render(4));
  EXPECT_FALSE(renderer.Render(4, false));
}

TEST(DivadevoDorezidOZRendererTest, AStopEndsTheBands) {
  TapHost host;
  host.stopFrom = 0;
  KeyFrame key(&host);
  auto source = Gradient(64, 48);
  PixWorld dest(64, 48);
  DivadevoDorezidOZParams p(&host);
  Fill(p, kAntialiasedPixel, kExplosive, 64, 48);
  DivadevoDorezidOZRenderer renderer(&host, key, *source, dest, p);
  // True reports the stop. The pixels aren't checked, since a stopped frame may be partly drawn.
  EXPECT_TRUE(renderer.Render(4));
}

}  // namespace

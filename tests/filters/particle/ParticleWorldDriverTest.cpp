// The render driver and the pass of "KRV Vevazidi Radev" through the test host: the emission
// records (count, sub-frame mode, checkouts per record), the clock with prestart, the cameras,
// the axis basis, the light fix, the particle counts per record, the first particles of a seed,
// the colour lookups, the guides as pixels, every block seeing the same particles on any worker
// count, and damaged key frames and clocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include "ParticleWorldHarness.h"
#include "ParticleWorldLegacyBytes.h"
#include "filters/common/LegacyCurveRecordBytes.h"
#include "draw/raster/Drawing.h"
#include "filters/particle/vevazidiradev/ParticleWorldMotion.h"
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"
#include "filters/particle/vevazidiradev/ParticleWorldRenderer.h"
#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/PixelConvert.h"
#include "image/PixelTraits.h"
#include "params/BaseKeyFrame.h"

namespace {

using namespace particleworldtest;
using filtertest::HostedFilter;

class ParticleWorldDriverTest : public filtertest::FilterHostTest {};

// The particles drawn in the top block, in the order that block drew them (blocks run on
// several threads at once, so the whole recording interleaves them).
std::vector<RasterParticle> TopBlock(const Seen& s) {
  std::vector<RasterParticle> top;
  for (const Drawn& d : s.drawn)
    if (d.block.top == 0) top.push_back(d.p);
  return top;
}

struct Clock {
  int32_t now = 5 * 3000;
  uint32_t scale = 3000;  // 30 frames per second
  int32_t layerStep = 100;
  int32_t hostStep = 100;
  PF_Quality quality = PF_Quality_HI;
};

struct Hosted {
  explicit Hosted(const Clock& c = Clock{}, int32_t width = 64, int32_t height = 48) : hosted(kFilterID) {
    testhost::LayerSource layer = SmallLayer();
    layer.mWidth = width;
    layer.mHeight = height;
    hosted.BindSource(layer);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mTimeScale = c.scale;
    s.mLocalTimeStep = c.layerStep;
    s.mTimeStep = c.hostStep;
    s.mTotalTime = 100 * 3000;
    s.mCurrentTime = c.now;
    s.mQuality = c.quality;
    hosted.dispatcher.SetTime(c.now);
  }
  ~Hosted() { hosted.Finish(); }
  Seen Render() { return RenderOnce(hosted); }
  int64_t Checkouts() { return hosted.host.Log().Commands().back().mCounts.mCheckouts; }
  Watch watch;
  HostedFilter hosted;
};

TEST_F(ParticleWorldDriverTest, OneRecordPerPastFrameAndOneMoreInSubFrameMode) {
  struct Case {
    Clock clock;
    size_t records;
    int32_t start;
  };
  const Case cases[] = {
      {Clock{}, 30, 0},
      {Clock{.hostStep = 50}, 31, -1},                             // the host's frames are shorter
      {Clock{.hostStep = 50, .quality = PF_Quality_LO}, 30, 0},    // only in high quality
      {Clock{.scale = 2400}, 24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clock.scale << " " << c.clock.hostStep << " " << c.clock.quality);
    Hosted t(c.clock);
    const Seen seen = t.Render();
    ASSERT_TRUE(seen.handed.reached);
    EXPECT_EQ(seen.handed.records.size(), c.records);
    EXPECT_EQ(seen.handed.startIndex, c.start);
    EXPECT_EQ(seen.handed.particle.subFrameMode, c.start);
    for (const PWEmissionRec& e : seen.handed.records) {
      EXPECT_EQ(e.skip, 0);
      EXPECT_EQ(e.birthRate, 512.0f);
      EXPECT_FLOAT_EQ(e.gravity, 0.5f / 600.0f);
      EXPECT_FLOAT_EQ(e.velocity, 0.02f);
      EXPECT_EQ(e.extraAngle, -360.0f);
      EXPECT_EQ(e.objectKind, 1) << "\"Antialiased Pixel\"";
      EXPECT_EQ(e.animSystem, 0);
      EXPECT_FLOAT_EQ(float(e.radius.x), 0.0234375f);
      EXPECT_FLOAT_EQ(e.birthColor.red, 240.0f / 255.0f);
      EXPECT_EQ(e.birthColor.alpha, 1.0f);
      EXPECT_FLOAT_EQ(e.sizeRandomization, 0.25f);
    }
  }
}

TEST_F(ParticleWorldDriverTest, EachLiveRecordMakesItsCheckouts) {
  // The difference between a birth rate and none is what a live record reads beyond the rate.
  struct Case {
    PF_Quality quality;
    int64_t perRecord;
  };
  for (const Case& c : {Case{PF_Quality_LO, 34}, Case{PF_Quality_HI, 35}}) {
    Hosted on(Clock{.quality = c.quality}), off(Clock{.quality = c.quality});
    off.hosted.SetSlider(kBirthRateID, 0);
    on.Render();
    const int64_t live = on.Checkouts();
    off.Render();
    const int64_t idle = off.Checkouts();
    EXPECT_EQ(live - idle, 30 * c.perRecord) << c.quality;
  }
}

TEST_F(ParticleWorldDriverTest, AnOlderRecordsColoursSaveTheirCheckouts) {
  // With the custom colours from an older record, a live record reads six parameters less.
  Hosted on(Clock{.quality = PF_Quality_LO}), off(Clock{.quality = PF_Quality_LO});
  for (Hosted* t : {&on, &off}) ASSERT_EQ(legacyrecordtest::Load(t->hosted, StandardRecord(1456).Bytes()), 0);
  off.hosted.SetSlider(kBirthRateID, 0);
  const Seen seen = on.Render();
  EXPECT_TRUE(seen.fromLegacy);
  const int64_t live = on.Checkouts();
  off.Render();
  EXPECT_EQ(live - off.Checkouts(), 30 * 28);
  for (const PWEmissionRec& e : seen.handed.records) {
    EXPECT_EQ(e.useCustomColors, 1);
    EXPECT_EQ(e.customColors[2].red, 0.4f);
  }
}

TEST_F(ParticleWorldDriverTest, PrestartRunsTheSimulationAhead) {
  Hosted ahead(Clock{.now = 0}), later(Clock{.now = 2 * 3000});
  ahead.hosted.SetSlider(kPrestartID, 2);
  const Seen a = ahead.Render(), b = later.Render();
  EXPECT_EQ(a.handed.simTime, b.handed.simTime);
  EXPECT_EQ(a.handed.alignedSimTime, b.handed.alignedSimTime);
  const std::vector<RasterParticle> pa = TopBlock(a), pb = TopBlock(b);
  ASSERT_EQ(pa.size(), pb.size());
  ASSERT_FALSE(pa.empty());
  for (size_t i = 0; i < pa.size(); ++i) {
    ASSERT_TRUE(Same(pa[i].pos, pb[i].pos)) << i;
    ASSERT_TRUE(Same(pa[i].color, pb[i].color)) << i;
  }
  EXPECT_EQ(a.pixels.size(), b.pixels.size());
  EXPECT_EQ(std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(Pix)), 0) << "the same guides";
}

TEST_F(ParticleWorldDriverTest, CamerasFromTheirParameters) {
  Hosted t;
  const Handed h = t.Render().handed;
  EXPECT_NEAR(h.now.c13, 1.2070727, 1e-6);
  EXPECT_NEAR(h.now.c12, 1.2070727, 1e-6);
  EXPECT_EQ(h.now.c3, 1.0);
  EXPECT_EQ(h.now.c7, 1.0);
  EXPECT_EQ(h.now.c11, 1.0);
  EXPECT_EQ(h.camera.width, 64.0f);
  EXPECT_EQ(h.camera.centreY, 24.0f);
  EXPECT_EQ(h.camera.upHint.y, -1.0);
  EXPECT_EQ(h.camera.motionSamples, 0.0) << "\"Use Host Settings\" with a host shutter of 0";
  // A point at depth 0 moves one layer width per world unit; one behind the camera is not projected.
  CameraRec cam = h.camera;
  CamTransfer now = h.now;
  cam.now = &now;
  FX_D_2DPoint a, b;
  ASSERT_TRUE(ProjectThroughCamera(cam, FX_D_Point{0, 0, 0}, a));
  ASSERT_TRUE(ProjectThroughCamera(cam, FX_D_Point{0.25, 0, 0}, b));
  EXPECT_NEAR(b.x - a.x, 16.0, 1e-9);
  EXPECT_FALSE(ProjectThroughCamera(cam, FX_D_Point{0, 0, -2}, a));
  // Turned and moved: the formulas of the rotation and the lens.
  Hosted turned;
  turned.hosted.SetSlider(kXRotationID, 30);
  turned.hosted.SetSlider(kLensAngleID, 60);
  turned.hosted.SetSlider(kDistanceID, 2);
  const CamTransfer& T = turned.Render().handed.now;
  const double rx = -30 * 0.017453292519943295;
  EXPECT_NEAR(T.c8, -std::sin(rx), 1e-12);
  EXPECT_NEAR(T.c7, std::cos(rx), 1e-12);
  const double focal = 0.5 / std::tan(60.0 * double(float(3.141592653589793 / 180.0)) / 2 + 0.00001);
  EXPECT_NEAR(T.c13, focal, 1e-12);
  EXPECT_NEAR(T.c12, 2 - 1 + focal, 1e-12);
  // Shutters.
  struct Blur {
    int item;
    PF_Fixed host;
    float shutter;
    double samples;
  };
  for (const Blur& c : {Blur{0, 0, 0.5f, 16}, Blur{1, 0x8000, 1.0f, 0}, Blur{2, 0x8000, 0.5f, 16}, Blur{2, 0, 1.0f, 0}}) {
    Hosted s;
    s.hosted.SetPopup(kMotionBlurID, c.item);
    s.hosted.effect.Settings().mShutterAngle = c.host;
    const Handed hb = s.Render().handed;
    EXPECT_EQ(hb.shutter, c.shutter) << c.item;
    EXPECT_EQ(hb.camera.motionSamples, c.samples) << c.item;
  }
  Hosted draft(Clock{.quality = PF_Quality_LO});
  draft.hosted.SetPopup(kMotionBlurID, 0);
  EXPECT_EQ(draft.Render().handed.camera.motionSamples, 0.0) << "low quality";
}

TEST_F(ParticleWorldDriverTest, AxisBasisAndTheProjectedLight) {
  FX_D_Point u, v;
  AxisBasis(FX_D_Point{0, 1, 0}, u, v);
  EXPECT_TRUE(Same(u, FX_D_Point{1, 0, 0}) && Same(v, FX_D_Point{0, 0, 1}));
  AxisBasis(FX_D_Point{1, 0, 0}, u, v);
  EXPECT_TRUE(Same(u, FX_D_Point{0, 0, 1}) && Same(v, FX_D_Point{0, 1, 0}));
  AxisBasis(FX_D_Point{-1, 0, 1}, u, v);  // z overrides x
  EXPECT_TRUE(Same(u, FX_D_Point{1, 0, 0}) && Same(v, FX_D_Point{0, 1, 0}));
  AxisBasis(FX_D_Point{1.5, 0, 0}, u, v);
  EXPECT_TRUE(Same(u, FX_D_Point{}) && Same(v, FX_D_Point{}));
  const FX_D_Point d{0.3, 0.4, -0.5}, h{0.0001, -1, 0.00001};
  AxisBasis(d, u, v);
  const auto cross = [](FX_D_Point a, FX_D_Point b) {
    return FX_D_Point{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  const auto unit = [](FX_D_Point a) {
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return FX_D_Point{a.x / l, a.y / l, a.z / l};
  };
  const FX_D_Point wu = unit(cross(h, d)), wv = unit(cross(wu, d));
  EXPECT_NEAR(u.x, wu.x, 1e-15);
  EXPECT_NEAR(u.z, wu.z, 1e-15);
  EXPECT_NEAR(v.y, wv.y, 1e-15);
  // Through the host: the template carries the basis.
  Hosted t;
  const Handed basis = t.Render().handed;
  EXPECT_TRUE(Same(basis.particle.axisU, FX_D_Point{1, 0, 0}));
  EXPECT_TRUE(Same(basis.particle.axisV, FX_D_Point{0, 0, 1}));

  // "Projected on Floor" turns a light pointing down into one pointing up.
  Hosted light;
  light.hosted.SetPopup(kRenderAnimationID, 2);
  light.hosted.SetSlider(kLightXID, 0.75);
  light.hosted.SetSlider(kLightXID + 1, 0.5);
  light.hosted.SetSlider(kLightXID + 2, 0);
  EXPECT_EQ(light.Render().options.lightDirection.y, -ScaledDirection(0.75f, 0.5f, 0.0f).y);
}

TEST_F(ParticleWorldDriverTest, ParticleCountsPerRecord) {
  struct Case {
    int kind;
    int downsample;
    double count;
    bool sparse;
  };
  // 24 frames per second: 30 / fps = 1.25; "Birth Rate" 2.
  for (const Case& c : {Case{0, 1, 2 * 256 * 1.25, false}, Case{2, 1, 2 * 256 * 1.25 / 8, true},
                        Case{0, 2, 2 * 256 * 1.25 / 2, false}}) {
    SCOPED_TRACE(testing::Message() << c.kind << " at 1/" << c.downsample);
    Hosted t(Clock{.scale = 2400, .quality = PF_Quality_LO});
    t.hosted.SetPopup(kParticleObjectsID, c.kind);
    if (c.downsample != 1)
      t.hosted.effect.Settings().mDownsampleX = t.hosted.effect.Settings().mDownsampleY = {1, uint32_t(c.downsample)};
    const Seen seen = t.Render();
    ASSERT_FALSE(seen.drawn.empty());
    for (const Drawn& d : seen.drawn) ASSERT_EQ(d.p.particleCount, c.count);
    // Within one block: a record's particles, of which about half (a quarter of that for the
    // sparse kinds) lie inside the unit sphere.
    std::map<uint32_t, int> perRecord;
    const ShortRect first = seen.drawn.front().block;
    for (const Drawn& d : seen.drawn)
      if (d.block == first) ++perRecord[d.p.emissionSeed];
    for (const auto& [seed, n] : perRecord) {
      const double share = n / c.count;
      EXPECT_LT(share, c.sparse ? 0.25 : 0.6) << seed;
    }
  }
}

TEST_F(ParticleWorldDriverTest, TheFirstParticlesOfASeed) {
  // Seed 0, no sparse flag: index 0 lies outside the unit sphere, index 1 is the first particle.
  ParticleWorldParams params(nullptr, PixWorld(4, 4));
  PWOptionsData o;
  ResetOptions(o);
  o.opacityCurve.Init(22);
  o.gravityDirection = {0, 1, 0};
  params.mOptions = &o;
  params.mTimeScale = 3000;
  params.mTimeStep = 100;
  const PixWorld source(4, 4), dest(4, 4);
  ParticleWorldPass pass(nullptr, source, dest, params, 1);
  RasterParticle p;
  p.particleCount = 2;
  p.emissionSeed = 0;
  p.flags = kFlagNoOwnColour;
  p.emissionColor = PixFloat{{1, 1, 1, 1}};
  p.longevityFrames = 30;
  p.floor = 1e9;
  p.skipFloorPhysics = 1;
  gSeen = Seen{};
  SetParticleObserver(&RecordParticle);
  pass.CalcFrame(ShortRect{0, 0, 4, 4}, p);
  SetParticleObserver(nullptr);
  ASSERT_EQ(gSeen.drawn.size(), 1u);
  const FX_D_Point& u = gSeen.drawn[0].p.unitDir;
  EXPECT_NEAR(u.x, 0.34996, 5e-6);
  EXPECT_NEAR(u.y, -0.78649, 5e-6);
  EXPECT_NEAR(u.z, 0.03317, 5e-6);
}

TEST_F(ParticleWorldDriverTest, ColourLookupsStayInside) {
  // Mirroring: a 100-pixel row samples column 78 for X = 120 and 99 for X = 99; one pixel, 0.
  EXPECT_EQ(MirroredIndex(120, 100), 78);
  EXPECT_EQ(MirroredIndex(99, 100), 99);
  EXPECT_EQ(MirroredIndex(-3, 100), 3);
  EXPECT_EQ(MirroredIndex(5, 1), 0);
  EXPECT_EQ(MirroredIndex(int64_t(1) << 40, 7), MirroredIndex((int64_t(1) << 40) % 12, 7));
  // Through the colour map: the sample under a point beyond the right edge.
  PixWorld layer(100, 2);
  for (int x = 0; x < 100; ++x) {
    Pix& px = layer.Line(1).pixels[x];
    px = Pix{};
    px.alpha = PixelTraits<Pix>::kWhite;
    px.red = decltype(px.red)(x);
  }
  const PWRasterInfo raster = RasterOf(layer);
  const PixFloat opaque{{1, 0, 0, 0}};
  // X = trunc((x + 0.5) × 100) = 120, Y = trunc(100 × y + 1) = 1.
  const PixFloat s = FX_BirthAndDeath(3, FX_D_Point{0.7, 0.0, 0.0}, raster, 1.0f, opaque, opaque, 0.0f);
  EXPECT_EQ(s.red, PixelConvert::Pixel<PixFloat>(layer.Line(1).pixels[78]).red);
  const PixWorld single(1, 1);
  const PWRasterInfo one = RasterOf(single);
  EXPECT_EQ(FX_BirthAndDeath(1, FX_D_Point{3.0, -2.0, 0.0}, one, 1.0f, opaque, opaque, 0.0f).alpha, 0.0f)
      << "a transparent pixel 0";
  // Custom colours at life 0.5: the third colour; outside [0, 1) the end colours.
  const PixFloat colours[5] = {{{1, 0.1f, 0.1f, 0.1f}}, {{1, 0.2f, 0.2f, 0.2f}}, {{1, 0.3f, 0.6f, 0.9f}},
                               {{1, 0.4f, 0.4f, 0.4f}}, {{1, 0.5f, 0.5f, 0.5f}}};
  const PixFloat mid = PPIntColG(colours, 0.5);
  EXPECT_TRUE(mid.red == 0.3f && mid.green == 0.6f && mid.blue == 0.9f);
  EXPECT_EQ(PPIntColG(colours, -0.2).red, 0.1f);
  EXPECT_EQ(PPIntColG(colours, 1.0).red, 0.5f);
  EXPECT_EQ(PPIntColG(colours, 3.0).red, 0.5f);
  // A longevity of 1.5 frames in sub-frame mode: records at life -0.33 and 1 take the ends.
  Hosted t(Clock{.scale = 3000, .hostStep = 50});
  t.hosted.SetSlider(kLongevityID, 0.05);
  t.hosted.SetCheckbox(kUseCustomColorsID, true);
  const Seen seen = t.Render();
  EXPECT_EQ(seen.handed.records.size(), 3u);
}

TEST_F(ParticleWorldDriverTest, EveryBlockSeesTheSameParticles) {
  Hosted t(Clock{}, 64, 200);
  t.hosted.SetSlider(kBirthRateID, 0.5);
  const Seen seen = t.Render();
  std::map<std::tuple<int, int>, std::vector<const Drawn*>> blocks;
  for (const Drawn& d : seen.drawn) blocks[{d.block.top, d.block.bottom}].push_back(&d);
  ASSERT_GT(blocks.size(), 1u) << "several row blocks";
  const std::vector<const Drawn*>& first = blocks.begin()->second;
  for (const auto& [rows, list] : blocks) {
    ASSERT_EQ(list.size(), first.size());
    for (size_t i = 0; i < list.size(); ++i) {
      ASSERT_TRUE(Same(list[i]->p.pos, first[i]->p.pos));
      ASSERT_TRUE(Same(list[i]->p.color, first[i]->p.color));
    }
  }
  // Youngest records first, and within a record the particle indices in order.
  for (size_t i = 1; i < first.size(); ++i) EXPECT_LE(first[i - 1]->p.lifeFraction, first[i]->p.lifeFraction);
}

// The worker count changes how the rows are split, never what is drawn: each block's list of
// particles and the output's pixels (guides included) are the same on one worker and on sixteen.
TEST_F(ParticleWorldDriverTest, OneAndSixteenWorkersSeeAndDrawTheSame) {
  auto render = [](int workers) {
    MPSetProcessorsForTesting(workers);
    Hosted t(Clock{}, 64, 200);
    t.hosted.SetSlider(kBirthRateID, 0.5);
    t.hosted.SetCheckbox(kGridOnID, true);
    t.hosted.SetPopup(kGridPopupID, kGridWorld);
    Seen seen = t.Render();
    MPSetProcessorsForTesting(0);
    return seen;
  };
  const Seen one = render(1);
  const Seen sixteen = render(16);
  ASSERT_FALSE(one.drawn.empty());
  const std::vector<RasterParticle> oneTop = TopBlock(one), sixteenTop = TopBlock(sixteen);
  ASSERT_EQ(oneTop.size(), sixteenTop.size());
  for (size_t i = 0; i < oneTop.size(); ++i) {
    ASSERT_TRUE(Same(oneTop[i].pos, sixteenTop[i].pos)) << i;
    ASSERT_TRUE(Same(oneTop[i].color, sixteenTop[i].color)) << i;
  }
  ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
  EXPECT_EQ(std::memcmp(one.pixels.data(), sixteen.pixels.data(), one.pixels.size() * sizeof(Pix)), 0);
}

// The particles are made once per render and drawn in shared row strips, in runs of records
// when there are many; the pixels are those of every block making its own particles, in each
// kind, on one worker and on sixteen.
TEST_F(ParticleWorldDriverTest, SharedParticlesDrawTheSamePixels) {
  auto render = [](int kind, double most, int workers, double size) {
    ParticleWorldRenderer::SetMostSharedCandidatesForTesting(most);
    MPSetProcessorsForTesting(workers);
    Hosted t(Clock{}, 64, 200);
    t.hosted.SetSlider(kBirthRateID, 0.5);
    t.hosted.SetSlider(kBirthSizeID, size);
    t.hosted.SetSlider(kDeathSizeID, size);
    t.hosted.SetPopup(kParticleObjectsID, kind);
    t.hosted.SetPopup(kMotionBlurID, 0);  // on
    t.hosted.SetPopup(kGridPopupID, kGridOff);
    SetParticleObserver(nullptr);  // unwatched: the shared strips
    Seen seen = t.Render();
    MPSetProcessorsForTesting(0);
    ParticleWorldRenderer::SetMostSharedCandidatesForTesting(0.0);
    return seen.pixels;
  };
  // One record may make 0.5 × 256 candidates: 1 shares nothing, 300 makes runs of two records.
  // Large shapes reach far past their streaks' ends.
  struct Case {
    int kind;
    double size;
  };
  for (const Case c : {Case{0, 0.25}, Case{1, 0.25}, Case{2, 0.25}, Case{2, 2.0}, Case{4, 3.0}, Case{5, 0.25},
                       Case{5, 3.0}, Case{6, 3.0}, Case{7, 3.0}, Case{10, 0.25}, Case{19, 2.0}, Case{16, 2.0}}) {
    const std::vector<Pix> own = render(c.kind, 1.0, 16, c.size);
    bool drawn = false;
    for (const Pix& px : own) drawn = drawn || px.alpha != 0;
    EXPECT_TRUE(drawn) << c.kind;
    for (double most : {300.0, 1e9})
      for (int workers : {1, 16}) {
        const std::vector<Pix> shared = render(c.kind, most, workers, c.size);
        ASSERT_EQ(shared.size(), own.size());
        EXPECT_EQ(std::memcmp(shared.data(), own.data(), own.size() * sizeof(Pix)), 0)
            << "kind " << c.kind << " size " << c.size << ", runs of " << most << " candidates, " << workers
            << " workers";
      }
  }
}

// One row group and 48: every one of the 48 blocks records, in order, the particles the single
// block records for the whole frame, and the frames (guides included) are bit-identical.
TEST_F(ParticleWorldDriverTest, OneGroupAndFortyEightRecordAndDrawTheSame) {
  auto render = [](int groups) {
    MPSetProcessorsForTesting(groups);
    Hosted t(Clock{}, 64, 480);  // 10 rows a group
    t.hosted.SetSlider(kBirthRateID, 0.5);
    t.hosted.SetPopup(kParticleObjectsID, 16);  // "Cuby": turning angles and spin recorded too
    t.hosted.SetCheckbox(kGridOnID, true);
    t.hosted.SetCheckbox(kAxisBoxOnID, true);
    t.hosted.SetPopup(kGridPopupID, kGridWorld);
    t.hosted.SetSlider(kXRotationID, 20);
    Seen seen = t.Render();
    MPSetProcessorsForTesting(0);
    return seen;
  };
  const Seen one = render(1), many = render(48);
  std::map<std::tuple<int, int>, std::vector<const RasterParticle*>> blocks;
  for (const Drawn& d : one.drawn) blocks[{d.block.top, d.block.bottom}].push_back(&d.p);
  ASSERT_EQ(blocks.size(), 1u);
  const std::vector<const RasterParticle*> whole = blocks.begin()->second;
  ASSERT_FALSE(whole.empty());
  blocks.clear();
  for (const Drawn& d : many.drawn) blocks[{d.block.top, d.block.bottom}].push_back(&d.p);
  EXPECT_EQ(blocks.size(), 48u);
  for (const auto& [rows, list] : blocks) {
    SCOPED_TRACE(testing::Message() << "rows " << std::get<0>(rows) << " to " << std::get<1>(rows));
    ASSERT_EQ(list.size(), whole.size());
    for (size_t i = 0; i < list.size(); ++i) {
      const RasterParticle &a = *whole[i], &b = *list[i];
      ASSERT_TRUE(Same(a.pos, b.pos) && Same(a.prevPos, b.prevPos) && Same(a.color, b.color)) << i;
      ASSERT_TRUE(Same(a.sizePixels, b.sizePixels) && Same(a.sizeFactor, b.sizeFactor) && Same(a.randomRot, b.randomRot))
          << i;
      ASSERT_TRUE(Same(a.age, b.age) && Same(a.agePrev, b.agePrev) && Same(a.extraAngle, b.extraAngle) &&
                  Same(a.birthPos, b.birthPos) && a.objectKind == b.objectKind)
          << i;
    }
  }
  ASSERT_EQ(one.pixels.size(), many.pixels.size());
  EXPECT_EQ(std::memcmp(one.pixels.data(), many.pixels.data(), one.pixels.size() * sizeof(Pix)), 0);
  EXPECT_TRUE(std::any_of(one.pixels.begin(), one.pixels.end(), [](const Pix& p) { return p.alpha != 0; }))
      << "the guides are there";
}

// ---- guides ----

bool Empty(const Seen& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t y = std::max(y0, 0); y < std::min(y1, s.height); ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x1, s.width); ++x)
      if (s.At(x, y).alpha != 0) return false;
  return true;
}

void OnlyGuide(HostedFilter& h, uint32_t on) {
  for (uint32_t id : {kHorizonOnID, kPositionOnID, kMotionPathOnID, kGridOnID, kAxisBoxOnID}) h.SetCheckbox(id, id == on);
  h.SetPopup(kGridPopupID, kGridWorld);
  h.SetSlider(kBirthRateID, 0);
}

TEST_F(ParticleWorldDriverTest, Guides) {
  {
    Hosted t;
    t.hosted.SetPopup(kGridPopupID, kGridOff);
    t.hosted.SetSlider(kBirthRateID, 0);
    const Seen s = t.Render();
    EXPECT_TRUE(Empty(s, 0, 0, 64, 48)) << "\"Off\" draws nothing";
  }
  for (int downsample : {1, 2}) {
    SCOPED_TRACE(downsample);
    Hosted t;
    OnlyGuide(t.hosted, kPositionOnID);
    if (downsample != 1) t.hosted.effect.Settings().mDownsampleX = t.hosted.effect.Settings().mDownsampleY = {1, 2};
    const Seen s = t.Render();
    const int32_t cx = s.width / 2, cy = s.height / 2, reach = 10 / downsample;
    EXPECT_FALSE(Empty(s, cx - reach - 1, cy - reach - 1, cx - reach + 2, cy - reach + 2)) << "the cross's corner";
    EXPECT_TRUE(Empty(s, 0, 0, cx - reach - 2, s.height));
    EXPECT_TRUE(Empty(s, cx + reach + 3, 0, s.width, s.height));
  }
  {
    // "World": the grid of 16 divisions about the origin, as DrawGrid draws it through the camera.
    Hosted t;
    OnlyGuide(t.hosted, kGridOnID);
    t.hosted.SetPopup(kGridPopupID, kGridWorld);
    t.hosted.SetSlider(kBirthRateID, 0);
    t.hosted.SetSlider(kXRotationID, 25);
    const Seen s = t.Render();
    CameraRec cam = s.handed.camera;
    CamTransfer now = s.handed.now;
    cam.now = &now;
    const PixWorld want(64, 48);
    cam.world = const_cast<PixWorld*>(&want);
    ASSERT_EQ(s.options.gridDivisions, 16);
    DrawGrid(16, s.options.gridSize, PWGridViewAxis(1), s.options.gridColor, want, FX_D_Point{}, &cam);
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x)
        ASSERT_TRUE(Same(s.At(x, y), want.Line(y).pixels[x]))
            << x << "," << y << ": " << float(s.At(x, y).alpha) << " against " << float(want.Line(y).pixels[x].alpha);
  }
  {
    // "Floor": the grid about (Producer X, Floor, Producer Z) across y, whatever "View Axis" says.
    Hosted t;
    OnlyGuide(t.hosted, kGridOnID);
    t.hosted.SetPopup(kGridPopupID, kGridFloor);
    t.hosted.SetPopup(kViewAxisID, 2);
    t.hosted.SetSlider(kProducerXID, 0.25);
    t.hosted.SetSlider(kProducerZID, 0.5);
    t.hosted.SetSlider(kXRotationID, 25);
    const Seen s = t.Render();
    EXPECT_EQ(s.options.viewAxis, 1);
    CameraRec cam = s.handed.camera;
    CamTransfer now = s.handed.now;
    cam.now = &now;
    const PixWorld want(64, 48);
    const FX_D_Point centre{0.25, testhost::FromFixed(testhost::ToFixed(0.2)), 0.5};
    DrawGrid(unsigned(s.options.gridDivisions), s.options.gridSize, PWGridViewAxis(1), s.options.gridColor, want, centre,
             &cam);
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) ASSERT_TRUE(Same(s.At(x, y), want.Line(y).pixels[x])) << x << "," << y;
  }
  {
    // The motion path: n frames ahead and n behind of a producer keyed across the layer.
    Hosted t;
    OnlyGuide(t.hosted, kMotionPathOnID);
    t.hosted.SetSlider(kMotionPathFramesID, 10);
    const int index = t.hosted.IndexOf(kProducerXID);
    t.hosted.effect.Params().SetFixed(index, -5, 0);
    t.hosted.effect.Params().SetFixed(index, 5, 10 * 3000);
    const Seen s = t.Render();
    int32_t left = 64, right = -1;
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x)
        if (s.At(x, y).alpha != 0) left = std::min(left, x), right = std::max(right, x);
    // 1/30 of a layer width a frame: ±10 frames reach ±21.3 pixels from the centre.
    EXPECT_NEAR(left, 32 - 21.3, 2.0);
    EXPECT_NEAR(right, 32 + 21.3, 2.0);
  }
  {
    // The horizon crosses at the projected y = 0 plane: the middle row with no rotation.
    Hosted t;
    OnlyGuide(t.hosted, kHorizonOnID);
    t.hosted.SetSlider(kBirthRateID, 0);
    const Seen s = t.Render();
    EXPECT_FALSE(Empty(s, 0, 23, 64, 26));
    EXPECT_TRUE(Empty(s, 0, 0, 64, 21));
    EXPECT_TRUE(Empty(s, 0, 28, 64, 48));
  }
  {
    // The axis box sits at the offset (−0.38 w, −0.38 h) from the centre: top left.
    Hosted t;
    OnlyGuide(t.hosted, kAxisBoxOnID);
    t.hosted.SetSlider(kBirthRateID, 0);
    const Seen s = t.Render();
    EXPECT_FALSE(Empty(s, 0, 0, 20, 16));
    EXPECT_TRUE(Empty(s, 32, 0, 64, 48));
  }
}

// ---- damage ----

// A layer without columns: the shell renders nothing into an output without pixels, and the
// filter's own render, handed a source and an output of no columns, draws no particles and no
// guides, hands the pass no records and still runs the mix, all without a fault.
TEST_F(ParticleWorldDriverTest, ALayerOfZeroWidthDrawsNothing) {
  {
    Hosted t(Clock{}, 0, 48);
    gSeen = Seen{};
    testhost::OwnedWorld out;
    EXPECT_EQ(t.hosted.Render(out), 0);
    EXPECT_EQ(out.World().width, 0);
    out.Release();
    EXPECT_FALSE(gSeen.reached) << "nothing to render";
  }
  for (int32_t mix : {0, 50, 100}) {
    SCOPED_TRACE(mix);
    Hosted t;
    gNoColumns = true;
    t.hosted.SetSlider(kMixWithOriginalID, mix);
    t.hosted.SetCheckbox(kCompositeID, true);
    const Seen s = t.Render();
    EXPECT_TRUE(s.drawn.empty());
    EXPECT_FALSE(s.handed.reached) << "no emission records";
    EXPECT_TRUE(Empty(s, 0, 0, 64, 48)) << "the host's output untouched";
    EXPECT_EQ(t.hosted.host.Problems().Total(), 0u) << t.hosted.host.Problems().Describe();
  }
}

TEST_F(ParticleWorldDriverTest, DamagedKeyFramesAndClocksRenderClean) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (uint32_t id : {kLongevityID, kPrestartID})
    for (float v : {nan, inf, -inf}) {
      SCOPED_TRACE(testing::Message() << std::hex << id << std::dec << " " << v);
      Hosted t;
      gDamage = [id, v](BaseKeyFrame& key) { key.SetParamValue(id, ParameterValue::FromFloat(v)); };
      const Seen s = t.Render();
      EXPECT_TRUE(s.drawn.empty()) << "no particles";
      EXPECT_FALSE(Empty(s, 0, 0, 64, 48)) << "the guides";
      gDamage = nullptr;
    }
  {
    // A huge "Extra" saturates inside the fractal systems.
    Hosted t(Clock{.quality = PF_Quality_LO});
    t.hosted.SetPopup(kAnimationSystemID, 13);
    t.hosted.SetSlider(kExtraID, 1024);
    t.hosted.SetSlider(kBirthRateID, 0.2);
    t.Render();
  }
  {
    // 60000 ticks a second with a step of 1: a record a tick, each below one particle.
    Hosted t(Clock{.now = 60000, .scale = 60000, .layerStep = 1, .hostStep = 1, .quality = PF_Quality_LO});
    t.hosted.SetSlider(kLongevityID, 0.2);
    const Seen s = t.Render();
    EXPECT_EQ(s.handed.records.size(), 12000u);
    EXPECT_TRUE(s.drawn.empty());
  }
  {
    // A layer of one pixel.
    Hosted t(Clock{}, 1, 1);
    t.hosted.SetSlider(kMixWithOriginalID, 100);
    const Seen s = t.Render();
    EXPECT_TRUE(s.handed.reached);
  }
}

}  // namespace

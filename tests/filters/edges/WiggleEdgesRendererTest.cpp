// The Wiggle Edges renderer on bare key frames: the record read from the key frame, the whole
// render at the ends of its settings, one against sixteen workers, damaged settings and
// sources, a thin layer and tiny images.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "WiggleEdgesTestSupport.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/edges/common/EdgeMapBlur.h"
#include "filters/edges/wiggleedges/WiggleEdgesRenderer.h"

namespace {

using namespace wiggleedgestest;
using multipasstest::TapHost;

PixWorld Render(TapHost& host, const WiggleSettings& s, const PixWorld& source, double seconds = 0.0,
                const std::function<void(KeyFrame&)>& damage = {}) {
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  KeyFrame key(&host);
  s.Apply(key);
  if (damage) damage(key);
  WiggleEdgesParams params(&host, dest);
  params.mTimeSeconds = float(seconds);
  params.mTimeHostUnits = float(seconds * 600);
  WiggleEdgesRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  return dest;
}

double Largest(const PixWorld& a, const PixWorld& b) {
  double d = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x) {
      const Px p = At(a, x, y), q = At(b, x, y);
      for (size_t c = 0; c < 4; ++c) d = std::max(d, std::fabs(p[c] - q[c]));
    }
  return d;
}

void ExpectNear(double got, double want, const char* what) {
  EXPECT_NEAR(got, want, 1e-4 * std::fabs(want)) << what;
}

// The defaults on a 720 x 486 layer of pixel aspect 0.9 at full resolution.
TEST(WiggleEdgesRenderer, ReadsTheDefaultsIntoTheRecord) {
  TapHost host;
  host.pixelAspect = 0.9f;
  PixWorld image(720, 486);
  KeyFrame key(&host);
  WiggleSettings().Apply(key);
  WiggleEdgesParams p(&host, image);
  WiggleEdgesRenderer renderer(&host, key, image, image, p);
  ExpectNear(p.mFirstBlurX, 30.66, "R0");
  ExpectNear(p.mFirstBlurY, 30.66, "R0");
  ExpectNear(p.mGridSpacing, 7.35627, "W");
  ExpectNear(p.mAmplitude, 13.8449 * kWhite, "amplitude");
  ExpectNear(p.mLineWidth, 0.0520790, "line width");
  ExpectNear(p.mImpulseBand, 0.169340 * kWhite, "K");
  ExpectNear(p.mImpulseLevel, 0.55 * kWhite, "impulse level");
  ExpectNear(p.mSecondBlurX, 1.3 * 7.35627, "second radii");
  EXPECT_FLOAT_EQ(p.mThreshold, 0.5f);
  EXPECT_FLOAT_EQ(p.mThresholdCopy, 0.5f);
  EXPECT_FLOAT_EQ(p.mCycleSpread, 0.4f);
  EXPECT_FLOAT_EQ(p.mSpeed, 1.0f);
  EXPECT_EQ(p.mHighQuality, 1);
  EXPECT_EQ(p.mSeed, 0);
  EXPECT_EQ(p.mEdgeChannel, 3);
  EXPECT_FLOAT_EQ(p.mCenterColor.red, 1.0f);
  EXPECT_FLOAT_EQ(p.mCenterColor.blue, 0.0f);
  EXPECT_FLOAT_EQ(p.mOuterColor.blue, 1.0f);
  const EdgeMap::Radii first = EdgeMap::RadiiFor(0.673f * p.mFirstBlurX, 0.673f * p.mFirstBlurY, p);
  ExpectNear(first.horizontal, 19.4069, "first blur");
  ExpectNear(first.vertical, 19.4069, "first blur");
  const EdgeMap::Radii second = EdgeMap::RadiiFor(0.755f * p.mSecondBlurX, 0.755f * p.mSecondBlurY, p);
  ExpectNear(second.horizontal * EdgeMap::kTwoPassShare, 4.2093, "second blur");
  EXPECT_EQ(GridReach(0.5f * 720 / p.mScaleX, p.mGridSpacing), 44);
  EXPECT_EQ(GridReach(0.5f * 486 / p.mScaleY, p.mGridSpacing), 33);
}

TEST(WiggleEdgesRenderer, RenumbersTheApplyModeAndLimitsItsSettings) {
  const std::pair<int, int> modes[] = {{0, 0}, {17, 17}, {18, 18}, {19, 33}, {20, 34},
                                       {21, 19}, {34, 32}, {255, 253}, {-3, -3}};
  for (auto [item, mode] : modes) EXPECT_EQ(CompositeMenuMode(item), mode) << item;

  TapHost host;
  PixWorld image(64, 48);
  struct Case {
    double offset;
    float threshold;
  } offsets[] = {{-1, 0.9999f}, {1, 0.0001f}, {0.5, 0.25f}, {std::nan(""), 0.5f}, {1e30, 0.0001f}};
  for (const Case& c : offsets) {
    KeyFrame key(&host);
    WiggleSettings s;
    s.offset = c.offset;
    s.Apply(key);
    WiggleEdgesParams p(&host, image);
    WiggleEdgesRenderer renderer(&host, key, image, image, p);
    EXPECT_FLOAT_EQ(p.mThreshold, c.threshold) << c.offset;
  }
  // Damaged sliders and items beyond the lists.
  KeyFrame key(&host);
  WiggleSettings s;
  s.frequency = std::nan("");
  s.seed = 1e30;
  s.speed = -std::numeric_limits<double>::infinity();
  s.centreOpacity = std::numeric_limits<double>::infinity();
  s.order = 7, s.lineKey = 9, s.areaKey = -2, s.fill = 200;
  s.Apply(key);
  WiggleEdgesParams p(&host, image);
  WiggleEdgesRenderer renderer(&host, key, image, image, p);
  EXPECT_NEAR(p.mGridSpacing, 48 * 0.333 / 22, 1e-5);  // NaN reads as 20
  EXPECT_EQ(p.mSeed, 32000);
  EXPECT_FLOAT_EQ(p.mSpeed, 0.0f);
  EXPECT_FLOAT_EQ(p.mCenterOpacity, 10.0f);
  EXPECT_EQ(p.mCompositeOrder, 0);
  EXPECT_EQ(p.iLineKey, 0);
  EXPECT_EQ(p.iAreaKey, 0);
  EXPECT_EQ(p.iFill, 0);
}

// A 3840 x 8 layer at "Frequency" 500 would ask for 725,000 grid columns; the spacing is
// raised so that the grid keeps at most 4096 points either side.
TEST(WiggleEdgesRenderer, AThinLayerKeepsItsGridSmall) {
  TapHost host;
  WiggleSettings s;
  s.frequency = 500;
  const PixWorld source = SoftShape(3840, 8, 2);
  {
    KeyFrame key(&host);
    s.Apply(key);
    WiggleEdgesParams p(&host, source);
    WiggleEdgesRenderer renderer(&host, key, source, source, p);
    EXPECT_LE(GridReach(1920, p.mGridSpacing), 4096);
    EXPECT_GE(GridReach(1920, p.mGridSpacing), 4095);
  }
  // 3840 x 2160 at 500 keeps its spacing.
  PixWorld uhd(3840, 2160);
  KeyFrame key(&host);
  s.Apply(key);
  WiggleEdgesParams p(&host, uhd);
  WiggleEdgesRenderer renderer(&host, key, uhd, uhd, p);
  EXPECT_NEAR(p.mGridSpacing, 2160 * 0.333 / 502, 1e-4);
  EXPECT_EQ(GridReach(1920, p.mGridSpacing), 1340);
  ExpectDefined(Render(host, s, source, 1.5));
}

// The same frame whatever the worker count, on heights whose bands cut the grid rows
// differently, at several times and settings.
TEST(WiggleEdgesRenderer, OneAndSixteenWorkersAgreeBitForBit) {
  struct Case {
    int h;
    double seconds;
    std::function<void(WiggleSettings&)> set;
  } cases[] = {
      {64, 0.0, [](WiggleSettings&) {}},
      {77, 1.37, [](WiggleSettings& s) { s.amplitude = 80, s.frequency = 45; }},
      {50, 2.5, [](WiggleSettings& s) { s.fill = 2, s.applyMode = 13, s.seed = 19; }},
      {93, 0.8, [](WiggleSettings& s) { s.lineKey = 1, s.areaKey = 1, s.fill = 1, s.frequency = 90; }},
      {41, 3.1, [](WiggleSettings& s) { s.applyMode = 18, s.order = 1, s.border = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    WiggleSettings s;
    c.set(s);
    const PixWorld source = SoftShape(96, c.h, 6);
    TapHost host;
    PixWorld one, sixteen;
    {
      Workers w(1);
      one = Render(host, s, source, c.seconds);
    }
    {
      Workers w(16);
      sixteen = Render(host, s, source, c.seconds);
    }
    EXPECT_TRUE(SameBits(one, sixteen));
    ExpectDefined(sixteen);
  }
}

// An opaque layer has an edge only along the frame, and only where "Transparent" puts one.
TEST(WiggleEdgesRenderer, AnOpaqueLayerGetsALineOnlyFromATransparentBorder) {
  TapHost host;
  const PixWorld source = Opaque(64, 48);
  for (int border : {0, 1, 3}) {
    WiggleSettings s;
    s.border = border;
    EXPECT_LE(Largest(Render(host, s, source, 0.4), source), 1.0 / 255) << border;
  }
  WiggleSettings s;
  s.border = 2;
  const PixWorld framed = Render(host, s, source, 0.4);
  // The one transparent row and column blur into a steep, shallow edge: a thin line.
  EXPECT_GT(Largest(framed, source), 0.1);
  // The centre stays the source.
  const Px centre = At(framed, 32, 24), want = At(source, 32, 24);
  for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(centre[c], want[c], 1.0 / 255);
}

// "Show Wiggle Map": opaque grey, dark outside the shape and light inside.
TEST(WiggleEdgesRenderer, TheMapShowsAsOpaqueGrey) {
  TapHost host;
  WiggleSettings s;
  s.showMap = true;
  s.lineKey = 1;  // skipped with everything after the map
  const PixWorld shown = Render(host, s, SoftShape(96, 64, 6), 0.7);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const Px p = At(shown, x, y);
      ASSERT_DOUBLE_EQ(p[0], 1.0);
      ASSERT_EQ(p[1], p[2]);
      ASSERT_EQ(p[1], p[3]);
    }
  EXPECT_LT(At(shown, 0, 0)[1], 0.1);
  EXPECT_GT(At(shown, 48, 32)[1], 0.9);
}

// The wiggle in time: none without amplitude, none without speed, held by the freeze, and
// repeating after 1 / speed unless the frequencies are spread.
TEST(WiggleEdgesRenderer, TheWiggleMovesAsTheTimeSettingsSay) {
  TapHost host;
  const PixWorld source = SoftShape(96, 64, 6);
  auto render = [&](const std::function<void(WiggleSettings&)>& set, double seconds) {
    WiggleSettings s;
    s.showMap = true;
    s.amplitude = 60;
    set(s);
    return Render(host, s, source, seconds);
  };
  const auto still = [](WiggleSettings& s) { s.amplitude = 0; };
  EXPECT_TRUE(SameBits(render(still, 0.0), render(still, 1.7)));
  const auto plain = [](WiggleSettings&) {};
  EXPECT_GT(Largest(render(plain, 0.0), render(plain, 0.3)), 0.01);
  EXPECT_GT(Largest(render(plain, 0.0), render(still, 0.0)), 0.01);
  const auto noSpeed = [](WiggleSettings& s) { s.speed = 0; };
  EXPECT_TRUE(SameBits(render(noSpeed, 0.0), render(noSpeed, 3.0)));
  EXPECT_GT(Largest(render(noSpeed, 0.0), render(still, 0.0)), 0.01);
  const auto frozen = [](WiggleSettings& s) { s.freeze = 0.5; };
  EXPECT_TRUE(SameBits(render(frozen, 0.1), render(frozen, 0.4)));
  EXPECT_GT(Largest(render(frozen, 0.4), render(frozen, 0.6)), 0.01);
  const auto repeat = [](WiggleSettings& s) { s.cycle = 0, s.speed = 2; };
  EXPECT_LE(Largest(render(repeat, 0.2), render(repeat, 0.7)), 1.0 / 255);
  const auto spread = [](WiggleSettings& s) { s.speed = 2; };
  EXPECT_GT(Largest(render(spread, 0.2), render(spread, 0.7)), 0.01);
}

// Keys without a fill composite nothing: the source at its opacity, the line cut out of its
// alpha or kept alone; "Inside" keeps the source outside the edge only.
TEST(WiggleEdgesRenderer, TheKeysCutTheSource) {
  TapHost host;
  const PixWorld source = SoftShape(96, 64, 6);
  WiggleSettings s;
  s.lineKey = 1;
  s.sourceOpacity = 80;
  s.lineWidth = 200;
  const PixWorld cut = Render(host, s, source, 0.2);
  s.lineKey = 2;
  const PixWorld kept = Render(host, s, source, 0.2);
  double cutMost = 0, keptMost = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const Px src = At(source, x, y), a = At(cut, x, y), b = At(kept, x, y);
      for (size_t c = 1; c < 4; ++c) {
        EXPECT_NEAR(a[c], src[c], 1.0 / 255);
        EXPECT_NEAR(b[c], src[c], 1.0 / 255);
      }
      // Both parts add up to the source at 80 %.
      EXPECT_NEAR(a[0] + b[0], 0.8 * src[0], 2.0 / 255);
      cutMost = std::max(cutMost, 0.8 * src[0] - a[0]);
      keptMost = std::max(keptMost, b[0]);
    }
  EXPECT_GT(cutMost, 0.3);
  EXPECT_GT(keptMost, 0.3);
  EXPECT_LE(At(kept, 48, 32)[0], 1.0 / 255);  // the centre is off the line
  s.lineKey = 1;
  s.areaKey = 1;
  s.sourceOpacity = 100;
  const PixWorld inside = Render(host, s, source, 0.2);
  EXPECT_LE(At(inside, 48, 32)[0], 1.0 / 255);
  s.areaKey = 2;
  EXPECT_NEAR(At(Render(host, s, source, 0.2), 48, 32)[0], 1.0, 1.0 / 255);
}

// "Behind" lays the source over the line: where the line lies inside the opaque shape, the
// source shows through where "On Top" shows the line.
TEST(WiggleEdgesRenderer, BehindPutsTheSourceOverTheLine) {
  TapHost host;
  const PixWorld source = SoftShape(96, 64, 12);
  WiggleSettings s;
  s.offset = -0.8;
  const PixWorld top = Render(host, s, source, 0.2);
  s.order = 1;
  const PixWorld behind = Render(host, s, source, 0.2);
  double topAway = 0, behindAway = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const Px src = At(source, x, y);
      if (src[0] < 0.99) continue;
      for (size_t c = 1; c < 4; ++c) {
        topAway = std::max(topAway, std::fabs(At(top, x, y)[c] - src[c]));
        behindAway = std::max(behindAway, std::fabs(At(behind, x, y)[c] - src[c]));
      }
    }
  EXPECT_GT(topAway, 0.3);
  EXPECT_LE(behindAway, 2.0 / 255);
}

// Damaged values in every slider, every popup item up to 255, damaged colours and sources,
// and tiny images give defined frames.
TEST(WiggleEdgesRenderer, DamagedSettingsAndTinyImagesGiveDefinedFrames) {
  TapHost host;
  const PixWorld source = SoftShape(24, 16, 3);
  const uint32_t sliders[] = {kAmplitudeID,     kFrequencyID,     kEdgeOffsetID,     kEdgeSensitivityID,
                              kLineWidthID,     kCenterOpacityID, kOuterOpacityID,   kSourceOpacityID,
                              kSpeedID,         kFreezeID,        kRandomSeedID};
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
  for (uint32_t id : sliders)
    for (float v : bad) {
      SCOPED_TRACE(testing::Message() << std::hex << id << " " << v);
      WiggleSettings s;
      s.fill = 2;
      ExpectDefined(Render(host, s, source, 0.5, [&](KeyFrame& key) {
        key.SetParamValue(id, ParameterValue::FromFloat(v));
      }));
    }
  const uint32_t popups[] = {kCompositeOrderID, kApplyModeID, kLineKeyID,    kAreaKeyID,
                             kAreaFillID,       kLayerBorderID, kWiggleCycleID, kEdgeChannelID};
  for (uint32_t id : popups)
    for (int item = 0; item < 256; item += (item < 40 ? 1 : 37)) {
      SCOPED_TRACE(testing::Message() << std::hex << id << " " << std::dec << item);
      ExpectDefined(Render(host, WiggleSettings(), source, 0.5, [&](KeyFrame& key) {
        key.SetParamValue(id, ParameterValue::FromInt(item));
      }));
    }
  WiggleSettings s;
  s.centre = Pix32{{0, 255, 255, 255}};
  s.outer = Pix32{{17, 3, 250, 128}};
  ExpectDefined(Render(host, s, source, 0.5));
  // Times from a damaged call.
  ExpectDefined(Render(host, WiggleSettings(), source, 1e30));
  ExpectDefined(Render(host, WiggleSettings(), source, std::nan("")));
  if constexpr (!kInteger) {
    PixWorld damaged = SoftShape(24, 16, 3);
    damaged.Line(5).pixels[7].alpha = std::numeric_limits<float>::quiet_NaN();
    damaged.Line(9).pixels[3].alpha = std::numeric_limits<float>::infinity();
    const PixWorld out = Render(host, WiggleSettings(), damaged, 0.5);
    EXPECT_EQ(out.GetWidth(), 24);
  }
  for (int size : {0, 1}) {
    SCOPED_TRACE(size);
    const PixWorld tiny = SoftShape(size, size, 1);
    for (int fill = 0; fill < 3; ++fill) {
      WiggleSettings t;
      t.fill = fill, t.lineKey = fill == 1 ? 2 : 0, t.border = 2;
      ExpectDefined(Render(host, t, tiny, 0.5));
    }
  }
}

}  // namespace

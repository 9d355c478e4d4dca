// The flow-colour renderer on bare key frames: the colour table against the loop written as a
// walk along A→B (wrapping or bouncing) and against brute-force area averages, the flow map
// against the channel formulas and a brute-force twice-applied tent blur, the lookup of flow
// values (out-of-range and not-a-number ones too), the chooser's three ways of acting on the
// flow, a stop, one against sixteen workers, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/distort/DistortReference.h"
#include "filters/stylize/dazodoruzu/DaZodoruzuParams.h"
#include "filters/stylize/dazodoruzu/DaZodoruzuRenderer.h"
#include "params/KeyFrame.h"
#include "pixelops/channel/ChannelTestSupport.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace DaZodoruzuFilterNS;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;
using multipasstest::TapHost;

constexpr long kW = 64, kH = 48;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

struct Settings {
  int flowFrom = kFlowLuminance;
  double smoothness = 4;
  double ax = 0.25, ay = 0.25, bx = 0.75, by = 0.75;
  double revolve = 0;
  int loop = kLoopAB;
  int chooser = kChooserFlow;

  void Apply(KeyFrame& key) const {
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    auto i = [&key](uint32_t id, int v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
    i(kFlowFromID, flowFrom);
    f(kSmoothnessID, smoothness);
    f(kSampleAID, ax);
    f(kSampleAID + 1, ay);
    f(kSampleBID, bx);
    f(kSampleBID + 1, by);
    f(kRevolveColorsID, revolve);
    i(kColorLoopID, loop);
    i(kApplyPixelChooserID, chooser);
  }
};

struct Rendered {
  PixWorld dest;
  std::vector<double> flow;  // the renderer's flow map, row by row
  long flowColumns = 0;
  std::vector<Pix> table;
};

// Renders `source` (and `flow`, the source itself when null) through a renderer; `inspect`
// sees the renderer before it is destroyed.
Rendered Render(TapHost& host, const Settings& s, const PixWorld& source, const PixWorld* flow = nullptr,
                ChannelProcessMap* chooser = nullptr, const std::function<void(DaZodoruzuRenderer&)>& inspect = {}) {
  (void)distorttest::kResamplingInstalled;
  KeyFrame key(&host);
  s.Apply(key);
  Rendered r{PixWorld(int(source.GetWidth()), int(source.GetHeight())), {}, 0, {}};
  DaZodoruzuRenderer renderer(&host, key, source, r.dest, chooser, flow != nullptr ? *flow : source);
  renderer.Render();
  if (const Float32Map* map = renderer.FlowMap()) {
    r.flowColumns = map->Columns();
    for (int y = 0; y < map->Rows(); ++y)
      for (int x = 0; x < map->Columns(); ++x) r.flow.push_back(double(map->At(y, x)));
  }
  r.table.assign(renderer.ColorLUT().begin(), renderer.ColorLUT().end());
  if (inspect) inspect(renderer);
  return r;
}

Px Units(const Pix& p) { return {double(p.alpha), double(p.red), double(p.green), double(p.blue)}; }

bool Same(const Pix& a, const Pix& b) { return Units(a) == Units(b); }

double Distance(const Px& a, const Px& b) {
  double worst = 0;
  for (size_t k = 0; k < 4; ++k) worst = std::max(worst, std::fabs(a[k] - b[k]));
  return worst;
}

// How far along A→B table entry i samples, written as a walk: "AB" wraps from B back to A
// every 257 steps, "ABA" runs to B in 128.5 steps and back; "BA" and "BAB" run the other way.
double Fraction(int i, double offset, int loop) {
  double t = std::fmod(double(i) + offset, 257.0);
  if (t < 0) t += 257.0;
  switch (loop) {
    case kLoopAB: return t / 257.0;
    case kLoopBA: return (257.0 - t) / 257.0;
    default: {
      const double there = (t <= 128.5 ? t : 257.0 - t) / 128.5;
      return loop == kLoopABA ? there : 1.0 - there;
    }
  }
}

// "Revolve Colors" in table steps.
double Steps(double degrees) { return double(float(degrees) * 0.7111111f); }

// Entry i below best quality: the source pixel under the sample point, or transparent.
struct Expected {
  bool nearEdge = false;  // the point is too close to a pixel edge to tell which pixel it picks
  Pix pixel{};
};

Expected PointSample(const PixWorld& source, const Settings& s, int i) {
  const double ax = s.ax * kW, ay = s.ay * kH, bx = s.bx * kW, by = s.by * kH;
  const double f = Fraction(i, Steps(s.revolve), s.loop);
  const double x = ax + (bx - ax) * f, y = ay + (by - ay) * f;
  Expected e;
  e.nearEdge = distorttest::NearPixelEdge(x, y, 1e-4);
  if (x >= 0 && x < double(source.GetWidth()) && y >= 0 && y < double(source.GetHeight()))
    e.pixel = source.Line(int(y)).pixels[long(x)];
  return e;
}

TEST(DaZodoruzuRenderer, TheTableWalksFromAToB) {
  TapHost host;
  host.quality = 1;
  const PixWorld source = distorttest::Checkered(kW, kH);
  struct Case {
    const char* name;
    Settings s;
  };
  const Case cases[] = {
      {"AB", {}},
      {"BA", {.loop = kLoopBA}},
      {"ABA", {.loop = kLoopABA}},
      {"BAB", {.loop = kLoopBAB}},
      {"AB revolved 90", {.revolve = 90}},
      {"AB revolved -100", {.revolve = -100}},
      {"ABA revolved 500", {.revolve = 500, .loop = kLoopABA}},
      {"BAB revolved -35999", {.revolve = -35999, .loop = kLoopBAB}},
      {"steep line", {.ax = 0.1, .ay = 0.9, .bx = 0.3, .by = 0.05}},
      {"partly outside", {.ax = -0.4, .ay = 0.5, .bx = 0.8, .by = 1.3, .loop = kLoopABA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rendered r = Render(host, c.s, source);
    ASSERT_EQ(r.table.size(), 257u);
    int checked = 0;
    for (int i = 0; i < 257; ++i) {
      const Expected e = PointSample(source, c.s, i);
      if (e.nearEdge) continue;
      ++checked;
      EXPECT_TRUE(Same(r.table[size_t(i)], e.pixel)) << i;
    }
    EXPECT_GT(checked, 240);
  }
}

// The pinned entries on 64 x 48 with the default samples (16, 12) and (48, 36).
TEST(DaZodoruzuRenderer, PinnedEntries) {
  TapHost host;
  host.quality = 1;
  const PixWorld source = distorttest::Checkered(kW, kH);
  auto pixel = [&](long x, long y) { return source.Line(int(y)).pixels[x]; };
  const Rendered ab = Render(host, {}, source);
  EXPECT_TRUE(Same(ab.table[0], pixel(16, 12)));
  EXPECT_TRUE(Same(ab.table[256], pixel(47, 35)));  // (47.875, 35.907): just short of B
  const Rendered ba = Render(host, {.loop = kLoopBA}, source);
  EXPECT_TRUE(Same(ba.table[0], pixel(48, 36)));
  for (int i = 1; i < 257; ++i) EXPECT_TRUE(Same(ba.table[size_t(i)], ab.table[size_t(257 - i)])) << i;
  // "ABA" reaches its turn between entries 128 and 129, which sample the same point.
  const Rendered aba = Render(host, {.loop = kLoopABA}, source);
  EXPECT_TRUE(Same(aba.table[0], pixel(16, 12)));
  for (int i = 1; i <= 128; ++i) EXPECT_TRUE(Same(aba.table[size_t(i)], aba.table[size_t(257 - i)])) << i;
  // A full turn moves every sample 256 steps, one short of the period: not the 0° table.
  const Rendered turned = Render(host, {.revolve = 360}, source);
  EXPECT_TRUE(Same(turned.table[0], ab.table[256]));
  for (int i = 1; i < 257; ++i) EXPECT_TRUE(Same(turned.table[size_t(i)], ab.table[size_t(i - 1)])) << i;
  EXPECT_FALSE(std::equal(turned.table.begin(), turned.table.end(), ab.table.begin(), Same));
  // Samples off the layer are transparent below best quality.
  const Rendered outside = Render(host, {.ax = -0.5, .ay = 1.5, .bx = -0.2, .by = 2.0}, source);
  for (const Pix& e : outside.table) EXPECT_TRUE(Same(e, Pix::Transparent));
}

// At best quality an entry is the area average of the box of half size 2|d| about the
// sample point, d being one 257th of B - A (outside the layer counts as transparent).
TEST(DaZodoruzuRenderer, BestQualityEntriesAreAreaAverages) {
  TapHost host;
  const PixWorld source = distorttest::SmoothOpaque(kW, kH);
  const multipasstest::Image image = multipasstest::Read(source);
  const Settings cases[] = {{}, {.bx = 0.95, .by = 0.3, .revolve = 45, .loop = kLoopABA},
                            {.ax = -0.3, .ay = 0.6, .bx = 0.7, .by = 1.2, .loop = kLoopBA},
                            {.ax = 0.5, .ay = 0.5, .bx = 0.52, .by = 0.5}};
  for (const Settings& s : cases) {
    const Rendered r = Render(host, s, source);
    const double ax = s.ax * kW, ay = s.ay * kH, bx = s.bx * kW, by = s.by * kH;
    const double radius = 2.0 * std::hypot((bx - ax) / 257.0, (by - ay) / 257.0);
    for (int i = 0; i < 257; i += 4) {
      const double f = Fraction(i, Steps(s.revolve), s.loop);
      const double cx = ax + (bx - ax) * f + 0.5, cy = ay + (by - ay) * f + 0.5;
      const Px want = distorttest::AreaAverage(image, cx, cy, radius, radius);
      // The resampler places boxes in 256ths of a pixel: across the layer's edge, where
      // coverage changes by a whole pixel per pixel, that moves the result by up to a 256th.
      const double reach = std::clamp(radius, 0.5, 8.0);
      const bool acrossEdge = cx - reach < 0 || cy - reach < 0 || cx + reach > kW || cy + reach > kH;
      const double tolerance = distorttest::kAreaTolerance + (acrossEdge ? kWhite / 256.0 : 0.0);
      EXPECT_LE(Distance(Units(r.table[size_t(i)]), want), tolerance) << i << " loop " << s.loop;
    }
  }
}

double Unit(BuildTraits::Channel c) { return double(c) / kWhite; }

// What each "Flow From" item takes from a pixel, as a fraction; null for the items whose
// formula is the float map's own (hue, saturation).
std::function<double(const Pix&)> ChannelFormula(int item) {
  auto byAlpha = [](double v, const Pix& p) { return v * Unit(p.alpha); };
  switch (item) {
    case kFlowRed: return [](const Pix& p) { return Unit(p.red); };
    case kFlowGreen: return [](const Pix& p) { return Unit(p.green); };
    case kFlowBlue: return [](const Pix& p) { return Unit(p.blue); };
    case kFlowAlpha: return [](const Pix& p) { return Unit(p.alpha); };
    case kFlowLuminance:
      return [byAlpha](const Pix& p) {
        return byAlpha(0.3038961 * Unit(p.red) + 0.5298701 * Unit(p.green) + 0.1662338 * Unit(p.blue), p);
      };
    case kFlowLightness:
      return [byAlpha](const Pix& p) { return byAlpha((Unit(p.red) + Unit(p.green) + Unit(p.blue)) * 0.333333, p); };
    default: return {};
  }
}

// The integer builds take their channels with integer weights and shifts (thirds as 85, 86
// and 85 256ths, alpha by a shift, each truncated): up to three 8-bit levels, or three
// thousandths of full, away from the exact formulas.
const double kChannelTolerance = kInteger ? std::max(3.5 / kWhite, 3e-3) : 1e-5;

TEST(DaZodoruzuRenderer, TheFlowMapTakesTheChosenChannel) {
  TapHost host;
  const PixWorld source = multipasstest::MakeWorld(kW, kH, [](long x, long y) { return multipasstest::Smooth(x, y, kW, kH); });
  struct Case {
    int item;
    Float32MapChannel sameAs;  // for the items without a formula here
  };
  const Case cases[] = {{kFlowRed, kFloatMapRed},     {kFlowGreen, kFloatMapRed},
                        {kFlowBlue, kFloatMapRed},    {kFlowAlpha, kFloatMapRed},
                        {kFlowLuminance, kFloatMapRed}, {kFlowLightness, kFloatMapRed},
                        {kFlowHue, kFloatMapHue},     {kFlowSaturation, kFloatMapSaturation},
                        {9, kFloatMapLuminance}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const Rendered r = Render(host, {.flowFrom = c.item, .smoothness = 0}, source);
    ASSERT_EQ(r.flow.size(), size_t(kW * kH));
    const auto formula = ChannelFormula(c.item);
    const Float32Map direct(source, c.sameAs, false, Float32MapThreshold(0), 0, true);
    double worst = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const double want = formula ? formula(source.Line(int(y)).pixels[x]) : double(direct.At(int(y), int(x)));
        worst = std::max(worst, std::fabs(r.flow[size_t(y * kW + x)] - want));
      }
    EXPECT_LE(worst, kChannelTolerance);
  }
}

// Fields report half the vertical aspect.
class FieldHost : public TapHost {
 public:
  float GetFieldRenderingAspectY() override { return 0.5f; }
};

TEST(DaZodoruzuRenderer, BlurRadiiFollowTheRenderResolution) {
  const PixWorld source = distorttest::SmoothOpaque(kW, kH);
  struct Case {
    const char* name;
    double smoothness;
    unsigned xDen, yDen;
    bool fields;
    double rx, ry;
  };
  const Case cases[] = {{"smoothness 4", 4, 1, 1, false, 1.583333, 1.583333},
                        {"half resolution", 4, 2, 2, false, 0.791667, 0.791667},
                        {"fields", 4, 1, 1, true, 1.583333, 0.791667},
                        {"smoothness 0", 0, 1, 1, false, 0, 0},
                        {"not a number", kNaN, 1, 1, false, 0, 0},
                        {"negative", -3, 1, 1, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldHost fieldHost;
    TapHost plain;
    TapHost& host = c.fields ? fieldHost : plain;
    host.xDen = c.xDen;
    host.yDen = c.yDen;
    Render(host, {.smoothness = c.smoothness}, source, nullptr, nullptr, [&](DaZodoruzuRenderer& r) {
      EXPECT_NEAR(r.BlurRadiusX(), c.rx, 1e-5);
      EXPECT_NEAR(r.BlurRadiusY(), c.ry, 1e-5);
    });
  }
  // "Smoothness" 0 leaves the channel as it is.
  TapHost host;
  const Rendered sharp = Render(host, {.flowFrom = kFlowRed, .smoothness = 0}, source);
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x)
      ASSERT_NEAR(sharp.flow[size_t(y * kW + x)], Unit(source.Line(int(y)).pixels[x].red), 1e-6) << x << "," << y;
}

// The flow after the two blurs: twice a tent of radius r x 1.54 along the rows (divided by the
// pixel aspect) and down the columns, edges clamped, by brute force.
TEST(DaZodoruzuRenderer, TheFlowIsBlurredTwiceByATent) {
  const PixWorld source = distorttest::Checkered(kW, kH);
  struct Case {
    double smoothness;
    unsigned xDen;
    float aspect;
  };
  for (const Case& c : {Case{4, 1, 1.0f}, Case{9.5, 1, 1.0f}, Case{20, 2, 1.0f}, Case{3, 1, 2.0f}, Case{0.2, 1, 1.0f}}) {
    SCOPED_TRACE(c.smoothness);
    TapHost host;
    host.xDen = c.xDen;
    host.pixelAspect = c.aspect;
    const Rendered r = Render(host, {.flowFrom = kFlowRed, .smoothness = c.smoothness}, source);
    std::vector<double> want;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) want.push_back(double(float(Unit(source.Line(int(y)).pixels[x].red))));
    const double base = c.smoothness * 1.125 * 0.5 * 0.7037037 * 1.54;
    const double rx = base / c.xDen / c.aspect, ry = base;
    for (int pass = 0; pass < 2; ++pass) {
      want = ChannelTest::Convolve(want, kW, kH, rx, true, true);
      want = ChannelTest::Convolve(want, kW, kH, ry, true, false);
    }
    double worst = 0;
    for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::fabs(r.flow[i] - want[i]));
    EXPECT_LE(worst, 1e-5);
  }
}

// The pixel for flow value f: entry ⌊256 f⌋ below best quality; at best quality the blend of
// the two entries about 256 f (in whole steps of their scale in the integer builds).
Px Lookup(const std::vector<Pix>& table, double f, bool best) {
  f = f > 0 ? std::min(f, 1.0) : 0.0;
  const double g = f * 256.0;
  const long n = long(std::floor(g));
  const double l = g - double(n);
  if (!best || l <= 0) return Units(table[size_t(n)]);
  const Px e0 = Units(table[size_t(n)]), e1 = Units(table[size_t(n + 1)]);
  Px out;
  for (size_t k = 0; k < 4; ++k) out[k] = l * e1[k] + (1 - l) * e0[k];
  return out;
}

// The integer builds' weight in whole steps can miss the exact blend by half a level, their
// shift down by one more.
const double kBlendTolerance = kInteger ? 1.5 : 1e-5;

void ExpectLookups(const Rendered& r, const std::function<double(long x, long y)>& flow, bool best) {
  double worst = 0;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x)
      worst = std::max(worst, Distance(Units(r.dest.Line(int(y)).pixels[x]), Lookup(r.table, flow(x, y), best)));
  EXPECT_LE(worst, best ? kBlendTolerance : 0.0);
}

TEST(DaZodoruzuRenderer, EveryPixelLooksUpItsFlow) {
  const PixWorld source = distorttest::Checkered(kW, kH);
  for (int quality : {1, 2}) {
    for (const Settings& s : {Settings{}, Settings{.flowFrom = kFlowHue, .smoothness = 10, .revolve = 33, .loop = kLoopBAB}}) {
      SCOPED_TRACE(quality);
      TapHost host;
      host.quality = quality;
      const Rendered r = Render(host, s, source);
      ExpectLookups(r, [&](long x, long y) { return r.flow[size_t(y * kW + x)]; }, quality == 2);
    }
  }
}

// Flow 0 shows entry 0 and 1 entry 256; beyond 1 and infinity also 256, negative and NaN 0.
TEST(DaZodoruzuRenderer, FlowValuesOutsideZeroToOne) {
  std::vector<double> reds = {0, 1};
  std::vector<int> entries = {0, 256};
  if constexpr (!kInteger) {
    reds.insert(reds.end(), {1.5, kInf, kNaN, -0.5, -kInf});
    entries.insert(entries.end(), {256, 256, 0, 0, 0});
  }
  const PixWorld source = distorttest::Checkered(kW, kH);
  PixWorld flow = distorttest::Checkered(kW, kH);
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) flow.Line(int(y)).pixels[x].red = BuildTraits::Channel(reds[size_t(x) % reds.size()] * kWhite);
  for (int quality : {1, 2}) {
    TapHost host;
    host.quality = quality;
    const Rendered r = Render(host, {.flowFrom = kFlowRed, .smoothness = 0}, source, &flow);
    for (long x = 0; x < long(reds.size()); ++x)
      EXPECT_TRUE(Same(r.dest.Line(5).pixels[x], r.table[size_t(entries[size_t(x)])])) << reds[size_t(x)] << " q" << quality;
  }
}

// A chooser map of weights w(x, y), levels of 1024 in the integer builds.
std::unique_ptr<ChannelProcessMap> Weights(const std::function<double(long x, long y)>& w) {
  auto map = std::make_unique<ChannelProcessMap>(int(kH), int(kW), false, true);
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      const double v = w(x, y);
      map->Set(int(y), int(x), kInteger ? MapCell(std::lround(v * 1024)) : MapCell(v));
    }
  return map;
}

TEST(DaZodoruzuRenderer, TheChooserGivesOrFadesTheFlow) {
  const PixWorld source = distorttest::Checkered(kW, kH);
  // Weights in 64ths (exact in every build); a zero column on the left.
  auto weight = [](long x, long y) { return x == 0 ? 0.0 : double((x * 3 + y * 5) % 65) / 64.0; };
  const std::unique_ptr<ChannelProcessMap> map = Weights(weight);
  for (int quality : {1, 2}) {
    SCOPED_TRACE(quality);
    TapHost host;
    host.quality = quality;
    const bool best = quality == 2;
    const Rendered plain = Render(host, {}, source);
    auto plainFlow = [&](long x, long y) { return plain.flow[size_t(y * kW + x)]; };

    // "Flow": the weights are the flow, the flow image is not read.
    const Rendered flow = Render(host, {.smoothness = 0, .chooser = kChooserFlow}, source, nullptr, map.get());
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) ASSERT_NEAR(flow.flow[size_t(y * kW + x)], weight(x, y), 1e-6);
    ExpectLookups(flow, weight, best);

    // The fades: toward entry 0 (A) or entry 256 where the weight falls to 0.
    const Rendered toA = Render(host, {.chooser = kChooserFadeToA}, source, nullptr, map.get());
    ExpectLookups(toA, [&](long x, long y) { return plainFlow(x, y) * weight(x, y); }, best);
    const Rendered toB = Render(host, {.chooser = kChooserFadeToB}, source, nullptr, map.get());
    ExpectLookups(toB, [&](long x, long y) { return 1 - (1 - plainFlow(x, y)) * weight(x, y); }, best);
    for (long y = 0; y < kH; ++y) {
      EXPECT_TRUE(Same(toA.dest.Line(int(y)).pixels[0], toA.table[0]));
      EXPECT_TRUE(Same(toB.dest.Line(int(y)).pixels[0], toB.table[256]));
    }

    // "Blend" leaves the picture to the filter's mix; without a map no mode acts.
    const Rendered blend = Render(host, {.chooser = kChooserBlend}, source, nullptr, map.get());
    EXPECT_TRUE(distorttest::SameImages(blend.dest, plain.dest));
    for (int mode : {kChooserFlow, kChooserFadeToA, kChooserFadeToB}) {
      const Rendered none = Render(host, {.chooser = mode}, source);
      EXPECT_TRUE(distorttest::SameImages(none.dest, plain.dest)) << mode;
    }
  }
}

// A stop while the flow map is made leaves it unblurred and the rows unrendered; a stop after
// the table leaves only the rows.
TEST(DaZodoruzuRenderer, AStopLeavesTheDestination) {
  const PixWorld source = distorttest::Checkered(kW, kH);
  TapHost free;
  const Rendered sharp = Render(free, {.flowFrom = kFlowRed, .smoothness = 0}, source);
  const Rendered blurred = Render(free, {.flowFrom = kFlowRed}, source);
  for (int stopFrom : {0, 1}) {
    TapHost host;
    host.stopFrom = stopFrom;
    const Rendered r = Render(host, {.flowFrom = kFlowRed}, source);
    EXPECT_EQ(r.flow, stopFrom == 0 ? sharp.flow : blurred.flow) << stopFrom;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) ASSERT_TRUE(Same(r.dest.Line(int(y)).pixels[x], Pix::Transparent));
  }
}

TEST(DaZodoruzuRenderer, OneAndSixteenWorkersAgree) {
  const PixWorld source = distorttest::Checkered(301, 173);
  for (int quality : {1, 2}) {
    const Settings s{.smoothness = 12, .revolve = 47, .loop = kLoopABA};
    PixWorld one, sixteen;
    {
      Workers w(1);
      TapHost host;
      host.quality = quality;
      one = Render(host, s, source).dest;
    }
    {
      Workers w(16);
      TapHost host;
      host.quality = quality;
      sixteen = Render(host, s, source).dest;
    }
    EXPECT_TRUE(distorttest::SameImages(one, sixteen)) << quality;
  }
}

// Ends of the ranges, values that are not numbers, flow images with non-finite pixels or of
// another size, one-pixel layers: no fault, and every pixel is a table entry or a blend.
TEST(DaZodoruzuRenderer, BadInput) {
  const Settings cases[] = {
      {.smoothness = 511, .revolve = 35999},
      {.smoothness = 511, .revolve = -35999, .loop = kLoopBAB},
      {.smoothness = kNaN, .revolve = kNaN},
      {.smoothness = kInf, .revolve = kInf, .loop = kLoopABA},
      {.smoothness = -kInf, .revolve = -kInf},
      {.ax = kNaN, .ay = kInf, .bx = -kInf, .by = 1e30},
      {.flowFrom = -3, .loop = 9, .chooser = 7},
  };
  PixWorld wild = distorttest::Checkered(kW, kH);
  if constexpr (!kInteger) {
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        Pix& p = wild.Line(int(y)).pixels[x];
        if ((x + y) % 3 == 0) p.red = p.alpha = float(kNaN);
        if ((x + y) % 5 == 0) p.green = p.blue = float((x % 2 ? 1 : -1) * kInf);
      }
  }
  for (const Settings& s : cases)
    for (auto [w, h] : {std::pair{1L, 1L}, {1L, 48L}, {64L, 48L}})
      for (int quality : {1, 2}) {
        TapHost host;
        host.quality = quality;
        const PixWorld source = distorttest::Checkered(w, h);
        const PixWorld smaller = distorttest::Checkered(std::max(1L, w / 2), std::max(1L, h - 5));
        for (const PixWorld* flow : std::initializer_list<const PixWorld*>{&source, &wild, &smaller}) {
          const std::unique_ptr<ChannelProcessMap> map = Weights([](long x, long) { return x % 2 ? 0.5 : 1.0; });
          const Rendered r = Render(host, s, source, flow, s.chooser == 7 ? nullptr : map.get());
          EXPECT_EQ(r.table.size(), 257u);
        }
      }
}

}  // namespace

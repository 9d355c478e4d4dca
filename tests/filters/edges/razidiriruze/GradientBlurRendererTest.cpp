// The Razidiri Ruze renderer against its double-precision model (every quality, compositing
// option, geometry, cycle, chooser routing and preview), its prepared stops and radii, the
// shortcuts, the worker count, and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "GradientBlurReference.h"
#include "GradientBlurTestSupport.h"
#include "compat/Multiprocessing.h"
#include "filters/common/WorldChecks.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/edges/razidiriruze/GradientBlurRadius.h"
#include "filters/spots/vovaziza/SpotBlurTestSupport.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace gradientblurtest {
namespace {

using GradientBlurFilterNS::GradientBlurParams;
using GradientBlurFilterNS::GradientRadius;

constexpr int kW = 48, kH = 32;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

double Tolerance() { return kInteger ? 1.0 / kWhite + 1e-9 : 1e-4; }

// Amounts and a scale that give radii of a few pixels on the small fixture.
Knobs Strong() {
  Knobs k;
  k.scale = 700.0f;
  k.amount[0] = 32.0f, k.amount[1] = 6.0f, k.amount[2] = 0.0f, k.amount[3] = 20.0f;
  return k;
}

using worldchecks::SameBits;

using worldchecks::AllFinite;

// In the integer builds the kept-alpha division magnifies a level of rounding by 1 / A_s,
// once a pass.
void ExpectNear(const PixWorld& got, const Image& want, const Image& source, int passes, bool keptAlpha,
                double tolerance = Tolerance()) {
  int failures = 0;
  for (long y = 0; y < want.h; ++y)
    for (long x = 0; x < want.w; ++x) {
      const Pix& q = got.Line(int(y)).pixels[x];
      const double g[4] = {double(q.alpha) / kWhite, double(q.red) / kWhite, double(q.green) / kWhite,
                           double(q.blue) / kWhite};
      double colour = tolerance;
      if (kInteger && keptAlpha && source.at(x, y)[0] > 0) colour = passes * (colour + 1.0 / (kWhite * source.at(x, y)[0]));
      for (int c = 0; c < 4; ++c)
        if (!(std::fabs(g[c] - want.at(x, y)[c]) <= (c == 0 ? tolerance : colour)) && failures++ < 8)
          ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << g[c] << " want " << want.at(x, y)[c];
    }
}

int Passes(int quality) { return quality == 0 ? 1 : quality == 1 ? 2 : 3; }

void ExpectModel(const Knobs& k, const PixWorld& source, const Chooser& chooser = {},
                 const std::function<double(long, long)>& weight = {}) {
  const Image model = FromWorld(source);
  Model m = Prepare(k, kW, kH);
  m.weight = weight, m.multiply = chooser.multiply, m.replace = chooser.replace;
  PixWorld out(kW, kH);
  ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, out, chooser));
  ExpectNear(out, Render(model, m, k.quality), model, Passes(k.quality), !k.blurAlpha);
}

// A map whose weight rises across the frame, and its weight as the renderer reads it.
struct RampMap {
  RampMap() : map(kH, kW, false, true) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double w = double(x) / (kW - 1) * 0.8 + double(y) / (kH - 1) * 0.2;
        if constexpr (kInteger) map.Row(y)[x] = MapCell(std::lround(w * kMapCellFull));
        else map.Row(y)[x] = MapCell(w);
      }
  }
  double At(long x, long y) const { return double(map.Row(int(y))[x]) / double(kMapCellFull); }
  ChannelProcessMap map;
};

}  // namespace

// Every quality and compositing option in both geometries, soft alpha with a transparent hole.
TEST(GradientBlurRenderer, MatchesTheModelByQualityCompositingAndGeometry) {
  const PixWorld source = spotblurtest::SoftSource(kW, kH);
  for (int quality : {0, 1, 2})
    for (int compositing = 0; compositing < 6; ++compositing)
      for (int geometry : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "quality " << quality << " compositing " << compositing << " geometry "
                                        << geometry);
        Knobs k = Strong();
        k.quality = quality, k.compositing = compositing, k.geometry = geometry;
        if (geometry == 1) k.x[0] = 0.4f, k.y[0] = 0.45f, k.x[3] = 0.9f;
        ExpectModel(k, source);
      }
}

// The cycles with a phase and a stretch, the ease both ways, "Blur Alpha", a transparent
// layer edge, and points out of order along a tilted axis.
TEST(GradientBlurRenderer, MatchesTheModelAcrossCyclesEaseAndEdges) {
  const PixWorld source = spotblurtest::SoftSource(kW, kH);
  struct Case {
    const char* what;
    std::function<void(Knobs&)> set;
  } cases[] = {
      {"Mirror with a phase", [](Knobs& k) { k.cycle = 1, k.phase = 75.0f, k.stretch = -40.0f; }},
      {"Repeat with a phase", [](Knobs& k) { k.cycle = 2, k.phase = -200.0f, k.stretch = 30.0f; }},
      {"Radial Mirror", [](Knobs& k) { k.cycle = 1, k.geometry = 1, k.phase = 90.0f; }},
      {"stretched, no cycle", [](Knobs& k) { k.stretch = 60.0f; }},
      {"ease in", [](Knobs& k) { k.ease = 100.0f; }},
      {"ease out", [](Knobs& k) { k.ease = -80.0f; }},
      {"blur alpha", [](Knobs& k) { k.blurAlpha = true, k.compositing = 3; }},
      {"transparent edge", [](Knobs& k) { k.layerEdge = 1; }},
      {"tilted, out of order", [](Knobs& k) { k.y[3] = 0.9f, k.x[1] = 0.8f, k.x[2] = 0.1f, k.offsetX = 0.6f; }},
  };
  for (const Case& c : cases)
    for (int quality : {0, 2}) {
      SCOPED_TRACE(testing::Message() << c.what << ", quality " << quality);
      Knobs k = Strong();
      k.quality = quality;
      c.set(k);
      ExpectModel(k, source);
    }
}

// "Multiply Blur Amount" scales each radius by the weight, "Replace Geometry" takes the
// coordinate from it; a weight 0 everywhere gives every pixel the first point's radius.
TEST(GradientBlurRenderer, TheChooserMultipliesOrReplacesTheGradient) {
  const PixWorld source = spotblurtest::SoftSource(kW, kH);
  const RampMap ramp;
  auto weight = [&](long x, long y) { return ramp.At(x, y); };
  for (int compositing : {0, 1, 2}) {
    SCOPED_TRACE(compositing);
    Knobs k = Strong();
    k.compositing = compositing, k.quality = 0;
    ExpectModel(k, source, Chooser{&ramp.map, true, false}, weight);
    ExpectModel(k, source, Chooser{&ramp.map, false, true}, weight);
  }
  ChannelProcessMap zero(kH, kW, false, true);
  Knobs k = Strong();
  k.quality = 0, k.compositing = 2;
  PixWorld out(kW, kH);
  ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, out, Chooser{&zero, false, true}));
  Model m = Prepare(k, kW, kH);
  m.replace = true, m.weight = [](long, long) { return 0.0; };
  ExpectNear(out, Render(FromWorld(source), m, 0), FromWorld(source), 1, true);
  // The matte is alpha times the first radius over the largest, everywhere.
  const double first = m.radii[0] / m.most;
  EXPECT_NEAR(double(out.Line(5).pixels[3].alpha) / kWhite,
              MatteAlpha(double(source.Line(5).pixels[3].alpha) / kWhite, first, 1), Tolerance());
}

// The default points on a 720 x 486 layer of pixel aspect 0.9: f = 1, the Best radii, the stops
// in square pixels, and the eased radius halfway to the second point.
TEST(GradientBlurRenderer, DefaultsOnTheReferenceFrame) {
  multipasstest::TapHost host;
  host.pixelAspect = 0.9f;
  const PixWorld dest(720, 486);
  for (float ease : {0.0f, 100.0f}) {
    Knobs k;
    k.ease = ease;
    k.preview = 1;  // the preview pass is enough to prepare the record
    ValueKeyFrame frame;
    Fill(frame, k);
    GradientBlurParams p(&host, dest);
    GradientBlurFilterNS::GradientBlurRenderer renderer(&host, frame, dest, dest, p);
    EXPECT_NEAR(p.mOrigin[0], 194.4f, 1e-3f);
    EXPECT_NEAR(p.mStopRadii[0], 8.69576f, 1e-4f);
    EXPECT_NEAR(p.mStopRadii[1], 0.0f, 1e-6f);
    EXPECT_NEAR(p.mStopRadii[3], 4.34788f, 1e-4f);
    const float stops[4] = {0.0f, 97.2f, 162.0f, 259.2f};
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(p.mStops[n], stops[n], 2e-3f) << n;
    EXPECT_NEAR(p.mMaxRadius, 8.69576f, 1e-4f);
    const GradientRadius radius(p);
    for (float u : {0.25f, 0.5f, 0.8f}) {
      const float eased = ease == 0.0f ? u : 3 * u * u - 2 * u * u * u;
      EXPECT_NEAR(radius.At(97.2f * u), (1 - eased) * 8.69576f, 2e-4f) << "ease " << ease << " u " << u;
    }
    EXPECT_NEAR(radius.At(-50.0f), 8.69576f, 1e-5f);
    EXPECT_NEAR(radius.At(130.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(radius.At(1000.0f), 4.34788f, 1e-5f);
  }
}

// "Radial" interpolates in squared distance: halfway in radius between the first and the
// second point lies a quarter of the way along the segment. Coinciding stops make the radius
// jump; "Repeat" repeats the first radius at the fourth point.
TEST(GradientBlurRenderer, RadialSquaredDistanceJumpsAndRepeat) {
  const PixWorld dest(200, 100);
  Knobs k;
  k.geometry = 1;
  k.x[0] = 0.2f, k.x[1] = 0.6f, k.x[2] = 0.8f, k.x[3] = 0.9f;  // 80 pixels to the second point
  k.preview = 1;
  {
    ValueKeyFrame frame;
    Fill(frame, k);
    GradientBlurParams p(nullptr, dest);
    GradientBlurFilterNS::GradientBlurRenderer renderer(nullptr, frame, dest, dest, p);
    const GradientRadius radius(p);
    EXPECT_NEAR(radius.Coordinate(40 + 40, 50, 1.0f), 1600.0f, 1e-2f);
    // Halfway in squared distance is 80 / sqrt(2) away.
    EXPECT_NEAR(radius.At(6400.0f * 0.5f), 0.5f * p.mStopRadii[0], 1e-4f);
    EXPECT_NEAR(radius.At(1600.0f), 0.75f * p.mStopRadii[0], 1e-4f);
  }
  {
    Knobs same = k;
    same.geometry = 0, same.x[2] = same.x[1], same.amount[1] = 4.0f, same.amount[2] = 16.0f;
    ValueKeyFrame frame;
    Fill(frame, same);
    GradientBlurParams p(nullptr, dest);
    GradientBlurFilterNS::GradientBlurRenderer renderer(nullptr, frame, dest, dest, p);
    const GradientRadius radius(p);
    const float at = p.mStops[1];
    EXPECT_NEAR(radius.At(at), p.mStopRadii[1], 1e-5f);
    EXPECT_NEAR(radius.At(at + 0.01f), p.mStopRadii[2] + (p.mStopRadii[3] - p.mStopRadii[2]) * 0.01f / (p.mStops[3] - at), 1e-3f);
  }
  {
    Knobs repeat = k;
    repeat.geometry = 0, repeat.cycle = 2, repeat.amount[3] = 150.0f;
    ValueKeyFrame frame;
    Fill(frame, repeat);
    GradientBlurParams p(nullptr, dest);
    GradientBlurFilterNS::GradientBlurRenderer renderer(nullptr, frame, dest, dest, p);
    EXPECT_EQ(p.mStopRadii[3], p.mStopRadii[0]);
  }
}

// "Blur Scale" 0 with "Matte Blur": tiny radii in the right proportions and alpha A r / largest
// radius; all amounts 0 with "Blur" copies; with "Key Blur" alpha stays.
TEST(GradientBlurRenderer, ZeroScaleMattesAndZeroAmountsCopy) {
  const PixWorld source = spotblurtest::SoftSource(kW, kH);
  const Image model = FromWorld(source);
  for (int quality : {0, 1, 2}) {
    Knobs k = Strong();
    k.quality = quality, k.scale = 0.0f, k.compositing = 2;
    PixWorld out(kW, kH);
    GradientBlurParams kept(nullptr, out);
    ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, out, {}, &kept));
    EXPECT_GT(kept.mMaxRadius, 0.0f);
    EXPECT_LT(kept.mMaxRadius, 0.01f);
    EXPECT_NEAR(kept.mStopRadii[3] / kept.mMaxRadius, 20.0f / 32.0f, 1e-4f);
    const Model m = Prepare(k, kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Pix& got = out.Line(y).pixels[x];
        ASSERT_EQ(got.red, source.Line(y).pixels[x].red);
        ASSERT_NEAR(double(got.alpha) / kWhite, MatteAlpha(model.at(x, y)[0], PassRadius(m, x, y) / m.most, 1),
                    Tolerance())
            << x << "," << y;
      }
    Knobs none;
    for (float& a : none.amount) a = 0.0f;
    none.quality = quality;
    ASSERT_TRUE(RenderGradientBlur(nullptr, none, source, out));
    EXPECT_TRUE(SameBits(out, source));
  }
}

// Mode 1 writes the opaque grey r / largest; mode 2 moves the source half-way to red by it;
// neither inverts nor multiplies; other items render as Off.
TEST(GradientBlurRenderer, PreviewsShowTheRadiusField) {
  const PixWorld source = spotblurtest::SoftSource(kW, kH);
  const Image model = FromWorld(source);
  for (int compositing : {0, 1}) {
    Knobs k = Strong();
    k.compositing = compositing;
    const Model m = Prepare(k, kW, kH);
    PixWorld grey(kW, kH), mask(kW, kH);
    k.preview = 1;
    ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, grey));
    k.preview = 2;
    ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, mask));
    Image wantGrey(kW, kH), wantMask(kW, kH);
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const double v = RadiusAt(m, Coordinate(m, x, y)) / m.most;
        wantGrey.at(x, y) = {1.0, v, v, v};
        const Px& s = model.at(x, y);
        const Px red{1, 1, 0, 0};
        for (int c = 0; c < 4; ++c) wantMask.at(x, y)[c] = s[c] + (red[c] - s[c]) * 0.5 * v;
      }
    ExpectNear(grey, wantGrey, model, 1, false);
    // The integer builds mix by v / 2 in whole 1024ths: up to 1.25 / 1024 of the way, plus a level.
    ExpectNear(mask, wantMask, model, 1, false, kInteger ? 1.25 / 1024 + 1.5 / kWhite : 1e-4);
  }
  Knobs off = Strong();
  PixWorld plain(kW, kH), other(kW, kH);
  ASSERT_TRUE(RenderGradientBlur(nullptr, off, source, plain));
  for (int item : {3, 7, 255, -1}) {
    off.preview = item;
    other.Fill(other.Box(), Pix::Green);
    ASSERT_TRUE(RenderGradientBlur(nullptr, off, source, other));
    EXPECT_TRUE(SameBits(plain, other)) << item;
  }
}

// The float build's kept-alpha finish limits the premultiplied colour to the source alpha: a
// half-transparent white pixel beside opaque white stays at most white.
TEST(GradientBlurRenderer, KeptAlphaNeverBrightensPastWhite) {
  PixWorld source(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double a = x % 2 == 0 ? 1.0 : x % 4 == 1 ? 0.5 : 0.001;
      using C = BuildTraits::Channel;
      const C w = C(kWhite);
      source.Line(y).pixels[x] = Pix{C(kInteger ? std::max(1.0, std::round(a * kWhite)) : a), w, w, w};
    }
  Knobs k = Strong();
  for (int quality : {0, 2}) {
    k.quality = quality;
    PixWorld out(kW, kH);
    ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, out));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_LE(double(out.Line(y).pixels[x].red), kWhite) << x << "," << y;
  }
}

// Every point at one place along the gradient: a span of 0 leaves the fold alone instead of
// making every coordinate NaN; NaN or infinite points give radius 0, so the source comes back.
TEST(GradientBlurRenderer, EmptySpansAndNonNumbersAreDefined) {
  const PixWorld source = spotblurtest::SoftSource(kW, kH);
  for (int cycle : {1, 2}) {
    Knobs k = Strong();
    k.cycle = cycle, k.phase = 45.0f, k.quality = 0;
    for (int n = 0; n < 4; ++n) k.x[n] = 0.5f;
    ExpectModel(k, source);
    PixWorld out(kW, kH);
    ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, out));
    EXPECT_FALSE(SameBits(out, source)) << "the pixels beyond the point blur by the fourth radius";
  }
  for (float bad : {kNaN, kInf, -kInf}) {
    Knobs k = Strong();
    k.quality = 0;
    k.x[0] = bad;
    PixWorld out(kW, kH);
    ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, out));
    EXPECT_TRUE(AllFinite(out));
    if (std::isnan(bad)) EXPECT_TRUE(SameBits(out, source));
  }
}

// Tables beyond 4 GiB end the render with the out-of-memory code before anything is allocated.
TEST(GradientBlurRenderer, HugeTablesEndWithOutOfMemory) {
  const PixWorld source(3840, 2160);
  PixWorld out(3840, 2160);
  Knobs k;
  k.scale = 1000.0f, k.amount[0] = 200.0f, k.quality = 2;
  try {
    RenderGradientBlur(nullptr, k, source, out);
    ADD_FAILURE() << "rendered";
  } catch (int32_t code) {
    EXPECT_EQ(code, 4);
  }
}

// The tables and the bands split over the workers without changing a bit, in every quality.
TEST(GradientBlurRenderer, WorkerCountChangesNothing) {
  const PixWorld source = spotblurtest::SoftSource(203, 117);
  for (int quality : {0, 1, 2})
    for (int compositing : {0, 3, 4}) {
      SCOPED_TRACE(testing::Message() << "quality " << quality << " compositing " << compositing);
      Knobs k = Strong();
      k.quality = quality, k.compositing = compositing, k.geometry = compositing == 3, k.cycle = quality;
      multipasstest::TapHost host;
      PixWorld one(203, 117), many(203, 117);
      MPSetProcessorsForTesting(1);
      ASSERT_TRUE(RenderGradientBlur(&host, k, source, one));
      MPSetProcessorsForTesting(16);
      ASSERT_TRUE(RenderGradientBlur(&host, k, source, many));
      MPSetProcessorsForTesting(0);
      EXPECT_TRUE(SameBits(one, many));
    }
}

TEST(GradientBlurRenderer, StopEndsTheRender) {
  const PixWorld source = spotblurtest::SoftSource(kW, kH);
  multipasstest::TapHost host;
  host.stopFrom = 0;
  for (int quality : {0, 1, 2}) {
    Knobs k = Strong();
    k.quality = quality;
    PixWorld out(kW, kH);
    EXPECT_FALSE(RenderGradientBlur(&host, k, source, out)) << quality;
  }
}

// Damaged numbers and items, tiny and empty images: defined, finite results.
TEST(GradientBlurRenderer, DamagedValuesGiveDefinedResults) {
  const PixWorld source = spotblurtest::SoftSource(kW, kH);
  const float bad[] = {kNaN, kInf, -kInf, 1e30f, -1e30f};
  for (float v : bad)
    for (int field = 0; field < 8; ++field) {
      SCOPED_TRACE(testing::Message() << v << " field " << field);
      Knobs k = Strong();
      k.quality = field % 3, k.cycle = field % 3, k.geometry = field % 2, k.compositing = field % 6;
      float* fields[8] = {&k.x[1], &k.y[3], &k.amount[0], &k.scale, &k.phase, &k.stretch, &k.ease, &k.offsetX};
      *fields[field] = v;
      PixWorld out(kW, kH);
      ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, out));
      EXPECT_TRUE(AllFinite(out));
    }
  for (int item = 0; item < 256; item += 5)
    for (int field = 0; field < 6; ++field) {
      Knobs k = Strong();
      int32_t* items[6] = {&k.quality, &k.compositing, &k.preview, &k.geometry, &k.cycle, &k.layerEdge};
      *items[field] = item;
      PixWorld out(kW, kH);
      ASSERT_TRUE(RenderGradientBlur(nullptr, k, source, out)) << item << " field " << field;
      EXPECT_TRUE(AllFinite(out));
    }
  for (int quality : {0, 1, 2})
    for (int compositing : {0, 2, 5})
      for (int preview : {0, 1, 2}) {
        Knobs k = Strong();
        k.quality = quality, k.compositing = compositing, k.preview = preview;
        const PixWorld one = spotblurtest::SoftSource(1, 1);
        PixWorld out(1, 1);
        ASSERT_TRUE(RenderGradientBlur(nullptr, k, one, out));
        EXPECT_TRUE(AllFinite(out));
        const PixWorld none;
        PixWorld empty;
        ASSERT_TRUE(RenderGradientBlur(nullptr, k, none, empty));
      }
}

}  // namespace gradientblurtest

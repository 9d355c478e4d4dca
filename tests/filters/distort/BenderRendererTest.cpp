// The bender's renderer on a bare key frame: every style against its mapping in double
// precision at both qualities and in three layouts, the pinned displacements of the default
// line, the rows beyond B, the copy rules (no bend, A on B, a style no popup offers) and the
// chooser's weight, which scales t rather than the displacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "BenderReference.h"
#include "DistortReference.h"
#include "filters/distort/bender/BenderRenderer.h"

namespace {

using namespace distorttest;
using BenderFilterNS::BenderParams;
using BenderFilterNS::BenderRenderer;

constexpr long kW = 64, kH = 48;

const char* const kStyleNames[kBenderStyles] = {"Bend",        "Curvy",   "Triangle", "Smooth Shift", "Sharp Shift",
                                                "Pointed",     "Cupped",  "Sinuous",  "Zig Zag",      "Oscillator"};

// `field` is the host's field factor: 0.5 renders one field, every other row of the layer.
PixWorld RenderBender(TapHost& host, const PixWorld& source, const BenderSettings& s, const Layout& layout,
                      ChannelProcessMap* map = nullptr, BenderParams* kept = nullptr, float field = 1.0f) {
  layout.SetUp(host);
  KeyFrame key(&host);
  Apply(key, s);
  BenderParams params;
  params.SetView(1.0f / float(layout.down), 1.0f / float(layout.down), layout.aspect, field);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  BenderRenderer renderer(&host, key, source, dest, params, map);
  renderer.Render();
  if (kept != nullptr) *kept = params;
  return dest;
}

PixWorld RenderSquare(TapHost& host, const PixWorld& source, const BenderSettings& s, ChannelProcessMap* map = nullptr) {
  return RenderBender(host, source, s, LayoutsOf(kW, kH)[0], map);
}

BenderView ViewOf(const Layout& layout) { return {1.0 / layout.scaleX, 1.0 / layout.scaleY}; }

// At best quality a box on the source's border is left undecided when it is narrower than a
// pixel (the reference widens it to one, the resampler takes it as it is) or when an edge
// lies on the border, where the single-precision centre may put it a 256th either side.
Mapping BenderMapping(const BenderSettings& s, const Layout& layout, bool high,
                      const std::function<double(long, long)>& weight = nullptr) {
  return [=](long x, long y) {
    Mapped m = BenderMap(s, layout.w, layout.h, ViewOf(layout), high, x, y, weight);
    if (!high || m.kind != Mapped::kSample) return m;
    const double hw = std::clamp(m.hw, 0.5, 8.0), hh = std::clamp(m.hh, 0.5, 8.0);
    const double edges[4] = {m.x + 0.5 - hw, m.y + 0.5 - hh, double(layout.w) - (m.x + 0.5 + hw),
                             double(layout.h) - (m.y + 0.5 + hh)};
    const bool narrow = m.hw < 0.5 || m.hh < 0.5;
    for (double e : edges) m.undecided = m.undecided || std::fabs(e) < 1e-3 || (narrow && e < 0.0);
    return m;
  };
}

// Gradients half as steep as SmoothOpaque's: at half resolution the boxes are narrower than
// a pixel, and the resampler widens them with edges placed to a 256th, which on the steeper
// picture moves a sample by about the tolerance.
PixWorld Gentle(long w, long h) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) {
    const double u = double(x) / double(2 * w), v = double(y) / double(2 * h);
    return Px{1.0, 0.3 + 0.4 * u, 0.2 + 0.5 * v, 0.5 + 0.2 * std::sin(2.0 * u + 1.5 * v)};
  });
}

Px At(const PixWorld& world, long x, long y) {
  const Pix& p = world.Line(int(y)).pixels[x];
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

struct Shape {
  const char* name;
  BenderSettings s;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  for (int style = 0; style < kBenderStyles; ++style) {
    const std::string name = kStyleNames[style];
    shapes.push_back({kStyleNames[style], {.bend = 100, .style = style}});
    shapes.push_back({kStyleNames[style], {.ax = 0.2, .ay = 0.3, .bx = 0.8, .by = 0.6, .bend = -70, .style = style}});
    shapes.push_back({kStyleNames[style], {.ax = 0.9, .ay = 0.2, .bx = 0.3, .by = 0.7, .bend = 160, .style = style,
                                           .absolute = true}});
  }
  return shapes;
}

TEST(BenderRenderer, EveryStyleMatchesItsMappingAtBothQualitiesInEachLayout) {
  for (const Layout& layout : LayoutsOf(kW, kH))
    for (const Shape& c : Shapes()) {
      const std::string what = std::string(c.name) + ", bend " + std::to_string(c.s.bend) + ", " + layout.name;
      TapHost host;
      host.quality = 0;
      const PixWorld checkered = Checkered(layout.w, layout.h);
      ExpectMatchesMapping(RenderBender(host, checkered, c.s, layout), multipasstest::Read(checkered),
                           BenderMapping(c.s, layout, false), false, 0.0, what + ", normal");
      host.quality = 2;
      const PixWorld smooth = Gentle(layout.w, layout.h);
      ExpectMatchesMapping(RenderBender(host, smooth, c.s, layout), multipasstest::Read(smooth),
                           BenderMapping(c.s, layout, true), true, kAreaTolerance, what + ", best");
    }
}

// A field holds every other row: the bend keeps its size in layer rows.
TEST(BenderRenderer, AFieldKeepsTheBendsSizeInLayerRows) {
  const Layout field{"one field", kW, kH / 2, 1.0f, 1, 1.0, 0.5};
  for (int style : {0, 3, 7})
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      const BenderSettings s{.ax = 0.3, .ay = 0.8, .bx = 0.6, .by = 0.2, .bend = 90, .style = style};
      const PixWorld source = quality == 0 ? Checkered(field.w, field.h) : Gentle(field.w, field.h);
      ExpectMatchesMapping(RenderBender(host, source, s, field, nullptr, nullptr, 0.5f), multipasstest::Read(source),
                           BenderMapping(s, field, quality == 2), quality == 2, kAreaTolerance,
                           std::string(kStyleNames[style]) + ", one field, quality " + std::to_string(quality));
    }
}

// The default line runs up the middle from A (32, 36) to B (32, 12): 24 pixels long.
TEST(BenderRenderer, TheDefaultLineBendsTheRowsAboveA) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  const PixWorld bent = RenderSquare(host, source, {.bend = 100});
  // At B the shape is 1: half the line's length, 12 pixels, across it.
  EXPECT_EQ(At(bent, 44, 12), At(source, 32, 12));
  for (long y = 36; y < kH; ++y)
    for (long x = 0; x < kW; ++x) ASSERT_EQ(At(bent, x, y), At(source, x, y)) << x << ", " << y;
  // With "Absolute Value" the amplitude is half of half the diagonal (40): 20 pixels.
  const PixWorld absolute = RenderSquare(host, source, {.bend = 100, .absolute = true});
  EXPECT_EQ(At(absolute, 44, 12), At(source, 24, 12));
  // A negative bend moves the other way.
  const PixWorld negative = RenderSquare(host, source, {.bend = -100});
  EXPECT_EQ(At(negative, 20, 12), At(source, 32, 12));
}

TEST(BenderRenderer, BoundedShapesLeaveTheRowsBeyondBAndShiftsMoveThemWhole) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  for (int style = 1; style < kBenderStyles; ++style) {
    if (style == 9) continue;  // "Oscillator" keeps swinging
    const bool shift = style == 3 || style == 4;
    const PixWorld bent = RenderSquare(host, source, {.bend = 100, .style = style});
    for (long y = 0; y < 12; ++y)
      for (long x = 0; x < kW; ++x) {
        const Px want = !shift ? At(source, x, y) : x >= 12 ? At(source, x - 12, y) : Px{};
        ASSERT_EQ(At(bent, x, y), want) << kStyleNames[style] << " (" << x << ", " << y << ")";
      }
  }
}

TEST(BenderRenderer, NoBendALineOfNoLengthOrAStyleNoPopupOffersCopiesTheSource) {
  const BenderSettings cases[] = {
      {.bend = 0, .style = 6},
      {.bend = 0.19},  // x 0.005 is below 0.001
      {.ax = 0.4, .ay = 0.4, .bx = 0.4, .by = 0.4, .bend = 100},
      {.bend = 100, .style = 12},
      {.bend = 100, .style = 255},
      {.bend = 100, .style = -1},
      {.bend = std::numeric_limits<double>::quiet_NaN()},
  };
  for (int quality : {0, 2})
    for (const BenderSettings& s : cases) {
      TapHost host;
      host.quality = quality;
      const PixWorld source = Checkered(kW, kH);
      EXPECT_TRUE(SameImages(RenderSquare(host, source, s), source))
          << "style " << s.style << ", bend " << s.bend << ", quality " << quality;
    }
}

TEST(BenderRenderer, TheRecordHoldsTheLineAndItsSpread) {
  TapHost host;
  const PixWorld source = SmoothOpaque(kW, kH);
  BenderParams p;
  RenderBender(host, source, {.bend = 100}, LayoutsOf(kW, kH)[0], nullptr, &p);
  EXPECT_FALSE(p.mNoEffect);
  EXPECT_TRUE(p.mHighQuality);
  EXPECT_FLOAT_EQ(p.mLength, 24.0f);
  EXPECT_FLOAT_EQ(p.mBend, 0.5f);
  EXPECT_FLOAT_EQ(p.mAmplitude, 12.0f);
  EXPECT_FLOAT_EQ(p.mShiftX, -12.0f);
  EXPECT_FLOAT_EQ(p.mShiftY, 0.0f);
  EXPECT_FLOAT_EQ(p.mAlongY, -1.0f / 24.0f);
  EXPECT_FLOAT_EQ(p.mSpreadX, 0.5f * 1.41f);
  EXPECT_FLOAT_EQ(p.mSpreadY, 0.0f);
  // Half the diagonal over the length widens the spread with "Absolute Value".
  RenderBender(host, source, {.bend = 100, .absolute = true}, LayoutsOf(kW, kH)[0], nullptr, &p);
  EXPECT_FLOAT_EQ(p.mAmplitude, 20.0f);
  EXPECT_FLOAT_EQ(p.mSpreadX, 0.5f * 1.41f * 40.0f / 24.0f);
}

TEST(BenderRenderer, TheChoosersWeightScalesTheProjection) {
  const auto half = [](long, long) { return 0.5; };
  const auto leftHalf = [](long x, long) { return x < kW / 2 ? 0.0 : 1.0; };
  const Layout square = LayoutsOf(kW, kH)[0];
  for (int quality : {0, 2})
    for (int style : {0, 1, 6, 9})
      for (const auto& weight : {std::function<double(long, long)>(half), std::function<double(long, long)>(leftHalf)}) {
        TapHost host;
        host.quality = quality;
        const BenderSettings s{.bend = 80, .style = style};
        const PixWorld source = quality == 0 ? Checkered(kW, kH) : SmoothOpaque(kW, kH);
        auto map = MakeWeightMap(kW, kH, weight);
        ExpectMatchesMapping(RenderSquare(host, source, s, map.get()), multipasstest::Read(source),
                             BenderMapping(s, square, quality == 2, weight), quality == 2, kAreaTolerance,
                             std::string(kStyleNames[style]) + " weighted, quality " + std::to_string(quality));
      }
  // Weight 0.5 halves t: row 12 (t = 1) shows what row 24 (t = 0.5) shows unweighted, which
  // in "Bend" is a quarter of the amplitude, 3 pixels.
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  auto map = MakeWeightMap(kW, kH, half);
  const PixWorld weighted = RenderSquare(host, source, {.bend = 100}, map.get());
  EXPECT_EQ(At(weighted, 35, 12), At(source, 32, 12));
}

TEST(BenderRenderer, OnePixelAndEmptyImagesRender) {
  for (int quality : {0, 2})
    for (auto [w, h] : {std::pair{1L, 1L}, std::pair{1L, 7L}, std::pair{7L, 1L}, std::pair{0L, 0L}}) {
      TapHost host;
      host.quality = quality;
      const PixWorld source = w > 0 ? Checkered(w, h) : PixWorld();
      PixWorld dest = w > 0 ? PixWorld(int(w), int(h)) : PixWorld();
      KeyFrame key(&host);
      Apply(key, BenderSettings{.ax = 0.0, .ay = 1.0, .bx = 1.0, .by = 0.0, .bend = 250, .style = 9});
      BenderParams params;
      BenderRenderer renderer(&host, key, source, dest, params, nullptr);
      renderer.Render();
    }
}

}  // namespace

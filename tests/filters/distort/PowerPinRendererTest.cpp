// The corner pin renderer against its mapping worked out in double precision and against the
// homography of the source rectangle onto the pins; the moved corner, mirrored pins, the edge
// fade, "Unstretch", offsets, the chooser weight, degenerate pins and bad key frames; and its
// use on a bare key frame without a chooser map, as the pin wipe builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DistortReference.h"
#include "PowerPinReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/powerpin/PowerPinRenderer.h"

namespace {

using namespace distorttest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

PixWorld RenderPin(TapHost& host, const PixWorld& source, const PinSettings& s, ChannelProcessMap* map = nullptr,
                   long width = -1, long height = -1) {
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(int(width < 0 ? source.GetWidth() : width), int(height < 0 ? source.GetHeight() : height));
  PowerPinRenderer renderer(&host, key, source, dest, map, int32_t(s.offsetX), int32_t(s.offsetY));
  renderer.Render();
  return dest;
}

Mapping PinMapping(const PinSettings& s, long w, long h, bool withMap = false,
                   const std::function<double(long, long)>& weight = nullptr) {
  return [=](long x, long y) { return PinMap(s, w, h, x, y, withMap, weight); };
}

// At best quality: the brute-force average widens boxes narrower than a pixel, the resampler
// does not, so those pixels (a magnified part of the picture) are left to the nearest check.
Mapping BestPinMapping(const PinSettings& s, long w, long h) {
  return [=](long x, long y) {
    Mapped m = PinMap(s, w, h, x, y);
    if (m.kind == Mapped::kSample && (m.hw < 0.5 || m.hh < 0.5)) m.undecided = true;
    return m;
  };
}

const std::array<double, 8> kTrapezoid{0.25, 0, 0.75, 0, 0, 1, 1, 1};
const std::array<double, 8> kSkewed{0.1, 0.2, 0.8, 0.05, 0.3, 0.9, 0.95, 0.7};
const std::array<double, 8> kInset{0.25, 0.25, 0.75, 0.25, 0.25, 0.75, 0.75, 0.75};

struct PinCase {
  const char* name;
  long w, h;
  PinSettings s;
};

const PinCase kCases[] = {
    {"odd size inset", 63, 47, {.pins = kInset}},
    {"trapezoid", 64, 48, {.pins = kTrapezoid}},
    {"skewed perspective 0", 64, 48, {.pins = {0.1, 0.2, 0.8, 0.05, 0.3, 0.9, 0.95, 0.7}, .perspective = 0}},
    {"trapezoid perspective 0.5", 64, 48, {.pins = kTrapezoid, .perspective = 0.5}},
    {"inset", 64, 48, {.pins = kInset}},
    {"skewed", 64, 48, {.pins = {0.1, 0.2, 0.8, 0.05, 0.3, 0.9, 0.95, 0.7}, .perspective = 0.7}},
    {"bottom right inside", 64, 48, {.pins = {0, 0, 1, 0, 0, 1, 0.3, 0.3}}},
    {"top left inside", 64, 48, {.pins = {0.7, 0.6, 1, 0, 0, 1, 1, 1}}},
    {"undistort 50", 64, 48, {.pins = kTrapezoid, .undistort = 50}},
    {"undistort 100", 64, 48, {.pins = kTrapezoid, .undistort = 100}},
    {"undistort -200", 64, 48, {.pins = kInset, .undistort = -200}},
    {"resize output ignores undistort", 64, 48, {.pins = kInset, .undistort = 60, .resizeOutput = true}},
    {"offsets", 64, 48, {.pins = {0.25, 0.25, 0.75, 0.25, 0.2, 0.75, 0.8, 0.75}, .offsetX = 14, .offsetY = 10}},
    {"unstretch skewed", 64, 48, {.pins = {0.1, 0.2, 0.8, 0.05, 0.3, 0.9, 0.95, 0.7}, .unstretch = true}},
    {"unstretch skewed undistort 30", 64, 48, {.pins = {0.1, 0.2, 0.8, 0.05, 0.3, 0.9, 0.95, 0.7}, .undistort = 30, .unstretch = true}},
};

TEST(PowerPinRenderer, MatchesItsMappingAtBothQualities) {
  for (const PinCase& c : kCases) {
    TapHost host;
    host.quality = 0;
    const PixWorld checkered = Checkered(c.w, c.h);
    ExpectMatchesMapping(RenderPin(host, checkered, c.s), multipasstest::Read(checkered), PinMapping(c.s, c.w, c.h),
                         false, 0.0, std::string(c.name) + ", nearest");
    host.quality = 2;
    const PixWorld smooth = SmoothOpaque(c.w, c.h);
    // A box across a corner of the source has two edges on the resampler's 1/256 grid.
    ExpectMatchesMapping(RenderPin(host, smooth, c.s), multipasstest::Read(smooth), BestPinMapping(c.s, c.w, c.h), true,
                         kAreaTolerance + kWhite / 256.0, std::string(c.name) + ", best");
  }
}

// With "Perspective" 1 the pin mode is the inverse of the homography of the source rectangle
// onto the pins wherever the diagonals meet on whole pixels.
TEST(PowerPinRenderer, PerspectiveOneIsTheHomography) {
  TapHost host;
  KeyFrame key(&host);
  const PinSettings s{.pins = kTrapezoid};
  Apply(key, s);
  const PixWorld source = Checkered(64, 48);
  PixWorld dest(64, 48);
  PowerPinRenderer renderer(&host, key, source, dest, nullptr, 0, 0);
  const Homography toSource = Homography::Of(PinPositions(s, 64, 48), {Pt{0, 0}, Pt{64, 0}, Pt{0, 48}, Pt{64, 48}});
  const PinGeometry g = PinMode(s, 64, 48);
  for (long y = 0; y < 48; ++y)
    for (long x = 0; x < 64; ++x) {
      if (std::max({g.top.D(x, y), g.right.D(x, y), g.bottom.D(x, y), g.left.D(x, y)}) > 0) continue;
      float xs = 0, ys = 0;
      ASSERT_TRUE(renderer.MapPinned(float(x), float(y), xs, ys));
      const Pt want = toSource.Apply({double(x), double(y)});
      EXPECT_NEAR(xs, want.x, 1e-4) << x << ", " << y;
      EXPECT_NEAR(ys, want.y, 1e-4) << x << ", " << y;
    }
  float xs = 0, ys = 0;
  renderer.MapPinned(32, 16, xs, ys);
  EXPECT_NEAR(xs, 32.0, 1e-4);
  EXPECT_NEAR(ys, 24.0, 1e-4);
  renderer.MapPinned(20, 10, xs, ys);
  EXPECT_NEAR(xs, 12.138, 1e-3);
  EXPECT_NEAR(ys, 16.552, 1e-3);

  host.quality = 0;
  const PixWorld out = RenderPin(host, source, s);
  EXPECT_TRUE(SamePixel(out.Line(10).pixels[20], source.Line(16).pixels[12]));

  KeyFrame flat(&host);
  Apply(flat, PinSettings{.pins = kTrapezoid, .perspective = 0});
  PowerPinRenderer centroid(&host, flat, source, dest, nullptr, 0, 0);
  centroid.MapPinned(32, 24, xs, ys);
  EXPECT_NEAR(xs, 32.0, 1e-4);
  EXPECT_NEAR(ys, 24.0, 1e-4);
}

// The default pins and "Unstretch" at its defaults show the source; "Unstretch" at 100 %
// copies it whatever the pins.
TEST(PowerPinRenderer, DefaultsReproduceTheSource) {
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld source = Checkered(64, 48);
    EXPECT_TRUE(SameImages(RenderPin(host, source, {}), source)) << quality;
    EXPECT_TRUE(SameImages(RenderPin(host, source, {.unstretch = true}), source)) << quality;
    EXPECT_TRUE(SameImages(RenderPin(host, source, {.pins = kTrapezoid, .undistort = 100, .unstretch = true}), source))
        << quality;
  }
}

// The centre is truncated to whole pixels: on an odd-sized layer the default pins shift the
// picture by a fraction of a pixel (centre (31, 23) of 63 x 47, so column 62 samples 62.03).
TEST(PowerPinRenderer, OddSizeShiftsByTheTruncatedCentre) {
  TapHost host;
  KeyFrame key(&host);
  Apply(key, PinSettings{});
  const PixWorld source = Checkered(63, 47);
  PixWorld dest(63, 47);
  PowerPinRenderer renderer(&host, key, source, dest, nullptr, 0, 0);
  float xs = 0, ys = 0;
  ASSERT_TRUE(renderer.MapPinned(62, 46, xs, ys));
  EXPECT_NEAR(xs, 62.0 + 2.0 / 65.0, 1e-4);
  EXPECT_NEAR(ys, 46.0 + 2.0 / 49.0, 1e-4);
  EXPECT_NEAR(xs, PinMap({}, 63, 47, 62, 46).x, 1e-4);
  ASSERT_TRUE(renderer.MapPinned(31, 23, xs, ys));
  EXPECT_NEAR(xs, 31.5, 1e-4);
  EXPECT_NEAR(ys, 23.5, 1e-4);
}

// A pin inside the triangle of the other three goes about one pixel beyond their line: the
// right and bottom lines now meet there.
TEST(PowerPinRenderer, WronglyTurnedCornerMovesBeyondItsNeighbours) {
  TapHost host;
  KeyFrame key(&host);
  Apply(key, PinSettings{.pins = {0, 0, 1, 0, 0, 1, 0.3, 0.3}});
  const PixWorld source = Checkered(64, 48);
  PixWorld dest(64, 48);
  PowerPinRenderer renderer(&host, key, source, dest, nullptr, 0, 0);
  const PinEdgeLine& r = renderer.mEdgeLine[PowerPinRenderer::kRight];
  const PinEdgeLine& b = renderer.mEdgeLine[PowerPinRenderer::kBottom];
  const double det = double(r.a) * b.b - double(r.b) * b.a;
  const double x = (double(r.b) * b.c - double(b.b) * r.c) / det, y = (double(b.a) * r.c - double(r.a) * b.c) / det;
  // Signed distance from the line Top Right (64, 0) to Bottom Left (0, 48); the pin at
  // (19.2, 14.4) was 19.2 on the near side.
  const double beyond = (48.0 * (x - 64.0) + 64.0 * y) / 80.0;
  EXPECT_GT(beyond, 0.5);
  EXPECT_LT(beyond, 2.0);
  for (const PinEdgeLine& line : renderer.mEdgeLine) EXPECT_EQ(line.f, 0);
}

// Left and right pins swapped mirror the picture: column x shows source column 64 - x.
TEST(PowerPinRenderer, SwappedPinsMirror) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(64, 48);
  const PixWorld out = RenderPin(host, source, {.pins = {1, 0, 0, 0, 1, 1, 0, 1}});
  for (int y = 0; y < 48; y += 7)
    for (int x = 1; x < 64; ++x) EXPECT_TRUE(SamePixel(out.Line(y).pixels[x], source.Line(y).pixels[64 - x])) << x;
}

// Pixels beyond 1.5 pixels outside stay transparent even at "Undistort" 100 % and weight 0;
// at best quality only the top and left edges fade.
TEST(PowerPinRenderer, OutsideAndEdges) {
  for (double weight : {0.0, 1.0}) {
    TapHost host;
    host.quality = 0;
    const PixWorld source = Checkered(64, 48);
    auto map = MakeWeightMap(64, 48, [weight](long, long) { return weight; });
    const PixWorld out = RenderPin(host, source, {.pins = kInset, .undistort = 100}, map.get());
    EXPECT_TRUE(SamePixel(out.Line(5).pixels[5], Pix::Transparent));
    EXPECT_TRUE(SamePixel(out.Line(24).pixels[32], source.Line(24).pixels[32])) << weight;
  }
  // Twice the layer's size, one pixel up and left: layer column -1 lies one pixel outside the
  // left edge and column 127 one inside the right, and both boxes cover half a source pixel.
  TapHost host;
  const PinSettings twice{.pins = {0, 0, 2, 0, 0, 2, 2, 2}, .offsetX = -1, .offsetY = -1};
  const PixWorld out = RenderPin(host, SmoothOpaque(64, 48), twice, nullptr, 130, 98);
  const double faded = double(out.Line(20).pixels[0].alpha), kept = double(out.Line(20).pixels[128].alpha);
  const double top = double(out.Line(0).pixels[30].alpha), bottom = double(out.Line(96).pixels[30].alpha);
  EXPECT_GT(kept, 0.0);
  EXPECT_NEAR(faded, kInteger ? std::floor(kept * 0.3333) : kept * 0.3333, kInteger ? 1.0 : 1e-4);
  EXPECT_NEAR(top, kInteger ? std::floor(bottom * 0.3333) : bottom * 0.3333, kInteger ? 1.0 : 1e-4);
}

// "Resize Output" with "Unstretch" off: the chooser has no effect.
TEST(PowerPinRenderer, ResizeOutputIgnoresTheChooser) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(64, 48);
  auto map = MakeWeightMap(64, 48, [](long x, long) { return double(x % 3) / 2.0; });
  const PinSettings s{.pins = kInset, .undistort = 40, .resizeOutput = true};
  EXPECT_TRUE(SameImages(RenderPin(host, source, s, map.get()), RenderPin(host, source, {.pins = kInset})));
}

// An enlarged output: "Top Left" at (-0.25, 0) widens the output to 80 columns with the layer's
// origin at column 16, so destination (0, 0) is layer position (-16, 0).
TEST(PowerPinRenderer, EnlargedOutputThroughOffsets) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(64, 48);
  const PinSettings s{.pins = {-0.25, 0, 1, 0, 0, 1, 1, 1}, .resizeOutput = true, .offsetX = -16};
  const PixWorld out = RenderPin(host, source, s, nullptr, 80, 48);
  EXPECT_TRUE(SamePixel(out.Line(12).pixels[8], source.Line(10).pixels[3]));
  ExpectMatchesMapping(out, multipasstest::Read(source), PinMapping(s, 64, 48), false, 0.0, "enlarged output");
}

TEST(PowerPinRenderer, ChooserWeight) {
  for (bool unstretch : {false, true})
    for (double weight : {0.0, 0.5, 1.0}) {
      TapHost host;
      host.quality = 0;
      const PixWorld source = Checkered(64, 48);
      const PinSettings s{.pins = kSkewed, .undistort = 20, .unstretch = unstretch};
      auto wf = [weight](long x, long) { return x < 32 ? weight : 1.0; };
      auto map = MakeWeightMap(64, 48, wf);
      ExpectMatchesMapping(RenderPin(host, source, s, map.get()), multipasstest::Read(source),
                           PinMapping(s, 64, 48, true, wf), false, 0.0,
                           "weight " + std::to_string(weight) + (unstretch ? " unstretch" : ""));
    }
}

// The pin wipe's use: its own key frame, no chooser map, offsets 0; "Undistort" read again.
TEST(PowerPinRenderer, BareKeyFrameWithoutMap) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(64, 48);
  KeyFrame key(&host);
  for (uint32_t i = 0; i < 8; ++i) SetFloat(key, kPinTopLeftID + i, float(kTrapezoid[i]));
  SetFloat(key, kPinPerspectiveID, 0.5f);
  PixWorld dest(64, 48);
  PowerPinRenderer renderer(&host, key, source, dest, nullptr, 0, 0);
  EXPECT_FALSE(renderer.mActive);
  EXPECT_FALSE(renderer.mApplyUndistort);
  renderer.Render();
  ExpectMatchesMapping(dest, multipasstest::Read(source),
                       PinMapping({.pins = kTrapezoid, .perspective = 0.5}, 64, 48), false, 0.0, "bare key frame");
}

// Parallel diagonals take the centroid; a centre on an edge line, or a collapsed edge, leaves
// that pair of lines unscaled: the coefficients stay numbers and the pixels defined.
TEST(PowerPinRenderer, DegeneratePinsKeepFiniteLines) {
  const std::array<double, 8> cases[] = {
      {0, 0, 0.5, 0.5, 0.75, 0.75, 1, 1},     // all on one line, parallel diagonals
      {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},  // all on one point
      {0, 0, 1, 0.5, 0, 1, 1, 0.5},           // right edge collapsed
      {0, 0, 1, 0, 0, 0, 1, 1},               // left edge collapsed
  };
  for (const auto& pins : cases)
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      KeyFrame key(&host);
      Apply(key, PinSettings{.pins = pins});
      const PixWorld source = SmoothOpaque(64, 48);
      PixWorld dest(64, 48);
      PowerPinRenderer renderer(&host, key, source, dest, nullptr, 0, 0);
      for (const PinEdgeLine& line : renderer.mEdgeLine) {
        EXPECT_TRUE(std::isfinite(line.a) && std::isfinite(line.b) && std::isfinite(line.c)) << pins[2];
      }
      EXPECT_TRUE(std::isfinite(renderer.mLeftRightSum[0]) && std::isfinite(renderer.mTopBottomSum[1]));
      renderer.Render();
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
          const Pix& p = dest.Line(y).pixels[x];
          const double a = double(p.alpha);
          ASSERT_TRUE(a >= 0.0 && a <= kWhite) << x << ", " << y;
        }
    }
}

// Diagonals from (0, 0) to (32, 24) and from (32, 0) to (64, 24) never meet: the centre is
// the centroid (32, 12) at any perspective; crossing ones meet where they cross.
TEST(PowerPinRenderer, ParallelDiagonalsTakeTheCentroid) {
  for (float perspective : {1.0f, 0.5f, 0.0f}) {
    const PinPoint c = PinCentre({0, 0}, {32, 0}, {64, 24}, {32, 24}, perspective);
    EXPECT_EQ(c.x, 32.0) << perspective;
    EXPECT_EQ(c.y, 12.0) << perspective;
  }
  const PinPoint crossing = PinCentre({0, 0}, {64, 0}, {0, 48}, {64, 48}, 1.0f);
  EXPECT_EQ(crossing.x, 32.0);
  EXPECT_EQ(crossing.y, 24.0);
}

TEST(PowerPinRenderer, BadKeyFramesAndTinyImages) {
  const PinSettings bad[] = {
      {.pins = {kNaN, 0, 1, 0, 0, 1, 1, kNaN}},
      {.pins = {-1e30, 0, 1e30, 0, 0, 1e30, 1, 1}, .perspective = 1e30},
      {.pins = kTrapezoid, .perspective = kNaN, .undistort = kNaN},
      {.pins = kTrapezoid, .perspective = -5, .undistort = 1000},
      {.pins = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}, .unstretch = true},
      {.pins = kTrapezoid, .undistort = -1000, .unstretch = true, .offsetX = 2147483647, .offsetY = -2147483647},
  };
  for (const PinSettings& s : bad)
    for (int quality : {0, 2})
      for (long size : {0L, 1L, 37L}) {
        TapHost host;
        host.quality = quality;
        const PixWorld out = RenderPin(host, SmoothOpaque(size, size), s);
        for (int y = 0; y < int(out.GetHeight()); ++y)
          for (int x = 0; x < int(out.GetWidth()); ++x) {
            const double a = double(out.Line(y).pixels[x].alpha);
            ASSERT_TRUE(a >= 0.0 && a <= kWhite);
          }
      }
}

TEST(PowerPinRenderer, OneAndSixteenWorkersGiveTheSamePixels) {
  constexpr long kW = 203, kH = 157;
  auto render = [&](unsigned workers, int quality, const PinSettings& s) {
    MPSetProcessorsForTesting(workers);
    TapHost host;
    host.quality = quality;
    auto map = MakeWeightMap(kW, kH, [](long x, long y) { return double((x + 2 * y) % 9) / 8.0; });
    PixWorld out = RenderPin(host, SmoothOpaque(kW, kH), s, map.get());
    MPSetProcessorsForTesting(0);
    return out;
  };
  for (const PinSettings& s : {PinSettings{.pins = kTrapezoid, .undistort = 10},
                               PinSettings{.pins = kInset, .undistort = 10, .unstretch = true}})
    for (int quality : {0, 2}) {
      const PixWorld one = render(1, quality, s);
      EXPECT_TRUE(SameImages(one, render(16, quality, s))) << quality;
      EXPECT_FALSE(SameImages(one, SmoothOpaque(kW, kH)));
    }
}

}  // namespace

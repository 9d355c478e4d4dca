// The smear renderer: its stroke from the key frame, its pixels against the mapping worked out
// in double precision at both qualities and in the three layouts, the head and the stroke's
// ends, its box half-sizes, the copies (no travel, no width, "Undistort" 100 %), the chooser's
// weight, one against sixteen workers, and damaged key frames and tiny images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "DistortReference.h"
#include "SmearReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/smear/SmearRenderer.h"

namespace {

using namespace distorttest;

constexpr long kW = 64, kH = 48;

// The stroke of the reference figures: From (32, 24), To (48, 12), R = 8, the head on To.
const SmearSettings kStroke{.completion = 1.0};

PixWorld RenderSmear(TapHost& host, const PixWorld& source, const SmearSettings& s, ChannelProcessMap* map = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  return RenderWith<SmearRenderer>(host, key, source, map);
}

Mapping SmearMapping(const SmearSettings& s, long w, long h, double fx = 1.0, double fy = 1.0,
                     const std::function<double(long, long)>& weight = nullptr) {
  const SmearStroke k = SmearStrokeOf(s, w, h, fx, fy);
  return [=](long x, long y) {
    Mapped m = SmearMap(s, k, x, y, weight);
    // A box over a corner of the source: the resampler's 1/256-pixel edges move the covered
    // share on both axes, beyond what the comparison allows for one.
    const double left = m.x + 0.5 - m.hw, right = m.x + 0.5 + m.hw, top = m.y + 0.5 - m.hh, bottom = m.y + 0.5 + m.hh;
    const bool acrossX = (left < 0.0 && right > 0.0) || (left < double(w) && right > double(w));
    const bool acrossY = (top < 0.0 && bottom > 0.0) || (top < double(h) && bottom > double(h));
    if (m.kind == Mapped::kSample && acrossX && acrossY) m.undecided = true;
    return m;
  };
}

Px At(const PixWorld& world, long x, long y) {
  const Pix& p = world.Line(int(y)).pixels[x];
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

TEST(SmearRenderer, StrokeFromTheKeyFrame) {
  TapHost host;
  KeyFrame key(&host);
  Apply(key, kStroke);
  const PixWorld source = SmoothOpaque(kW, kH);
  PixWorld dest{int(kW), int(kH)};
  const SmearRenderer r(&host, key, source, dest, nullptr);
  EXPECT_FALSE(r.mNoEffect);
  EXPECT_FLOAT_EQ(r.mHeadX, 48.0f);
  EXPECT_FLOAT_EQ(r.mHeadY, 12.0f);
  EXPECT_FLOAT_EQ(r.mTrailX, -16.0f);
  EXPECT_FLOAT_EQ(r.mTrailY, 12.0f);
  EXPECT_FLOAT_EQ(r.mDirectionX, 0.8f);
  EXPECT_FLOAT_EQ(r.mDirectionY, -0.6f);
  EXPECT_FLOAT_EQ(r.mRadius, 8.0f);
  EXPECT_FLOAT_EQ(r.mInverseRadius, 0.125f);
  EXPECT_FLOAT_EQ(r.mInverseTrailReach, 1.0f / 28.0f);
  // The head samples From with the weight 1.
  const SmearRenderer::Shift head = r.ShiftAt(48.0f, 12.0f);
  EXPECT_EQ(head.weight, 1.0f);
  EXPECT_EQ(head.x, 32.0f);
  EXPECT_EQ(head.y, 24.0f);
}

TEST(SmearRenderer, TheHeadShowsFromAndPixelsOutsideTheStrokeKeepTheSource) {
  for (int quality : {0, 2}) {
    SCOPED_TRACE(quality);
    TapHost host;
    host.quality = quality;
    const PixWorld source = Checkered(kW, kH);
    const PixWorld out = RenderSmear(host, source, kStroke);
    if (quality == 0) {
      EXPECT_EQ(At(out, 48, 12), At(source, 32, 24));
    }
    const SmearStroke k = SmearStrokeOf(kStroke, kW, kH);
    long outside = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const double px = double(x) - k.headX, py = double(y) - k.headY;
        const double q = std::fabs(k.dirY * px - k.dirX * py), l = k.dirX * px + k.dirY * py;
        if (q > k.radius || l > k.radius || -l > k.radius + k.length) {
          ++outside;
          ASSERT_EQ(At(out, x, y), At(source, x, y)) << "(" << x << ", " << y << ")";
        }
      }
    EXPECT_GT(outside, kW * kH / 2);
  }
}

// A horizontal stroke from column 16 with its head on column 32 (|V| = 16, R = 8): on a clear
// source with colour, best quality resamples (all 0) exactly the pixels within the stroke,
// which ends R ahead of the head and reaches R beyond From.
TEST(SmearRenderer, TheStrokeEndsOneRadiusAheadAndBeyondFrom) {
  TapHost host;
  host.quality = 2;
  const PixWorld source = ClearWithColour(kW, kH);
  const PixWorld out = RenderSmear(host, source, {.fromX = 0.25, .fromY = 0.5, .toX = 0.75, .toY = 0.5, .completion = 0.5});
  for (long x = 0; x < kW; ++x) EXPECT_EQ(Resampled(out, x, 24), x > 8 && x < 40) << x;
  for (long y = 0; y < kH; ++y) EXPECT_EQ(Resampled(out, 20, y), y > 16 && y < 32) << y;
}

const struct SmearCase {
  const char* name;
  SmearSettings s;
} kCases[] = {
    {"the reference stroke", kStroke},
    {"half way", {.completion = 0.5}},
    {"beyond To", {.completion = 1.5, .radius = 0.2}},
    {"backwards", {.completion = -0.7, .radius = 0.1}},
    {"horizontal", {.fromX = 0.25, .fromY = 0.5, .toX = 0.75, .toY = 0.5, .completion = 1.0}},
    {"nearly vertical, wide", {.fromX = 0.4, .fromY = 0.1, .toX = 0.45, .toY = 0.9, .completion = 0.8, .radius = 0.4}},
    {"narrow and long", {.fromX = 0.1, .fromY = 0.9, .toX = 0.9, .toY = 0.1, .completion = 1.0, .radius = 0.05}},
    {"wider than the frame", {.completion = 1.0, .radius = 2.0}},
    {"undistort 40", {.completion = 1.0, .undistort = 40}},
    {"undistort 150", {.completion = 1.0, .radius = 0.3, .undistort = 150}},
    {"undistort -60", {.completion = 0.6, .radius = 0.2, .undistort = -60}},
};

TEST(SmearRenderer, MatchesItsMappingAtBothQualities) {
  for (const SmearCase& c : kCases)
    for (const Layout& layout : LayoutsOf(kW, kH)) {
      const std::string what = std::string(c.name) + ", " + layout.name;
      const double fx = 1.0 / layout.scaleX, fy = 1.0 / layout.scaleY;
      // The smooth picture's gradients per pixel grow as the layout shrinks it, and the
      // resampler's 1/256-pixel positions with them.
      const double tolerance = kAreaTolerance / std::min(layout.scaleX, layout.scaleY);
      TapHost host;
      layout.SetUp(host);
      host.quality = 0;
      const PixWorld checkered = Checkered(layout.w, layout.h);
      ExpectMatchesMapping(RenderSmear(host, checkered, c.s), multipasstest::Read(checkered),
                           SmearMapping(c.s, layout.w, layout.h, fx, fy), false, 0.0, what + ", nearest");
      host.quality = 2;
      const PixWorld smooth = SmoothOpaque(layout.w, layout.h);
      ExpectMatchesMapping(RenderSmear(host, smooth, c.s), multipasstest::Read(smooth),
                           SmearMapping(c.s, layout.w, layout.h, fx, fy), true, tolerance, what + ", best");
    }
}

// The boxes come from the neighbours' weights; a long trail through a narrow stroke grows them
// to the limit of 64.5.
TEST(SmearRenderer, BoxHalfSizesFollowTheNeighboursUpToTheLimit) {
  const SmearSettings cases[] = {kStroke,
                                 {.fromX = 0.0, .fromY = 0.5, .toX = 1.0, .toY = 0.5, .completion = 1.5, .radius = 0.015}};
  double largest = 0.0;
  for (const SmearSettings& s : cases) {
    TapHost host;
    host.quality = 2;
    KeyFrame key(&host);
    Apply(key, s);
    const PixWorld source = SmoothOpaque(kW, kH);
    PixWorld dest{int(kW), int(kH)};
    const SmearRenderer r(&host, key, source, dest, nullptr);
    const SmearStroke k = SmearStrokeOf(s, kW, kH);
    long inside = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const Mapped m = SmearMap(s, k, x, y);
        if (m.undecided || m.kind != Mapped::kSample) continue;
        const SmearRenderer::Shift got = r.ShiftAt(float(x), float(y));
        ++inside;
        ASSERT_NEAR(got.halfWidth, m.hw, 1e-3 * m.hw) << "(" << x << ", " << y << ")";
        ASSERT_NEAR(got.halfHeight, m.hh, 1e-3 * m.hh) << "(" << x << ", " << y << ")";
        ASSERT_LE(got.halfWidth, 64.5f);
        ASSERT_LE(got.halfHeight, 64.5f);
        largest = std::max({largest, double(got.halfWidth), double(got.halfHeight)});
      }
    EXPECT_GT(inside, 50);
  }
  EXPECT_EQ(largest, 64.5);
}

// Settings that change nothing give the source exactly, at both qualities. A radius of 0
// leaves even the pixels on the line through the head alone, the one a horizontal or vertical
// stroke runs along.
TEST(SmearRenderer, SettingsThatMoveNothingCopyTheSource) {
  const struct {
    const char* name;
    SmearSettings s;
  } cases[] = {
      {"completion 0", {.completion = 0.0, .radius = 0.5}},
      {"head within 0.001 of From", {.toX = 0.5 + 1e-6, .toY = 0.5, .completion = 1.0}},
      {"From on To", {.toX = 0.5, .toY = 0.5, .completion = 3.0}},
      {"undistort 100", {.completion = 1.0, .undistort = 100}},
      {"undistort 99.9", {.completion = 1.0, .undistort = 99.9}},
      {"radius 0, horizontal", {.fromX = 0.25, .fromY = 0.5, .toX = 0.75, .toY = 0.5, .completion = 1.0, .radius = 0.0}},
      {"radius 0, vertical", {.fromX = 0.5, .fromY = 0.25, .toX = 0.5, .toY = 0.75, .completion = 1.0, .radius = 0.0}},
      {"radius 0, oblique", {.completion = 1.0, .radius = 0.0}},
      {"negative radius", {.completion = 1.0, .radius = -0.1}},
  };
  for (const auto& c : cases)
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      const PixWorld source = Checkered(kW, kH);
      EXPECT_TRUE(SameImages(RenderSmear(host, source, c.s), source)) << c.name << " at quality " << quality;
    }
  // 99.7 % still renders.
  TapHost host;
  const PixWorld source = Checkered(kW, kH);
  EXPECT_FALSE(SameImages(RenderSmear(host, source, {.completion = 1.0, .radius = 0.5, .undistort = 99.7}), source));
}

// A weight of 0 keeps the pixel's own place; other weights raise the undistort fraction, and
// shrink the box with it.
TEST(SmearRenderer, ChooserWeight) {
  const SmearSettings s{.completion = 1.0, .radius = 0.2, .undistort = 20};
  auto weight = [](long x, long y) { return double((x + y) % 5) / 4.0; };
  auto map = MakeWeightMap(kW, kH, weight);
  const std::function<double(long, long)> mapped = StoredWeight(weight);
  TapHost host;
  host.quality = 0;
  const PixWorld checkered = Checkered(kW, kH);
  const PixWorld nearest = RenderSmear(host, checkered, s, map.get());
  ExpectMatchesMapping(nearest, multipasstest::Read(checkered), SmearMapping(s, kW, kH, 1.0, 1.0, mapped), false, 0.0,
                       "weights, nearest");
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x)
      if (weight(x, y) == 0.0) {
        ASSERT_EQ(At(nearest, x, y), At(checkered, x, y)) << x << ", " << y;
      }
  host.quality = 2;
  const PixWorld smooth = SmoothOpaque(kW, kH);
  ExpectMatchesMapping(RenderSmear(host, smooth, s, map.get()), multipasstest::Read(smooth),
                       SmearMapping(s, kW, kH, 1.0, 1.0, mapped), true, kAreaTolerance, "weights, best");
}

TEST(SmearRenderer, OneAndSixteenWorkersAgree) {
  constexpr long w = 203, h = 157;
  auto map = MakeWeightMap(w, h, [](long x, long y) { return double((x + 2 * y) % 9) / 8.0; });
  for (int quality : {0, 2}) {
    auto renderOn = [&](unsigned workers) {
      MPSetProcessorsForTesting(workers);
      TapHost host;
      host.quality = quality;
      PixWorld out = RenderSmear(host, SmoothOpaque(w, h), {.completion = 1.2, .radius = 0.2, .undistort = 15}, map.get());
      MPSetProcessorsForTesting(0);
      return out;
    };
    const PixWorld one = renderOn(1);
    EXPECT_TRUE(SameImages(one, renderOn(16))) << quality;
    EXPECT_FALSE(SameImages(one, SmoothOpaque(w, h))) << quality;
  }
}

// Values beyond the valid ranges, values that are not numbers, and images of one pixel or
// none give defined pixels.
TEST(SmearRenderer, BadKeyFramesAndTinyImages) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kHuge = 1e30;
  const struct {
    const char* name;
    SmearSettings s;
  } cases[] = {
      {"completion 4", {.completion = 4.0, .radius = 0.5}},
      {"completion -4", {.completion = -4.0, .radius = 0.1}},
      {"radius 4", {.completion = 1.0, .radius = 4.0}},
      {"tiny radius", {.completion = 1.0, .radius = 1e-30}},
      {"huge completion", {.completion = kHuge, .radius = 0.2}},
      {"huge radius", {.completion = 1.0, .radius = kHuge}},
      {"corner points", {.fromX = 0.0, .fromY = 0.0, .toX = 1.0, .toY = 1.0, .completion = 1.0, .radius = 1.0}},
      {"points far off", {.fromX = -kHuge, .fromY = kHuge, .toX = kHuge, .toY = -kHuge, .completion = 1.0}},
      {"undistort 10000", {.completion = 1.0, .undistort = 10000}},
      {"undistort -10000", {.completion = 1.0, .undistort = -10000}},
      {"NaN completion", {.completion = kNaN}},
      {"NaN radius", {.completion = 1.0, .radius = kNaN}},
      {"NaN undistort", {.completion = 1.0, .undistort = kNaN}},
      {"NaN points", {.fromX = kNaN, .fromY = kNaN, .toX = kNaN, .toY = 0.5, .completion = 1.0}},
  };
  for (const auto& c : cases)
    for (int quality : {0, 2})
      for (const auto& [w, h] : {std::pair{37L, 23L}, {1L, 1L}, {0L, 0L}}) {
        TapHost host;
        host.quality = quality;
        const PixWorld source = Checkered(w, h);
        auto map = MakeWeightMap(w, h, [](long x, long) { return double(x % 3) / 2.0; });
        for (ChannelProcessMap* m : {static_cast<ChannelProcessMap*>(nullptr), map.get()}) {
          const PixWorld out = RenderSmear(host, source, c.s, m);
          for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
              for (double v : At(out, x, y))
                ASSERT_TRUE(std::isfinite(v) && v >= 0.0 && v <= kWhite * 1.5)
                    << c.name << " quality " << quality << " (" << x << ", " << y << ")";
        }
      }
}

}  // namespace

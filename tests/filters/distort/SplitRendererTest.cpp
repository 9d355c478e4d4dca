// The split renderer: the default segment's pinned pixels (the gap at its middle, a pushed
// pixel, the untouched rows and columns), every pixel against the mapping worked out in double
// precision at both qualities, the edge band's fade, the gap left transparent when "Undistort"
// or the chooser's weight moves the samples back, the two points swapped, and the copies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DistortReference.h"
#include "SplitReference.h"
#include "filters/distort/split/SplitRenderer.h"

namespace {

using namespace distorttest;
using SplitFilterNS::SplitRenderer;

constexpr long kW = 64, kH = 48;

PixWorld RenderSplit(TapHost& host, const PixWorld& source, const SplitSettings& s, ChannelProcessMap* map = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  return RenderWith<SplitRenderer>(host, key, source, map);
}

Px At(const Image& image, long x, long y) { return image.at(x, y); }

// Every pixel against the mapping: gap pixels keep the source's colour with alpha 0, the rest
// as the shared comparison takes them.
void ExpectMatchesSplit(const PixWorld& got, const PixWorld& sourceWorld, const SplitSettings& s, bool highQuality,
                        const std::string& what, const std::function<double(long, long)>& weight = nullptr) {
  const Image source = multipasstest::Read(sourceWorld);
  const Image have = multipasstest::Read(got);
  int gaps = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const SplitMapped r = SplitMap(s, have.w, have.h, x, y, highQuality, weight);
      if (!r.gap || r.m.undecided) continue;
      ++gaps;
      const Px want = source.at(x, y), p = have.at(x, y);
      EXPECT_TRUE(p[0] == 0.0 && p[1] == want[1] && p[2] == want[2] && p[3] == want[3])
          << what << ": gap pixel (" << x << ", " << y << ") is " << p[0] << ", " << p[1];
    }
  if (s.split > 20.0) EXPECT_GT(gaps, 0) << what;
  ExpectMatchesMapping(
      got, source,
      [&](long x, long y) {
        SplitMapped r = SplitMap(s, have.w, have.h, x, y, highQuality, weight);
        if (r.gap) r.m.undecided = true;  // checked above
        return r.m;
      },
      highQuality, kAreaTolerance, what);
}

TEST(SplitRenderer, TheDefaultSegmentsMembers) {
  TapHost host;
  KeyFrame key(&host);
  Apply(key, SplitSettings{.split = 200});
  const PixWorld source = SmoothOpaque(kW, kH);
  PixWorld dest{int(kW), int(kH)};
  const SplitRenderer r(&host, key, source, dest, nullptr);
  EXPECT_FALSE(r.mNoEffect);
  EXPECT_FLOAT_EQ(r.mLength, 24.0f);
  EXPECT_FLOAT_EQ(r.mPointAX, 32.0f);
  EXPECT_FLOAT_EQ(r.mPointAY, 36.0f);
  EXPECT_FLOAT_EQ(r.mAxisX, 0.0f);
  EXPECT_FLOAT_EQ(r.mAxisY, -1.0f);  // from A up to B
  EXPECT_FLOAT_EQ(r.mAxisYOverLength, -1.0f / 24.0f);
  EXPECT_FLOAT_EQ(r.mSplitFraction, 1.0f);
  EXPECT_FLOAT_EQ(r.mSplitPixels, 24.0f);
  EXPECT_FLOAT_EQ(r.mBoxGrowX, 1.0f);
  EXPECT_FLOAT_EQ(r.mBoxGrowY, 0.0f);
}

// "Split" 200 over the default points, A (32, 36) and B (32, 12): at the middle row the gap
// reaches 12 pixels to each side of the line; (45, 24) shows the point (34.4965, 24).
TEST(SplitRenderer, TheDefaultSegmentsPinnedPixels) {
  const SplitSettings s{.split = 200};
  const PixWorld checkered = Checkered(kW, kH);
  const Image in = multipasstest::Read(checkered);
  TapHost host;
  host.quality = 0;
  const Image out = multipasstest::Read(RenderSplit(host, checkered, s));
  for (long x : {32L, 43L, 21L, 25L}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(At(out, x, 24)[0], 0.0);
    EXPECT_EQ(At(out, x, 24)[1], At(in, x, 24)[1]);
  }
  const SplitMapped pushed = SplitMap(s, kW, kH, 45, 24, false);
  EXPECT_NEAR(pushed.m.x, 34.4965, 1e-4);
  EXPECT_EQ(pushed.m.y, 24.0);
  EXPECT_EQ(At(out, 45, 24), At(in, 34, 24));
  EXPECT_EQ(At(out, 19, 24), At(in, 29, 24)) << "the other side pushed the other way";
  // The opening weight at the gap's edge equals its distance, half a length.
  EXPECT_NEAR(SplitMap(s, kW, kH, 44, 24, false).w, 0.5, 1e-12);
  EXPECT_NEAR(SplitMap(s, kW, kH, 32, 30, false).w, 0.5, 1e-12) << "on the line a quarter of the way from A";

  for (int quality : {0, 2}) {
    SCOPED_TRACE(quality);
    host.quality = quality;
    const PixWorld smooth = SmoothOpaque(kW, kH);
    const Image source = multipasstest::Read(smooth);
    const Image got = multipasstest::Read(RenderSplit(host, smooth, s));
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const bool beyondTheEnds = y <= 12 || y >= 36;
        const bool farFromTheLine = std::labs(x - 32) >= 24;
        if (beyondTheEnds || (quality == 0 && farFromTheLine))
          EXPECT_EQ(got.at(x, y), source.at(x, y)) << "(" << x << ", " << y << ")";
      }
  }
}

// At best quality the pixels within 1.6 of the gap's border take the sample from across the
// line, their alpha faded by 1 - 0.625 x depth; deeper ones stay clear.
TEST(SplitRenderer, TheEdgeBandFadesAtBestQuality) {
  const SplitSettings s{.split = 200};
  TapHost host;
  host.quality = 2;
  const PixWorld smooth = SmoothOpaque(kW, kH);
  const Image got = multipasstest::Read(RenderSplit(host, smooth, s));
  int faded = 0, clear = 0;
  for (long y = 13; y < 36; ++y)
    for (long x = 8; x < 56; ++x) {
      const SplitMapped r = SplitMap(s, kW, kH, x, y, true);
      if (r.m.undecided) continue;
      if (r.gap) {
        ++clear;
        EXPECT_EQ(got.at(x, y)[0], 0.0) << "(" << x << ", " << y << ")";
      } else if (r.m.alphaFactor < 1.0) {
        ++faded;
        const double depth = (1.0 - r.m.alphaFactor) / 0.625;
        EXPECT_LT(depth, 1.6);
        EXPECT_NEAR(got.at(x, y)[0], kWhite * r.m.alphaFactor, kInteger ? 1.0 : 1e-4) << "(" << x << ", " << y << ")";
      }
    }
  EXPECT_GT(faded, 10);
  EXPECT_GT(clear, 50);
}

const struct SplitCase {
  const char* name;
  long w, h;
  SplitSettings s;
} kCases[] = {
    {"split 200", 64, 48, {.split = 200}},
    {"split 100", 64, 48, {.split = 100}},
    {"split 50", 64, 48, {.split = 50}},
    {"diagonal", 64, 48, {.ax = 0.2, .ay = 0.3, .bx = 0.8, .by = 0.7, .split = 150}},
    {"horizontal, off the frame", 61, 45, {.ax = -0.1, .ay = 0.4, .bx = 0.6, .by = 0.45, .split = 180}},
    {"short", 64, 48, {.ax = 0.5, .ay = 0.5, .bx = 0.55, .by = 0.45, .split = 200}},
    {"undistort 40", 64, 48, {.split = 200, .undistort = 40}},
    {"undistort -50", 64, 48, {.ax = 0.3, .bx = 0.7, .split = 120, .undistort = -50}},
    {"undistort 100", 64, 48, {.split = 200, .undistort = 100}},
};

TEST(SplitRenderer, MatchesItsMappingAtBothQualities) {
  for (const SplitCase& c : kCases) {
    TapHost host;
    host.quality = 0;
    const PixWorld checkered = Checkered(c.w, c.h);
    ExpectMatchesSplit(RenderSplit(host, checkered, c.s), checkered, c.s, false, std::string(c.name) + ", nearest");
    host.quality = 2;
    const PixWorld smooth = SmoothOpaque(c.w, c.h);
    ExpectMatchesSplit(RenderSplit(host, smooth, c.s), smooth, c.s, true, std::string(c.name) + ", best");
  }
}

TEST(SplitRenderer, TheChoosersWeightBlendsThePushAndTheBox) {
  const SplitSettings s{.ax = 0.4, .ay = 0.8, .bx = 0.6, .by = 0.2, .split = 200, .undistort = 20};
  auto weight = [](long x, long y) { return double((x + 3 * y) % 5) / 4.0; };
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld source = quality == 0 ? Checkered(kW, kH) : SmoothOpaque(kW, kH);
    auto map = MakeWeightMap(kW, kH, weight);
    ExpectMatchesSplit(RenderSplit(host, source, s, map.get()), source, s, quality == 2,
                       "weighted at quality " + std::to_string(quality), weight);
  }
}

// "Undistort" 100 % and a weight of 0 both take every sample from the pixel's own place, yet
// the gap stays open: there is no copy shortcut.
TEST(SplitRenderer, SamplesMovedBackLeaveTheGapTransparent) {
  const SplitSettings opened{.split = 200};
  SplitSettings undistorted = opened;
  undistorted.undistort = 100;
  const PixWorld source = Checkered(kW, kH);
  const Image in = multipasstest::Read(source);
  auto none = MakeWeightMap(kW, kH, [](long, long) { return 0.0; });
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const Image viaUndistort = multipasstest::Read(RenderSplit(host, source, undistorted));
    const Image viaWeights = multipasstest::Read(RenderSplit(host, source, opened, none.get()));
    int gaps = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const SplitMapped r = SplitMap(opened, kW, kH, x, y, quality == 2);
        if (r.m.undecided) continue;
        for (const Image* got : {&viaUndistort, &viaWeights}) {
          Px want = in.at(x, y);
          if (r.gap) want[0] = 0.0;
          else if (quality == 2 && r.m.alphaFactor < 1.0) continue;  // faded, checked elsewhere
          EXPECT_EQ(got->at(x, y), want) << "(" << x << ", " << y << ") at quality " << quality;
        }
        gaps += r.gap;
      }
    EXPECT_GT(gaps, 50);
  }
}

TEST(SplitRenderer, SwappingThePointsGivesTheSameImage) {
  const SplitSettings forth{.ax = 0.25, .ay = 0.7, .bx = 0.7, .by = 0.2, .split = 170, .undistort = 15};
  const SplitSettings back{.ax = forth.bx, .ay = forth.by, .bx = forth.ax, .by = forth.ay, .split = 170, .undistort = 15};
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld source = Checkered(kW, kH);
    EXPECT_TRUE(SameImages(RenderSplit(host, source, forth), RenderSplit(host, source, back))) << quality;
  }
}

// "Split" 0, or two points closer than a thousandth of a pixel, copy the source as it is:
// the colour of clear pixels included.
TEST(SplitRenderer, NoSplitOrCoincidingPointsCopyTheSource) {
  const SplitSettings cases[] = {{}, {.split = 0, .undistort = 30}, {.ax = 0.3, .ay = 0.3, .bx = 0.3, .by = 0.3, .split = 200}};
  for (const SplitSettings& s : cases)
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      const PixWorld source = ClearWithColour(kW, kH);
      KeyFrame key(&host);
      Apply(key, s);
      PixWorld dest{int(kW), int(kH)};
      SplitRenderer r(&host, key, source, dest, nullptr);
      EXPECT_TRUE(r.mNoEffect);
      r.Render();
      EXPECT_TRUE(SameImages(dest, source)) << s.split << " at quality " << quality;
    }
}

}  // namespace

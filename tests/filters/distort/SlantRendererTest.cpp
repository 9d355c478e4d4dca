// The slant renderer: both outputs against the mapping worked out in double precision at both
// qualities, its pinned geometry, the copy shortcut of the slanted layer only, the matte colour
// in each depth, the bare key frame the Slant Wipe builds it on, one against sixteen workers,
// and damaged key frames and tiny images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DistortReference.h"
#include "SlantReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/slant/SlantRenderer.h"

namespace {

using namespace distorttest;

constexpr long kW = 64, kH = 48;

PixWorld RenderSlant(TapHost& host, const PixWorld& source, const SlantSettings& s, bool matte,
                     ChannelProcessMap* map = nullptr, const Pix32* matteColour = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  if (matteColour != nullptr) key.SetParamValue(kSlantMatteColorID, ParameterValue::FromColour(*matteColour));
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  SlantRenderer renderer(&host, key, source, dest, map);
  renderer.Render(matte);
  return dest;
}

Mapping SlantMapping(const SlantSettings& s, long w, long h, const std::function<double(long, long)>& weight = nullptr) {
  return [=](long x, long y) { return SlantMap(s, w, h, x, y, weight); };
}

// The matte colour's channels in the build's units (the matte's own alpha is never shown).
Px MatteUnits(const Pix32& c) {
  auto units = [](uint8_t b) {
    if constexpr (kWhite == 255.0) return double(b);
    else if constexpr (kInteger) return b == 255 ? 32768.0 : double((b * 257) / 2);
    else return double(float(b) * (1.0f / 255.0f));
  };
  return {units(c.alpha), units(c.red), units(c.green), units(c.blue)};
}

// The source's alpha filled with the matte colour: what the matte shows where the slanted
// layer samples that source.
Image MatteOf(const Image& source, const Pix32& colour) {
  const Px m = MatteUnits(colour);
  Image out = source;
  for (long y = 0; y < source.h; ++y)
    for (long x = 0; x < source.w; ++x) out.at(x, y) = {source.at(x, y)[0], m[1], m[2], m[3]};
  return out;
}

// Pixel (x, y) of a render in the build's units, straight colour.
Px At(const PixWorld& world, long x, long y) {
  const Pix& p = world.Line(int(y)).pixels[x];
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

Px SourceAt(const PixWorld& world, long x, long y) { return At(world, x, y); }

const Pix32 kDefaultMatte{255, 64, 64, 64};

// Nearest sampling against the mapping: the pixel under the point (truncated), transparent
// outside the source; in the matte only the alpha there, the colour staying the matte's. A
// point within 0.01 of a pixel edge is skipped on an axis the single precision may round.
void ExpectNearestMatches(const PixWorld& got, const Image& source, const SlantSettings& s, bool matte,
                          const std::string& what) {
  const ExactAxes exact = SlantExactAxes(s, source.h);
  const Image have = multipasstest::Read(got);
  long compared = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const Mapped m = SlantMap(s, source.w, source.h, x, y);
      Px want{};
      if (m.kind == Mapped::kSample) {
        auto nearEdge = [](double v) { return std::fabs(v - std::round(v)) < 0.01; };
        if (!m.exact && ((!exact.x && nearEdge(m.x)) || (!exact.y && nearEdge(m.y)))) continue;
        if (m.x >= 0.0 && m.y >= 0.0 && m.x < double(source.w) && m.y < double(source.h))
          want = source.at(long(m.x), long(m.y));
      }
      ++compared;
      if (matte) ASSERT_EQ(have.at(x, y)[0], want[0]) << what << " (" << x << ", " << y << ")";
      else ASSERT_EQ(have.at(x, y), want) << what << " (" << x << ", " << y << ")";
    }
  EXPECT_GT(compared, have.w * have.h / 4) << what << ": too few pixels decided";
}

struct SlantCase {
  const char* name;
  SlantSettings s;
};

const SlantCase kCases[] = {
    {"defaults", {}},
    {"slant 1", {.slant = 1.0}},
    {"slant -0.7, height 0.6", {.slant = -0.7, .height = 0.6}},
    {"height 2.5, floor in the middle", {.slant = 0.3, .floorY = 0.5, .height = 2.5}},
    {"height -0.8, floor at 0.3", {.slant = 0.4, .floorY = 0.3, .height = -0.8}},
    {"small height", {.slant = 0.2, .floorY = 0.99, .height = 0.05}},
    {"widest box", {.slant = 5.0, .floorY = 0.99, .height = 0.01}},
    {"undistort 50", {.slant = 0.8, .height = 0.7, .undistort = 50}},
    {"undistort 99", {.slant = 0.8, .height = 0.4, .undistort = 99}},
    {"undistort 200", {.slant = 0.6, .height = 0.9, .undistort = 200}},
    {"undistort -150", {.slant = 0.3, .height = 1.2, .undistort = -150}},
    {"height 0", {.slant = 0.5, .height = 0.0}},
};

TEST(SlantRenderer, MatchesItsMappingAtBothQualities) {
  for (const SlantCase& c : kCases)
    for (bool matte : {false, true}) {
      const std::string what = std::string(c.name) + (matte ? ", matte" : "");
      TapHost host;
      host.quality = 0;
      const PixWorld checkered = Checkered(kW, kH);
      const Image nearestSource = matte ? MatteOf(multipasstest::Read(checkered), kDefaultMatte)
                                        : multipasstest::Read(checkered);
      ExpectNearestMatches(RenderSlant(host, checkered, c.s, matte, nullptr, &kDefaultMatte), nearestSource, c.s,
                           matte, what + ", nearest");
      host.quality = 2;
      const PixWorld smooth = SmoothOpaque(kW, kH);
      const Image smoothSource = matte ? MatteOf(multipasstest::Read(smooth), kDefaultMatte)
                                       : multipasstest::Read(smooth);
      ExpectMatchesMapping(RenderSlant(host, smooth, c.s, matte, nullptr, &kDefaultMatte), smoothSource,
                           SlantMapping(c.s, kW, kH), true, kAreaTolerance, what + ", best");
    }
}

TEST(SlantRenderer, MembersFromTheKeyFrame) {
  struct Want {
    SlantSettings s;
    float floorY, slantPerRow, invHeight, halfX, halfY;
  };
  const Want wants[] = {{{}, 48.0f, 0.0f, 1.0f, 0.5f, 0.5f},
                        {{.slant = 1.0}, 48.0f, 64.0f / 48.0f, 1.0f, 1.5f, 0.5f},
                        {{.slant = -0.5, .floorY = 0.25, .height = 0.5}, 12.0f, -64.0f * 0.5f / 24.0f, 2.0f, 1.5f, 1.0f},
                        // 1 / |height| stops at 100, the box's width at 100.
                        {{.slant = 1.0, .height = -0.001}, 48.0f, 64.0f / (48.0f * -0.001f), -1000.0f, 50.0f, 50.0f},
                        {{.slant = 0.2, .height = 0.01}, 48.0f, 64.0f * 0.2f / 0.48f, 100.0f, 20.5f, 50.0f},
                        {{.slant = 0.1, .height = -0.001}, 48.0f, 64.0f * 0.1f / (48.0f * -0.001f), -1000.0f, 10.5f, 50.0f}};
  for (const Want& want : wants) {
    TapHost host;
    KeyFrame key(&host);
    Apply(key, want.s);
    const PixWorld source = SmoothOpaque(kW, kH);
    PixWorld dest{int(kW), int(kH)};
    const SlantRenderer r(&host, key, source, dest, nullptr);
    EXPECT_FALSE(r.mDegenerate);
    EXPECT_FLOAT_EQ(r.mFloorY, want.floorY);
    EXPECT_FLOAT_EQ(r.mSlantPerRow, want.slantPerRow);
    EXPECT_FLOAT_EQ(r.mInvHeight, want.invHeight);
    EXPECT_FLOAT_EQ(r.mBoxHalfX, want.halfX) << want.s.slant << " " << want.s.height;
    EXPECT_FLOAT_EQ(r.mBoxHalfY, want.halfY) << want.s.slant << " " << want.s.height;
  }
}

// The layer stands on the bottom edge: nearest sampling truncates the position.
TEST(SlantRenderer, PinnedGeometry) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  for (bool matte : {false, true}) {
    // "Slant" 1: row 24 is half the layer above the floor, moved right by half a layer width.
    const PixWorld leaned = RenderSlant(host, source, {.slant = 1.0}, matte, nullptr, &kDefaultMatte);
    EXPECT_EQ(At(leaned, 40, 24)[0], SourceAt(source, 8, 24)[0]);
    if (!matte) {
      EXPECT_EQ(At(leaned, 40, 24), SourceAt(source, 8, 24));
    }
    EXPECT_EQ(At(leaned, 20, 24)[0], 0.0);  // left of the leaned layer
    // "Undistort" 200 % leans it the other way.
    const PixWorld mirrored = RenderSlant(host, source, {.slant = 1.0, .undistort = 200}, matte, nullptr, &kDefaultMatte);
    EXPECT_EQ(At(mirrored, 8, 24)[0], SourceAt(source, 40, 24)[0]);
    if (!matte) {
      EXPECT_EQ(At(mirrored, 8, 24), SourceAt(source, 40, 24));
    }
    // "Height" 0.5: the upper half is transparent, row 36 shows row 24.
    const PixWorld squashed = RenderSlant(host, source, {.height = 0.5}, matte, nullptr, &kDefaultMatte);
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        if (y < 24) ASSERT_EQ(At(squashed, x, y)[0], 0.0) << x << ", " << y;
        else ASSERT_EQ(At(squashed, x, y)[0], SourceAt(source, x, 2 * y - 48)[0]) << x << ", " << y;
      }
    if (!matte) {
      EXPECT_EQ(At(squashed, 5, 36), SourceAt(source, 5, 24));
    }
    // "Height" -1 mirrors the layer below the frame; "Height" 0 clears it.
    for (double height : {-1.0, 0.0}) {
      const PixWorld gone = RenderSlant(host, source, {.slant = 0.3, .height = height}, matte, nullptr, &kDefaultMatte);
      for (long y = 0; y < kH; ++y)
        for (long x = 0; x < kW; ++x) ASSERT_EQ(At(gone, x, y)[0], 0.0) << height << " (" << x << ", " << y << ")";
    }
  }
  // "Height" 0 clears every channel at both qualities and in both modes.
  for (int quality : {0, 2})
    for (bool matte : {false, true}) {
      host.quality = quality;
      const PixWorld gone = RenderSlant(host, source, {.height = 0.0}, matte, nullptr, &kDefaultMatte);
      for (long y = 0; y < kH; ++y)
        for (long x = 0; x < kW; ++x) ASSERT_EQ(At(gone, x, y), Px{}) << quality << matte << " (" << x << ", " << y << ")";
    }
}

// Truncation, not rounding: a point 0.6 of a pixel into a column reads that column.
TEST(SlantRenderer, NearestTruncates) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  // -0.6 columns per row away from the floor: row 47, one above it, reads x + 0.6.
  const SlantSettings s{.slant = -0.6 * 48.0 / 64.0};
  const PixWorld out = RenderSlant(host, source, s, false);
  for (long x = 0; x < kW; ++x) ASSERT_EQ(At(out, x, 47), SourceAt(source, x, 47)) << x;
}

// At "Undistort" 100 % the slanted layer is the source itself; the matte still renders.
TEST(SlantRenderer, UndistortFullCopiesOnlyTheSlantedLayer) {
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld source = Checkered(kW, kH);
    const SlantSettings s{.slant = 0.7, .height = 0.3, .undistort = 100};
    EXPECT_TRUE(SameImages(RenderSlant(host, source, s, false), source)) << quality;
    const PixWorld matte = RenderSlant(host, source, s, true, nullptr, &kDefaultMatte);
    const Px m = MatteUnits(kDefaultMatte);
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const Px want{SourceAt(source, x, y)[0], m[1], m[2], m[3]};
        ASSERT_EQ(At(matte, x, y), want) << quality << " (" << x << ", " << y << ")";
      }
  }
}

// The defaults reproduce the source; the matte is its alpha in the matte colour, whose own
// alpha is dropped: 64 of 255 is 8224 in 16 bits.
TEST(SlantRenderer, DefaultsAndMatteColour) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  EXPECT_TRUE(SameImages(RenderSlant(host, source, {}, false), source));
  const Pix32 colours[] = {kDefaultMatte, {0, 255, 1, 128}, {77, 254, 255, 0}};
  for (const Pix32& c : colours) {
    const PixWorld matte = RenderSlant(host, source, {}, true, nullptr, &c);
    const Px m = MatteUnits(c);
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const Px want{SourceAt(source, x, y)[0], m[1], m[2], m[3]};
        ASSERT_EQ(At(matte, x, y), want) << int(c.red) << " (" << x << ", " << y << ")";
      }
  }
  if constexpr (kInteger && kWhite != 255.0) {
    EXPECT_EQ(MatteUnits(kDefaultMatte)[1], 8224.0);
  }
  if constexpr (kInteger && kWhite != 255.0) {
    EXPECT_EQ(MatteUnits({255, 255, 0, 0})[1], 32768.0);
  }
}

// The Slant Wipe's use: a bare key frame with only the slant, the height and the floor, no
// chooser map and no matte colour (which reads as 0 there).
TEST(SlantRenderer, BareKeyFrameOfTheWipe) {
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    KeyFrame key(&host);
    SetFloat(key, kSlantID, 0.45f);
    SetFloat(key, kSlantHeightID, 0.7f);
    SetFloat(key, kSlantFloorID + 1, 0.8f);
    const PixWorld source = quality == 0 ? Checkered(kW, kH) : SmoothOpaque(kW, kH);
    PixWorld dest{int(kW), int(kH)};
    SlantRenderer renderer(&host, key, source, dest, nullptr);
    const Pix zero{};
    EXPECT_TRUE(SamePixel(renderer.mMatteColor, zero));
    renderer.Render(false);
    ExpectMatchesMapping(dest, multipasstest::Read(source),
                         SlantMapping({.slant = 0.45, .floorY = 0.8, .height = 0.7}, kW, kH), quality == 2,
                         kAreaTolerance, "wipe at quality " + std::to_string(quality));
  }
}

// A weight of 0 keeps the pixel's own place (the source pixel, or its alpha in the matte);
// other weights raise the undistort fraction, and shrink the box with it.
TEST(SlantRenderer, ChooserWeight) {
  const SlantSettings s{.slant = 0.8, .height = 0.5, .undistort = 20};
  auto weight = [](long x, long y) { return double((x + y) % 5) / 4.0; };
  auto map = MakeWeightMap(kW, kH, weight);
  const std::function<double(long, long)> mapped = StoredWeight(weight);
  TapHost host;
  host.quality = 0;
  const PixWorld checkered = Checkered(kW, kH);
  const PixWorld nearest = RenderSlant(host, checkered, s, false, map.get());
  ExpectMatchesMapping(nearest, multipasstest::Read(checkered), SlantMapping(s, kW, kH, mapped), false, 0.0,
                       "weights, nearest");
  const PixWorld matte = RenderSlant(host, checkered, s, true, map.get(), &kDefaultMatte);
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x)
      if (weight(x, y) == 0.0) {
        ASSERT_EQ(At(nearest, x, y), SourceAt(checkered, x, y)) << x << ", " << y;
        ASSERT_EQ(At(matte, x, y)[0], SourceAt(checkered, x, y)[0]) << x << ", " << y;
      }
  host.quality = 2;
  const PixWorld smooth = SmoothOpaque(kW, kH);
  ExpectMatchesMapping(RenderSlant(host, smooth, s, false, map.get()), multipasstest::Read(smooth),
                       SlantMapping(s, kW, kH, mapped), true, kAreaTolerance, "weights, best");
}

TEST(SlantRenderer, OneAndSixteenWorkersAgree) {
  constexpr long w = 203, h = 157;
  auto map = MakeWeightMap(w, h, [](long x, long y) { return double((x + 2 * y) % 9) / 8.0; });
  for (int quality : {0, 2})
    for (bool matte : {false, true}) {
      auto renderOn = [&](unsigned workers) {
        MPSetProcessorsForTesting(workers);
        TapHost host;
        host.quality = quality;
        PixWorld out = RenderSlant(host, SmoothOpaque(w, h), {.slant = 0.4, .floorY = 0.7, .height = 0.6, .undistort = 15},
                                   matte, map.get(), &kDefaultMatte);
        MPSetProcessorsForTesting(0);
        return out;
      };
      EXPECT_TRUE(SameImages(renderOn(1), renderOn(16))) << quality << " " << matte;
    }
}

// Values a caller may hand over beyond the valid ranges, not numbers, and images of one pixel
// or none give defined pixels.
TEST(SlantRenderer, BadKeyFramesAndTinyImages) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Bad {
    const char* name;
    float slant, floorY, height, undistort;
  };
  const Bad cases[] = {{"NaN slant", kNaN, 1.0f, 1.0f, 0.0f},       {"NaN height", 0.5f, 1.0f, kNaN, 0.0f},
                       {"NaN floor", 0.5f, kNaN, 0.8f, 0.0f},       {"NaN undistort", 0.5f, 1.0f, 0.8f, kNaN},
                       {"height 1e-30", 0.5f, 1.0f, 1e-30f, 0.0f},  {"height -1e-45", 100.0f, 0.5f, -1e-45f, 30.0f},
                       {"height 10", -100.0f, 0.0f, 10.0f, -1000.0f}, {"huge slant", 1e30f, 1e30f, 0.0001f, 10000.0f},
                       {"height -10", 100.0f, 1.0f, -10.0f, -10000.0f}};
  for (const Bad& c : cases)
    for (int quality : {0, 2})
      for (bool matte : {false, true})
        for (const auto& [w, h] : {std::pair{37L, 23L}, {1L, 1L}, {0L, 0L}}) {
          TapHost host;
          host.quality = quality;
          KeyFrame key(&host);
          SetFloat(key, kSlantID, c.slant);
          SetFloat(key, kSlantFloorID + 1, c.floorY);
          SetFloat(key, kSlantHeightID, c.height);
          SetFloat(key, kSlantUndistortID, c.undistort);
          key.SetParamValue(kSlantMatteColorID, ParameterValue::FromColour(kDefaultMatte));
          const PixWorld source = Checkered(w, h);
          auto map = MakeWeightMap(w, h, [](long x, long) { return double(x % 3) / 2.0; });
          for (ChannelProcessMap* m : {static_cast<ChannelProcessMap*>(nullptr), map.get()}) {
            PixWorld out{int(w), int(h)};
            SlantRenderer renderer(&host, key, source, out, m);
            renderer.Render(matte);
            for (long y = 0; y < h; ++y)
              for (long x = 0; x < w; ++x)
                for (double v : At(out, x, y))
                  ASSERT_TRUE(std::isfinite(v) && v >= 0.0 && v <= kWhite * 1.5)
                      << c.name << " quality " << quality << " matte " << matte << " (" << x << ", " << y << ")";
          }
        }
}

}  // namespace

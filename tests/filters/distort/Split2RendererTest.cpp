// The Split 2 renderer: the pinned pixels of the tear with the default bump, the copy cases,
// the opening closed by a curve of 0 and the pixel on the line there, negative splits that
// pull without opening, the whole image against the reference at both qualities (with the
// undistort blend and a chooser map), and one against sixteen workers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DistortReference.h"
#include "Split2Reference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/split2/Split2Renderer.h"

namespace {

using namespace distorttest;

constexpr long kW = 64, kH = 48;

GraphData Bump() {
  GraphData curve;
  curve.Init(6);
  return curve;
}

PixWorld RenderSplit2(TapHost& host, const PixWorld& source, const Split2Settings& s, const GraphData& curve,
                      ChannelProcessMap* map = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  Split2Renderer renderer(&host, key, source, dest, map, curve);
  renderer.Render();
  return dest;
}

Px At(const PixWorld& world, long x, long y) {
  const Pix& p = world.Line(int(y)).pixels[x];
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

// A = (32, 36), B = (32, 12), L = 24: the line runs up the middle column; with "Split 1" 100
// the right side opens by up to half a length where the bump is 1 (row 24).
TEST(Split2Renderer, ThePinnedPixelsOfTheDefaultTear) {
  const Split2Settings s{.split1 = 100};
  const PixWorld source = Checkered(kW, kH);
  const Image in = multipasstest::Read(source);
  TapHost host;
  host.quality = 0;
  const PixWorld out = RenderSplit2(host, source, s, Bump());
  // d = 1/3, weight 20/27, opening 10/27 of a length: inside.
  EXPECT_EQ(At(out, 40, 24)[0], 0.0);
  for (int c = 1; c < 4; ++c) EXPECT_EQ(At(out, 40, 24)[size_t(c)], in.at(40, 24)[size_t(c)]);
  // d = 1/2, weight 1/2: pushed 6 pixels away from the line, so it shows source (38, 24).
  const Split2Mapped m = Split2Map(s, Bump(), kW, kH, 44, 24, false);
  EXPECT_EQ(m.kind, Split2Mapped::kSample);
  EXPECT_DOUBLE_EQ(m.x, 38.0);
  EXPECT_DOUBLE_EQ(m.y, 24.0);
  EXPECT_EQ(At(out, 44, 24), in.at(38, 24));
  // "Split 2" is 0: the left half stays, and so do the rows beyond the segment.
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x)
      if (x < 32 || y < 12 || y > 36) EXPECT_EQ(At(out, x, y), in.at(x, y)) << x << ", " << y;
}

TEST(Split2Renderer, NothingToOpenCopiesTheSource) {
  const PixWorld source = Checkered(kW, kH);
  const struct {
    const char* name;
    Split2Settings s;
  } cases[] = {
      {"both splits 0", {}},
      {"coinciding points", {.ax = 0.3, .ay = 0.4, .bx = 0.3, .by = 0.4, .split1 = 100, .split2 = 80}},
      {"undistort 100 %", {.split1 = 100, .split2 = -60, .undistort = 100}},
      {"undistort 99.9 %", {.split1 = 100, .split2 = 60, .undistort = 99.9}},
  };
  for (const auto& c : cases)
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      EXPECT_TRUE(SameImages(RenderSplit2(host, source, c.s, Bump()), source)) << c.name << " at quality " << quality;
    }
}

// Where the curve is 0 nothing opens or moves, but a pixel exactly on the line still counts
// as inside the opening (0 >= 0): clear at normal quality, whole at best quality.
TEST(Split2Renderer, ACurveOfZeroClosesTheGapButTheLineItselfIsInside) {
  const GraphData zero = CurveOf([](int) { return 0.0f; });
  const Split2Settings s{.split1 = 200, .split2 = 200};
  const PixWorld source = Checkered(kW, kH);
  const Image in = multipasstest::Read(source);
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld out = RenderSplit2(host, source, s, zero);
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        Px want = in.at(x, y);
        if (x == 32 && y >= 12 && y <= 36 && quality == 0) want[0] = 0.0;
        if (quality == 0 || x != 32) EXPECT_EQ(At(out, x, y), want) << x << ", " << y << " at quality " << quality;
        else EXPECT_EQ(At(out, x, y)[0], in.at(x, y)[0]) << x << ", " << y << " keeps its alpha";
      }
  }
}

// Negative splits pull both sides toward the line: no pixel of an opaque picture turns clear,
// and pixel (44, 24) shows source (50, 24).
TEST(Split2Renderer, NegativeSplitsPullWithoutOpening) {
  const Split2Settings s{.split1 = -100, .split2 = -250};
  const PixWorld source = Checkered(kW, kH);
  const Image in = multipasstest::Read(source);
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld out = RenderSplit2(host, source, s, Bump());
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x)
        if (x != 32) EXPECT_GT(At(out, x, y)[0], 0.0) << x << ", " << y;
    if (quality == 0) EXPECT_EQ(At(out, 44, 24), in.at(50, 24));
  }
  EXPECT_FALSE(SameImages(RenderSplit2(*std::make_unique<TapHost>(), source, s, Bump()), source));
}

TEST(Split2Renderer, TheWholeImageMatchesTheReference) {
  const GraphData bump = Bump();
  const GraphData wavy = CurveOf([](int i) { return float(0.5 + 0.45 * std::sin(double(i) * 0.07)); });
  const GraphData steep = CurveOf([](int i) { return i % 64 < 32 ? 1.0f : 0.1f; });
  const GraphData high = CurveOf([](int) { return 1.4f; });  // weights above 1 keep the source
  const struct {
    const char* name;
    Split2Settings s;
    const GraphData& curve;
  } cases[] = {
      {"split 1 100", {.split1 = 100}, bump},
      {"split 1 50, split 2 -100", {.split1 = 50, .split2 = -100}, bump},
      {"both 200 across, undistort 30", {.ax = 0.1, .ay = 0.3, .bx = 0.9, .by = 0.6, .split1 = 200, .split2 = 150, .undistort = 30}, wavy},
      {"steep curve", {.ax = 0.8, .ay = 0.9, .bx = 0.2, .by = 0.1, .split1 = 120, .split2 = 90}, steep},
      {"curve above 1", {.split1 = 150, .split2 = 150}, high},
      {"undistort -50", {.split1 = 80, .split2 = 80, .undistort = -50}, bump},
  };
  const PixWorld source = SmoothOpaque(kW, kH);
  const Image in = multipasstest::Read(source);
  for (const auto& c : cases)
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      ExpectSplit2Matches(RenderSplit2(host, source, c.s, c.curve), in, c.s, c.curve, quality == 2,
                          std::string(c.name) + " at quality " + std::to_string(quality));
    }
}

TEST(Split2Renderer, TheChoosersWeightRaisesTheUndistortFraction) {
  const Split2Settings s{.split1 = 150, .split2 = 100, .undistort = 20};
  auto weight = [](long x, long y) { return double((x + 3 * y) % 5) / 4.0; };
  const auto map = MakeWeightMap(kW, kH, weight);
  const PixWorld source = SmoothOpaque(kW, kH);
  const Image in = multipasstest::Read(source);
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    // The integer builds keep levels of 1024, which the reference reads back.
    auto levels = [&](long x, long y) {
      return kInteger ? double(std::lround(weight(x, y) * double(kMapCellFull))) / double(kMapCellFull) : weight(x, y);
    };
    ExpectSplit2Matches(RenderSplit2(host, source, s, Bump(), map.get()), in, s, Bump(), quality == 2,
                        "chooser at quality " + std::to_string(quality), levels);
  }
}

TEST(Split2Renderer, OneAndSixteenWorkersGiveTheSamePixels) {
  const Split2Settings s{.ax = 0.2, .ay = 0.8, .bx = 0.7, .by = 0.1, .split1 = 180, .split2 = 120, .undistort = 10};
  const PixWorld source = SmoothOpaque(203, 157);
  auto map = MakeWeightMap(203, 157, [](long x, long y) { return double((x + 2 * y) % 9) / 8.0; });
  for (int quality : {0, 2}) {
    PixWorld out[2];
    const unsigned workers[2] = {1, 16};
    for (int i = 0; i < 2; ++i) {
      MPSetProcessorsForTesting(workers[i]);
      TapHost host;
      host.quality = quality;
      out[i] = RenderSplit2(host, source, s, Bump(), map.get());
    }
    MPSetProcessorsForTesting(0);
    EXPECT_TRUE(SameImages(out[0], out[1])) << "quality " << quality;
    EXPECT_FALSE(SameImages(out[0], source));
  }
}

}  // namespace

// The ring renderer on bare key frames against the double-precision per-pixel sums (best
// quality through a brute-force one-pixel box, below it the pixel under the point), the
// worked examples of its geometry, the integer builds' sums on a small fixture and the
// same image on one and on sixteen workers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RizuvArirovevReference.h"
#include "compat/Multiprocessing.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevFilter.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevRenderer.h"

namespace {

using namespace rizuvtest;
using RizuvArirovevFilterNS::RizuvArirovevRenderer;

constexpr long kW = 64, kH = 48;

PixWorld SoftAlpha() {
  return multipasstest::MakeWorld(kW, kH, [](long x, long y) { return multipasstest::Smooth(x, y, kW, kH); });
}

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

PixWorld Render(RingHost& host, const Settings& s, const PixWorld& source) {
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  RizuvArirovevRenderer renderer(&host, key, source, dest, nullptr);
  renderer.Render();
  return dest;
}

// Alpha, and colour times alpha (the colour of a nearly clear pixel means little), within
// `tolerance` build units; where a sample's box crosses the source's border, within 1/256 of
// full more per layer.
void ExpectSums(const PixWorld& got, const Image& want, double tolerance, const std::string& what,
                const std::vector<bool>& border = {}) {
  const Image have = multipasstest::Read(got);
  int misses = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const Px& p = have.at(x, y);
      const Px& q = want.at(x, y);
      const bool crosses = !border.empty() && border[size_t(y * have.w + x)];
      const double allowed = crosses ? tolerance + kWhite / 256.0 : tolerance;
      for (int c = 0; c < 4; ++c) {
        const double e = c == 0 ? std::fabs(p[0] - q[0]) : std::fabs(p[size_t(c)] * p[0] - q[size_t(c)] * q[0]) / kWhite;
        if (e > allowed && misses++ < 6)
          ADD_FAILURE() << what << ": (" << x << ", " << y << ") channel " << c << " is " << p[size_t(c)] << ", wants "
                        << q[size_t(c)] << " (alpha " << p[0] << " / " << q[0] << ")";
      }
    }
  EXPECT_EQ(misses, 0) << what;
}

// The integer builds round the resampler's sums and the output's divisions.
const double kTolerance = kInteger ? 2.0 : 1e-5;

// The 16-bit build boosts the truncated mean alpha, so its error grows by the boost, and
// counts the layers as whole shares of 32768 (up to 0.1 % more).
double BoostedTolerance(const Settings& s) {
  if constexpr (!kInteger) return kTolerance;
  const double layers = std::round(s.copies) + (s.includeOriginal ? 1.0 : 0.0);
  const double boost = 1.0 + (layers - 1.0) * s.boost / 100.0;
  return kTolerance * boost + (kWhite == 255.0 ? 0.0 : kWhite * 1e-3);
}

TEST(RizuvArirovevRenderer, MatchesThePerPixelSumsAtBothQualities) {
  const PixWorld source = SoftAlpha();
  const Image in = multipasstest::Read(source);
  struct Case {
    const char* name;
    Settings s;
  };
  auto with = [](double copies, bool original, double boost, double rr, double ra, double radius = 10,
                 double angle = 0, double rs = 1, double as = 100) {
    Settings s;
    s.copies = copies;
    s.includeOriginal = original;
    s.boost = boost;
    s.randomRadius = rr;
    s.randomAngle = ra;
    s.radius = radius;
    s.angle = angle;
    s.radiusSeed = rs;
    s.angleSeed = as;
    return s;
  };
  const Case cases[] = {
      {"one copy", with(1, false, 0, 0, 0, 10, 30)},
      {"one copy with the original", with(1, true, 0, 0, 0, 7.3, -45)},
      {"four copies", with(4, false, 0, 0, 0)},
      {"four copies, original and boost", with(4, true, 100, 0, 0, 12)},
      {"four copies, both jitters", with(4, false, 0, 100, 100, 10, 17, 5, 77)},
      {"fifty copies, jitters, boost half", with(50, true, 50, 150, 250, 25, 200, 32767, 0)},
      {"fifty copies, negative radius", with(50, false, 0, 60, 30, -40)},
  };
  RingHost host;
  for (const Case& c : cases)
    for (int quality : {0, 2}) {
      host.quality = quality;
      std::vector<bool> border;
      const Image want = Expected(c.s, in, quality == 2, 1.0f, 1.0f, &border);
      ExpectSums(Render(host, c.s, source), want, BoostedTolerance(c.s),
                 std::string(c.name) + (quality == 2 ? " at best quality" : " below it"), border);
    }
}

TEST(RizuvArirovevRenderer, MatchesAtHalfResolutionAndPixelAspect) {
  const PixWorld source = SoftAlpha();
  const Image in = multipasstest::Read(source);
  Settings s;
  s.copies = 6;
  s.includeOriginal = true;
  s.randomAngle = 40;
  s.radius = 20;
  struct Layout {
    const char* name;
    unsigned down;
    float aspect;
    float sx, sy;
  };
  for (const Layout& l : {Layout{"half resolution", 2, 1.0f, 0.5f, 0.5f}, Layout{"pixel aspect 2", 1, 2.0f, 0.5f, 1.0f}}) {
    RingHost host;
    host.xDen = host.yDen = l.down;
    host.pixelAspect = l.aspect;
    std::vector<bool> border;
    const Image want = Expected(s, in, true, l.sx, l.sy, &border);
    ExpectSums(Render(host, s, source), want, kTolerance, l.name, border);
  }
}

TEST(RizuvArirovevRenderer, ZeroRadiusGivesTheSourceWhateverTheRest) {
  const PixWorld source = SoftAlpha();
  Settings s;
  s.radius = 0;
  s.copies = 50;
  s.includeOriginal = true;
  s.boost = 100;
  s.randomRadius = 300;
  s.randomAngle = 300;
  RingHost host;
  for (int quality : {0, 2}) {
    host.quality = quality;
    EXPECT_TRUE(distorttest::SameImages(Render(host, s, source), source)) << quality;
  }
}

TEST(RizuvArirovevRenderer, OneCopyAtNinetyDegreesMovesTheImageLeft) {
  const PixWorld source = distorttest::Checkered(kW, kH);
  RingHost host;
  host.quality = 0;
  Settings s;
  s.copies = 1;
  s.angle = 90;
  {
    KeyFrame key(&host);
    s.Apply(key);
    PixWorld dest{int(kW), int(kH)};
    RizuvArirovevRenderer renderer(&host, key, source, dest, nullptr);
    EXPECT_NEAR(renderer.mRadius[0], 3.2f, 1e-6f);  // 64 x 10 / 200
    EXPECT_EQ(renderer.mCos[0], 1.0f);
  }
  const PixWorld got = Render(host, s, source);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix& p = got.Line(y).pixels[x];
      if (x >= kW - 3) {
        EXPECT_EQ(p.alpha, 0) << x << "," << y;
        continue;
      }
      const Pix& want = source.Line(y).pixels[x + 3];
      ASSERT_EQ(p.alpha, want.alpha) << x << "," << y;
      if (p.alpha != BuildTraits::kWhite) continue;  // a half-clear pixel's colour is the same to rounding
      ASSERT_EQ(p.red, want.red) << x << "," << y;
      ASSERT_EQ(p.blue, want.blue) << x << "," << y;
    }
  // With the original: where the copy falls outside, an opaque pixel is half covered and
  // keeps its own colour.
  s.includeOriginal = true;
  const PixWorld opaque =
      multipasstest::MakeWorld(kW, kH, [](long x, long) { return Px{1.0, double(x) / 63.0, 0.25, 0.75}; });
  const Image h = multipasstest::Read(Render(host, s, opaque)), o = multipasstest::Read(opaque);
  for (long x = kW - 3; x < kW; ++x) {
    EXPECT_NEAR(h.at(x, 5)[0], 0.5 * kWhite, kInteger ? 0.5 : 1e-7) << x;
    EXPECT_EQ(h.at(x, 5)[1], o.at(x, 5)[1]) << x;
    EXPECT_EQ(h.at(x, 5)[3], o.at(x, 5)[3]) << x;
  }
}

TEST(RizuvArirovevRenderer, LowQualityEdgesAndBoostedOpacity) {
  RingHost host;
  host.quality = 0;
  // "Radius" -1.5625 at "Angle" 90 samples half a pixel to the left: X = -0.5 is outside,
  // X = 63.5 still reads the last column.
  const PixWorld ramp = multipasstest::MakeWorld(kW, kH, [](long x, long) { return Px{1.0, double(x) / 63.0, 0.5, 0.5}; });
  Settings left;
  left.copies = 1;
  left.angle = 90;
  left.radius = -1.5625;
  const Image l = multipasstest::Read(Render(host, left, ramp));
  EXPECT_EQ(l.at(0, 3)[0], 0.0);
  EXPECT_EQ(l.at(1, 3)[1], multipasstest::Read(ramp).at(0, 3)[1]);
  Settings right = left;
  right.radius = 1.5625;
  const Image r = multipasstest::Read(Render(host, right, ramp));
  EXPECT_EQ(r.at(63, 3)[0], kWhite);
  EXPECT_EQ(r.at(63, 3)[1], multipasstest::Read(ramp).at(63, 3)[1]);

  // One opaque pixel among clear ones; three far copies miss it: four layers, one opaque.
  const PixWorld dot = multipasstest::MakeWorld(kW, kH, [](long x, long y) {
    return x == 20 && y == 20 ? Px{1.0, 0.8, 0.4, 0.2} : Px{0.0, 0.0, 0.0, 0.0};
  });
  Settings boosted;
  boosted.copies = 3;
  boosted.includeOriginal = true;
  boosted.radius = 30;
  boosted.boost = 100;
  const Image b = multipasstest::Read(Render(host, boosted, dot));
  // Also in 8 bits: the boost applies before the quarter (63.75) is truncated.
  EXPECT_EQ(b.at(20, 20)[0], kWhite);
  boosted.boost = 0;
  EXPECT_NEAR(multipasstest::Read(Render(host, boosted, dot)).at(20, 20)[0], kInteger ? std::floor(kWhite / 4) : 0.25,
              kInteger ? 0.0 : 1e-7);
}

TEST(RizuvArirovevRenderer, SeedsCopiesAndLayoutRules) {
  const PixWorld source = SoftAlpha();
  RingHost host;
  Settings a;
  a.copies = 5;
  Settings b = a;
  b.radiusSeed = 7;
  b.angleSeed = 999;
  EXPECT_TRUE(distorttest::SameImages(Render(host, a, source), Render(host, b, source))) << "seeds without jitter";
  a.randomAngle = b.randomAngle = 50;
  EXPECT_FALSE(distorttest::SameImages(Render(host, a, source), Render(host, b, source))) << "seeds with jitter";
  EXPECT_TRUE(distorttest::SameImages(Render(host, a, source), Render(host, a, source))) << "two frames";
  Settings half;
  half.copies = 3.5;
  Settings four;
  four.copies = 4;
  Settings three;
  three.copies = 3;
  EXPECT_TRUE(distorttest::SameImages(Render(host, half, source), Render(host, four, source)));
  EXPECT_FALSE(distorttest::SameImages(Render(host, half, source), Render(host, three, source)));
  // The spacing does not count the undisplaced layer; "Randomize Radius" above 100 % can
  // turn a copy's radius negative.
  KeyFrame key(&host);
  Settings jittered;
  jittered.copies = 50;
  jittered.includeOriginal = true;
  jittered.randomRadius = 300;
  jittered.Apply(key);
  PixWorld dest{int(kW), int(kH)};
  RizuvArirovevRenderer renderer(&host, key, source, dest, nullptr);
  EXPECT_EQ(renderer.mLayerCount, 51u);
  int negative = 0;
  for (uint32_t i = 0; i < renderer.mCopies; ++i) negative += renderer.mRadius[i] < 0.0f;
  EXPECT_GT(negative, 0);
  EXPECT_NEAR(std::atan2(renderer.mSin[1], renderer.mCos[1]) - std::atan2(renderer.mSin[0], renderer.mCos[0]),
              2 * 3.14159265358979 / 50, 1e-5);
}

TEST(RizuvArirovevRenderer, IntegerSumsRoundColoursUpAndTruncateAlpha) {
  if constexpr (!kInteger) GTEST_SKIP() << "the float build has no integer sums";
  // Pixel 1 of a row whose two copies read columns 2 and 0: alpha full with red 100 and alpha
  // half with red 201 in 8-bit levels (16-bit: alpha 32768 and 16384, red 12800 and 25728).
  // Every row alike: the copies' vertical offsets are a float's rounding from 0.
  PixWorld source{4, 3};
  const bool eight = kWhite == 255.0;
  for (int y = 0; y < 3; ++y) {
    Pix* row = source.Line(y).pixels;
    row[0] = row[1] = row[2] = row[3] = Pix::Transparent;
    row[2].alpha = BuildTraits::Channel(eight ? 255 : 32768);
    row[2].red = BuildTraits::Channel(eight ? 100 : 12800);
    row[0].alpha = BuildTraits::Channel(eight ? 128 : 16384);
    row[0].red = BuildTraits::Channel(eight ? 201 : 25728);
  }
  RingHost host;
  host.quality = 0;
  Settings s;
  s.copies = 2;
  s.angle = 90;
  s.radius = 50;  // R = 1: copy 0 one pixel right, copy 1 one left
  const Pix got = Render(host, s, source).Line(1).pixels[1];
  // (255 + 128) / 2 = 191.5 truncates to 191; the weighted red 133.75 rounds up to 134.
  // 16-bit: alpha 24576; red 17109.33 rounds up to 17110.
  EXPECT_EQ(int(got.alpha), eight ? 191 : 24576);
  EXPECT_EQ(int(got.red), eight ? 134 : 17110);
  s.boost = 100;  // twice, clamped
  EXPECT_EQ(int(Render(host, s, source).Line(1).pixels[1].alpha), eight ? 255 : 32768);
}

TEST(RizuvArirovevRenderer, SameImageOnOneAndSixteenWorkers) {
  const PixWorld source = SoftAlpha();
  Settings s;
  s.copies = 9;
  s.includeOriginal = true;
  s.randomRadius = 80;
  s.randomAngle = 80;
  s.boost = 30;
  for (int quality : {0, 2}) {
    RingHost host;
    host.quality = quality;
    PixWorld one, sixteen;
    {
      Workers w(1);
      one = Render(host, s, source);
    }
    {
      Workers w(16);
      sixteen = Render(host, s, source);
    }
    EXPECT_TRUE(distorttest::SameImages(one, sixteen)) << quality;
  }
}

}  // namespace

namespace {

// Settings at and past the ends of their ranges, values that are not numbers and tiny or
// damaged sources render without fault; finite settings on finite pixels keep every channel
// in range.
TEST(RizuvArirovevRenderer, BadInputRendersWithoutFault) {
  const double inf = INFINITY, nan = NAN;
  struct Case {
    const char* name;
    Settings s;
    bool finite;
  };
  auto with = [](double copies, double radius, double angle, double rr, double ra, double seeds, double boost) {
    Settings s;
    s.copies = copies;
    s.radius = radius;
    s.angle = angle;
    s.randomRadius = rr;
    s.randomAngle = ra;
    s.radiusSeed = s.angleSeed = seeds;
    s.boost = boost;
    s.includeOriginal = true;
    return s;
  };
  const Case cases[] = {
      {"range ends", with(50, 200, 35999, 10000, 10000, 32767, 100), true},
      {"negative ends", with(1, -200, -35999, -10000, -10000, 0, 0), true},
      {"copies past the ends", with(1e9, 50, 0, 0, 0, 1e12, 100), true},
      {"copies below one", with(-7, 50, 0, 0, 0, -1e12, 100), true},
      {"radius not a number", with(4, nan, 0, 0, 0, 1, 0), false},
      {"radius infinite", with(4, inf, 0, 0, 0, 1, 0), false},
      {"radius minus infinity", with(4, -inf, 0, 50, 50, 1, 0), false},
      {"angle not a number", with(4, 20, nan, 0, 0, 1, 0), false},
      {"angle infinite", with(4, 20, inf, 0, 0, 1, 0), false},
      {"copies and seeds not numbers", with(nan, 20, 0, 100, 100, nan, 0), true},
      {"boost not a number", with(4, 20, 0, 0, 0, 1, nan), true},
      {"boost huge", with(4, 20, 0, 0, 0, 1, 1e30), true},
  };
  const PixWorld sources[] = {SoftAlpha(), multipasstest::MakeWorld(1, 1, [](long, long) { return Px{1, 1, 0, 0}; }),
                              multipasstest::MakeWorld(1, 48, [](long, long y) { return Px{0.5, 0, double(y) / 47, 1}; })};
  for (const Case& c : cases)
    for (const PixWorld& source : sources)
      for (int quality : {0, 2}) {
        RingHost host;
        host.quality = quality;
        const Image got = multipasstest::Read(Render(host, c.s, source));
        if (!c.finite) continue;
        for (const Px& p : got.p)
          for (double v : p) ASSERT_TRUE(v >= 0.0 && v <= kWhite) << c.name << " " << v;
      }
  if constexpr (!kInteger) {
    // A float source with pixels that are not numbers or infinite.
    PixWorld damaged = SoftAlpha();
    damaged.Line(3).pixels[4].red = NAN;
    damaged.Line(5).pixels[6].alpha = INFINITY;
    damaged.Line(7).pixels[8].green = -INFINITY;
    for (int quality : {0, 2}) {
      RingHost host;
      host.quality = quality;
      Settings s;
      s.copies = 6;
      s.includeOriginal = true;
      Render(host, s, damaged);
    }
  }
}

}  // namespace

namespace {

// "Pre Scale" 50 shrinks the source about its centre into a transparent frame of its size:
// each output pixel is the area average of the two-by-two source pixels it covers.
TEST(RizuvArirovevPreScale, HalfShrinksAboutTheCentreByAreaAverage) {
  const PixWorld source = distorttest::SmoothOpaque(kW, kH);
  const Image in = multipasstest::Read(source);
  RingHost host;
  PixWorld shrunk;
  RizuvArirovevFilterNS::ShrinkAboutCentre(&host, source, 0.5f, nullptr, shrunk);
  ASSERT_EQ(shrunk.GetWidth(), kW);
  ASSERT_EQ(shrunk.GetHeight(), kH);
  const Image got = multipasstest::Read(shrunk);
  const double tolerance = kInteger ? 1.5 : 2e-3;
  int misses = 0;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      const double x0 = 2.0 * double(x) - kW / 2.0, y0 = 2.0 * double(y) - kH / 2.0;
      const Px want = distorttest::BoxAverage(in, x0, x0 + 2.0, y0, y0 + 2.0);
      const Px& p = got.at(x, y);
      for (int c = 0; c < 4; ++c) {
        const double e = c == 0 ? std::fabs(p[0] - want[0]) : std::fabs(p[size_t(c)] * p[0] - want[size_t(c)] * want[0]) / kWhite;
        if (e > tolerance && misses++ < 6)
          ADD_FAILURE() << "(" << x << ", " << y << ") channel " << c << " is " << p[size_t(c)] << ", wants "
                        << want[size_t(c)];
      }
    }
  EXPECT_EQ(misses, 0);
}

}  // namespace

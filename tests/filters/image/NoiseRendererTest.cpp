// The noise renderer against its formulas written out (NoiseReference.h) for every channel
// set, both noise forms, both wrap rules and per-channel mode; the YIQ round trip; the
// hue-spread table; the seed; the farm rule (the image does not depend on the worker count);
// stops; and input the valid ranges never give (huge, infinite and undefined amounts and
// seeds, items past the list, the smallest images).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "NoiseCaller.h"
#include "NoiseReference.h"
#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/image/noise/NoiseModel.h"

namespace {

using multipasstest::Px;
using multipasstest::TapHost;
using namespace noisetest;
using namespace krvnoise;

constexpr long kW = 37, kH = 70;  // three tiles, the last one short
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Soft alpha, and in the float build super-white and negative colours (the integer builds
// clamp them to their levels).
PixWorld Picture(long w = kW, long h = kH) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    const double a = 0.5 + 0.5 * std::sin(0.37 * double(x) + 0.11 * double(y));
    const double r = -0.3 + 1.9 * double((x * 7 + y * 3) % 23) / 22.0;
    const double g = double((x * 5 + y * 11) % 17) / 16.0;
    const double b = x % 9 == 4 ? g : 1.25 - 1.5 * double((x + y * 2) % 13) / 12.0;
    return Px{a, r, g, b};
  });
}

std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> v;
  for (int y = 0; y < int(world.GetHeight()); ++y)
    for (int x = 0; x < int(world.GetWidth()); ++x) v.push_back(world.Line(y).pixels[x]);
  return v;
}

// Largest channel difference; with `modulo` a difference of nearly one unit counts as what is
// left of it (a value that wrapped on the other side of the boundary).
double Largest(const std::vector<Pix>& a, const std::vector<Pix>& b, bool modulo) {
  double most = 0.0;
  for (size_t i = 0; i < a.size(); ++i)
    for (double d : {double(a[i].alpha) - double(b[i].alpha), double(a[i].red) - double(b[i].red),
                     double(a[i].green) - double(b[i].green), double(a[i].blue) - double(b[i].blue)}) {
      double e = std::isnan(d) ? 1e9 : std::fabs(d);
      if (modulo && !kInteger) e = std::min(e, std::fabs(1.0 - e));
      most = std::max(most, e);
    }
  return most;
}

struct Rendered {
  std::vector<Pix> pixels;
  KRVNoiseParams params;
};

Rendered Render(const NoiseSettings& s, const PixWorld& source, TapHost* given = nullptr) {
  TapHost own;
  TapHost& host = given != nullptr ? *given : own;
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  NoiseCallerFilter caller(&host);
  const KRVNoiseParams params = caller.Noise(s, source, dest);
  return {PixelsOf(dest), params};
}

void ExpectAsFormulas(const NoiseSettings& s, const PixWorld& source) {
  const Rendered r = Render(s, source);
  const std::vector<Pix> expected = ReferenceNoise(source, r.params);
  const double most = Largest(r.pixels, expected, !s.clip);
  if (kInteger) {
    EXPECT_EQ(most, 0.0);
  } else {
    EXPECT_LE(most, 1e-6);
  }
}

TEST(NoiseRenderer, EveryChannelSetFollowsTheFormulas) {
  const PixWorld source = Picture();
  for (int32_t channels = 0; channels <= 16; ++channels)
    for (bool independent : {false, true})
      for (bool clip : {true, false}) {
        SCOPED_TRACE(testing::Message() << "channels " << channels << " independent " << independent << " clip "
                                        << clip);
        NoiseSettings s;
        s.channels = channels;
        s.amounts[0] = 60.0f;
        s.seed = 17.4f;
        s.independent = independent;
        s.clip = clip;
        s.time = 1234;
        ExpectAsFormulas(s, source);
      }
}

TEST(NoiseRenderer, PerChannelModeTakesFourAmounts) {
  const PixWorld source = Picture();
  for (bool independent : {false, true})
    for (bool clip : {true, false}) {
      SCOPED_TRACE(testing::Message() << "independent " << independent << " clip " << clip);
      NoiseSettings s;
      s.mode = kPerChannelMode;
      s.channels = kHLS;  // not read in this mode
      s.amounts[0] = 30, s.amounts[1] = 80, s.amounts[2] = 150, s.amounts[3] = 45;
      s.seed = 903;
      s.independent = independent;
      s.clip = clip;
      s.time = 48;
      ExpectAsFormulas(s, source);
    }
}

// Without independent noise one number moves every channel in proportion to its range.
TEST(NoiseRenderer, SharedNumberMovesChannelsInProportion) {
  const PixWorld grey = multipasstest::MakeWorld(kW, kH, [](long, long) { return Px{0.5, 0.5, 0.5, 0.5}; });
  NoiseSettings s;
  s.mode = kPerChannelMode;
  s.amounts[0] = 40, s.amounts[1] = 20, s.amounts[2] = 10, s.amounts[3] = 0;
  const Rendered r = Render(s, grey);
  for (const Pix& p : r.pixels) {
    const double red = double(p.red) / kScale - 0.5, green = double(p.green) / kScale - 0.5;
    const double blue = double(p.blue) / kScale - 0.5;
    const double tolerance = kInteger ? 1.5 / kScale : 1e-6;
    EXPECT_NEAR(green, red / 2.0, tolerance);
    EXPECT_NEAR(blue, red / 4.0, tolerance);
    EXPECT_EQ(p.alpha, grey.Line(0).pixels[0].alpha);
  }
}

TEST(NoiseRenderer, YIQWithoutNoiseGivesTheColoursBack) {
  const PixWorld source =
      multipasstest::MakeWorld(kW, kH, [](long x, long y) {
        return Px{double(x % 5) / 4.0, double((x * 3 + y) % 11) / 10.0, double((y * 5) % 7) / 6.0,
                  double((x + y) % 13) / 12.0};
      });
  for (bool clip : {true, false}) {
    NoiseSettings s;
    s.channels = kYIQ;
    s.amounts[0] = 0;
    s.clip = clip;
    const Rendered r = Render(s, source);
    const std::vector<Pix> in = PixelsOf(source);
    for (size_t i = 0; i < in.size(); ++i) {
      EXPECT_EQ(r.pixels[i].alpha, in[i].alpha);
      // The two matrices are inverse to within 0.2 %: less than a level at 255 levels, and
      // at most 0.2 % of full scale plus the truncation at 32768.
      const double tolerance = kInteger ? (kBuildWhiteLevel == 255 ? 1.0 : 0.002 * kScale + 1.0) : 0.002;
      EXPECT_NEAR(double(r.pixels[i].red), double(in[i].red), tolerance) << i;
      EXPECT_NEAR(double(r.pixels[i].green), double(in[i].green), tolerance) << i;
      EXPECT_NEAR(double(r.pixels[i].blue), double(in[i].blue), tolerance) << i;
    }
  }
}

// The separators copy the source exactly, in both modes; so does any value past the items.
TEST(NoiseRenderer, SeparatorsAndUnknownItemsCopyTheSource) {
  const PixWorld source = Picture();
  const std::vector<Pix> in = PixelsOf(source);
  for (int32_t mode : {kChannelSetMode, kPerChannelMode})
    for (int32_t channels : {4, 10}) {
      NoiseSettings s;
      s.mode = mode;
      s.channels = channels;
      s.amounts[0] = s.amounts[1] = 100;
      EXPECT_EQ(Largest(Render(s, source).pixels, in, false), 0.0) << mode << " " << channels;
    }
  for (int32_t channels : {-1, 17, 18, 100, 255, 1 << 30}) {
    NoiseSettings s;
    s.channels = channels;
    s.amounts[0] = 100;
    EXPECT_EQ(Largest(Render(s, source).pixels, in, false), 0.0) << channels;
  }
}

TEST(NoiseRenderer, WithoutClipValuesWrapOnce) {
  if (kInteger) GTEST_SKIP() << "levels never leave their range";
  const PixWorld source = multipasstest::MakeWorld(3, 1, [](long x, long) {
    return x == 0 ? Px{1.0, 2.5, -0.25, 1.0} : x == 1 ? Px{0.5, 1.0, 0.0, 0.5} : Px{2.0, -1.5, 3.0, 0.25};
  });
  NoiseSettings s;
  s.amounts[0] = 0;
  s.clip = false;
  const std::vector<Pix> out = Render(s, source).pixels;
  EXPECT_FLOAT_EQ(out[0].red, 1.5f);
  EXPECT_FLOAT_EQ(out[0].green, 0.75f);
  EXPECT_FLOAT_EQ(out[0].blue, 1.0f);
  EXPECT_FLOAT_EQ(out[1].red, 1.0f);
  EXPECT_FLOAT_EQ(out[1].green, 0.0f);
  EXPECT_FLOAT_EQ(out[2].alpha, 1.0f);
  EXPECT_FLOAT_EQ(out[2].red, -0.5f);  // one step, not a modulo
  EXPECT_FLOAT_EQ(out[2].green, 2.0f);
  s.clip = true;
  const std::vector<Pix> clipped = Render(s, source).pixels;
  EXPECT_FLOAT_EQ(clipped[0].red, 1.0f);
  EXPECT_FLOAT_EQ(clipped[0].green, 0.0f);
  EXPECT_FLOAT_EQ(clipped[2].alpha, 1.0f);
}

// 360 e^(-23 i / 255) at 100 %: index 26 (saturation 0.1) spreads by up to 17.25 degrees either
// way, index 51 (0.2) by 1.81; 100 % and 200 % give one table, 0 % a table of zeros.
TEST(NoiseRenderer, HueSpreadTable) {
  float full[kHueSpreadEntries], twice[kHueSpreadEntries], none[kHueSpreadEntries], half[kHueSpreadEntries];
  HueSpreadTable(1.0f, full);
  HueSpreadTable(2.0f, twice);
  HueSpreadTable(0.0f, none);
  HueSpreadTable(0.5f, half);
  EXPECT_EQ(HueSpreadIndex(0.1f), 26);
  EXPECT_EQ(HueSpreadIndex(0.2f), 51);
  EXPECT_NEAR(full[26] / 2.0, 17.25, 0.01);
  EXPECT_NEAR(full[51] / 2.0, 1.81, 0.01);
  EXPECT_FLOAT_EQ(full[0], 360.0f);
  EXPECT_FLOAT_EQ(half[0], 360.0f);
  for (int i = 0; i < kHueSpreadEntries; ++i) {
    EXPECT_EQ(full[i], twice[i]) << i;
    EXPECT_EQ(none[i], 0.0f) << i;
    EXPECT_NEAR(full[i], 360.0 * std::exp(-23.0 * i / 255.0), 1e-3) << i;
    if (i > 0) {
      EXPECT_LT(half[i], full[i]) << i;
    }
  }
}

// A saturation far outside 0 ... 1 (channels summing to nearly 0) or undefined never indexes
// outside the table.
TEST(NoiseRenderer, HueSpreadIndexStaysInTheTable) {
  // Read at run time, as the pass reads saturations, not folded by the compiler.
  volatile float saturation[] = {1e30f, kInf, -kInf, -3.0f, kNaN, 1.0f, -1e30f};
  const int expected[] = {255, 255, 0, 0, 0, 255, 0};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(HueSpreadIndex(saturation[i]), expected[i]) << i;
}

// Within ten turns the hue steps by whole turns as before; beyond, the remainder ends what
// would never end; not a number stays.
TEST(NoiseRenderer, HueWrapEndsForEveryValue) {
  EXPECT_FLOAT_EQ(WrapHue(725.0f), 5.0f);
  EXPECT_FLOAT_EQ(WrapHue(-10.0f), 350.0f);
  EXPECT_FLOAT_EQ(WrapHue(3599.0f), 359.0f);
  for (float h : {3600.0f, -3600.5f, 1e7f, -1e9f, 1.8e30f, -1.8e30f, 3e38f}) {
    const float w = WrapHue(h);
    EXPECT_GE(w, 0.0f) << h;
    EXPECT_LT(w, 360.0f) << h;
  }
  EXPECT_TRUE(std::isnan(WrapHue(kNaN)));
}

TEST(NoiseRenderer, SeedIsRoundedHalfUpWithinItsRange) {
  EXPECT_EQ(KRVNoiseRenderer::SeedOf(2.5f), 3);
  EXPECT_EQ(KRVNoiseRenderer::SeedOf(2.49f), 2);
  EXPECT_EQ(KRVNoiseRenderer::SeedOf(9999.7f), 10000);
  EXPECT_EQ(KRVNoiseRenderer::SeedOf(1e30f), 10000);
  EXPECT_EQ(KRVNoiseRenderer::SeedOf(kInf), 10000);
  EXPECT_EQ(KRVNoiseRenderer::SeedOf(-1e30f), 0);
  EXPECT_EQ(KRVNoiseRenderer::SeedOf(-0.4f), 0);
  EXPECT_EQ(KRVNoiseRenderer::SeedOf(kNaN), 0);
}

// seed + time + 10 = 0 seeds the generator's fixed seed instead.
TEST(NoiseRenderer, ZeroStreamSeedUsesTheFixedSeed) {
  const PixWorld source = Picture();
  NoiseSettings s;
  s.channels = kRGBA;
  s.independent = true;
  s.amounts[0] = 80;
  s.time = -10;
  const Rendered zero = Render(s, source);
  EXPECT_EQ(StreamSeed(zero.params), 0u);
  s.time = int32_t(KRVRandomAdvanced::kZeroSeedLagged - 10);
  EXPECT_EQ(Largest(zero.pixels, Render(s, source).pixels, false), 0.0);
  EXPECT_EQ(Largest(zero.pixels, ReferenceNoise(source, zero.params), false), 0.0);
}

// A render farm renders parts of one shot on machines with different worker counts: every
// count gives the same pixels, for bands that start inside tiles too; two renders of a frame
// agree and the next frame differs.
TEST(NoiseRenderer, TheImageDoesNotDependOnTheWorkerCount) {
  for (long height : {31L, 33L, 77L, 2160L}) {
    const PixWorld source = Picture(height == 2160 ? 11 : kW, height);
    for (int32_t channels : {kRGBA, kYIQ, kHLS})
      for (bool independent : {false, true}) {
        SCOPED_TRACE(testing::Message() << "height " << height << " channels " << channels << " independent "
                                        << independent);
        NoiseSettings s;
        s.channels = channels;
        s.amounts[0] = 70;
        s.seed = 5;
        s.independent = independent;
        s.time = 300;
        std::vector<std::vector<Pix>> runs;
        for (unsigned workers : {1u, 16u}) {
          MPSetProcessorsForTesting(workers);
          runs.push_back(Render(s, source).pixels);
        }
        runs.push_back(Render(s, source).pixels);
        MPSetProcessorsForTesting(0);
        EXPECT_EQ(Largest(runs[0], runs[1], false), 0.0);
        EXPECT_EQ(Largest(runs[1], runs[2], false), 0.0);
        s.time = 301;
        EXPECT_GT(Largest(runs[0], Render(s, source).pixels, false), 0.0);
      }
  }
}

// A stop leaves the rows a band had not reached as the destination held them.
TEST(NoiseRenderer, StopLeavesUnreachedRowsAlone) {
  const PixWorld source = Picture(kW, 200);
  NoiseSettings s;
  s.amounts[0] = 100;
  TapHost host;
  host.withQueue = false;  // one band: its checks at rows 0, 32, 64, ...
  host.stopFrom = 3;
  PixWorld dest(int(kW), 200);
  const Pix marker = [] {
    Pix p;
    p.alpha = p.red = p.green = p.blue = BuildTraits::Channel(kInteger ? 7 : 0.125f);
    return p;
  }();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < int(kW); ++x) dest.Line(y).pixels[x] = marker;
  NoiseCallerFilter caller(&host);
  const KRVNoiseParams params = caller.Noise(s, source, dest);
  const std::vector<Pix> expected = ReferenceNoise(source, params);
  auto same = [](const Pix& p, const Pix& q) {
    return p.alpha == q.alpha && p.red == q.red && p.green == q.green && p.blue == q.blue;
  };
  auto rowIs = [&](int y, auto pixelAt) {
    for (int x = 0; x < int(kW); ++x)
      if (!same(dest.Line(y).pixels[x], pixelAt(x))) return false;
    return true;
  };
  int stopped = 0;
  while (stopped < 200 && rowIs(stopped, [&](int x) { return expected[size_t(stopped) * kW + size_t(x)]; })) ++stopped;
  EXPECT_GT(stopped, 0);
  EXPECT_LT(stopped, 200);
  EXPECT_EQ(stopped % 32, 0);
  for (int y = stopped; y < 200; ++y) EXPECT_TRUE(rowIs(y, [&](int) { return marker; })) << y;
}

// The renderer reads only its own identifiers: a bare key frame gives 0 for all of them
// (channel set 0, the HLS family, at amount 0, without clipping).
TEST(NoiseRenderer, BareKeyFrameReadsZeros) {
  const PixWorld source = Picture();
  PixWorld dest{int(kW), int(kH)};
  TapHost host;
  NoiseCallerFilter caller(&host);
  NoiseKeyFrame bare;
  const KRVNoiseParams params = caller.Noise(bare, kChannelSetMode, 0, source, dest);
  EXPECT_EQ(params.mChannels, 0);
  EXPECT_EQ(params.mSeed, 0);
  EXPECT_FALSE(params.mClipChannels);
  EXPECT_EQ(params.mRedAmount, 0.0f);
  EXPECT_EQ(Largest(PixelsOf(dest), ReferenceNoise(source, params), true), 0.0);
}

// An amount far past the controls' range moves every clipped channel to one end or the other
// by the sign of its offset: the offsets reach the levels through saturating conversions.
TEST(NoiseRenderer, HugeAmountsSaturateToTheEnds) {
  const PixWorld source = Picture();
  NoiseSettings s;
  s.channels = kRGBA;
  s.amounts[0] = 1e30f;
  s.independent = true;
  const std::vector<Pix> out = Render(s, source).pixels;
  int low = 0, high = 0;
  for (const Pix& p : out)
    for (double c : {double(p.alpha), double(p.red), double(p.green), double(p.blue)}) {
      EXPECT_TRUE(c == 0.0 || c == kScale) << c;
      low += c == 0.0;
      high += c == kScale;
    }
  EXPECT_GT(low, int(out.size()));
  EXPECT_GT(high, int(out.size()));
}

// Amounts and seeds the controls never give and the smallest images: every conversion to a
// level or an index stays in range and every result is defined.
TEST(NoiseRenderer, BadInputRendersCleanly) {
  const PixWorld source = Picture(9, 40);
  for (int32_t channels = 0; channels <= 16; ++channels)
    for (float amount : {kNaN, kInf, -kInf, 1e30f, -1e30f, 1e9f})
      for (bool clip : {true, false}) {
        SCOPED_TRACE(testing::Message() << channels << " " << amount << " " << clip);
        NoiseSettings s;
        s.channels = channels;
        s.amounts[0] = amount;
        s.seed = 1e30f;
        s.clip = clip;
        s.independent = channels % 2 == 0;
        const Rendered r = Render(s, source);
        if (kInteger) {
          for (const Pix& p : r.pixels) {
            EXPECT_LE(long(p.alpha), kBuildWhiteLevel);
            EXPECT_LE(long(p.red), kBuildWhiteLevel);
            EXPECT_LE(long(p.green), kBuildWhiteLevel);
            EXPECT_LE(long(p.blue), kBuildWhiteLevel);
          }
        }
        EXPECT_EQ(r.params.mSeed, 10000);
      }
  // Samples that are not numbers or infinite, and channels summing to nearly 0 (a huge
  // saturation): they may stay non-finite in the float build but index nothing outside.
  if (!kInteger) {
    PixWorld odd = Picture(6, 40);
    const float samples[] = {kNaN, kInf, -kInf, 1e-30f, -1e-30f, 3e38f};
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 6; ++x) {
        Pix& p = odd.Line(y).pixels[x];
        (y % 3 == 0 ? p.red : y % 3 == 1 ? p.green : p.blue) = samples[(x + y) % 6];
        if (y % 5 == 0) p.alpha = samples[x];
      }
    for (int32_t channels = 0; channels <= 16; ++channels) {
      NoiseSettings s;
      s.channels = channels;
      s.amounts[0] = 100;
      s.clip = channels % 2 == 1;
      EXPECT_EQ(Render(s, odd).pixels.size(), size_t(6 * 40)) << channels;
    }
  }
  for (long side : {0L, 1L}) {
    const PixWorld tiny = Picture(side, side);
    for (int32_t channels : {kHLS, kYIQ, kRGBA}) {
      NoiseSettings s;
      s.channels = channels;
      s.amounts[0] = 100;
      s.seed = -1e30f;
      const Rendered r = Render(s, tiny);
      EXPECT_EQ(r.pixels.size(), size_t(side * side));
      EXPECT_EQ(r.params.mSeed, 0);
    }
  }
}

}  // namespace

// The slow noise generator through a caller that owns its four parameters: the weights and the
// blur radii against their formulas, the noise against a direct reference draw for draw, the
// two blurs against two triangle blurs of the noisy image, and the pattern the same for every
// split of the rows among workers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "DistortReference.h"
#include "SlowNoiseCaller.h"
#include "SlowNoiseReference.h"
#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/distort/slownoise/SlowNoiseStreams.h"
#include "pixelops/blur/PixWorldBlur.h"

namespace {

using distorttest::SameImages;
using multipasstest::Px;
using multipasstest::TapHost;
using namespace slownoisetest;

constexpr long kW = 53, kH = 75;  // three tiles, the last one short

// Colour and alpha varying everywhere, with a fully transparent column and mid-grey levels
// that leave the integer builds room on both sides.
PixWorld Picture(long w = kW, long h = kH) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    const double a = x % 11 == 4 ? 0.0 : 0.3 + 0.7 * double((x * 3 + y * 5) % 17) / 16.0;
    return Px{a, 0.2 + 0.6 * double((x * 7 + y) % 13) / 12.0, 0.5, 0.1 + 0.8 * double((x + 3 * y) % 19) / 18.0};
  });
}

PixWorld Noised(TapHost& host, const PixWorld& source, const NoiseSettings& s, SlowNoiseParams* seen = nullptr) {
  PixWorld image(int(source.GetWidth()), int(source.GetHeight()));
  image.Duplicate(source);
  NoiseCallerFilter caller(&host);
  caller.settings = s;
  caller.AddNoise(image, seen);
  return image;
}

PixWorld Reference(const PixWorld& source, const NoiseSettings& s, float downsample = 1.0f) {
  return ReferenceNoise(source, s.amount / 50.0f * downsample, s.frequency / 15000.0f, s.time, s.channel);
}

double LargestDifference(const PixWorld& a, const PixWorld& b) {
  double most = 0.0;
  for (int y = 0; y < int(a.GetHeight()); ++y)
    for (int x = 0; x < int(a.GetWidth()); ++x) {
      const Pix &p = a.Line(y).pixels[x], &q = b.Line(y).pixels[x];
      for (double d : {double(p.alpha) - double(q.alpha), double(p.red) - double(q.red),
                       double(p.green) - double(q.green), double(p.blue) - double(q.blue)})
        most = std::max(most, std::abs(d));
    }
  return most;
}

TEST(SlowNoise, WeightsAtPhaseZeroAndTheirSquaresSumToOne) {
  float w[4];
  slownoise::Weights(0.0f, w);
  const double expected[4] = {0.4082483, 0.8164966, 0.4082483, 0.0};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(w[k], expected[k], 1e-7) << k;
  for (float b : {0.0f, 0.125f, 0.3f, 0.5f, 0.77f, 0.999f, 3.25f, -1.6f}) {
    slownoise::Weights(b, w);
    double sum = 0.0;
    for (float v : w) sum += double(v) * double(v);
    EXPECT_NEAR(sum, 1.0, 1e-6) << b;
  }
}

TEST(SlowNoise, BlurRadiusFollowsTheCurve) {
  // f written out branch by branch in double precision, then (0.43 f + a) x 0.7037037.
  auto curve = [](double x) {
    if (x > 20) return (x - 20) * 2.29 + 43.68;
    if (x > 10) return (x - 10) * 2.337 + 20.31;
    if (x > 5) return (x - 5) * 2.302 + 8.8;
    if (x > 3) return (x - 3) * 2.38 + 4.04;
    if (x > 1.5) return (x - 1.5) * 1.693333333 + 1.5;
    return x * x * 0.666666667;
  };
  EXPECT_NEAR(SlowNoiseRenderer::BlurRadius(1.0f, 1.0f), 0.37765, 1e-5);
  EXPECT_NEAR(SlowNoiseRenderer::BlurRadius(10.0f, 1.0f), 6.49752, 2e-5);
  for (double s : {0.0, 0.5, 1.5, 1.9, 2.0, 3.0, 4.0, 5.0, 7.5, 10.0, 15.0, 20.0, 33.0})
    for (double scale : {1.0, 0.5}) {
      const double a = s >= 2 ? 0.5 : s * 0.25;
      EXPECT_NEAR(SlowNoiseRenderer::BlurRadius(float(s), float(scale)), (0.43 * curve(s * scale) + a) * 0.7037037,
                  1e-5)
          << s << " at scale " << scale;
    }
  // The branches meet: no jump across a break.
  for (double at : {1.5, 3.0, 5.0, 10.0, 20.0})
    EXPECT_NEAR(SlowNoiseRenderer::BlurRadius(float(at + 1e-4), 1.0f), SlowNoiseRenderer::BlurRadius(float(at), 1.0f),
                1e-3)
        << at;
  EXPECT_EQ(SlowNoiseRenderer::BlurRadius(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.0f);
}

TEST(SlowNoise, SnapshotReadsTheFourParameters) {
  TapHost host;
  host.xDen = 2;
  host.pixelAspect = 2.0f;
  NoiseCallerFilter other(&host);
  SlowNoiseParams seen(other, PixWorld(1, 1));
  Noised(host, Picture(8, 8), {.amount = 40, .blur = 3, .frequency = 150, .channel = kSlowNoiseRed, .time = 7}, &seen);
  EXPECT_FLOAT_EQ(seen.mNoiseAmount, 40.0f / 50.0f * 0.5f);
  EXPECT_FLOAT_EQ(seen.mNoiseBlur, 3.0f);
  EXPECT_FLOAT_EQ(seen.mNoiseSpeed, 150.0f / 15000.0f);
  EXPECT_EQ(seen.mNoiseChannel, kSlowNoiseRed);
  EXPECT_FLOAT_EQ(seen.mNoiseTime, 7.0f);
  EXPECT_FLOAT_EQ(seen.mScaleX, 0.25f);
}

// Every channel item, with items out of range behaving as "None"; times whose phases are
// fractional, negative and whole.
TEST(SlowNoise, PassMatchesTheReferenceDrawForDraw) {
  const PixWorld source = Picture();
  for (int channel : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255, -3})
    for (float time : {0.0f, 1234.5f, -917.25f, 3750.0f}) {
      TapHost host;
      const NoiseSettings s{.amount = 70, .blur = 0, .frequency = 33, .channel = channel, .time = time};
      const PixWorld got = Noised(host, source, s);
      EXPECT_TRUE(SameImages(got, Reference(source, s))) << "channel " << channel << " time " << time;
      EXPECT_EQ(SameImages(got, source), slownoise::DrawsPerPixel(channel) == 0) << channel;
    }
}

// Large amounts push the integer builds' channels against both ends of their range.
TEST(SlowNoise, IntegerIncrementsRoundAndClamp) {
  const PixWorld source = Picture();
  for (float amount : {3.0f, 400.0f, 5000.0f}) {
    TapHost host;
    const NoiseSettings s{.amount = amount, .blur = 0, .frequency = 20, .channel = kSlowNoiseRGBA, .time = 300};
    EXPECT_TRUE(SameImages(Noised(host, source, s), Reference(source, s))) << amount;
  }
  if constexpr (kInteger) {
    TapHost host;
    const PixWorld got = Noised(host, source, {.amount = 5000, .channel = kSlowNoiseRGBMono, .time = 300});
    bool low = false, high = false;
    for (int y = 0; y < int(kH); ++y)
      for (int x = 0; x < int(kW); ++x) {
        low |= got.Line(y).pixels[x].red == 0;
        high |= got.Line(y).pixels[x].red == kBuildWhiteLevel;
      }
    EXPECT_TRUE(low && high);
  }
}

TEST(SlowNoise, NoAmountOrNoAlphaAddsNothing) {
  TapHost host;
  const PixWorld source = Picture();
  EXPECT_TRUE(SameImages(Noised(host, source, {.amount = 0, .channel = kSlowNoiseRGBA, .time = 55}), source));
  const PixWorld clear = multipasstest::MakeWorld(kW, kH, [](long x, long) { return Px{0.0, 0.4, 0.5, x % 2 ? 0.6 : 0.1}; });
  for (int channel = 1; channel <= 8; ++channel)
    EXPECT_TRUE(SameImages(Noised(host, clear, {.amount = 100, .channel = channel, .time = 55}), clear)) << channel;
}

TEST(SlowNoise, StillWithoutFrequencyAndDriftingWithIt) {
  TapHost host;
  const PixWorld source = Picture();
  const NoiseSettings still{.frequency = 0, .channel = kSlowNoiseRGB, .time = 0};
  NoiseSettings later = still;
  later.time = 98765;
  EXPECT_TRUE(SameImages(Noised(host, source, still), Noised(host, source, later)));
  NoiseSettings moving = still;
  moving.frequency = 100;
  NoiseSettings movedOn = moving;
  movedOn.time = 10;  // b = 0.267: the same streams, weighted differently
  const PixWorld a = Noised(host, source, moving), b = Noised(host, source, movedOn);
  EXPECT_FALSE(SameImages(a, b));
  // The drift is gradual: a small step in time moves the pixels by a small part of the noise.
  NoiseSettings nudged = moving;
  nudged.time = 0.5f;
  const double step = LargestDifference(a, Noised(host, source, nudged));
  EXPECT_GT(step, 0.0);
  EXPECT_LT(step, 0.1 * LargestDifference(a, source) + (kInteger ? 1.0 : 0.0));
}

// At half resolution the snapshot's amount is halved, so the noise is half as strong.
TEST(SlowNoise, HalfResolutionHalvesTheAmplitude) {
  const PixWorld source = Picture();
  const NoiseSettings s{.amount = 80, .channel = kSlowNoiseRGBA, .time = 321};
  TapHost full, half;
  half.xDen = half.yDen = 2;
  const PixWorld got = Noised(half, source, s);
  EXPECT_TRUE(SameImages(got, Reference(source, s, 0.5f)));
  const PixWorld whole = Noised(full, source, s);
  // Differences from the source, halved within one level (the integer rounding).
  for (int y = 0; y < int(kH); ++y)
    for (int x = 0; x < int(kW); ++x) {
      const Pix &in = source.Line(y).pixels[x], &h = got.Line(y).pixels[x], &f = whole.Line(y).pixels[x];
      const double tolerance = kInteger ? 1.0 : 1e-6;
      if (f.red > 0 && f.red < kLevels) {
        ASSERT_NEAR(double(h.red) - double(in.red), 0.5 * (double(f.red) - double(in.red)), tolerance) << x << "," << y;
      }
    }
}

// Two triangle blurs of the noisy image in place with the radii of the size and the scales.
PixWorld BlurredTwice(TapHost& host, const PixWorld& image, float horizontal, float vertical) {
  PixWorld out(int(image.GetWidth()), int(image.GetHeight()));
  out.Duplicate(image);
  struct : PassProgress {
    void progress(long, long, double, double) override {}
  } silent;
  for (int i = 0; i < 2; ++i) {
    PixWorldTriangleBlur blur(silent, out, out, &host, kSourceAlphaDecide);
    blur.blur(horizontal, vertical, true, false);
  }
  return out;
}

TEST(SlowNoise, BlursAreTwoTriangleBlursOfTheNoise) {
  const PixWorld source = Picture(97, 83);
  for (int channel : {kSlowNoiseNone, kSlowNoiseRGBA})
    for (float size : {1.0f, 10.0f}) {
      TapHost host;
      host.pixelAspect = 2.0f;  // horizontal scale 0.5
      NoiseSettings s{.amount = 60, .blur = 0, .channel = channel, .time = 41};
      const PixWorld noise = Noised(host, source, s);
      s.blur = size;
      const PixWorld expected = BlurredTwice(host, noise, SlowNoiseRenderer::BlurRadius(size, 0.5f),
                                             SlowNoiseRenderer::BlurRadius(size, 1.0f));
      EXPECT_TRUE(SameImages(Noised(host, source, s), expected)) << channel << " size " << size;
    }
}

// A stop seen by a block leaves its remaining rows without noise; a stop between the blurs
// leaves one blur.
TEST(SlowNoise, StopEndsTheBlockAndSkipsTheSecondBlur) {
  const PixWorld source = Picture();
  TapHost host;
  host.withQueue = false;  // one block, polled at rows 0, 16, 32, ...
  host.stopFrom = 2;
  const PixWorld got = Noised(host, source, {.amount = 50, .channel = kSlowNoiseRGB, .time = 9});
  const PixWorld all = Reference(source, {.amount = 50, .channel = kSlowNoiseRGB, .time = 9});
  auto rowIs = [](const PixWorld& a, const PixWorld& b, int y) {
    for (int x = 0; x < int(kW); ++x)
      if (!SamePixel(a.Line(y).pixels[x], b.Line(y).pixels[x])) return false;
    return true;
  };
  int stoppedAt = 0;
  while (stoppedAt < int(kH) && rowIs(got, all, stoppedAt)) ++stoppedAt;
  EXPECT_EQ(stoppedAt % 16, 0);
  EXPECT_GT(stoppedAt, 0);
  EXPECT_LT(stoppedAt, int(kH));
  for (int y = stoppedAt; y < int(kH); ++y) EXPECT_TRUE(rowIs(got, source, y)) << y;

  TapHost blurHost;
  blurHost.withQueue = false;
  blurHost.stopFrom = 0;  // "None" does not poll: the first poll comes between the blurs
  const PixWorld once = Noised(blurHost, source, {.blur = 6, .channel = kSlowNoiseNone});
  PixWorld expected{int(kW), int(kH)};
  expected.Duplicate(source);
  struct : PassProgress {
    void progress(long, long, double, double) override {}
  } silent;
  const float r = SlowNoiseRenderer::BlurRadius(6, 1);
  PixWorldTriangleBlur(silent, expected, expected, &blurHost, kSourceAlphaDecide).blur(r, r, true, false);
  EXPECT_TRUE(SameImages(once, expected));
}

// A frame must not depend on the worker count: blocks that start inside a tile continue its
// streams.
TEST(SlowNoise, EveryWorkerCountGivesTheSamePixels) {
  const PixWorld source = Picture(61, 203);
  for (int channel = 0; channel <= 8; ++channel)
    for (float blur : {0.0f, 4.0f}) {
      const NoiseSettings s{.amount = 90, .blur = blur, .frequency = 45, .channel = channel, .time = 77};
      std::vector<PixWorld> results;
      for (unsigned workers : {1u, 3u, 7u, 16u}) {
        MPSetProcessorsForTesting(workers);
        TapHost host;
        results.push_back(Noised(host, source, s));
      }
      MPSetProcessorsForTesting(0);
      for (size_t i = 1; i < results.size(); ++i)
        EXPECT_TRUE(SameImages(results[0], results[i])) << "channel " << channel << " blur " << blur << " run " << i;
      if (blur == 0.0f) {
        EXPECT_TRUE(SameImages(results[0], Reference(source, s))) << channel;
      }
    }
}

// Out-of-range items, negative and huge times, huge and non-finite amounts and sizes, and the
// smallest images: nothing is read or written out of place and no conversion overflows.
TEST(SlowNoise, BadInputRendersCleanly) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const PixWorld source = Picture(9, 40);
  for (int channel = 0; channel <= 255; ++channel) {
    TapHost host;
    Noised(host, source, {.amount = 200, .blur = 2, .channel = channel, .time = -5e3f});
  }
  for (float time : {-1e9f, -3.5f, 1e12f, 3e38f, nan, inf})
    for (float amount : {-200.0f, 1e6f, nan, inf})
      for (float blur : {0.0f, -4.0f, 150.0f, nan}) {
        TapHost host;
        Noised(host, source, {.amount = amount, .blur = blur, .frequency = 500, .channel = kSlowNoiseRGBA, .time = time});
      }
  for (long w : {0L, 1L})
    for (int channel : {kSlowNoiseRGBA, kSlowNoiseNone}) {
      TapHost host;
      const PixWorld tiny = Picture(w, w);
      Noised(host, tiny, {.amount = 100, .blur = 10, .channel = channel, .time = 1});
    }
}

}  // namespace

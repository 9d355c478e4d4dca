// The difference limiter run directly on images: a table of pixel pairs against the direct
// evaluation in double precision, the values the defaults and the ends of the sliders give,
// the copy below the least limit, other sizes and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "DifferenceReference.h"
#include "DissolvePixels.h"
#include "compat/Multiprocessing.h"
#include "filters/transition/difference/DifferenceLimiter.h"
#include "image/PixWorld.h"

namespace {

using differencetest::Channels;
using dissolvetest::MakePix;

constexpr bool kInteger = BuildTraits::kIsInteger;
// One level of the integer builds (the reference is not rounded), float's own error otherwise.
const double kTol = kInteger ? 1.0 / dissolvetest::kWhite + 1e-9 : 2e-6;

struct Pair {
  Pix lower, upper;
};

// The upper pixels limited against the lower ones, each pair one pixel of a one-row image.
std::vector<Pix> Limit(const std::vector<Pair>& pairs, float limit, float slope, LimitMode mode) {
  const int n = int(pairs.size());
  PixWorld a(n, 1), b(n, 1);
  for (int x = 0; x < n; ++x) {
    a.Line(0).pixels[x] = pairs[size_t(x)].lower;
    b.Line(0).pixels[x] = pairs[size_t(x)].upper;
  }
  MixPixMapsThresholdDeviationSlope(a, b, limit, slope, mode, nullptr);
  return std::vector<Pix>(b.Line(0).pixels, b.Line(0).pixels + n);
}

void ExpectNear(const Pix& got, const Channels& want, const char* what) {
  const Channels g = differencetest::Of(got);
  EXPECT_NEAR(g.a, want.a, kTol) << what;
  EXPECT_NEAR(g.r, want.r, kTol) << what;
  EXPECT_NEAR(g.g, want.g, kTol) << what;
  EXPECT_NEAR(g.b, want.b, kTol) << what;
}

Pix Grey(double v, double alpha = 1) { return MakePix(alpha, v, v, v); }

// Pairs across every branch: transparent, partly transparent and opaque uppers, differences
// below, inside and beyond the fall-off band, each channel's sign.
std::vector<Pair> Pairs() {
  std::vector<Pair> pairs;
  // Off the limits' own values, so that float and double agree on every comparison.
  const double levels[] = {0.0, 0.1037, 0.2113, 0.3571, 0.4989, 0.6233, 0.8117, 1.0};
  const double alphas[] = {0.0, 0.25, 0.5, 1.0};
  int i = 0;
  for (double lo : levels)
    for (double up : levels)
      for (double alpha : alphas) {
        ++i;
        const double tilt = double(i % 5) * 0.0437;
        pairs.push_back({MakePix(0.75 + 0.25 * (i % 2), lo, std::fmin(1, lo + tilt), 1 - lo),
                         MakePix(alpha, up, std::fabs(up - tilt), std::fmin(1, up * 0.5 + tilt))});
      }
  return pairs;
}

TEST(DifferenceLimiter, AgainstTheDirectEvaluation) {
  const std::vector<Pair> pairs = Pairs();
  struct Case {
    float blendLimit, slope;
    LimitMode mode;
  };
  const Case cases[] = {
      {15, 0.5f, kLimitRGBCombined},   {15, 0.5f, kLimitRGBIndependent}, {40, 0.2f, kLimitRGBCombined},
      {40, 0.2f, kLimitRGBIndependent}, {5, 1.0f, kLimitRGBCombined},     {5, 1.0f, kLimitRGBIndependent},
      {60, 0.001f, kLimitRGBIndependent}, {90, 0.5f, kLimitRGBCombined},  {99, 0.8f, kLimitRGBIndependent},
      {100, 0.5f, kLimitRGBCombined},  {0, 0.5f, kLimitRGBCombined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blendLimit << " " << c.slope << " " << c.mode);
    const float limit = c.blendLimit * 2.55f;
    const std::vector<Pix> out = Limit(pairs, limit, c.slope, c.mode);
    for (size_t i = 0; i < pairs.size(); ++i) {
      SCOPED_TRACE(i);
      const Channels want = differencetest::Limited(differencetest::Of(pairs[i].lower),
                                                    differencetest::Of(pairs[i].upper), limit, c.slope,
                                                    c.mode == kLimitRGBCombined);
      ExpectNear(out[i], want, "pixel");
    }
  }
}

// The defaults ("Blend Limit" 15, "Mix Back Slope" 50).
TEST(DifferenceLimiter, TheDefaultsValues) {
  const float limit = 15 * 2.55f;
  const DifferenceLimits combined = DifferenceLimitsOf(limit, 0.5f, kLimitRGBCombined);
  EXPECT_NEAR(combined.inner, 0.45, 1e-6);
  EXPECT_NEAR(combined.outer, 0.9, 1e-6);
  const DifferenceLimits independent = DifferenceLimitsOf(limit, 0.5f, kLimitRGBIndependent);
  EXPECT_NEAR(independent.inner, 0.15, 1e-6);
  EXPECT_NEAR(independent.outer, 0.3, 1e-6);

  const Pix lower = Grey(0.2);
  const std::vector<Pix> c =
      Limit({{lower, Grey(0.4)}, {lower, MakePix(1, 0.55, 0.2, 0.2)}, {lower, Grey(0.5)}}, limit, 0.5f,
            kLimitRGBCombined);
  ExpectNear(c[0], {1, 0.3, 0.3, 0.3}, "summed 0.6: halfway back");
  ExpectNear(c[1], {1, 0.55, 0.2, 0.2}, "summed 0.35: kept");
  ExpectNear(c[2], {1, 0.2, 0.2, 0.2}, "summed 0.9: back");
  const std::vector<Pix> i =
      Limit({{lower, MakePix(1, 0.55, 0.2, 0.2)}, {lower, MakePix(1, 0.4, 0.2, 0.2)}}, limit, 0.5f,
            kLimitRGBIndependent);
  ExpectNear(i[0], {1, 0.2, 0.2, 0.2}, "red 0.35 beyond 0.3: back");
  ExpectNear(i[1], {1, 0.3, 0.2, 0.2}, "red 0.2 in the band");
}

TEST(DifferenceLimiter, TheEndsOfTheSlidersAndTheStretch) {
  // Slope 100: straight back beyond the limit; slope 0 counts as 0.1 %.
  const DifferenceLimits hard = DifferenceLimitsOf(38.25f, 1.0f, kLimitRGBIndependent);
  EXPECT_EQ(hard.inner, hard.outer);
  const DifferenceLimits soft = DifferenceLimitsOf(10.0f, 0.001f, kLimitRGBIndependent);
  EXPECT_NEAR(soft.outer / soft.inner, 637.6, 0.05);
  const std::vector<Pix> back = Limit({{Grey(0.2), Grey(0.36)}}, 38.25f, 1.0f, kLimitRGBIndependent);
  ExpectNear(back[0], {1, 0.2, 0.2, 0.2}, "hard front");
  // Soft: beyond the limit the difference is clamped to almost exactly it.
  const std::vector<Pix> clamp = Limit({{Grey(0.2), Grey(0.6)}}, 38.25f, 0.001f, kLimitRGBIndependent);
  const double kept = 0.2 + 0.15 * (637.62 * 0.15 - 0.4) / (637.62 * 0.15 - 0.15);
  ExpectNear(clamp[0], {1, kept, kept, kept}, "clamped to almost the limit");
  EXPECT_NEAR(kept, 0.35, 0.001);

  EXPECT_FLOAT_EQ(StretchedDifferenceLimit(90 * 2.55f), 235.875f);
  EXPECT_NEAR(StretchedDifferenceLimit(99 * 2.55f), 752.25f, 0.01f);
  EXPECT_EQ(StretchedDifferenceLimit(100 * 2.55f), 2.55e22f);
  EXPECT_EQ(StretchedDifferenceLimit(80 * 2.55f), 80 * 2.55f);
  // Unlimited: black over white keeps its colour, with the lower alpha.
  const std::vector<Pix> all = Limit({{MakePix(0.5, 1, 1, 1), Grey(0)}}, 255.0f, 0.5f, kLimitRGBCombined);
  ExpectNear(all[0], {0.5, 0, 0, 0}, "unlimited");
}

TEST(DifferenceLimiter, TransparencyAndAlpha) {
  const Pix lower = MakePix(0.75, 0.2, 0.4, 0.6);
  const std::vector<Pix> out =
      Limit({{lower, MakePix(0, 0.9, 0.9, 0.9)}, {lower, MakePix(0.5, 0.3, 0.5, 0.7)}}, 100.0f, 0.5f,
            kLimitRGBCombined);
  // A transparent upper pixel shows the lower one whole.
  EXPECT_EQ(0, std::memcmp(&out[0], &lower, sizeof(Pix)));
  // A half-transparent one is mixed halfway toward the lower one and takes its alpha.
  ExpectNear(out[1], {0.75, 0.25, 0.45, 0.65}, "halfway");
}

TEST(DifferenceLimiter, BelowTheLeastLimitItCopies) {
  const std::vector<Pair> pairs = Pairs();
  for (float limit : {0.0f, 0.000009f, -50.0f, -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(limit);
    const std::vector<Pix> out = Limit(pairs, limit, 0.5f, kLimitRGBCombined);
    for (size_t i = 0; i < pairs.size(); ++i) ASSERT_EQ(0, std::memcmp(&out[i], &pairs[i].lower, sizeof(Pix))) << i;
  }
  // At the least limit the band is in use: an equal colour stays the upper one's.
  const std::vector<Pix> kept = Limit({{Grey(0.4, 0.5), Grey(0.4)}}, 0.00001f, 0.5f, kLimitRGBCombined);
  ExpectNear(kept[0], {0.5, 0.4, 0.4, 0.4}, "equal colours");
}

// Damaged limits and slopes give defined pixels; a lower image smaller than the upper one is
// read only where it has pixels.
TEST(DifferenceLimiter, DamagedValuesAndSizes) {
  const std::vector<Pair> pairs = Pairs();
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (float limit : {382.5f, 32767.0f * 2.55f, inf})
    for (float slope : {-0.05f, 327.67f, 0.0f, nan}) {
      SCOPED_TRACE(testing::Message() << limit << " " << slope);
      const std::vector<Pix> out = Limit(pairs, limit, std::fmax(slope, 0.001f), kLimitRGBIndependent);
      for (const Pix& p : out) {
        if constexpr (!kInteger) {
          EXPECT_FALSE(std::isnan(p.alpha));
        }
      }
    }
  PixWorld small(3, 2), big(8, 5);
  small.Fill(ShortRect{0, 0, 2, 3}, Grey(0.5));
  big.Fill(ShortRect{0, 0, 5, 8}, Grey(0.1));
  MixPixMapsThresholdDeviationSlope(small, big, 20.0f, 0.5f, kLimitRGBCombined, nullptr);
  const Pix far = big.Line(4).pixels[7];
  ExpectNear(far, {1, 0.1, 0.1, 0.1}, "outside the lower image");
}

TEST(DifferenceLimiter, OneAndSixteenWorkersGiveTheSameBits) {
  const int w = 97, h = 131;
  PixWorld a(w, h), b1(w, h), b16(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      a.Line(y).pixels[x] = MakePix(1, (x % 13) / 12.0, (y % 7) / 6.0, ((x + y) % 5) / 4.0);
      b1.Line(y).pixels[x] = MakePix(((x * y) % 4) / 3.0, (y % 11) / 10.0, (x % 3) / 2.0, ((x * 3 + y) % 9) / 8.0);
    }
  b1.CopyTo(b16);
  for (LimitMode mode : {kLimitRGBIndependent, kLimitRGBCombined}) {
    PixWorld one(w, h), many(w, h);
    b1.CopyTo(one);
    b1.CopyTo(many);
    MPSetProcessorsForTesting(1);
    MixPixMapsThresholdDeviationSlope(a, one, 50.0f, 0.3f, mode, nullptr);
    MPSetProcessorsForTesting(16);
    MixPixMapsThresholdDeviationSlope(a, many, 50.0f, 0.3f, mode, nullptr);
    MPSetProcessorsForTesting(0);
    for (int y = 0; y < h; ++y)
      ASSERT_EQ(0, std::memcmp(one.Line(y).pixels, many.Line(y).pixels, size_t(w) * sizeof(Pix))) << y;
  }
}

}  // namespace

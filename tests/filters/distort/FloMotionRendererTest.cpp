// The Flo Motion renderer against its mapping worked out in double precision: the two knots'
// push, the mirrored wrap (narrowed by the box at best quality), the growing box, the undistort
// blend and the chooser weight, on a square layer, at pixel aspect 2 and at half resolution;
// the pinned sums of the falloff and the fold; and layers too narrow for the wrap's period.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DistortReference.h"
#include "FloMotionReference.h"
#include "filters/distort/flomotion/FloMotionFold.h"
#include "filters/distort/flomotion/FloMotionRenderer.h"

namespace {

using namespace distorttest;

// A host answering its downsampling as the shell does: the ratio's value.
class FloHost : public TapHost {
 public:
  float GetDownsampleX() override { return float(xNum) / float(xDen); }
  float GetDownsampleY() override { return float(yNum) / float(yDen); }
};

void SetUpHost(FloHost& host, const FloSettings& s, unsigned down) {
  host.quality = s.highQuality ? 2 : 0;
  host.pixelAspect = float(s.pixelAspect);
  host.xDen = host.yDen = down;
}

PixWorld RenderFlo(FloHost& host, const PixWorld& source, const FloSettings& s, ChannelProcessMap* map = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  return RenderWith<FloMotionRenderer>(host, key, source, map);
}

Mapping FloMapping(const FloSettings& s, long w, long h, const std::function<double(long, long)>& weight = nullptr) {
  return [=](long x, long y) { return FloMap(s, w, h, x, y, weight); };
}

// Renders at both qualities and compares with the mapping: the nearest pixel of a picture
// whose neighbours all differ, the box average of a smooth one.
void ExpectBothQualitiesMatch(FloSettings s, long w, long h, unsigned down, const std::string& what,
                              const std::function<double(long, long)>& weight = nullptr,
                              double tolerance = kAreaTolerance, bool bestToo = true) {
  for (bool best : {false, true}) {
    if (best && !bestToo) continue;
    s.highQuality = best;
    FloHost host;
    SetUpHost(host, s, down);
    const PixWorld source = best ? SmoothOpaque(w, h) : Checkered(w, h);
    auto map = weight ? MakeWeightMap(w, h, weight) : nullptr;
    ExpectMatchesMapping(RenderFlo(host, source, s, map.get()), multipasstest::Read(source), FloMapping(s, w, h, weight),
                         best, tolerance, what + (best ? ", best" : ", nearest"));
  }
}

struct FloCase {
  const char* name;
  FloSettings s;
};

const FloCase kCases[] = {
    {"amounts 0", {}},
    {"amounts 0 without wrap", {.wrap = false}},
    {"push and pull", {.amount1 = 0.2, .amount2 = -0.2}},
    {"push and pull without wrap", {.amount1 = 0.2, .amount2 = -0.2, .wrap = false}},
    {"strong push, wrapped many times", {.amount1 = 0.6, .amount2 = 0.4}},
    {"strong pull without wrap", {.amount1 = -0.7, .wrap = false}},
    {"falloff 0.5, anti-aliasing high", {.amount1 = -0.3, .amount2 = 0.3, .falloff = 0.5, .antiAlias = 2}},
    {"falloff 1.3, anti-aliasing medium", {.amount1 = 0.05, .amount2 = 0.08, .falloff = 1.3, .antiAlias = 1}},
    {"fine controls", {.amount1 = 4, .amount2 = -3, .fine = true}},
    {"knots off the layer", {.amount1 = 0.3, .amount2 = -0.2, .knot1X = -0.2, .knot1Y = 0.5, .knot2X = 1.3, .knot2Y = 1.1}},
    {"undistort 50", {.amount1 = 0.4, .amount2 = -0.4, .undistort = 50}},
    {"undistort 100", {.amount1 = 0.4, .amount2 = -0.4, .undistort = 100}},
    {"undistort -100", {.amount1 = 0.1, .amount2 = -0.1, .undistort = -100}},
};

TEST(FloMotionRenderer, MatchesItsMappingAtBothQualities) {
  for (const FloCase& c : kCases) ExpectBothQualitiesMatch(c.s, 64, 48, 1, c.name);
}

// The knots are fractions of the destination and the falloff is measured in full-resolution
// pixels, so at half resolution the same layer warps alike: the point of a half-resolution
// pixel is half that of the full-resolution pixel it stands for (the diagonal, from the last
// column and row, a pixel shorter). Pixel aspect 2 renders to its mapping too.
TEST(FloMotionRenderer, KeepsItsShapeAtHalfResolution) {
  const FloSettings full{.amount1 = 0.3, .amount2 = -0.25, .wrap = false};
  for (const Layout& layout : LayoutsOf(96, 64)) {
    FloSettings s = full;
    s.pixelAspect = layout.aspect;
    s.downX = s.downY = 1.0 / double(layout.down);
    ExpectBothQualitiesMatch(s, layout.w, layout.h, layout.down, layout.name);
    if (layout.down == 1) continue;
    for (long y = 0; y < layout.h; y += 5)
      for (long x = 0; x < layout.w; x += 3) {
        const Mapped half = FloMap(s, layout.w, layout.h, x, y);
        const Mapped whole = FloMap(full, 96, 64, 2 * x, 2 * y);
        const double wx = (whole.x - double(2 * x)) / 2.0, wy = (whole.y - double(2 * y)) / 2.0;
        EXPECT_NEAR(half.x - double(x), wx, 0.02 * std::fabs(wx) + 1e-9) << x << ", " << y;
        EXPECT_NEAR(half.y - double(y), wy, 0.02 * std::fabs(wy) + 1e-9) << x << ", " << y;
        EXPECT_GT(std::fabs(wx) + std::fabs(wy), 0.0);
      }
  }
}

TEST(FloMotionRenderer, ChooserWeight) {
  const FloSettings s{.amount1 = 0.3, .amount2 = -0.3, .undistort = 20};
  ExpectBothQualitiesMatch(s, 64, 48, 1, "weights 0 to 1", [](long x, long y) { return double((x + y) % 5) / 4.0; });
  for (double weight : {0.0, 1.0})
    ExpectBothQualitiesMatch(s, 64, 48, 1, "weight " + std::to_string(weight), [weight](long, long) { return weight; });
}

// "Falloff" 1: F = 2^10, so a knot's factor falls to half its peak at 32 full-resolution
// pixels, where the displacement r F' / (r^2 + F) peaks. Read off a ramp at best quality along
// the knot's row (integer builds to their levels).
TEST(FloMotionRenderer, FalloffOneHalvesTheFactorAtThirtyTwoPixels) {
  constexpr long kW = 240, kH = 64;
  const FloSettings s{.amount1 = 0.02, .knot1X = 0.5, .knot1Y = 0.5, .knot2X = 0.5, .knot2Y = 0.5, .wrap = false,
                      .highQuality = true};
  FloHost host;
  SetUpHost(host, s, 1);
  KeyFrame key(&host);
  Apply(key, s);
  const PixWorld ramp = multipasstest::MakeWorld(kW, kH, [](long x, long) {
    return multipasstest::Px{1.0, (double(x) + 0.5) / double(kW), 0.5, 0.5};
  });
  PixWorld out(kW, kH);
  FloMotionRenderer renderer(&host, key, ramp, out, nullptr);
  EXPECT_EQ(renderer.mFalloffConstant, 1024.0f);
  renderer.Render();

  const double f = FloFalloffConstant(s), strength = FloStrength(s, kW, kH, s.amount1);
  EXPECT_EQ(f, 1024.0);
  EXPECT_NEAR(renderer.mKnot1Strength, strength, strength * 1e-6);
  auto factor = [&](double r) { return strength / (r * r + f); };
  auto displacement = [&](double r) { return r * factor(r); };
  EXPECT_DOUBLE_EQ(factor(32.0), factor(0.0) / 2.0);
  EXPECT_GT(displacement(32.0), displacement(31.0));
  EXPECT_GT(displacement(32.0), displacement(33.0));

  // One level of the build in pixels of the ramp; the float build reads the point to the
  // resampler's 1/256 pixel.
  const double level = double(kW) / kWhite;
  double largest = 0.0;
  long peak = 0;
  for (long r = 0; r <= 80; ++r) {
    const long x = kW / 2 + r;
    const double read = double(out.Line(int(kH / 2)).pixels[x].red) / kWhite * double(kW) - 0.5;
    EXPECT_NEAR(read - double(x), displacement(double(r)), kInteger ? 1.5 * level : 0.005) << "distance " << r;
    if (read - double(x) > largest) largest = read - double(x), peak = r;
  }
  // The resampler places the point to 1/256 pixel, about the displacement's change near its peak.
  if (kWhite > 255.0) EXPECT_NEAR(double(peak), 32.0, 3.0);
}

// The fold at normal quality: -3 comes back as 3 and one past the last column as one before
// it (W + 2 samples W - 4), mirrored copies alternating; an odd copy count of a far point
// still mirrors, and a period of 0 or less (or not a number) leaves the point unfolded.
TEST(FloMotionRenderer, TheFoldMirrorsAboutTheFirstAndLastPixels) {
  constexpr float kLast = 63.0f;
  const struct {
    float p, period, offset, want;
  } cases[] = {
      {-3.0f, kLast, 0.0f, 3.0f},
      {kLast + 3.0f, kLast, 0.0f, kLast - 3.0f},
      {2.0f * kLast + 5.0f, kLast, 0.0f, 5.0f},
      {-kLast - 4.0f, kLast, 0.0f, kLast - 4.0f},
      {10.0f, kLast, 0.0f, 10.0f},
      {-3.0f, kLast - 1.0f, 0.5f, 3.5f},
      {kLast + 1.0f, kLast - 1.0f, 0.5f, kLast - 2.5f},
      {5.0f, 0.0f, 32.0f, 5.0f},
      {-7.5f, -12.0f, 32.0f, -7.5f},
      {200.0f, std::nanf(""), 1.0f, 200.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(flomotion::Fold(c.p, c.period, c.offset, kLast), c.want) << c.p << " period " << c.period;
  EXPECT_TRUE(std::isnan(flomotion::Fold(std::nanf(""), kLast, 0.0f, kLast)));
  EXPECT_TRUE(std::isnan(flomotion::Fold(INFINITY, kLast, 0.0f, kLast)));
}

// With "Wrap Edges" every point comes back into an opaque layer; without it the points pushed
// out of the layer are transparent.
TEST(FloMotionRenderer, WrapEdgesKeepsEveryPixelWithoutItPointsLeaveTheLayer) {
  for (bool best : {false, true})
    for (bool wrap : {true, false}) {
      const FloSettings s{.amount1 = 0.5, .amount2 = -0.5, .wrap = wrap, .highQuality = best};
      FloHost host;
      SetUpHost(host, s, 1);
      const PixWorld out = RenderFlo(host, SmoothOpaque(64, 48), s);
      int clear = 0;
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) clear += out.Line(y).pixels[x].alpha == 0;
      if (wrap) EXPECT_EQ(clear, 0) << "best " << best;
      else EXPECT_GT(clear, 64) << "best " << best;
    }
}

// Both amounts 0: the source at normal quality; at best quality a one-pixel box about the
// pixel's centre (half-size 0.125, widened), which with "Wrap Edges" sits 0.25 pixel right and
// down, the last column and row folding back to 0.25 pixel short of the last centre.
TEST(FloMotionRenderer, AmountsZeroGiveTheSourceOrItsQuarterPixelShift) {
  constexpr long kW = 20, kH = 12;
  const PixWorld source = Checkered(kW, kH);
  const multipasstest::Image in = multipasstest::Read(source);
  for (bool wrap : {false, true}) {
    FloHost nearest;
    nearest.quality = 0;
    EXPECT_TRUE(SameImages(RenderFlo(nearest, source, {.wrap = wrap}), source)) << "wrap " << wrap;

    FloHost best;
    const multipasstest::Image out = multipasstest::Read(RenderFlo(best, source, {.wrap = wrap, .highQuality = true}));
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        auto centre = [wrap](long i, long n) { return !wrap ? i + 0.5 : i < n - 1 ? i + 0.75 : double(n) - 1.25; };
        const multipasstest::Px want = AreaAverage(in, centre(x, kW), centre(y, kH), 0.125, 0.125);
        for (int c = 0; c < 4; ++c)
          ASSERT_NEAR(out.at(x, y)[size_t(c)], want[size_t(c)], kInteger ? 1.01 : 1e-5)
              << "wrap " << wrap << " pixel " << x << ", " << y << " channel " << c;
      }
  }
}

// "Fine Controls" takes a twentieth of both amounts.
TEST(FloMotionRenderer, FineControlsDivideBothAmountsByTwenty) {
  for (bool best : {false, true}) {
    FloHost host;
    host.quality = best ? 2 : 0;
    const PixWorld source = SmoothOpaque(64, 48);
    const PixWorld fine = RenderFlo(host, source, {.amount1 = 6, .amount2 = -4, .fine = true});
    const PixWorld coarse = RenderFlo(host, source, {.amount1 = 0.3, .amount2 = -0.2});
    EXPECT_TRUE(SameImages(fine, coarse)) << "best " << best;
    EXPECT_FALSE(SameImages(fine, source));
  }
}

// "Undistort" 100 % displaces nothing but still renders every row: at best quality through the
// resampler, which gives a transparent picture's colour back as 0.
TEST(FloMotionRenderer, UndistortHundredStillSamplesEveryPixel) {
  FloHost host;
  const PixWorld source = ClearWithColour(32, 24);
  const PixWorld out = RenderFlo(host, source, {.amount1 = 0.5, .undistort = 100, .highQuality = true});
  for (long y = 0; y < 24; ++y)
    for (long x = 0; x < 32; ++x) ASSERT_TRUE(Resampled(out, x, y)) << x << ", " << y;
}

// The renderer on a bare key frame reads "Undistort" again when it renders.
TEST(FloMotionRenderer, RenderReadsUndistortAgain) {
  FloHost host;
  host.quality = 0;
  const PixWorld source = Checkered(64, 48);
  KeyFrame key(&host);
  FloSettings s{.amount1 = 0.3, .amount2 = 0.2};
  Apply(key, s);
  PixWorld dest(64, 48);
  FloMotionRenderer renderer(&host, key, source, dest, nullptr);
  SetFloat(key, 0x7A0008, 40.0f);
  renderer.Render();
  s.undistort = 40;
  ExpectMatchesMapping(dest, multipasstest::Read(source), FloMapping(s, 64, 48), false, 0.0, "undistort read again");
}

// Layers at most 2b + 1 pixels wide or high have a wrap period of 0 or less along that axis at
// best quality (b reaches 64 near strong knots), and a one-pixel layer has one at normal
// quality: such an axis is sampled unfolded, the other still folds.
TEST(FloMotionRenderer, AnAxisWithoutAPositivePeriodIsNotFolded) {
  const struct {
    long w, h;
    FloSettings s;
  } cases[] = {
      {100, 100, {.amount1 = 16, .amount2 = -16}},
      {100, 100, {.amount1 = -16, .amount2 = 16, .antiAlias = 2}},
      {100, 300, {.amount1 = 2, .amount2 = -1}},
      {40, 30, {.amount1 = 1, .amount2 = 1}},
      {1, 30, {.amount1 = 0.5, .amount2 = -0.3}},
      {30, 1, {.amount1 = 0.5, .amount2 = -0.3}},
  };
  for (const auto& c : cases) {
    FloHost host;
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " amounts " +
                             std::to_string(c.s.amount1) + ", " + std::to_string(c.s.amount2);
    // The integer builds round the sums of the largest boxes a few levels further. A layer one
    // pixel across has every box across its border, where the resampler's 256ths decide.
    ExpectBothQualitiesMatch(c.s, c.w, c.h, 1, what, nullptr, kInteger ? 3.0 * kAreaTolerance : kAreaTolerance,
                             c.w > 1 && c.h > 1);
  }
}

}  // namespace

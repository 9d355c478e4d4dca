#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ChannelBlurTestSupport.h"

// The channel blur renderer against a brute-force model: clamped-edge weighted sums of the box
// and triangle weights in double precision, passes in order, each result stored at the build's
// channel depth.
namespace {

using namespace channelblurtest;

constexpr long kWidth = 37, kHeight = 23;

std::array<float, 8> All(float a) { return {a, a, a, a, a, a, a, a}; }

struct Case {
  const char* name;
  int kind;
  std::array<float, 8> amount;
};

TEST(ChannelBlurRenderer, MatchesTheModelForEachKind) {
  const PixWorld source = RandomImage(kWidth, kHeight, 5);
  const Case cases[] = {
      {"fast 10: box 4.3 then triangle 8.6", kBlurFast, All(10.0f)},
      {"gaussian 1.5: radius 0.4539 twice", kBlurGaussian, All(1.5f)},
      {"box, unequal amounts", kBlurBox, {3.0f, 1.0f, 0.0f, 7.0f, 2.5f, 2.5f, 0.0f, 0.0f}},
      {"gaussian across the curve's pieces", kBlurGaussian, {2.2f, 4.0f, 7.5f, 0.0f, 0.005f, 12.0f, 22.0f, 0.5f}},
      {"fast, one direction each", kBlurFast, {6.0f, 0.0f, 0.0f, 6.0f, 0.02f, 0.0f, 3.3f, 1.1f}},
  };
  RenderHost host;
  for (const Case& c : cases) {
    Settings s;
    s.kind = c.kind;
    s.amount = c.amount;
    ExpectMatches(Render(host, source, s), Reference(PlanesOf(source), c.kind, c.amount, false), c.name);
  }
}

// Amounts whose passes all fall below radius 0.05, and amounts all below 0.01 whatever
// "Premultiply Alpha" says, leave every pixel exactly as it was.
TEST(ChannelBlurRenderer, TinyAmountsCopyExactly) {
  const PixWorld source = RandomImage(kWidth, kHeight, 6);
  RenderHost host;
  struct Tiny {
    const char* name;
    int kind;
    float amount;
    bool premultiply;
  };
  const Tiny cases[] = {
      {"box 0.06: radius 0.0447", kBlurBox, 0.06f, false},
      {"gaussian 0.3: radius 0.0182", kBlurGaussian, 0.3f, false},
      {"all below 0.01", kBlurFast, 0.0099f, false},
      {"all below 0.01, premultiplied", kBlurGaussian, 0.0099f, true},
      {"all zero, premultiplied", kBlurBox, 0.0f, true},
  };
  for (const Tiny& t : cases) {
    Settings s;
    s.kind = t.kind;
    s.amount = All(t.amount);
    s.premultiply = t.premultiply;
    ExpectSamePixels(Render(host, source, s), source, t.name);
  }
}

// Downsampling, pixel aspect and fields scale the amounts before the kinds see them.
TEST(ChannelBlurRenderer, ScalesAmountsToTheRender) {
  const PixWorld source = RandomImage(kWidth, kHeight, 7);
  const std::array<float, 8> amount = {6.0f, 3.0f, 2.0f, 9.0f, 4.0f, 4.0f, 1.0f, 5.0f};
  struct Scale {
    const char* name;
    unsigned den;
    float pixelAspect, fieldAspect, horizontal, vertical;
  };
  const Scale scales[] = {
      {"half resolution", 2, 1.0f, 1.0f, 0.5f, 0.5f},
      {"half resolution, pixel aspect 2", 2, 2.0f, 1.0f, 0.25f, 0.5f},
      {"fields", 1, 1.0f, 0.5f, 1.0f, 0.5f},
  };
  for (int kind : {kBlurBox, kBlurFast, kBlurGaussian})
    for (const Scale& sc : scales) {
      RenderHost host;
      host.xDen = host.yDen = sc.den;
      host.pixelAspect = sc.pixelAspect;
      host.fieldAspect = sc.fieldAspect;
      Settings s;
      s.kind = kind;
      s.amount = amount;
      std::array<float, 8> scaled = amount;
      for (size_t i = 0; i < 8; i += 2) {
        scaled[i] *= sc.horizontal;
        scaled[i + 1] *= sc.vertical;
      }
      ExpectMatches(Render(host, source, s), Reference(PlanesOf(source), kind, scaled, false),
                    std::string(sc.name) + ", kind " + std::to_string(kind));
    }
}

// "Link Vertical" blurs each channel vertically by its horizontal amount, whatever the
// vertical sliders hold.
TEST(ChannelBlurRenderer, LinkVerticalUsesTheHorizontalAmounts) {
  const PixWorld source = RandomImage(kWidth, kHeight, 8);
  RenderHost host;
  Settings s;
  s.kind = kBlurFast;
  s.link = true;
  s.amount = {4.0f, 50.0f, 0.0f, 20.0f, 7.0f, 0.0f, 2.0f, 0.0f};
  const std::array<float, 8> linked = {4.0f, 4.0f, 0.0f, 0.0f, 7.0f, 7.0f, 2.0f, 2.0f};
  ExpectMatches(Render(host, source, s), Reference(PlanesOf(source), kBlurFast, linked, false), "linked");
}

// Channels above full: the box pass limits them to 1, the triangle keeps them.
TEST(ChannelBlurRenderer, BoxPassesLimitBrightValuesAndTrianglesKeepThem) {
  if constexpr (kInteger) GTEST_SKIP() << "integer channels cannot exceed full scale";
  PixWorld source = RandomImage(kWidth, kHeight, 9);
  for (long y = 0; y < kHeight; ++y)
    for (long x = 0; x < kWidth; ++x) {
      Pix& p = source.Line(int(y)).pixels[x];
      p.red = x < 18 ? 3.0f : 0.5f;
      p.green = 1.5f;
    }
  RenderHost host;
  for (int kind : {kBlurBox, kBlurFast, kBlurGaussian}) {
    Settings s;
    s.kind = kind;
    s.amount = All(3.0f);
    const PixWorld out = Render(host, source, s);
    ExpectMatches(out, Reference(PlanesOf(source), kind, s.amount, false), "kind " + std::to_string(kind));
    const float green = out.Line(10).pixels[20].green, red = out.Line(10).pixels[2].red;
    if (kind == kBlurGaussian) {
      EXPECT_FLOAT_EQ(green, 1.5f);
      EXPECT_FLOAT_EQ(red, 3.0f);
    } else {
      EXPECT_FLOAT_EQ(green, 1.0f) << "kind " << kind;
      EXPECT_FLOAT_EQ(red, 1.0f) << "kind " << kind;
    }
  }
}

// Premultiplied: colour × alpha is blurred, then divided by the blurred alpha.
TEST(ChannelBlurRenderer, PremultipliedMatchesTheModel) {
  if constexpr (kInteger) GTEST_SKIP() << "the model premultiplies in float; the integer builds are pinned below";
  const PixWorld source = RandomImage(kWidth, kHeight, 10);
  RenderHost host;
  const Case cases[] = {
      {"all channels", kBlurGaussian, All(4.0f)},
      {"colour only", kBlurFast, {3.0f, 3.0f, 5.0f, 1.0f, 2.0f, 2.0f, 0.0f, 0.0f}},
      {"alpha only", kBlurBox, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 6.0f, 6.0f}},
  };
  for (const Case& c : cases) {
    Settings s;
    s.kind = c.kind;
    s.amount = c.amount;
    s.premultiply = true;
    ExpectMatches(Render(host, source, s), Reference(PlanesOf(source), c.kind, c.amount, true), c.name);
  }
}

// Premultiplied, colours above 1 come back limited to 1 wherever the blurred alpha is
// neither 0 nor 1 (dividing by alpha limits to 0..1 there), and as blurred where alpha stays
// exactly 1: one half-covered pixel in a plate of red 2 leaves a patch of red 1 just as wide
// as its blurred alpha, with "Gaussian" keeping 2 outside it and without premultiplying.
TEST(ChannelBlurRenderer, PremultipliedLimitsBrightColoursWhereAlphaIsPartial) {
  if constexpr (kInteger) GTEST_SKIP() << "integer channels cannot exceed full scale";
  constexpr long kSide = 41;
  PixWorld source{int(kSide), int(kSide)};
  for (long y = 0; y < kSide; ++y)
    for (long x = 0; x < kSide; ++x) {
      Pix& p = source.Line(int(y)).pixels[x];
      p.alpha = x == 20 && y == 20 ? 0.5f : 1.0f;
      p.red = 2.0f, p.green = 0.25f, p.blue = 1.5f;
    }
  RenderHost host;
  Settings s;
  s.kind = kBlurGaussian;
  s.amount = All(6.0f);
  s.premultiply = true;
  const Planes out = PlanesOf(Render(host, source, s));
  const Planes want = Reference(PlanesOf(source), kBlurGaussian, s.amount, true);
  long partial = 0;
  for (long y = 0; y < kSide; ++y)
    for (long x = 0; x < kSide; ++x) {
      const double a = out[3].at(x, y);
      EXPECT_NEAR(a, want[3].at(x, y), 1e-6) << x << "," << y;
      EXPECT_NEAR(out[1].at(x, y), want[1].at(x, y), 1e-5) << x << "," << y;
      if (a == 1.0) {
        EXPECT_GT(out[0].at(x, y), 1.9) << x << "," << y;
        EXPECT_GT(out[2].at(x, y), 1.4) << x << "," << y;
        continue;
      }
      ++partial;
      EXPECT_EQ(out[0].at(x, y), 1.0) << x << "," << y;
      EXPECT_EQ(out[2].at(x, y), 1.0) << x << "," << y;
    }
  // Amount 6: two triangle passes of radius 3.36 each way reach 8 pixels, a 17 x 17 patch.
  EXPECT_EQ(partial, 17 * 17);
  s.premultiply = false;
  const Planes straight = PlanesOf(Render(host, source, s));
  for (long i = 0; i < kSide * kSide; ++i) EXPECT_NEAR(straight[0].v[size_t(i)], 2.0, 1e-5) << i;
}

// An opaque white square on a transparent field whose colour is green.
PixWorld SquareOnTransparent() {
  PixWorld image(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      Pix& p = image.Line(y).pixels[x];
      const bool inside = x >= 8 && x < 16 && y >= 8 && y < 16;
      p.alpha = inside ? Level(1.0) : Level(0.0);
      p.red = p.blue = inside ? Level(0.8) : Level(0.0);
      p.green = inside ? Level(0.8) : Level(1.0);
    }
  return image;
}

// Alpha alone blurred: without premultiplying the colours stay as they were; with it the
// colours are divided by the grown alpha, so the newly covered pixels are black and the
// edge's inside brightens.
TEST(ChannelBlurRenderer, AlphaAloneWithAndWithoutPremultiply) {
  const PixWorld source = SquareOnTransparent();
  RenderHost host;
  Settings s;
  s.kind = kBlurGaussian;
  s.amount = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f};  // radius 0.71: reaches two pixels
  const PixWorld straight = Render(host, source, s);
  const Planes before = PlanesOf(source), after = PlanesOf(straight);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(after[size_t(c)].v, before[size_t(c)].v) << "channel " << c;
  EXPECT_LT(after[3].at(8, 12), before[3].at(8, 12));
  EXPECT_GT(after[3].at(7, 12), 0.0);

  s.premultiply = true;
  const Planes pre = PlanesOf(Render(host, source, s));
  // Just outside the square: covered now, and black (its green was premultiplied away).
  EXPECT_GT(pre[3].at(7, 12), 0.0);
  EXPECT_EQ(pre[0].at(7, 12), 0.0);
  EXPECT_EQ(pre[1].at(7, 12), 0.0);
  // Just inside: 0.8 over an alpha below full comes out brighter.
  EXPECT_LT(pre[3].at(8, 12), kWhite);
  EXPECT_GT(pre[0].at(8, 12), 0.8 * kWhite + (kInteger ? 1.0 : 0.0));
  // Far inside nothing changes.
  EXPECT_NEAR(pre[0].at(12, 12), 0.8 * kWhite, kInteger ? 1.0 : 1e-6);
}

// A transparent pixel beside opaque ones counts as black while blurring and afterwards
// takes the blurred colour over the blurred alpha.
TEST(ChannelBlurRenderer, TransparentNeighboursCountAsBlack) {
  PixWorld source(9, 1);
  for (int x = 0; x < 9; ++x) {
    Pix& p = source.Line(0).pixels[x];
    p.alpha = x == 4 ? Level(0.0) : Level(1.0);
    p.red = x == 4 ? Level(1.0) : Level(0.5);
    p.green = p.blue = Level(0.5);
  }
  RenderHost host;
  Settings s;
  s.kind = kBlurBox;
  s.amount = {2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f};
  s.premultiply = true;
  const Planes out = PlanesOf(Render(host, source, s));
  // Red and alpha share the kernel, so red / alpha restores 0.5 around the hole, where an
  // unpremultiplied blur would have pulled red toward the hole's 1.
  for (int x = 2; x <= 6; ++x) {
    EXPECT_LT(out[3].at(x, 0), kWhite) << x;
    EXPECT_NEAR(out[0].at(x, 0), 0.5 * kWhite, kInteger ? 2.0 : 1e-5) << x;
  }
}

// A NaN horizontal amount beside a vertical one: the horizontal passes copy, the vertical ones
// blur, and the other channels are as without it. Run under the sanitizers as well.
TEST(ChannelBlurRenderer, NaNAmountBlursTheOtherDirectionOnly) {
  const PixWorld source = RandomImage(kWidth, kHeight, 11);
  RenderHost host;
  for (int kind : {kBlurBox, kBlurFast, kBlurGaussian}) {
    Settings s;
    s.kind = kind;
    s.amount = {std::numeric_limits<float>::quiet_NaN(), 5.0f, 3.0f, 3.0f, 2.0f, 6.0f, 1.0f, 4.0f};
    std::array<float, 8> model = s.amount;
    model[0] = 0.0f;
    ExpectMatches(Render(host, source, s), Reference(PlanesOf(source), kind, model, false),
                  "kind " + std::to_string(kind));
  }
}

// An infinite horizontal amount renders in every kind; its radius is limited by the passes,
// so the float build's red is the same all along each row.
TEST(ChannelBlurRenderer, InfiniteAmountSpansEachRow) {
  const PixWorld source = RandomImage(kWidth, kHeight, 12);
  RenderHost host;
  for (int kind : {kBlurBox, kBlurFast, kBlurGaussian}) {
    Settings s;
    s.kind = kind;
    s.amount = {std::numeric_limits<float>::infinity(), 0.0f, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const Planes out = PlanesOf(Render(host, source, s));
    const Planes model = Reference(PlanesOf(source), kind, {0.0f, 0.0f, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(out[2].v, model[2].v);
    EXPECT_EQ(out[3].v, model[3].v);
    for (long y = 0; y < kHeight; ++y)
      for (long x = 1; x < kWidth; ++x)
        ASSERT_NEAR(out[0].at(x, y), out[0].at(0, y), kInteger ? 1.0 : 1e-4) << "kind " << kind << " row " << y;
  }
}

// A stop between the stages skips the second stage of the channel being blurred and of every
// channel after it (the stop is latched); the earlier channels are whole.
TEST(ChannelBlurRenderer, StopBetweenStagesSkipsSecondStages) {
  const PixWorld source = RandomImage(kWidth, kHeight, 13);
  for (int kind : {kBlurFast, kBlurGaussian})
    for (int stopFrom : {0, 2}) {
      RenderHost host;
      host.stopFrom = stopFrom;
      Settings s;
      s.kind = kind;
      s.amount = All(4.0f);
      std::array<int, 4> stages{};
      for (int c = 0; c < 4; ++c) stages[size_t(c)] = c < stopFrom ? 2 : 1;
      ExpectMatches(Render(host, source, s), Reference(PlanesOf(source), kind, s.amount, false, stages),
                    "kind " + std::to_string(kind) + " stop from poll " + std::to_string(stopFrom));
      EXPECT_EQ(host.polls, 4) << "one poll per blurred channel";
    }
}

// Source and destination of different sizes: the effect covers their overlap, read from the
// source's overlap alone; the rest of a larger destination stays as it was.
TEST(ChannelBlurRenderer, WorksOnTheOverlapOfUnequalImages) {
  const PixWorld source = RandomImage(kWidth, kHeight, 14);
  const Pix marker = Pix::Magenta;
  for (bool premultiply : {false, true})
    for (int grow : {-6, 5}) {
      const long w = kWidth + grow, h = kHeight + grow / 2;
      const long ow = std::min(w, kWidth), oh = std::min(h, kHeight);
      PixWorld dest(static_cast<int>(w), static_cast<int>(h));
      for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) dest.Line(int(y)).pixels[x] = marker;
      RenderHost host;
      Settings s;
      s.kind = kBlurFast;
      s.amount = All(5.0f);
      s.premultiply = premultiply;
      RenderInto(host, source, dest, s);
      const std::string what = "destination " + std::to_string(w) + "x" + std::to_string(h) +
                               (premultiply ? ", premultiplied" : "");
      if (!premultiply || !kInteger)
        ExpectMatches(dest, Reference(PlanesOf(source, ow, oh), kBlurFast, s.amount, premultiply), what);
      for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
          if (x >= ow || y >= oh) {
            const Pix p = dest.Line(int(y)).pixels[x];
            ASSERT_TRUE(p.alpha == marker.alpha && p.red == marker.red && p.green == marker.green &&
                        p.blue == marker.blue)
                << what << " at " << x << ", " << y;
          }
    }
}

}  // namespace

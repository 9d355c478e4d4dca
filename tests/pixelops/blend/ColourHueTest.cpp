// The integer builds' Hue in the colour-and-mask line form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "BlendTestSupport.h"
#include "pixelops/blend/ApplyPixelHue.h"

namespace {

using namespace BlendTest;

#if !defined(KRV_BUILD_FLOAT)

// Full scale as a signed 64-bit value: channel differences can be negative, and products of a mask
// and a 16-bit difference need the room.
constexpr int64_t kS = BuildTraits::kWhiteLevel;
constexpr int kShift = kS == 255 ? 8 : 15;
// In 8-bit a full mask is 256, not 255, so that shifting by 8 divides exactly; in 16-bit it is
// 32768, the same as full scale.
constexpr int64_t kMaskFull = int64_t(1) << kShift;

struct Rgb {
  int64_t r, g, b;
};

// The weights add up to 256, so a grey of value v has luminance exactly v. The shift drops the
// fraction: pure green in 8-bit gives 150 x 255 >> 8 = 149.
int64_t Luma(const Rgb& p) { return (77 * p.r + 150 * p.g + 29 * p.b) >> 8; }
int64_t Chroma(const Rgb& p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); }

// The hue of top on the chroma and luminance of bottom, step by step.
Rgb HueReference(const Rgb& top, const Rgb& bottom) {
  const int64_t C = Chroma(top), L = Luma(bottom);
  auto limit = [](int64_t v) { return std::clamp<int64_t>(v, 0, kS); };
  // A grey top has no hue and would make the division below divide by zero.
  if (C == 0) return {limit(L), limit(L), limit(L)};
  // Kept in single precision on purpose of exact comparison: the products are truncated further
  // down, so a different precision could move a channel by one.
  float s = float(Chroma(bottom)) / float(C);
  const int64_t m = Luma(top);
  const int64_t d[3] = {top.r - m, top.g - m, top.b - m};
  // Only a growing chroma is held back, so that luminance plus each offset stays within 0..kS. In
  // 8-bit, top 1,0,0 over bottom 0,255,0 has L = 149 and s = 255; the red offset of 1 lowers s to
  // 255 - 149 = 106. Zero offsets are skipped, as they would divide by zero.
  if (s > 1) {
    for (int64_t di : d) {
      if (di > 0) s = std::min(s, float(kS - L) / float(di));
      if (di < 0) s = std::min(s, float(-L) / float(di));
    }
  }
  int64_t i[3];
  for (int c = 0; c < 3; ++c) i[c] = int64_t(std::trunc(float(d[c]) * s));
  // Truncated offsets rarely weigh out to zero, so k shifts all three channels by the same amount
  // to bring the luminance back to L. In the example above the offsets 106,0,0 weigh 31, k is 118
  // and the result is 224,118,118, whose luminance is again 149.
  const int64_t k = L - ((77 * i[0] + 150 * i[1] + 29 * i[2]) >> 8);
  return {limit(i[0] + k), limit(i[1] + k), limit(i[2] + k)};
}

Pix FromRgb(int64_t a, const Rgb& c) { return RawPix<Pix>(uint32_t(a), uint32_t(c.r), uint32_t(c.g), uint32_t(c.b)); }

// A pseudo-random channel value on the full scale.
struct Values {
  uint32_t state;
  int64_t Next() {
    // A generator modulo a power of two repeats quickly in its low bits, so the lowest eight are
    // dropped. The remainder by kS + 1 lets full scale itself occur.
    state = state * 1664525u + 1013904223u;
    return int64_t((state >> 8) % uint32_t(kS + 1));
  }
};

TEST(ColourHue, PixelBlendFollowsTheSteps) {
  Values v{7};
  int wrong = 0;
  // Stops after five mismatches, so a broken blend doesn't flood the log.
  for (int n = 0; n < 20000 && wrong < 5; ++n) {
    Rgb top{v.Next(), v.Next(), v.Next()}, bottom{v.Next(), v.Next(), v.Next()};
    if (n % 4 == 1) top.g = top.r;  // two equal channels: a zero offset is possible
    if (n % 8 == 3) bottom = {v.Next() / 8, kS, v.Next() / 8};  // chroma far above the top's
    // The two alphas differ, so the check below proves that the top keeps its own.
    Pix t = FromRgb(kS / 3, top);
    ApplyPixelHue(t, FromRgb(kS, bottom));
    const Rgb want = HueReference(top, bottom);
    if (t.red != want.r || t.green != want.g || t.blue != want.b || t.alpha != kS / 3) {
      ++wrong;
      ADD_FAILURE() << "top " << top.r << "," << top.g << "," << top.b << " bottom " << bottom.r << "," << bottom.g
                    << "," << bottom.b << ": " << t.red << "," << t.green << "," << t.blue << " want " << want.r
                    << "," << want.g << "," << want.b;
    }
  }
}

TEST(ColourHue, GreyTopTakesTheBottomLuminance) {
  for (int64_t grey : {int64_t(0), kS / 2, kS}) {
    // In 8-bit this is 51,255,85 with luminance 174, expected whether the top is black, middle
    // grey or white.
    const Rgb bottom{kS / 5, kS, kS / 3};
    Pix t = FromRgb(kS, {grey, grey, grey});
    ApplyPixelHue(t, FromRgb(kS, bottom));
    EXPECT_EQ(t.red, Luma(bottom));
    EXPECT_EQ(t.green, Luma(bottom));
    EXPECT_EQ(t.blue, Luma(bottom));
  }
}

// A faint top over a vivid bottom: the chroma scale is lowered so nothing leaves 0..S.
TEST(ColourHue, LargeChromaScaleStaysInRange) {
  // These tops have a chroma of 3 or 1 against a bottom chroma of kS, so the unlimited scale would
  // be kS / 3 or kS.
  const Rgb tops[] = {{kS / 2 + 2, kS / 2, kS / 2 - 1}, {1, 0, 0}, {kS, kS, kS - 1}, {0, 1, 1}};
  const Rgb bottoms[] = {{0, kS, 0}, {kS, 0, kS}, {kS, kS, 0}, {0, 0, kS}};
  for (const Rgb& top : tops)
    for (const Rgb& bottom : bottoms) {
      Pix t = FromRgb(kS, top);
      ApplyPixelHue(t, FromRgb(kS, bottom));
      const Rgb want = HueReference(top, bottom);
      EXPECT_EQ(t.red, want.r);
      EXPECT_EQ(t.green, want.g);
      EXPECT_EQ(t.blue, want.b);
      for (int64_t c : {int64_t(t.red), int64_t(t.green), int64_t(t.blue)}) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, kS);
      }
    }
}

// The line form: masks above full are limited in the array, a full mask writes the blend,
// a partial one moves the pixel toward it by mask >> shift, alpha stays the pixel's.
TEST(ColourHue, LineMovesTowardTheBlendByTheMask) {
  // The colour is the top and supplies the hue; each pixel is the bottom and supplies chroma and
  // luminance.
  const Rgb colour{kS, kS / 4, 0};
  const std::vector<Rgb> pixels = {{kS / 3, kS / 2, kS / 5}, {0, kS, kS / 2}, {kS / 7, kS / 7, kS}, {kS, 0, 0},
                                   {kS / 2, kS / 2, kS / 2}};
  const std::vector<ApplyAmount> masks = {ApplyAmount(kMaskFull * 3), ApplyAmount(kMaskFull),
                                          ApplyAmount(kMaskFull / 3), 0, 1};
  std::vector<Pix> line;
  // Each pixel gets a different alpha, none equal to the colour's kS / 2, so a copied or mixed
  // alpha would be caught.
  for (size_t i = 0; i < pixels.size(); ++i) line.push_back(FromRgb(int64_t(i) * kS / 5, pixels[i]));
  std::vector<ApplyAmount> weights = masks;
  StdRand rand(1);
  ApplyPixelLine(line.data(), FromRgb(kS / 2, colour), int(line.size()), weights.data(), kApplyHue, rand);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int64_t d = std::min<int64_t>(masks[i], kMaskFull);
    EXPECT_EQ(weights[i], d) << i;
    const Rgb blend = HueReference(colour, pixels[i]);
    // The shift rounds down, so a falling channel moves by the larger step. In 8-bit, mask 85 with
    // p = 36 and q = 18 gives -1530 >> 8 = -6 and the result 30, where truncation would give 31.
    auto toward = [d](int64_t p, int64_t q) { return d == kMaskFull ? q : p + ((d * (q - p)) >> kShift); };
    const Rgb want = d == 0 ? pixels[i]
                            : Rgb{toward(pixels[i].r, blend.r), toward(pixels[i].g, blend.g),
                                  toward(pixels[i].b, blend.b)};
    EXPECT_EQ(line[i].red, want.r) << i;
    EXPECT_EQ(line[i].green, want.g) << i;
    EXPECT_EQ(line[i].blue, want.b) << i;
    EXPECT_EQ(line[i].alpha, int64_t(i) * kS / 5) << i;
  }
}

#endif

}  // namespace

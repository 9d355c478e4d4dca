// The light objects against the modes written out directly: every mode over pairs of light
// and base colours with several mixes, ambients and amounts, the cases the modes are known
// by, and the integer builds' own forms. Also which class each mode makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "LightApplyReference.h"
#include "image/BuildPixel.h"
#include "image/render/BaseKRVRenderer.h"
#include "lighting/LightApply.h"

namespace {

using lightref::Pixel;
using Channel = BuildTraits::Channel;

constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr double kFull = double(BuildTraits::kWhite);
// The integer forms shift and truncate where the definitions divide.
constexpr double kTolerance = kInteger ? 6.0 / kFull : 2e-5;
// Amounts on the build's scale.
constexpr LightApply::Amount kFullAmount = kInteger ? LightApply::Amount(kFull == 255 ? 256 : 32768) : 1;

Channel ToChannel(double v) {
  if constexpr (kInteger) return Channel(std::lround(std::clamp(v, 0.0, 1.0) * kFull));
  else return Channel(v);
}
double FromChannel(Channel c) { return double(c) / kFull; }

Pix ToPix(const Pixel& p) {
  Pix out;
  out.alpha = ToChannel(p.a), out.red = ToChannel(p.r), out.green = ToChannel(p.g), out.blue = ToChannel(p.b);
  return out;
}
Pixel FromPix(const Pix& p) { return {FromChannel(p.alpha), FromChannel(p.red), FromChannel(p.green), FromChannel(p.blue)}; }

LightApply::Amount AmountOf(double fraction) {
  if constexpr (kInteger) return LightApply::Amount(fraction * double(kFullAmount));
  else return LightApply::Amount(fraction);
}

std::unique_ptr<LightApply> Make(int mode, const Pix& colour, double mixFraction, double ambientFraction) {
  return std::unique_ptr<LightApply>(CreateLightApply(colour, mode, float(ambientFraction * 100), float(mixFraction * 256)));
}

Pix Lit(const LightApply& light, const Pix& source, const Pix& base, LightApply::Amount amount) {
  Pix out{};
  light.ApplyLight(&out, &source, &base, amount);
  return out;
}

// The reference over the values the build holds.
lightref::Settings SettingsFor(double mixFraction, double ambientFraction) {
  lightref::Settings s;
  s.mix = mixFraction * 256;
  s.ambient = ambientFraction * 100;
  s.integer = kInteger;
  s.wrapRange = kInteger ? (kFull == 255 ? 256.0 / 255.0 : 1.0) : 0.0;
  return s;
}

std::vector<double> ChannelValues() {
  if constexpr (kInteger) return {0.0, 0.1, 0.25, 0.5, 0.6, 0.9, 1.0};
  else return {-0.25, 0.0, 0.2, 0.5, 0.7, 1.0, 1.3};
}

TEST(LightApplyModes, EveryModeFollowsItsDefinition) {
  const std::vector<double> v = ChannelValues();
  const size_t n = v.size();
  const Pixel source{0.8, 0.3, 0.65, 0.9};
  std::ostringstream failures;
  int failed = 0;
  for (int mode = 0; mode <= 21; ++mode) {
    for (double mix : {0.0, 0.5, 1.0}) {
      for (double ambient : {0.0, 0.5, 1.0}) {
        for (size_t i = 0; i < n; ++i) {
          const Pixel colour{1.0, v[i], v[(i + 2) % n], v[(i + 4) % n]};
          const std::unique_ptr<LightApply> light = Make(mode, ToPix(colour), mix, ambient);
          for (size_t j = 0; j < n; ++j) {
            const Pixel base{0.5, v[j], v[(j + 3) % n], v[(j + 5) % n]};
            for (double amount : {0.0, 0.5, 1.0, 3.0}) {
              const Pixel got = FromPix(Lit(*light, ToPix(source), ToPix(base), AmountOf(amount)));
              Pixel want = lightref::Apply(mode, SettingsFor(mix, ambient), FromPix(ToPix(colour)),
                                           FromPix(ToPix(source)), FromPix(ToPix(base)), amount);
              if (kInteger) want = {lightref::Clamp(want.a), lightref::Clamp(want.r), lightref::Clamp(want.g),
                                    lightref::Clamp(want.b)};
              const double worst = std::max({std::fabs(got.a - want.a), std::fabs(got.r - want.r),
                                             std::fabs(got.g - want.g), std::fabs(got.b - want.b)});
              if (!(worst <= kTolerance) && ++failed <= 12)
                failures << "mode " << mode << " mix " << mix << " ambient " << ambient << " amount " << amount
                         << " light (" << colour.r << ' ' << colour.g << ' ' << colour.b << ") base (" << base.r
                         << ' ' << base.g << ' ' << base.b << "): got (" << got.a << ' ' << got.r << ' ' << got.g
                         << ' ' << got.b << ") want (" << want.a << ' ' << want.r << ' ' << want.g << ' ' << want.b
                         << ")\n";
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(failed, 0) << failures.str();
}

// The light's result at full strength, mix and ambient: P on the build's scale.
Pixel Full(int mode, const Pixel& colour, const Pixel& base) {
  const std::unique_ptr<LightApply> light = Make(mode, ToPix(colour), 1.0, 1.0);
  return FromPix(Lit(*light, ToPix(Pixel{1, 0, 0, 0}), ToPix(base), kFullAmount));
}

Pixel Grey(double v) { return {1, v, v, v}; }

TEST(LightApplyModes, TheModesKnownCases) {
  const double tol = kInteger ? 2.0 / kFull : 1e-6;
  struct Case {
    int mode;
    double c, b, want;
  } cases[] = {
      {3, 1.0, 0.3, 0.3},    // Multiply: c is not inside, the smaller wins
      {4, 1.0, 0.3, 1.0},    // Screen: the larger
      {13, 0.2, 0.7, 0.5},   // Subtract folds (floats) ...
      {13, 0.9, 0.1, 0.8},
      {16, 0.25, 0.6, 0.375},  // HardLight
      {16, 0.0, 0.6, 0.0},
      {16, 0.0, 0.2, 0.0},
      {16, 0.5, 0.6, 0.6},
      {16, 0.5, 0.15, 0.15},
  };
  for (const Case& c : cases) {
    if (kInteger && c.mode == 13 && c.c < c.b) continue;  // the integer builds wrap (below)
    EXPECT_NEAR(Full(c.mode, Grey(c.c), Grey(c.b)).r, c.want, tol) << "mode " << c.mode << " c " << c.c << " b " << c.b;
  }
}

TEST(LightApplyModes, HueOfAGreyLightAndSaturationOfAGreyBase) {
  const double tol = kInteger ? 3.0 / kFull : 1e-6;
  // Hue with a grey light: a grey at the base's luminance, limited to 0..1.
  const Pixel base{1, 0.9, 0.2, 0.4};
  const double y = (77 * 0.9 + 150 * 0.2 + 29 * 0.4) / 256;
  const Pixel hue = Full(17, Grey(0.3), base);
  EXPECT_NEAR(hue.r, y, tol);
  EXPECT_NEAR(hue.g, y, tol);
  EXPECT_NEAR(hue.b, y, tol);
  if (!kInteger) {
    const Pixel bright = Full(17, Grey(0.3), Pixel{1, 1.5, 1.2, 1.4});
    EXPECT_EQ(bright.r, 1.0);
    EXPECT_EQ(bright.b, 1.0);
  }
  // Saturation with a grey base leaves the base.
  const Pixel sat = Full(18, Pixel{1, 0.9, 0.1, 0.5}, Grey(0.35));
  EXPECT_NEAR(sat.r, FromChannel(ToChannel(0.35)), tol);
  EXPECT_NEAR(sat.g, FromChannel(ToChannel(0.35)), tol);
  EXPECT_NEAR(sat.b, FromChannel(ToChannel(0.35)), tol);
}

TEST(LightApplyModes, AmountAmbientAndAlpha) {
  const Pix source = ToPix(Pixel{0.6, 0.4, 0.5, 0.8});
  const Pix base = ToPix(Pixel{0.25, 0.2, 0.9, 0.1});
  const Pix colour = ToPix(Pixel{0.1, 0.7, 0.3, 0.6});
  for (int mode = 0; mode <= 20; ++mode) {
    // Unlit with ambient 0: black with the source's alpha.
    const Pix dark = Lit(*Make(mode, colour, 1.0, 0.0), source, base, 0);
    EXPECT_EQ(dark.red, 0) << mode;
    EXPECT_EQ(dark.green, 0) << mode;
    EXPECT_EQ(dark.blue, 0) << mode;
    EXPECT_EQ(dark.alpha, source.alpha) << mode;
    // Above full counts as full, and the alpha is the source's whatever the others hold.
    const std::unique_ptr<LightApply> light = Make(mode, colour, 0.5, 0.5);
    const Pix full = Lit(*light, source, base, kFullAmount);
    const Pix over = Lit(*light, source, base, 3 * kFullAmount);
    EXPECT_EQ(full.red, over.red) << mode;
    EXPECT_EQ(full.green, over.green) << mode;
    EXPECT_EQ(full.blue, over.blue) << mode;
    EXPECT_EQ(over.alpha, source.alpha) << mode;
    // Mix 0: the plain light colour where the light is full, like Normal.
    const Pix plain = Lit(*Make(mode, colour, 0.0, 1.0), source, base, kFullAmount);
    EXPECT_EQ(plain.red, colour.red) << mode;
    EXPECT_EQ(plain.blue, colour.blue) << mode;
  }
}

TEST(LightApplyModes, TransparencyTakesOpacityOnly) {
  const std::unique_ptr<LightApply> light = Make(21, ToPix(Pixel{1, 1, 0, 0}), 0.3, 0.0);
  const Pix source = ToPix(Pixel{0.2, 0.4, 0.5, 0.8});
  const Pix base = ToPix(Pixel{1, 0.9, 0.9, 0.9});
  const Pix none = Lit(*light, source, base, 0);
  EXPECT_EQ(std::memcmp(&none, &source, sizeof none), 0) << "amount 0 copies the source";
  const Pix gone = Lit(*light, source, base, AmountOf(0.25));
  EXPECT_EQ(gone.alpha, 0);
  EXPECT_EQ(gone.red, source.red);
  EXPECT_EQ(gone.blue, source.blue);
  const Pix half = Lit(*light, ToPix(Pixel{0.75, 0.4, 0.5, 0.8}), base, AmountOf(0.5));
  EXPECT_NEAR(FromChannel(half.alpha), 0.25, kInteger ? 1.5 / kFull : 1e-6);
}

TEST(LightApplyModes, LighterAndDarkerTiesKeepTheLight) {
  // Equal weighted sums: 77 x 0.5 + 150 x 0.5 + 29 x 0.5 both ways round.
  const Pixel colour{1, 0.5, 0.5, 0.5};
  const Pixel base{1, 0.5 + 150.0 / 77 * 0.1, 0.4, 0.5};
  if (!kInteger) {
    EXPECT_NEAR(Full(6, colour, base).r, 0.5, 1e-6);
    EXPECT_NEAR(Full(7, colour, base).r, 0.5, 1e-6);
  }
  const Pix c = ToPix(Pixel{1, 0.4, 0.6, 0.2});
  const Pix b = ToPix(Pixel{1, 0.4, 0.6, 0.2});
  EXPECT_EQ(Lit(*Make(6, c, 1, 1), c, b, kFullAmount).red, c.red);
  EXPECT_EQ(Lit(*Make(7, c, 1, 1), c, b, kFullAmount).green, c.green);
}

#if !defined(KRV_BUILD_FLOAT)
TEST(LightApplyIntegerForms, ShiftsSaturationWrapAndLimits) {
  constexpr int kWhite = BuildTraits::kWhite;
  constexpr int kRange = kWhite == 255 ? 256 : 32768;
  const Pix white = ToPix(Pixel{1, 1, 1, 1});
  const Pix source{};
  // Multiply by a full light channel passes every base value unchanged.
  for (int b = 0; b <= kWhite; b += (kWhite == 255 ? 1 : 97)) {
    Pix base;
    base.alpha = Channel(kWhite), base.red = base.green = base.blue = Channel(b);
    EXPECT_EQ(Lit(*Make(3, white, 1, 1), source, base, kFullAmount).red, Channel(b)) << b;
  }
  // Add saturates at white.
  const Pix bright = ToPix(Pixel{1, 0.7, 0.7, 0.7});
  EXPECT_EQ(Lit(*Make(12, bright, 1, 1), source, bright, kFullAmount).red, Channel(kWhite));
  // Subtract wraps around the channel's range.
  Pix c, b;
  c.alpha = b.alpha = Channel(kWhite);
  c.red = c.green = c.blue = Channel(10);
  b.red = b.green = b.blue = Channel(30);
  EXPECT_EQ(Lit(*Make(13, c, 1, 1), source, b, kFullAmount).red, Channel(kRange - 20));
  // Amounts are limited to full, whatever their size.
  const std::unique_ptr<LightApply> normal = Make(0, white, 1, 1);
  EXPECT_EQ(Lit(*normal, source, b, std::numeric_limits<int32_t>::max()).red, Channel(kWhite));
  Pix opaque = source;
  opaque.alpha = Channel(kWhite);
  EXPECT_EQ(Lit(*Make(21, white, 1, 1), opaque, b, std::numeric_limits<int32_t>::max()).alpha, 0);
  // The mix and ambient as the objects keep them.
  EXPECT_EQ(Make(0, white, 0.5, 0.5)->mMix, kFullAmount / 2);
  EXPECT_EQ(Make(0, white, 1, 0.5)->mAmbient, 128);
  EXPECT_EQ(Make(0, white, 1, 1)->mAmbient, 256);
}
#endif

// Mix and ambient come from key frames: huge values count as full and NaN as full, as the
// float build's comparisons take them; huge negative ones as none.
TEST(LightApplyConstruction, OutsideValuesOfMixAndAmbient) {
  const Pix colour = ToPix(Pixel{1, 0.9, 0.1, 0.5});
  const Pix source = ToPix(Pixel{1, 0.4, 0.5, 0.6});
  const Pix base = ToPix(Pixel{1, 0.3, 0.8, 0.2});
  const LightApply::Amount half = AmountOf(0.5);
  auto lit = [&](float ambient, float mix) {
    return Lit(*std::unique_ptr<LightApply>(CreateLightApply(colour, 3, ambient, mix)), source, base, half);
  };
  const Pix full = lit(100, 256);
  const float inf = std::numeric_limits<float>::infinity();
  for (float v : {1e30f, inf, std::nanf("")}) {
    const Pix got = lit(v, v);
    EXPECT_EQ(got.red, full.red) << v;
    EXPECT_EQ(got.green, full.green) << v;
    EXPECT_EQ(got.blue, full.blue) << v;
  }
  if constexpr (kInteger) {
    // The float build extrapolates below 0; the integer builds limit each step to black.
    const Pix got = lit(-1e30f, 0);
    EXPECT_EQ(got.red, lit(0, 0).red);
  }
}

template <int M>
bool IsMode(const LightApply* light) {
  return light != nullptr && typeid(*light) == typeid(LightApplyFor<M>);
}

TEST(LightApplyConstruction, EachModeMakesItsClass) {
  PixFloat colour{{1.0f, 0.2f, 0.4f, 0.6f}};
  bool (*const is[])(const LightApply*) = {
      IsMode<0>, IsMode<1>, IsMode<2>, IsMode<3>, IsMode<4>, IsMode<5>, IsMode<6>, IsMode<7>,
      IsMode<8>, IsMode<9>, IsMode<10>, IsMode<11>, IsMode<12>, IsMode<13>, IsMode<14>, IsMode<15>,
      IsMode<16>, IsMode<17>, IsMode<18>, IsMode<19>, IsMode<20>, IsMode<21>};
  for (int mode = 0; mode <= 21; ++mode) {
    std::unique_ptr<LightApply> light(
        BaseKRVRenderer::MakeLightApply(colour, static_cast<PixelApplyMode>(mode), 50.0f, 128.0f));
    ASSERT_NE(light, nullptr) << mode;
    EXPECT_TRUE(is[mode](light.get())) << mode;
    EXPECT_FALSE(is[(mode + 1) % 22](light.get())) << mode;
#if defined(KRV_BUILD_FLOAT)
    EXPECT_EQ(light->mMix, 0.5f);
    EXPECT_FLOAT_EQ(light->mAmbient, 0.5f);
    EXPECT_EQ(light->mColor.red, 0.2f);
    EXPECT_EQ(light->mColor.blue, 0.6f);
#else
    EXPECT_EQ(light->mAmbient, 128);
    // Through the nearest byte, 51, as colour parameters carry it.
    EXPECT_EQ(light->mColor.red, kFull == 255 ? 51 : 51 * 257 / 2);
#endif
  }
  for (int mode : {22, 23, -1, 1000})
    EXPECT_EQ(BaseKRVRenderer::MakeLightApply(colour, static_cast<PixelApplyMode>(mode), 100, 256), nullptr) << mode;
}

}  // namespace

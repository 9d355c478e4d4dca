// The spot light's 105 per-pixel apply functions against the lighting written out from its
// definition, over every family, mode, light level, mix and ambient setting; and the cases
// that show one rule each: overdrive, the mix colours, the limited Add, the ambient at no light.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "SpotLightApplyReference.h"
#include "SpotLightFixture.h"
#include "lighting/SpotLightApplyModes.h"

namespace {

using namespace spotlighttest;
using spotref::Family;
using Value = SpotLight::LightValue;

// Turns the run-time family into a call of the member for the compile-time mode M. The
// second-layer members take the layer pixel first, before the destination, so t and d must not be
// swapped here.
template <int M>
Pix CallFor(const SpotLight& light, Family f, const Pix& s, const Pix& t, Value l, const Pix& c) {
  // Zeroed, so that a channel a member failed to write would read as 0 and not as leftover memory.
  Pix d{};
  switch (f) {
    case spotref::kDefault: light.ApplyDefaultLight<M>(d, s, l); break;
    case spotref::kGeneral: light.ApplyGeneralLight<M>(d, s, l); break;
    case spotref::kSecondLayer: light.ApplySecondLayerLight<M>(t, d, s, l); break;
    case spotref::kVariable: light.ApplyVariableLight<M>(d, s, l, c); break;
    default: light.ApplyVariableSecondLayerLight<M>(t, d, s, l, c); break;
  }
  return d;
}

// Builds one CallFor per mode from the integer sequence and picks by index. The index is not
// checked, so mode must lie below the length of the sequence.
template <int... M>
Pix CallAt(int mode, const SpotLight& light, Family f, const Pix& s, const Pix& t, Value l, const Pix& c,
           std::integer_sequence<int, M...>) {
  using Fn = Pix (*)(const SpotLight&, Family, const Pix&, const Pix&, Value, const Pix&);
  static constexpr Fn kTable[] = {&CallFor<M>...};
  return kTable[mode](light, f, s, t, l, c);
}

// The length 21 covers modes 0 to 20, matching the rows of spotref::kOverdrive. A new mode needs
// both extended.
Pix Call(const SpotLight& light, Family f, int mode, const Pix& s, const Pix& t, Value l, const Pix& c) {
  return CallAt(mode, light, f, s, t, l, c, std::make_integer_sequence<int, 21>{});
}

// A pixel on the build's scale from fractions.
Pix P(double a, double r, double g, double b) {
  // Integer builds round to the nearest level: 0.5 on a white of 255 is 127.5 and becomes 128. The
  // float build only narrows the value.
  auto ch = [](double v) {
    if constexpr (kInteger) return BuildTraits::Channel(std::lround(v * BuildTraits::kWhite));
    else return BuildTraits::Channel(v);
  };
  Pix p;
  p.alpha = ch(a), p.red = ch(r), p.green = ch(g), p.blue = ch(b);
  return p;
}

lightref::Pixel Ref(const Pix& p) {
  const double w = BuildTraits::kWhite;
  return {p.alpha / w, p.red / w, p.green / w, p.blue / w};
}

// Light as a fraction of full: L(2) is 512 on the 8-bit scale, where full is 256, and 2.0 in the
// float build. Values above 1 trigger overdrive.
Value L(double fraction) { return Value(fraction * kFullLight); }

// Text lets one EXPECT_EQ compare all four channels and print them. Floats show six decimals, so
// differences in the last bits do not count.
std::string Show(const Pix& p) {
  return "(" + std::to_string(double(p.alpha)) + ", " + std::to_string(double(p.red)) + ", " +
         std::to_string(double(p.green)) + ", " + std::to_string(double(p.blue)) + ")";
}

// Both in percent, the cut being a share of the ambient. For {50, 30} the unlit factor is 0.5 at
// no light and 0.5 - 0.15 = 0.35 at full light.
struct Ambient {
  float ambient, cut;
};

// A light with the given apply settings; its colour is (1, 0.4, 0.7, 0.2).
std::unique_ptr<SpotLight> MakeLight(Scene& scene, float ambient, float cut, float mix = 256, int mode = 3) {
  // The mode goes into the record only; the tests choose the apply function themselves. The scene
  // owns the images and settings the light is built on, so declare it before the light.
  LightApplyDataBlock p = Apply();
  p.mColor = P(1, 0.4, 0.7, 0.2);
  p.mAmbient = ambient;
  p.mAmbientCut = cut;
  p.mMix = mix;
  p.mMode = mode;
  return scene.Make(Spot(), p);
}

TEST(SpotLightApplyModes, EveryMemberMatchesTheDefinition) {
  struct Pixels {
    Pix s, t, c;
  };
  // Alphas differ from 1 and from each other, and some channels sit at 0 or 1, so swapped pixels
  // and errors at the ends of the range show up.
  const std::vector<Pixels> pixels = {
      {P(1, 0.5, 0.25, 0.75), P(0.6, 0.3, 0.9, 0.1), P(1, 0.8, 0.2, 0.6)},
      {P(0.5, 0.9, 0.1, 0.4), P(1, 0, 1, 0.5), P(0.5, 0.3, 0.7, 0.95)},
      {P(0.25, 0, 1, 0.5), P(1, 1, 0, 0.2), P(0, 1, 1, 0)},
  };
  // The last pair takes the unlit factor down to 0 at full light: 0.8 - 1 * 0.8.
  const Ambient ambients[] = {{100, 0}, {50, 30}, {0, 0}, {80, 100}};
  const double lights[] = {0, 0.5, 1, 2};
  const float mixes[] = {0, 128, 256};
  Scene scene(32, 32);
  int checked = 0;
  for (const Ambient& a : ambients) {
    auto light = MakeLight(scene, a.ambient, a.cut);
    for (float mix : mixes) {
      // The mix is changed on the finished light, so one light serves all three mixes, and the
      // reference below must be given the same value.
      light->mMix = mix;
#if defined(KRV_BUILD_FLOAT)
      spotref::Light ref;
      ref.colour = Ref(light->mLightColor).rgb();
      ref.mix = mix;
      ref.ambient = a.ambient / 100.0;
      // The cut is taken per unit of light from the ambient: 80 and 100 give 1.0 * 0.8 = 0.8.
      ref.cut = a.cut / 100.0 * ref.ambient;
#else
      spotref::IntLight ref;
      ref.colour = light->mLightColor;
      ref.mix = int64_t(mix);
      // The reference reads the light's own level table, so this comparison tests how the levels
      // are applied, not how they were computed.
      ref.unlit = light->mUnlitLevels;
#endif
      for (int f = 0; f < spotref::kFamilies; ++f) {
        for (int mode = 0; mode <= 20; ++mode) {
          for (double l : lights) {
            for (const Pixels& px : pixels) {
              const Pix got = Call(*light, Family(f), mode, px.s, px.t, L(l), px.c);
              SCOPED_TRACE(std::string(spotref::kFamilyNames[f]) + " mode " + std::to_string(mode) + " l " +
                           std::to_string(l) + " mix " + std::to_string(mix) + " ambient " +
                           std::to_string(a.ambient) + "/" + std::to_string(a.cut) + " s " + Show(px.s) + " got " +
                           Show(got));
#if defined(KRV_BUILD_FLOAT)
              const lightref::Pixel want =
                  spotref::Lit(Family(f), mode, ref, Ref(px.s), Ref(px.t), l, Ref(px.c).rgb());
              // Relative above 1, because an Add that is not limited or an overdriven colour can
              // exceed white; below that it is an absolute 1e-6.
              const double tolerance = 1e-6 * std::max({1.0, std::fabs(want.r), std::fabs(want.g), std::fabs(want.b)});
              EXPECT_EQ(got.alpha, px.s.alpha);
              EXPECT_NEAR(got.red, want.r, tolerance);
              EXPECT_NEAR(got.green, want.g, tolerance);
              EXPECT_NEAR(got.blue, want.b, tolerance);
#else
              const Pix want = spotref::Lit(Family(f), mode, ref, px.s, px.t, L(l), px.c);
              EXPECT_EQ(Show(got), Show(want));
#endif
              ++checked;
            }
          }
        }
      }
    }
  }
  // 15120 combinations; the count catches a loop that was shortened or skipped.
  EXPECT_EQ(checked, 4 * 3 * 5 * 21 * 4 * 3);  // every combination ran
}

#if defined(KRV_BUILD_FLOAT)
// Cases stated with exact fractions, float build: a light of the given colour, full mix,
// ambient 100.
std::unique_ptr<SpotLight> Coloured(Scene& scene, const Pix& colour) {
  LightApplyDataBlock p = Apply();
  p.mColor = colour;
  return scene.Make(Spot(), p);
}

TEST(SpotLightApplyModes, OverdriveScalesTheColourOfScalingMembersOnly) {
  Scene scene(32, 32);
  auto light = Coloured(scene, P(1, 0.4, 0.4, 0.4));
  const Pix s = P(1, 0.5, 0.5, 0.5);
  Pix d;
  // Light 2 doubles the colour and is then limited to full: 0.4 * 2 * 0.5 = 0.4. At light 1 the
  // result is 0.4 * 0.5 = 0.2.
  light->ApplyDefaultLightMultiply(d, s, 2.0f);
  EXPECT_FLOAT_EQ(d.red, 0.4f);  // K.R becomes 0.8
  light->ApplyDefaultLightMultiply(d, s, 1.0f);
  EXPECT_FLOAT_EQ(d.red, 0.2f);
  light->ApplyGeneralLightMultiply(d, s, 2.0f);
  EXPECT_FLOAT_EQ(d.red, 0.4f);

  // Lighten keeps the larger channel, here the source's 0.5. A scaled colour of 0.8 would win at
  // light 2, so equal results prove that only the light was limited.
  Pix once, twice;
  light->ApplyDefaultLightLighten(once, s, 1.0f);
  light->ApplyDefaultLightLighten(twice, s, 2.0f);
  EXPECT_EQ(Show(once), Show(twice));
}

TEST(SpotLightApplyModes, DefaultNormalAtFullLightIsTheLightColourExactly) {
  Scene scene(32, 32);
  auto light = Coloured(scene, P(0.3f, 0.1f, 0.7f, 0.3f));
  const Pix s = P(0.6, 0.9, 0.2, 0.4);
  // Exact equality holds above full light too, since this member does not scale the colour: at 4
  // the red stays 0.1 and does not become 0.4.
  for (float l : {1.0f, 1.5f, 4.0f}) {
    Pix d;
    light->ApplyDefaultLightNormal(d, s, l);
    EXPECT_EQ(d.alpha, s.alpha);
    EXPECT_EQ(d.red, light->mLightColor.red);
    EXPECT_EQ(d.green, light->mLightColor.green);
    EXPECT_EQ(d.blue, light->mLightColor.blue);
  }
}

TEST(SpotLightApplyModes, GeneralScreenMixesBackTowardTheLightColour) {
  Scene scene(32, 32);
  auto light = Coloured(scene, P(1, 0.5, 0.5, 0.5));
  const Pix s = P(1, 0.5, 0.5, 0.5);
  // Screen of 0.5 with 0.5 is 0.75. Mix 128 goes halfway back to the light's 0.5, giving 0.625;
  // 300 counts as full mix.
  const std::pair<float, float> cases[] = {{128, 0.625f}, {256, 0.75f}, {300, 0.75f}, {0, 0.5f}};
  for (const auto& [mix, want] : cases) {
    light->mMix = mix;
    Pix d;
    light->ApplyGeneralLightScreen(d, s, 1.0f);
    EXPECT_FLOAT_EQ(d.red, want) << "mix " << mix;
  }
}

TEST(SpotLightApplyModes, AddIsLimitedInTheSecondLayerFamiliesOnly) {
  Scene scene(32, 32);
  auto light = Coloured(scene, P(1, 0.7, 0.7, 0.7));
  const Pix s = P(1, 0.6, 0.6, 0.6);
  Pix d;
  // 0.7 + 0.6 is 1.3, which these families limit to 1. The source doubles as the second layer.
  light->ApplySecondLayerLightAdd(s, d, s, 1.0f);
  EXPECT_FLOAT_EQ(d.red, 1.0f);
  light->ApplyVariableSecondLayerLightAdd(s, d, s, 1.0f, light->mLightColor);
  EXPECT_FLOAT_EQ(d.red, 1.0f);
  light->ApplyGeneralLightAdd(d, s, 1.0f);
  EXPECT_FLOAT_EQ(d.red, 1.3f);
  light->ApplyVariableLightAdd(d, s, 1.0f, light->mLightColor);
  EXPECT_FLOAT_EQ(d.red, 1.3f);
}
#endif

// Below full mix the pixel-colour families fall back toward the per-pixel colour, but Add
// and ScaleMultiply toward the light's own colour.
TEST(SpotLightApplyModes, VariableMembersMixTowardTheirFamilyColour) {
  Scene scene(32, 32);
  auto light = MakeLight(scene, 100, 0, 0);
  const Pix s = P(1, 0.5, 0.5, 0.5);
  const Pix c = P(1, 0.1, 0.9, 0.3);
  // Starts at 1 because mode 0 ignores the mix. With mix 0 at exactly full light, the result is
  // the family's colour itself, whatever the operator gave.
  for (int mode = 1; mode <= 20; ++mode) {
    const bool own = mode == 12 || mode == 8;
    const Pix& want = own ? light->mLightColor : c;
    for (Family f : {spotref::kVariable, spotref::kVariableSecondLayer}) {
      const Pix d = Call(*light, f, mode, s, s, L(1), c);
      EXPECT_EQ(d.red, want.red) << "mode " << mode;
      EXPECT_EQ(d.green, want.green) << "mode " << mode;
      EXPECT_EQ(d.blue, want.blue) << "mode " << mode;
    }
  }
}

// At no light every family but Default gives the source dimmed to the ambient level.
TEST(SpotLightApplyModes, NoLightGivesTheAmbientPicture) {
  Scene scene(32, 32);
  auto light = MakeLight(scene, 50, 30, 256, 4);
  const Pix s = P(0.5, 0.8, 0.4, 0.2);
  const Pix c = P(1, 0.1, 0.9, 0.3);
  // Alpha stays the source's; only the colours are halved. The cut of 30 takes nothing off, as it
  // is multiplied by a light of 0.
  const Pix half = P(0.5, 0.4, 0.2, 0.1);
  for (int mode = 0; mode <= 20; ++mode) {
    // Default has no ambient dimming, so no light leaves the source as it was.
    EXPECT_EQ(Show(Call(*light, spotref::kDefault, mode, s, c, 0, c)), Show(s)) << mode;
    for (Family f : {spotref::kGeneral, spotref::kSecondLayer, spotref::kVariable, spotref::kVariableSecondLayer}) {
      const Pix d = Call(*light, f, mode, s, c, 0, c);
      if constexpr (kInteger) {
        // One level of slack: the integer path rounds down while P rounds to nearest. Half of 51
        // becomes 25 in one and 26 in the other.
        EXPECT_NEAR(double(d.red), double(half.red), 1.0) << mode;
        EXPECT_NEAR(double(d.green), double(half.green), 1.0) << mode;
        EXPECT_EQ(d.alpha, s.alpha);
      } else {
        EXPECT_EQ(Show(d), Show(half)) << mode;
      }
    }
  }
}

// The pixel-colour functions take the colour by value: overdrive changes their copy only.
TEST(SpotLightApplyModes, OverdriveLeavesTheCallersColour) {
  Scene scene(32, 32);
  auto light = MakeLight(scene, 100, 0);
  const Pix colors[2] = {P(1, 0.3, 0.2, 0.1), P(0.5, 0.25, 0.5, 0.75)};
  const Pix before[2] = {colors[0], colors[1]};
  const Pix src[2] = {P(1, 0.5, 0.5, 0.5), P(1, 0.2, 0.4, 0.6)};
  Pix dst[2];
  Value light3[2] = {L(3), L(3)};
  // The source range is half-open, with one light value and one colour per pixel. Light at three
  // times full makes the light's mode 3 scale its colours.
  light->ApplyLightFromPixels(src, src + 2, dst, light3, colors);
  Pix d;
  light->ApplyVariableLightMultiply(d, src[0], L(3), colors[0]);
  light->ApplyVariableSecondLayerLightNormal(src[1], d, src[0], L(3), colors[1]);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Show(colors[i]), Show(before[i]));
}

}  // namespace

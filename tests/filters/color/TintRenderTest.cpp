// Tint's renderer in this build: the two-colour ramp against its formula at each pixel's
// luminance, the mix in the pass, the ends of the ramp for luminances outside 0..1 (NaN
// included) and levels above white, and the road of callers that fill the parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "filters/color/LookupTestSupport.h"
#include "filters/color/tint/TintRenderer.h"

using namespace TintFilterNS;

namespace {

using colortest::ColourWord;
using Channel = BuildTraits::Channel;
constexpr double kWhite = double(kBuildWhiteLevel);

struct Colour {
  uint8_t red, green, blue;
};

constexpr Colour kBlack = {40, 80, 200};
constexpr Colour kWhiteEnd = {250, 120, 10};

// A colour byte in the build's levels.
double Level(uint8_t b) {
  if constexpr (kBuildWhiteLevel == 32768) return b == 255 ? 32768.0 : double((b * 257) >> 1);
  return kWhite == 1 ? b / 255.0 : b;
}

// The luminance of a pixel as a fraction of white, with the build's weights.
double Luminance(const Pix& p) {
  if constexpr (BuildTraits::kIsInteger) {
    return std::min(double((77 * long(p.red) + 150 * long(p.green) + 29 * long(p.blue)) >> 8), kWhite) / kWhite;
  }
  return 0.3 * double(p.red) + 0.59 * double(p.green) + 0.11 * double(p.blue);
}

// The ramp's channel at luminance y.
double Ramp(uint8_t black, uint8_t white, double y) {
  const double t = std::isnan(y) ? 0.0 : std::clamp(y, 0.0, 1.0);
  return Level(black) + (Level(white) - Level(black)) * t;
}

std::vector<Pix> RandomPixels(int count) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Pix> pixels;
  for (int i = 0; i < count; ++i) {
    pixels.push_back(Pix{{Channel(unit(random) * kWhite), Channel(unit(random) * kWhite),
                          Channel(unit(random) * kWhite), Channel(unit(random) * kWhite)}});
  }
  return pixels;
}

// The renderer reading its colours and amount (percent) from a key frame.
std::vector<Pix> RenderKeyed(const std::vector<Pix>& in, double amount, bool mixInPass = true) {
  ValueKeyFrame keyFrame;
  keyFrame.SetParamValue(kMapBlackToID, ColourWord(kBlack.red, kBlack.green, kBlack.blue));
  keyFrame.SetParamValue(kMapWhiteToID, ColourWord(kWhiteEnd.red, kWhiteEnd.green, kWhiteEnd.blue));
  keyFrame.SetParamValue(kTintAmountID, ParameterValue::FromFloat(float(amount)));
  return colortest::RenderPixels(in, [&](const PixWorld& source, const PixWorld& dest) {
    TintParams params(nullptr, &dest, mixInPass);
    TintRenderer renderer(nullptr, keyFrame, source, dest, params, false);
    EXPECT_EQ(renderer.mTableLength, BuildTraits::kIsInteger ? kBuildWhiteLevel + 1 : 32770);
    renderer.Render();
  });
}

void ExpectRamp(const std::vector<Pix>& in, const std::vector<Pix>& out, double keep) {
  // The integer tables and the integer mix each round down.
  const double tolerance = BuildTraits::kIsInteger ? 2.0 : 1e-5;
  for (size_t i = 0; i < in.size(); ++i) {
    const double y = Luminance(in[i]);
    ASSERT_EQ(out[i].alpha, in[i].alpha) << i;
    const double ramp[] = {Ramp(kBlack.red, kWhiteEnd.red, y), Ramp(kBlack.green, kWhiteEnd.green, y),
                           Ramp(kBlack.blue, kWhiteEnd.blue, y)};
    const Channel src[] = {in[i].red, in[i].green, in[i].blue};
    const Channel got[] = {out[i].red, out[i].green, out[i].blue};
    for (int c = 0; c < 3; ++c) {
      ASSERT_NEAR(double(got[c]), ramp[c] + (double(src[c]) - ramp[c]) * keep, tolerance) << i << " channel " << c;
    }
  }
}

TEST(TintRender, RampOfTheLuminanceMixedInThePass) {
  const std::vector<Pix> in = RandomPixels(3000);
  ExpectRamp(in, RenderKeyed(in, 100.0), 0.0);
  ExpectRamp(in, RenderKeyed(in, 30.0), 0.7);
  // Without the mix in the pass the amount is the caller's.
  ExpectRamp(in, RenderKeyed(in, 30.0, false), 0.0);
}

TEST(TintRender, FilledParametersNeverReadTheKeyFrame) {
  // A dissolve fills the colours itself and mixes afterwards.
  colortest::UnreadKeyFrame keyFrame;
  const std::vector<Pix> in = RandomPixels(500);
  const std::vector<Pix> out = colortest::RenderPixels(in, [&](const PixWorld& source, const PixWorld& dest) {
    TintParams params(nullptr, &dest, false);
    params.mAmount = 1.0f;
    params.mBlack = Pix{{Channel(0), Channel(Level(kBlack.red)), Channel(Level(kBlack.green)), Channel(Level(kBlack.blue))}};
    params.mWhite = Pix{{Channel(0), Channel(Level(kWhiteEnd.red)), Channel(Level(kWhiteEnd.green)),
                         Channel(Level(kWhiteEnd.blue))}};
    TintRenderer renderer(nullptr, keyFrame, source, dest, params, true);
    renderer.Render();
  });
  ExpectRamp(in, out, 0.0);
}

#if defined(KRV_BUILD_FLOAT)

TEST(TintRender, LuminanceOutsideTheRampGivesItsEndsExactly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Pix> in = {Pix{{0.5f, -0.2f, -0.1f, 0.0f}}, Pix{{0.25f, 1.0f, 1.0f, 1.0f}},
                               Pix{{1.0f, 3.0f, 0.5f, 2.0f}},  Pix{{1.0f, nan, 0.5f, 0.5f}},
                               Pix{{0.0f, 0.2f, nan, nan}},    Pix{{1.0f, inf, 0.0f, 0.0f}},
                               Pix{{1.0f, -inf, 0.0f, 0.0f}}};
  const std::vector<Pix> out = RenderKeyed(in, 100.0);
  const float black[] = {kBlack.red / 255.0f, kBlack.green / 255.0f, kBlack.blue / 255.0f};
  const float white[] = {kWhiteEnd.red / 255.0f, kWhiteEnd.green / 255.0f, kWhiteEnd.blue / 255.0f};
  const bool isWhite[] = {false, true, true, false, false, true, false};
  for (size_t i = 0; i < in.size(); ++i) {
    SCOPED_TRACE(i);
    const float* want = isWhite[i] ? white : black;
    EXPECT_FLOAT_EQ(out[i].red, want[0]);
    EXPECT_FLOAT_EQ(out[i].green, want[1]);
    EXPECT_FLOAT_EQ(out[i].blue, want[2]);
    EXPECT_EQ(out[i].alpha, in[i].alpha);
  }
}

#elif defined(KRV_BUILD_16BIT)

TEST(TintRender, LevelsAboveWhiteReadTheLastEntry) {
  const std::vector<Pix> out = RenderKeyed({Pix{{32768, 32771, 32771, 32771}}, Pix{{7, 65535, 65535, 65535}}}, 100.0);
  for (const Pix& p : out) {
    EXPECT_EQ(p.red, Channel(Level(kWhiteEnd.red)));
    EXPECT_EQ(p.green, Channel(Level(kWhiteEnd.green)));
    EXPECT_EQ(p.blue, Channel(Level(kWhiteEnd.blue)));
  }
  EXPECT_EQ(out[1].alpha, 7);
}

#endif

}  // namespace

// Color Offset's renderer in this build: the three overflow behaviours against their formulas,
// the values they are known to give, the wrap of white, inputs outside 0..1 (NaN included),
// levels above white, an unknown behaviour, and the integer tables' pinned entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "filters/color/ColorTestSupport.h"
#include "filters/color/LookupTestSupport.h"
#include "filters/color/coloroffset/ColorOffsetRenderer.h"

using namespace ColorOffsetFilterNS;

namespace {

using colortest::Grey;
using Channel = BuildTraits::Channel;
constexpr double kWhite = double(kBuildWhiteLevel);

struct Offsets {
  double red = 0, green = 0, blue = 0;
  int32_t mode = kSolarize;
};

std::vector<Pix> Render(const Offsets& o, const std::vector<Pix>& in) {
  ValueKeyFrame keyFrame;
  keyFrame.SetParamValue(kRedOffsetID, ParameterValue::FromFloat(float(o.red)));
  keyFrame.SetParamValue(kGreenOffsetID, ParameterValue::FromFloat(float(o.green)));
  keyFrame.SetParamValue(kBlueOffsetID, ParameterValue::FromFloat(float(o.blue)));
  keyFrame.SetParamValue(kOverflowBehaviorID, ParameterValue::FromInt(o.mode));
  return colortest::RenderPixels(in, [&](const PixWorld& source, const PixWorld& dest) {
    ColorOffsetParams params(nullptr, &dest);
    ColorOffsetRenderer renderer(nullptr, keyFrame, source, dest, params);
    renderer.Render();
  });
}

// One red value (a fraction of white) through "Red Offset" degrees; green and blue keep 0.
double Red(double degrees, int32_t mode, double v) {
  const double level = BuildTraits::kIsInteger ? std::round(v * kWhite) : v;
  return double(Render({degrees, 0, 0, mode}, {Grey(level)})[0].red) / kWhite;
}

TEST(ColorOffsetRender, KnownValues) {
  const struct {
    const char* what;
    double degrees;
    int32_t mode;
    double in, out;
  } cases[] = {
      {"wrap 180 turns a quarter", 180, kWrap, 0.25, 0.75},
      {"wrap 180 turns three quarters", 180, kWrap, 0.75, 0.25},
      {"polarize 360 inverts", 360, kPolarize, 0.2, 0.8},
      {"polarize 720 gives back", 720, kPolarize, 0.2, 0.2},
      {"polarize 180, black", 180, kPolarize, 0.0, 0.5},
      {"polarize 180, white", 180, kPolarize, 1.0, 0.5},
      {"polarize 180, mid-grey", 180, kPolarize, 0.5, 1.0},
      {"solarize -90", -90, kSolarize, 0.1, 0.15},
      {"solarize 90 folds back", 90, kSolarize, 0.9, 0.85},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The integer builds hold the input to a level and the result to a level.
    EXPECT_NEAR(Red(c.degrees, c.mode, c.in), c.out, BuildTraits::kIsInteger ? 1.5 / kWhite : 1e-5);
  }
}

TEST(ColorOffsetRender, ZeroOffsetsKeepEveryLevelOutsideWrap) {
  std::vector<Pix> in;
  const long steps = BuildTraits::kIsInteger ? kBuildWhiteLevel : 4096;
  for (long i = 0; i <= steps; ++i) {
    Pix p = Grey(BuildTraits::kIsInteger ? double(i) : double(i) / double(steps));
    p.alpha = Channel(double(i % 7) / 6 * kWhite);
    in.push_back(p);
  }
  for (int32_t mode : {kSolarize, kPolarize}) {
    const std::vector<Pix> out = Render({0, 0, 0, mode}, in);
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_EQ(out[i].alpha, in[i].alpha);
      // The integer "Polarize" rounds sin(asin(x)) to a level.
      const double tolerance = BuildTraits::kIsInteger ? (mode == kPolarize ? 1.0 : 0.0) : 1e-6;
      ASSERT_NEAR(double(out[i].red), double(in[i].red), tolerance) << mode << " " << i;
      ASSERT_NEAR(double(out[i].blue), double(in[i].blue), tolerance) << mode << " " << i;
    }
  }
}

#if defined(KRV_BUILD_FLOAT)

// The behaviours written out for a value and an offset in turns.
double Reference(int32_t mode, double v, double turns) {
  const double c = v + turns;
  switch (mode) {
    case kWrap: return c - std::floor(c);
    case kSolarize: {
      const double r = std::fmod(std::fabs(c), 2.0);
      return r > 1 ? 2 - r : r;
    }
    default: return (std::sin(std::asin(2 * v - 1) + turns * std::numbers::pi) + 1) / 2;
  }
}

TEST(ColorOffsetRender, FloatTablesFollowTheFormulas) {
  std::vector<Pix> in;
  for (int i = 0; i <= 3000; ++i) in.push_back(Grey(0.01 + 0.98 * i / 3000.0));
  const double step = 1.0 / 32768;
  for (int32_t mode : {kWrap, kSolarize, kPolarize}) {
    for (double degrees : {-700.0, -90.0, 33.0, 180.0, 400.0, 35999.0}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << degrees << " degrees");
      const double turns = double(float(degrees) / 360.0f);
      const std::vector<Pix> out = Render({degrees, 0, 0, mode}, in);
      for (size_t i = 0; i < in.size(); ++i) {
        const double v = in[i].red;
        // Interpolation across the wrap point is the table's own business, tested below.
        if (mode == kWrap && std::fabs((v + turns) - std::round(v + turns)) < 2 * step) continue;
        ASSERT_NEAR(double(out[i].red), Reference(mode, v, turns), 2e-5) << v;
        ASSERT_EQ(out[i].green, in[i].green);  // solarize and polarize at 0, or wrap of values below 1
      }
    }
  }
}

TEST(ColorOffsetRender, WrapTurnsWhiteBlackAndInterpolatesAcrossTheWrapPoint) {
  const float below = 1.0f - 0.5f / 32768;
  const std::vector<Pix> out = Render({0, 0, 0, kWrap}, {Grey(1.0), Grey(32767.0 / 32768), Grey(below)});
  EXPECT_EQ(out[0].red, 0.0f);
  EXPECT_FLOAT_EQ(out[1].red, 32767.0f / 32768);
  EXPECT_NEAR(out[2].red, 0.5 * 32767.0 / 32768, 1e-6);  // half way to entry 32768's 0
}

TEST(ColorOffsetRender, InputsOutsideTheTableReadItsEnds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Pix> in = {Pix{{0.25f, -0.5f, 1.5f, nan}}, Pix{{0.75f, -std::numeric_limits<float>::infinity(), 40.0f, 0.0f}}};
  const std::vector<Pix> out = Render({90, 90, 90, kSolarize}, in);
  // Entry 0 is the input 0 shifted a quarter; the entry of 1.0 folds back to three quarters.
  for (const Pix& p : out) {
    ASSERT_FALSE(std::isnan(p.blue));
  }
  EXPECT_FLOAT_EQ(out[0].red, 0.25f);
  EXPECT_FLOAT_EQ(out[0].green, 0.75f);
  EXPECT_FLOAT_EQ(out[0].blue, 0.25f);  // NaN reads entry 0
  EXPECT_FLOAT_EQ(out[1].red, 0.25f);
  EXPECT_FLOAT_EQ(out[1].green, 0.75f);
  EXPECT_EQ(out[0].alpha, 0.25f);
  EXPECT_EQ(out[1].alpha, 0.75f);
}

#else

TEST(ColorOffsetRender, PinnedIntegerEntries) {
  const struct {
    long in;
    double degrees;
    int32_t mode;
    long out;
  } cases[] = {
#if defined(KRV_BUILD_8BIT)
      {255, 0, kWrap, 255},  // white stays white in this build
      {10, -90, kSolarize, 53},   {200, 90, kSolarize, 247}, {100, -45, kWrap, 68},   {0, 180, kPolarize, 128},
      {255, 180, kPolarize, 128}, {128, 180, kPolarize, 255}, {77, 30, kPolarize, 109},
#else
      {32768, 0, kWrap, 0},  // white wraps to black, as in the float build
      {32768, 90, kWrap, 8192},   {1000, -90, kSolarize, 7192},   {30000, 90, kSolarize, 27344},
      {0, 180, kPolarize, 16384}, {32768, 180, kPolarize, 16384}, {16384, 180, kPolarize, 32768},
      {5000, -100, kWrap, 28666}, {12345, 30, kPolarize, 16592},
      // Levels above white read the last entry.
      {32771, 90, kSolarize, 24576}, {65535, 0, kWrap, 0},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Render({c.degrees, 0, 0, c.mode}, {Grey(double(c.in))})[0].red, Channel(c.out))
        << c.in << " at " << c.degrees << " in mode " << c.mode;
  }
}

#endif

TEST(ColorOffsetRender, AnUnknownBehaviourIsSolarize) {
  std::vector<Pix> in;
  for (int i = 0; i <= 64; ++i) in.push_back(Grey(kWhite * i / 64));
  const std::vector<Pix> solarized = Render({-90, 45, 200, kSolarize}, in);
  for (int32_t mode : {7, -1, 3, 255}) {
    const std::vector<Pix> out = Render({-90, 45, 200, mode}, in);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_TRUE(colortest::Same(out[i], solarized[i])) << mode << " " << i;
  }
}

}  // namespace

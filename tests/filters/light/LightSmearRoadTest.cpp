// The render of the three smeared light filters through the test host against the stages run
// here on the same inputs (the smear setup, the zoom or spiral blur with the same settings and
// radius, then the colour step), bit for bit at best quality; the chooser before and after
// the effect; a negative strength; one worker against sixteen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../blur/MultiPassReference.h"
#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "filters/blur/zoomblur/ZoomBlurRenderer.h"
#include "filters/light/smear/LightSmearFilter.h"
#include "image/BuildPixel.h"
#include "params/KeyFrame.h"
#include "pixelops/maputil/PixMapAlpha.h"

namespace {

using namespace lightsmear;
using filtertest::HostedFilter;

class LightSmearRoadTest : public filtertest::FilterHostTest {};

constexpr int kW = 48, kH = 36;
constexpr uint32_t kMixID = 0x74;
constexpr double kWhite = double(kBuildWhiteLevel);

// A level every depth stores exactly: k of the build's white for the integer builds.
float Level(int k255) {
  if constexpr (BuildTraits::kIsInteger) return float(std::lround(k255 / 255.0 * kWhite)) / float(kWhite);
  return float(k255) / 255.0f;
}

// Bright, partly transparent stripes with an opaque white block.
PF_PixelFloat PicturePixel(int x, int y) {
  if (x >= 30 && x < 36 && y >= 6 && y < 12) return {1, 1, 1, 1};
  return {Level((x + y) % 9 == 0 ? 100 : 255), Level(40 * (x % 6)), Level(60 * (y % 5)), Level(35 * ((x + y) % 7))};
}

testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PicturePixel(x, y); };
  return layer;
}

struct Settings {
  float strength = 1, focus = 50, length = 50, arc = 90, falloff = 50, threshold = 40;
  bool halo = false;
  int style = 0;
};

struct Member {
  int32_t id;
  const char* name;
  int spiralMode;  // 0: the zoom blur
  bool hasLength;
};

const Member kMembers[] = {{243, "KRV Vidar Adedo", 0, true},
                           {247, "KRV Vivuv Ozirero", 3, true},
                           {248, "KRV Vivir Adidi", 2, false}};

void SetControls(HostedFilter& h, const Member& m, const Settings& s) {
  h.SetSlider(kLightStrengthID, s.strength);
  h.SetSlider(kLightFocusID, s.focus);
  if (m.hasLength) h.SetSlider(kRayLengthID, s.length);
  if (m.id != 243) h.SetSlider(kRayArcID, s.arc);
  h.SetSlider(kRayFalloffID, s.falloff);
  h.SetSlider(kThresholdID, s.threshold);
  h.SetCheckbox(kHaloAlphaID, s.halo);
  h.SetPopup(kColorStyleID, s.style);
}

std::vector<Pix> Pixels(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < world.GetHeight(); ++y)
    pixels.insert(pixels.end(), world.Line(y).pixels, world.Line(y).pixels + world.GetWidth());
  return pixels;
}

// The stages of the road without a chooser, at "Mix with Original" 0.
std::vector<Pix> Stages(const Member& m, const Settings& s) {
  multipasstest::TapHost host;
  KeyFrame key(&host);
  auto setFloat = [&](uint32_t id, float v) { key.SetParamValue(id, ParameterValue::FromFloat(v)); };
  setFloat(kLightPositionXID, 0.5f);
  setFloat(kLightPositionYID, 0.5f);
  setFloat(kLightStrengthID, s.strength);
  setFloat(kLightFocusID, s.focus);
  setFloat(kRayLengthID, m.hasLength ? s.length : 0.0f);
  setFloat(kRayArcID, m.id != 243 ? s.arc : 0.0f);
  setFloat(kRayFalloffID, s.falloff);
  setFloat(kThresholdID, s.threshold);
  key.SetParamValue(kHaloAlphaID, ParameterValue::FromInt(s.halo ? 1 : 0));
  key.SetParamValue(kColorStyleID, ParameterValue::FromInt(s.style));
  key.SetParamValue(familyparams::kKindID, ParameterValue::FromInt(1));
  key.SetParamValue(familyparams::kInterpolationID, ParameterValue::FromInt(1));
  const PixWorld source = multipasstest::MakeWorld(kW, kH, [](long x, long y) {
    const PF_PixelFloat p = PicturePixel(int(x), int(y));
    return multipasstest::Px{p.alpha, p.red, p.green, p.blue};
  });
  PixWorld light(kW, kH), dest(kW, kH);
  light.Duplicate(source);
  LightSmearSetupParams smear(&host, dest);
  {
    LightSmearSetupRenderer renderer(&host, key, light, dest, smear, 1.0f);
    renderer.Render();
  }
  dest.CopyTo(light);
  if (m.spiralMode == 0) {
    ZoomBlurFilterNS::ZoomBlurParams params(&host, dest);
    ZoomBlurFilterNS::ZoomBlurRenderer(&host, key, params).Render(light, dest, false, true, float(smear.mRadius));
  } else {
    SpiralBlurNS::SpiralBlurParams params(&host, dest);
    SpiralBlurNS::SpiralBlurRenderer(&host, key, params).Render(light, dest, m.spiralMode, float(smear.mRadius));
  }
  if (s.style == int(kColorize)) {
    if constexpr (BuildTraits::kIsInteger) {
      dest.FillRGB(int(kBuildWhiteLevel), 0, 0);
    } else {
      dest.FillRGB(1.0f, 0.0f, 0.0f);
    }
  } else {
    UnPreMultiplyBlack(dest);
  }
  return Pixels(dest);
}

std::vector<Pix> Hosted(const Member& m, const Settings& s, const std::function<void(HostedFilter&)>& more = {},
                        const testhost::LayerSource& layer = Picture()) {
  return centredtest::RenderPixels(uint32_t(m.id), layer, [&](HostedFilter& h) {
    SetControls(h, m, s);
    h.effect.Params().SetColor(h.IndexOf(kColorID), PF_Pixel{255, 255, 0, 0});
    if (more) more(h);
  });
}

void ExpectSameBits(const std::vector<Pix>& got, const std::vector<Pix>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(Pix)), 0) << "at " << i % kW << "," << i / kW;
}

TEST_F(LightSmearRoadTest, RendersTheStagesBitForBit) {
  Settings colorize;
  colorize.style = int(kColorize);
  Settings halo;
  halo.halo = true;
  halo.threshold = 0;
  halo.focus = 20;
  Settings white;
  white.threshold = 255;
  white.focus = 0;
  const std::pair<const char*, Settings> cases[] = {
      {"source colours", Settings{}}, {"colorize", colorize}, {"halo", halo}, {"threshold 255", white}};
  for (const Member& m : kMembers)
    for (const auto& [name, s] : cases) {
      SCOPED_TRACE(std::string(m.name) + ", " + name);
      const std::vector<Pix> got = Hosted(m, s);
      ExpectSameBits(got, Stages(m, s));
      if (s.style == int(kColorize)) {
        // One colour, the smeared light's alpha.
        for (const Pix& p : got) {
          if (p.alpha == 0) continue;
          EXPECT_EQ(double(p.red), kWhite);
          EXPECT_EQ(double(p.green), 0.0);
        }
      }
    }
}

// Rays of one bright dot on the light's row, right of it (bilinear taps spread a row either way): at "Ray Arc" 0 Vivuv Ozirero's stay on the dot's
// row, outward of it; a turn takes them off the row. Vivir Adidi turns the light the other way
// with a negative arc: above the row for one sign, below for the other.
TEST_F(LightSmearRoadTest, ArcShapesTheRays) {
  testhost::LayerSource dot;
  dot.mWidth = kW;
  dot.mHeight = kH;
  dot.mPixel = [](int32_t, int32_t x, int32_t y) {
    return x >= 34 && x < 36 && y == 18 ? PF_PixelFloat{1, 1, 1, 1} : PF_PixelFloat{0, 0, 0, 0};
  };
  // The light above and below the dot's rows, left of it on them, and on them.
  auto lightWhere = [&](const std::vector<Pix>& pixels) {
    double above = 0, below = 0, inward = 0, row = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double a = double(pixels[size_t(y * kW + x)].alpha);
        if (y < 17) above += a;
        if (y > 19) below += a;
        if (y >= 17 && y <= 19 && x < 33) inward += a;
        if (y >= 17 && y <= 19) row += a;
      }
    return std::array<double, 4>{above, below, inward, row};
  };
  Settings straight;
  straight.arc = 0;
  straight.threshold = 0;
  straight.focus = 0;
  const auto radial = lightWhere(Hosted(kMembers[1], straight, {}, dot));
  // The taps' spread leaves a trace off the row, alike on both sides.
  EXPECT_LT(radial[0] + radial[1], 0.05 * radial[3]);
  EXPECT_NEAR(radial[0], radial[1], 0.01 * radial[3]);
  EXPECT_EQ(radial[2], 0.0);
  Settings turned = straight;
  turned.arc = 45;
  const auto swirled = lightWhere(Hosted(kMembers[1], turned, {}, dot));
  EXPECT_GT(swirled[0] + swirled[1], 0.2 * swirled[3]);
  const auto one = lightWhere(Hosted(kMembers[2], turned, {}, dot));
  turned.arc = -45;
  const auto other = lightWhere(Hosted(kMembers[2], turned, {}, dot));
  EXPECT_GT(one[0] + one[1], 0.0);
  EXPECT_NE(one[0] > one[1], other[0] > other[1]);
  ExpectSameBits(Hosted(kMembers[2], turned), Stages(kMembers[2], turned));
}

// A negative strength gives transparent rays, not numbers that are not numbers.
TEST_F(LightSmearRoadTest, NegativeStrengthRendersTransparentRays) {
  Settings s;
  s.strength = -1;
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    for (const Pix& p : Hosted(m, s)) {
      ASSERT_EQ(double(p.alpha), 0.0);
      ASSERT_FALSE(std::isnan(double(p.red)) || std::isnan(double(p.green)) || std::isnan(double(p.blue)));
    }
  }
}

// An oval region: far from it the weight is 0, at its middle 1.
void OvalChooser(HostedFilter& h, int apply) {
  h.SetPopup(pixelchooser::kViewModeID, 1);
  h.SetPopup(pixelchooser::kShapeID, 3);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 12, 9);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), 36, 27);
  h.SetSlider(pixelchooser::kRegionBlendID, 0);
  h.SetPopup(pixelchooser::kApplyID, apply);
}

TEST_F(LightSmearRoadTest, TheChooserBeforeAndAfterTheEffect) {
  Settings s;
  s.style = int(kColorize);
  s.threshold = 0;
  const int unchosen[][2] = {{47, 35}, {0, 35}, {47, 0}};
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    const std::vector<Pix> source = Hosted(m, s, [](HostedFilter& h) { h.SetSlider(kMixID, 100); });
    const std::vector<Pix> rays = Hosted(m, s);
    // Before the effect: only chosen pixels shine, laid over the untouched layer.
    const std::vector<Pix> pre = Hosted(m, s, [](HostedFilter& h) { OvalChooser(h, 1); });
    for (const auto& [x, y] : unchosen) {
      const size_t i = size_t(y * kW + x);
      EXPECT_EQ(std::memcmp(&pre[i], &source[i], sizeof(Pix)), 0) << x << "," << y;
    }
    const size_t middle = size_t(18 * kW + 24);
    EXPECT_GT(centredtest::Distance(pre[middle], source[middle]), 4.0 * (BuildTraits::kIsInteger ? 1 : 1e-3));
    // After the effect at "Mix with Original" 0: the weights alone blend the rays with the source.
    const std::vector<Pix> post = Hosted(m, s, [](HostedFilter& h) { OvalChooser(h, 0); });
    for (const auto& [x, y] : unchosen) {
      const size_t i = size_t(y * kW + x);
      EXPECT_EQ(std::memcmp(&post[i], &source[i], sizeof(Pix)), 0) << x << "," << y;
    }
    EXPECT_LE(centredtest::Distance(post[middle], rays[middle]), BuildTraits::kIsInteger ? 1.0 : 1e-5);
  }
}

class Workers {
 public:
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

TEST_F(LightSmearRoadTest, OneWorkerAndSixteenGiveTheSamePixels) {
  Settings s;
  s.halo = true;
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    std::vector<Pix> one, sixteen;
    {
      const Workers workers(1);
      one = Hosted(m, s);
    }
    {
      const Workers workers(16);
      sixteen = Hosted(m, s);
    }
    ExpectSameBits(one, sixteen);
  }
}

}  // namespace

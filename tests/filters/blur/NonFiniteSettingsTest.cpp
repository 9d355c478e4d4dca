// Settings that are not finite (NaN and both infinities, which a damaged project's key frames
// can hold although the host's sliders cannot) reaching the zoom and spiral blurs as their
// filters call them: every output sample is finite, and the setting acts as its neutral
// value: a zoom or spin as 0, a centre as no smear at all, a gain as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "MultiPassReference.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "filters/blur/zoomblur/ZoomBlurRenderer.h"
#include "params/KeyFrame.h"

namespace {

using multipasstest::kWhite;

constexpr int kWidth = 24, kHeight = 16;

// The parameter identifiers the two renderers share.
static_assert(ZoomBlurFilterNS::kZoomID == SpiralBlurNS::kZoomID && ZoomBlurFilterNS::kGainID == SpiralBlurNS::kGainID &&
              ZoomBlurFilterNS::kCenterXID == SpiralBlurNS::kCenterXID &&
              ZoomBlurFilterNS::kCenterYID == SpiralBlurNS::kCenterYID &&
              ZoomBlurFilterNS::kFalloffID == SpiralBlurNS::kFalloffID);
constexpr uint32_t kZoom = SpiralBlurNS::kZoomID, kSpin = SpiralBlurNS::kSpinAmountID;
constexpr uint32_t kCenterX = SpiralBlurNS::kCenterXID, kCenterY = SpiralBlurNS::kCenterYID;
constexpr uint32_t kFalloff = SpiralBlurNS::kFalloffID, kGain = SpiralBlurNS::kGainID;

void SetFloat(KeyFrame& key, uint32_t id, float v) { key.SetParamValue(id, ParameterValue::FromFloat(v)); }

// A blur with every setting in range.
void Settings(KeyFrame& key, int kind) {
  key.SetParamValue(SpiralBlurNS::kKindID, ParameterValue::FromInt(kind));
  key.SetParamValue(SpiralBlurNS::kInterpolationID, ParameterValue::FromInt(1));
  key.SetParamValue(SpiralBlurNS::kGainTimesFourID, ParameterValue::FromInt(0));
  key.SetParamValue(ZoomBlurFilterNS::kColourStyleID, ParameterValue::FromInt(0));
  SetFloat(key, kZoom, 60.0f);
  SetFloat(key, kSpin, 45.0f);
  SetFloat(key, kCenterX, 0.3f);
  SetFloat(key, kCenterY, 0.6f);
  SetFloat(key, kFalloff, 50.0f);
  SetFloat(key, kGain, 1.0f);
}

enum class Filter { kZoomBlur, kSpiralBlur };

// The render each filter makes of its scratch copy of the source.
std::vector<Pix> Render(Filter filter, const std::function<void(KeyFrame&)>& set) {
  multipasstest::TapHost host;
  KeyFrame key(&host);
  set(key);
  const PixWorld source = multipasstest::MakeWorld(kWidth, kHeight, [](long x, long y) {
    return multipasstest::Px{kWhite * double((x + 2 * y) % 4) / 3.0, kWhite * double(x % 3) / 2.0,
                             kWhite * double(y % 5) / 4.0, kWhite * 0.5};
  });
  PixWorld scratch(kWidth, kHeight), dest(kWidth, kHeight);
  scratch.Duplicate(source);
  if (filter == Filter::kZoomBlur) {
    ZoomBlurFilterNS::ZoomBlurParams params(&host, dest);
    ZoomBlurFilterNS::ZoomBlurRenderer(&host, key, params).Render(scratch, dest, true, false, 1.0f);
  } else {
    SpiralBlurNS::SpiralBlurParams params(&host, dest);
    SpiralBlurNS::SpiralBlurRenderer(&host, key, params).Render(scratch, dest, SpiralBlurNS::kModeSpiral, 1.0f);
  }
  std::vector<Pix> out;
  for (int y = 0; y < kHeight; ++y) out.insert(out.end(), dest.Line(y).pixels, dest.Line(y).pixels + kWidth);
  return out;
}

bool Same(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(NonFiniteBlurSettings, GiveFinitePixelsOfTheNeutralSetting) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    uint32_t id;
    // Turns the settings into those whose render the bad one must equal; none: finite only.
    std::function<void(KeyFrame&)> neutral;
  };
  const auto zero = [](uint32_t id) { return [id](KeyFrame& key) { SetFloat(key, id, 0.0f); }; };
  const auto still = [](KeyFrame& key) {
    SetFloat(key, kZoom, 0.0f);
    SetFloat(key, kSpin, 0.0f);
  };
  const Case cases[] = {
      {"Zoom", kZoom, zero(kZoom)},       {"Spin Amount", kSpin, zero(kSpin)}, {"Center X", kCenterX, still},
      {"Center Y", kCenterY, still},      {"gain", kGain, zero(kGain)},        {"Falloff", kFalloff, nullptr},
  };
  for (const Filter filter : {Filter::kZoomBlur, Filter::kSpiralBlur})
    for (const int kind : {SpiralBlurNS::kKindBlur, SpiralBlurNS::kKindSmear})
      for (const Case& c : cases)
        for (const float v : {nan, inf, -inf}) {
          SCOPED_TRACE(testing::Message() << (filter == Filter::kZoomBlur ? "KRV Zoom Blur" : "KRV Spiral Blur")
                                          << ", kind " << kind << ", " << c.what << " = " << v);
          const std::vector<Pix> bad = Render(filter, [&](KeyFrame& key) {
            Settings(key, kind);
            SetFloat(key, c.id, v);
          });
          for (size_t i = 0; i < bad.size(); ++i) {
            const Pix& p = bad[i];
            ASSERT_TRUE(std::isfinite(double(p.red)) && std::isfinite(double(p.green)) &&
                        std::isfinite(double(p.blue)) && double(p.alpha) >= 0.0 && double(p.alpha) <= kWhite)
                << "pixel " << i << ": " << double(p.alpha) << ", " << double(p.red);
          }
          if (!c.neutral) continue;
          const std::vector<Pix> want = Render(filter, [&](KeyFrame& key) {
            Settings(key, kind);
            c.neutral(key);
          });
          for (size_t i = 0; i < bad.size(); ++i) ASSERT_TRUE(Same(bad[i], want[i])) << "pixel " << i;
        }
}

}  // namespace

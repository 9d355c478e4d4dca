// The two time blur filters through the test host: a layer whose pixels tell the time of the
// frame they come from, a render that records the filter's checkouts of its own layer, and a
// model of the weighted average of the frames it checked out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "image/BuildPixel.h"
#include "shell/params/ShellParamTypes.h"

namespace timeblurtest {

using filtertest::HostedFilter;

inline constexpr bool kInteger = BuildTraits::kIsInteger;
inline constexpr double kFull = double(kBuildWhiteLevel);
inline constexpr int32_t kW = 24, kH = 16;

// The colour of a frame at host time t (0 ... 4800): red and green follow t and t squared,
// so a weighted mean of frames shows both the mean time and the spread; blue tells the column.
inline double TimeRed(int32_t t) { return double(t) / 4800.0; }
inline double TimeGreen(int32_t t) { return TimeRed(t) * TimeRed(t); }

// Opaque except the left column, whose alpha falls with time: the average weights its colour.
inline double TimeAlpha(int32_t t, int32_t x) { return x == 0 ? 1.0 - TimeRed(t) * 0.5 : 1.0; }

inline testhost::LayerSource TimeLayer(int32_t w = kW, int32_t h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [](int32_t t, int32_t x, int32_t) {
    return PF_PixelFloat{float(TimeAlpha(t, x)), float(TimeRed(t)), float(TimeGreen(t)), float(x % 8) / 8.0f};
  };
  return layer;
}

// A time blur filter's 75 rows (input, preset header `header`, "Show Overlay Controls", the
// own rows 3 to 7, the tracker's and the chooser's) and, hosted by After Effects, its 75
// declared controls: control 1 stored under 0x840013, controls 3 to 6 under 1 to 4, "Mix with
// Original" under its own identifier, and the sliders' ranges.
template <size_t R>
void ExpectTableAndStorage(uint32_t filterId, std::span<const AEParamInfo> table, const char* header,
                           const stylizetest::OwnRowExpectation (&own)[5],
                           const stylizetest::RangeExpectation (&ranges)[R]) {
  ASSERT_EQ(table.size(), 75u);
  stylizetest::ExpectHeadRows(table, header);
  stylizetest::ExpectOwnRows(table, 3, own);
  EXPECT_EQ(table[8].mParamID, 0x400828u);
  EXPECT_EQ(table[44].mParamID, 0x400829u);
  EXPECT_EQ(table[45].mParamID, 0x610021u);
  EXPECT_EQ(table[74].mParamID, 0x61001Cu);

  HostedFilter hosted(filterId);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(hosted.effect.DeclaredCount(), 75);
  EXPECT_EQ(hosted.StoredID(1), 0x840013u);
  EXPECT_EQ(hosted.StoredID(0x84002E), 0x84002Eu);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(hosted.StoredID(own[i].id), uint32_t(i + 1)) << own[i].name;
  EXPECT_EQ(hosted.StoredID(own[4].id), own[4].id);
  stylizetest::ExpectSliderRanges(hosted, ranges);
  // "Geometric Motion Blur" "Switched Off" (the host counts from 1).
  EXPECT_EQ(hosted.Declared(own[3].id).u.pd.dephault, 2);
  hosted.Finish();
}

using Setting = std::function<void(HostedFilter&)>;

struct Checkout {
  int32_t time, step;
};

struct TimeRender {
  PF_Err err = 0;
  std::vector<Pix> pixels;
  std::vector<Checkout> checkouts;  // of the input layer, by checkout_param
  std::string message;              // the host's return message
};

// One frame at `now` with the host's frame setup and render commands (every checkout goes
// through checkout_param), after `set`; `profile` the host, `during` runs in the checkouts.
inline TimeRender RenderAt(uint32_t filterId, int32_t now, const Setting& set,
                           testhost::HostProfile profile = testhost::HostProfile::AfterEffects(),
                           const testhost::LayerSource& layer = TimeLayer(),
                           const std::function<void(HostedFilter&, size_t)>& during = {}) {
  profile.mSmartRender = false;
  HostedFilter hosted(filterId, profile);
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::EffectSettings& s = hosted.effect.Settings();
  s.mTimeScale = 3000;  // 30 frames per second
  s.mTimeStep = s.mLocalTimeStep = 100;
  s.mTotalTime = 100 * 48;
  set(hosted);
  TimeRender r;
  size_t seen = 0;
  if (during) {
    hosted.host.SetCheckoutHook([&](testhost::Effect&, PF_ParamIndex index, int32_t) {
      if (index == 0) during(hosted, seen++);
    });
  }
  hosted.host.RecordParamCheckouts(true);
  hosted.host.Log().TakeMessages();
  testhost::OwnedWorld out;
  r.err = hosted.dispatcher.Render(now, &out);
  hosted.host.SetCheckoutHook({});
  hosted.host.Abort().Never();
  hosted.host.Worlds().FailAllocationAfter(-1);
  for (const auto& c : hosted.host.ParamCheckouts()) {
    if (c.index != 0) continue;
    r.checkouts.push_back({c.time, c.timeStep});
    // Every frame the host hands over has the layer's size.
    if (c.width != 0) {
      EXPECT_EQ(c.width, layer.mWidth);
      EXPECT_EQ(c.height, layer.mHeight);
    }
  }
  hosted.host.RecordParamCheckouts(false);
  const std::vector<std::string> messages = hosted.host.Log().TakeMessages();
  if (!messages.empty()) r.message = messages.back();
  if (out.World().data != nullptr) r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

inline std::vector<int32_t> TimesOf(const std::vector<Checkout>& checkouts) {
  std::vector<int32_t> times;
  for (const Checkout& c : checkouts) times.push_back(c.time);
  return times;
}

// The pixel (x, y) of the average of frames at `times` with effective weights `weights`
// (adding up to 1), in 0 ... 1 units.
inline std::array<double, 4> Average(const std::vector<int32_t>& times, const std::vector<double>& weights, int32_t x) {
  double A = 0, R = 0, G = 0, B = 0;
  for (size_t k = 0; k < times.size(); ++k) {
    const double a = TimeAlpha(times[k], x), e = a * weights[k];
    A += e, R += e * TimeRed(times[k]), G += e * TimeGreen(times[k]), B += e * double(x % 8) / 8.0;
  }
  return {A, R / A, G / A, B / A};
}

// Pixel (x, y) of a render in 0 ... 1 units.
inline std::array<double, 4> At(const TimeRender& r, int32_t x, int32_t y) {
  const Pix& p = r.pixels[size_t(y) * kW + size_t(x)];
  return {p.alpha / kFull, p.red / kFull, p.green / kFull, p.blue / kFull};
}

// Within two levels of the build (the frames themselves come rounded), 1e-5 in float.
inline void ExpectClose(const std::array<double, 4>& got, const std::array<double, 4>& want, const char* what) {
  const double slack = kInteger ? 2.0 / kFull : 1e-5;
  for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], slack) << what << " channel " << c;
}

}  // namespace timeblurtest

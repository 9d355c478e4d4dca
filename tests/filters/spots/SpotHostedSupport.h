// What the spot filters' host tests share: the picture as the host hands it to a filter in
// this depth, a bare render of a renderer over it, the sliders' declared ranges, the spot
// kit's handles and hover state, and the road's mix, preview and stop.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/spots/turbulence/SpotTurbulenceFilter.h"
#include "filters/spots/turbulence/SpotTurbulenceParamIds.h"
#include "image/PixWorld.h"
#include "ui/OverlayColors.h"
#include "ui/spot/SpotShapeOverlayWidget.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/ValueKeyFrame.h"

namespace spothosted {

// "KRV Vavi Dededidezo" without vortices passes the picture through unchanged.
inline std::vector<Pix> HostedSource() {
  return lighttest::RenderFilter(uint32_t(SpotTurbulenceFilterNS::kFilterID), [](filtertest::HostedFilter& hosted) {
    hosted.SetSlider(SpotTurbulenceFilterNS::kComplexityID, 0);
  }, 0).pixels;
}

// `Renderer` over the hosted picture with the values of `keys`.
template <class Params, class Renderer>
std::vector<Pix> BareRender(ValueKeyFrame& keys, const std::vector<Pix>& sourcePixels) {
  PixWorld source(lighttest::kW, lighttest::kH), dest(lighttest::kW, lighttest::kH);
  for (int y = 0; y < lighttest::kH; ++y)
    for (int x = 0; x < lighttest::kW; ++x) source.Line(y).pixels[x] = sourcePixels[size_t(y * lighttest::kW + x)];
  multipasstest::TapHost host;
  {
    Params params(&host, dest);
    Renderer(&host, keys, source, dest, params).Render();
  }
  std::vector<Pix> pixels;
  for (int y = 0; y < lighttest::kH; ++y)
    for (int x = 0; x < lighttest::kW; ++x) pixels.push_back(dest.Line(y).pixels[x]);
  return pixels;
}

// A spot filter's answers to the shell: `Filter` built on the description map of `id`.
template <class Filter>
void ExpectSpotAnswers(int32_t id, const char* name, int nameString, int params, bool compare) {
  SetCurrentParamDesciption(unsigned(id), true, true);
  Filter filter;
  EXPECT_EQ(filter.GetNumberOfParams(), params);
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetThumbnailId(), 9000);
  EXPECT_EQ(filter.GetFilterNameStringID(), nameString);
  EXPECT_STREQ(filter.GetFilterName(), name);
  EXPECT_STREQ(filter.GetPresetMatchName(), name);
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Edges");
  EXPECT_EQ(filter.HasSplitScreenAuto(), compare);
  EXPECT_TRUE(filter.HasMotionTracker());
  EXPECT_TRUE(filter.SetCustomUIFlags());
  EXPECT_FALSE(filter.NeedsTransparentDestImage());
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 7);
  EXPECT_EQ(items, "None|PixelChooser|Position 1|Position 2|Position 3|Position 4|Offset");
}

struct Slider {
  uint32_t id;
  double validMin, validMax, sliderMin, sliderMax, dephault;
};

inline void ExpectSliders(filtertest::HostedFilter& hosted, std::span<const Slider> sliders) {
  for (const Slider& s : sliders) {
    const PF_ParamDef d = hosted.Declared(s.id);
    EXPECT_EQ(d.u.fd.valid_min, int32_t(s.validMin * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.valid_max, int32_t(s.validMax * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.slider_min, int32_t(s.sliderMin * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.slider_max, int32_t(s.sliderMax * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.dephault, int32_t(s.dephault * 65536)) << std::hex << s.id;
  }
}

// The kit's "Border Width" handle and its "Corner Rounding" handle (which it leaves out for
// round shapes), only while "Show Overlay Controls" is on; the composition's events reach the
// spot's widget, and clearing the hover states clears its state too.
inline void ExpectSpotHandlesAndHover(uint32_t filterID) {
  using namespace SpotShapeParams;
  filtertest::HostedFilter hosted(filterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].param, int(kBorderWidth));
  EXPECT_EQ(calls[0].angle, 15.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorBlue));
  EXPECT_EQ(calls[1].param, int(kCornerRounding));
  EXPECT_EQ(calls[1].angle, -15.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorGreen));
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    EXPECT_TRUE(shell.HasCompWindowEventHandling());
    EXPECT_TRUE(shell.SetCustomUIFlags());
    SpotShapeOverlayWidget::mSpotShapeMouseOverState = SpotShapeOverlayWidget::kRing;
    EXPECT_EQ(shell.ClearAllMouseOverStates(nullptr), 0);
    EXPECT_EQ(SpotShapeOverlayWidget::mSpotShapeMouseOverState, SpotShapeOverlayWidget::kNothing);
  });
  hosted.SetCheckbox(kShowOverlayControls, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  hosted.Finish();
}

// `filtered(preview, mix, stopAt)` renders the filter: 100 % gives the source back, the
// preview adds the outline over the result, a stop answers 517.
inline void ExpectMixPreviewAndStop(const std::function<lighttest::Rendered(int, double, int64_t)>& filtered) {
  const std::vector<Pix> source = HostedSource();
  EXPECT_LE(centredtest::Largest(filtered(0, 100, 0).pixels, source), lighttest::kLevel);
  const std::vector<Pix> plain = filtered(0, 0, 0).pixels;
  const std::vector<Pix> previewed = filtered(1, 0, 0).pixels;
  size_t drawn = 0;
  for (size_t i = 0; i < plain.size(); ++i) drawn += lighttest::Distance(plain[i], previewed[i]) != 0.0;
  EXPECT_GT(drawn, size_t(0));
  EXPECT_LT(drawn, plain.size() / 2);
  EXPECT_EQ(filtered(0, 0, 1).err, PF_Interrupt_CANCEL);
}

}  // namespace spothosted

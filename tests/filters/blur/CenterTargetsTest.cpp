// What else uses "Center" in the blurs about it (Zoom, Spin and Spiral Blur): the chooser's
// "Distance to Effect Center" weights the effect as "Distance to Point" does with "Point 1" on
// "Center", so the effect is neither dropped nor applied everywhere; the tracker's "Apply" item
// "Center" moves the centre.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CenteredFilterHarness.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/blur/spinblur/SpinBlurFilter.h"
#include "filters/blur/spiralblur/SpiralBlurFilter.h"
#include "filters/blur/zoomblur/ZoomBlurFilter.h"
#include "tracker/AEMotionTrackerFilter.h"

using centredtest::Largest;

namespace {

class CenterTargets : public filtertest::FilterHostTest {};

constexpr int kW = 48, kH = 36;
constexpr int kChooserOn = 1;
constexpr int kDistanceToPoint = 5, kDistanceToEffectCenter = 10;
// "Center" away from the layer's middle, where "Point 1" stays by default.
constexpr double kCentreX = 14.0, kCentreY = 11.0;

struct Case {
  const char* name;
  uint32_t filterId, centreId;
  std::function<void(filtertest::HostedFilter&)> amount;
};

const Case kCases[] = {
    {"Zoom Blur", ZoomBlurFilterNS::kFilterID, ZoomBlurFilterNS::kCenterXID,
     [](filtertest::HostedFilter& h) { h.SetSlider(ZoomBlurFilterNS::kZoomID, 60.0); }},
    {"Spin Blur", SpinBlurFilterNS::kFilterID, SpinBlurFilterNS::kCenterID,
     [](filtertest::HostedFilter& h) { h.effect.Params().SetFixed(h.IndexOf(SpinBlurFilterNS::kSpinAmountID), 90.0); }},
    {"Spiral Blur", KRVSpiralBlurFilterNS::kFilterID, KRVSpiralBlurFilterNS::kCenterID,
     [](filtertest::HostedFilter& h) {
       h.SetSlider(KRVSpiralBlurFilterNS::kZoomID, 40.0);
       h.effect.Params().SetFixed(h.IndexOf(KRVSpiralBlurFilterNS::kSpinAmountID), 60.0);
     }},
};

// shape < 0: the chooser off. pointOnCentre: "Point 1" moved onto "Center".
std::vector<Pix> Render(const Case& c, int shape, bool pointOnCentre) {
  return centredtest::RenderPixels(c.filterId, centredtest::Stripes(kW, kH), [&](filtertest::HostedFilter& hosted) {
    c.amount(hosted);
    hosted.effect.Params().SetPoint(hosted.IndexOf(c.centreId), kCentreX, kCentreY);
    if (shape >= 0) {
      hosted.SetPopup(pixelchooser::kViewModeID, kChooserOn);
      hosted.SetPopup(pixelchooser::kShapeID, shape);
    }
    if (pointOnCentre) hosted.effect.Params().SetPoint(hosted.IndexOf(pixelchooser::kPoint1ID), kCentreX, kCentreY);
  });
}

TEST_F(CenterTargets, DistanceToEffectCenterWeightsFromTheCentre) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<Pix> full = Render(c, -1, false);
    const std::vector<Pix> source = centredtest::RenderPixels(c.filterId, centredtest::Stripes(kW, kH), [](filtertest::HostedFilter&) {});
    const std::vector<Pix> fromCentre = Render(c, kDistanceToEffectCenter, false);
    const std::vector<Pix> fromPoint = Render(c, kDistanceToPoint, true);
    const double visible = 0.02 * double(kBuildWhiteLevel);
    ASSERT_GT(Largest(full, source), visible) << "the effect shows without the chooser";

    EXPECT_LE(Largest(fromCentre, fromPoint), BuildTraits::kIsInteger ? 0.0 : 1e-6);
    EXPECT_GT(Largest(fromCentre, source), visible) << "the effect is not dropped";
    EXPECT_GT(Largest(fromCentre, full), visible) << "the effect is weighted";
    // Measured from "Point 1" where it stays, the weights differ.
    EXPECT_GT(Largest(fromCentre, Render(c, kDistanceToPoint, false)), visible);
  }
}

// Without a track the tracker's point is its own control's: the render is the one with "Center"
// placed there.
TEST_F(CenterTargets, TheTrackerAppliedToCenterMovesTheCentre) {
  constexpr uint32_t kTrackerPointID = 0x400002;
  constexpr int kApplyCenter = 2;  // "None|PixelChooser|Center"
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto render = [&](bool tracked, double x, double y) {
      return centredtest::RenderPixels(c.filterId, centredtest::Stripes(kW, kH), [&](filtertest::HostedFilter& hosted) {
        c.amount(hosted);
        hosted.effect.Params().SetPoint(hosted.IndexOf(kTrackerPointID), kCentreX, kCentreY);
        hosted.effect.Params().SetPoint(hosted.IndexOf(c.centreId), x, y);
        if (tracked) {
          hosted.SetPopup(AEMotionTrackerFilter::kApplyID, kApplyCenter);
          ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(AEMotionTrackerFilter::kApplyID)), 0);
        }
      });
    };
    const std::vector<Pix> tracked = render(true, 0.5 * kW, 0.5 * kH);
    EXPECT_LE(Largest(tracked, render(false, kCentreX, kCentreY)), BuildTraits::kIsInteger ? 0.0 : 1e-6);
    EXPECT_GT(Largest(tracked, render(false, 0.5 * kW, 0.5 * kH)), 0.02 * double(kBuildWhiteLevel));
  }
}

}  // namespace

// The road of the blurs whose renderer overwrites its input (Directional, Zoom, Spin and Spiral
// Blur): a failure the shell already holds when the working image would be made ends the render
// with that failure before anything is rendered.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "CenteredFilterHarness.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/blur/directional/DirectionalBlurFilter.h"
#include "filters/blur/spinblur/SpinBlurFilter.h"
#include "filters/blur/spiralblur/SpiralBlurFilter.h"
#include "filters/blur/zoomblur/ZoomBlurFilter.h"

namespace {

class WorkingImageRoad : public filtertest::FilterHostTest {};

constexpr int kW = 32, kH = 24;
constexpr int kChooserOn = 1, kLumaMatte = 1;

// The output as the shell clears it before the filter renders: transparent black throughout.
bool Untouched(const testhost::OwnedWorld& out) {
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    for (int x = 0; x < w.width; ++x) {
      if (row[x].alpha != 0 || row[x].red != 0 || row[x].green != 0 || row[x].blue != 0) return false;
    }
  }
  return true;
}

// A matte layer wider than any world the host makes: its checkout fails with the host's answer.
TEST_F(WorkingImageRoad, AFailedChooserLayerCheckoutEndsTheRenderWithItsCodeBeforeRendering) {
  struct Case {
    uint32_t filterId;
    uint32_t amountId;  // set so that the renderer would change every picture
    double amount;
  };
  const Case cases[] = {{SpinBlurFilterNS::kFilterID, SpinBlurFilterNS::kSpinAmountID, 40.0},
                        {KRVSpiralBlurFilterNS::kFilterID, KRVSpiralBlurFilterNS::kZoomID, 40.0},
                        {DirectionalBlurFilterNS::kFilterID, DirectionalBlurFilterNS::kBlurLengthID, 8.0},
                        {ZoomBlurFilterNS::kFilterID, ZoomBlurFilterNS::kZoomID, 40.0}};
  auto matte = std::make_shared<testhost::LayerSource>();
  matte->mWidth = (1 << 16) + 1;
  matte->mHeight = 1;
  matte->mLayerId = 9;
  for (const Case& c : cases) {
    for (bool smart : {false, true}) {
      SCOPED_TRACE(std::to_string(c.filterId) + (smart ? " smart" : " legacy"));
      testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
      profile.mSmartRender = smart;
      filtertest::HostedFilter hosted(c.filterId, profile);
      hosted.BindSource(centredtest::Stripes(kW, kH));
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      hosted.SetSlider(c.amountId, c.amount);
      hosted.SetPopup(pixelchooser::kViewModeID, kChooserOn);
      hosted.SetPopup(pixelchooser::kChannelID, kLumaMatte);
      hosted.effect.Params().BindLayer(hosted.IndexOf(pixelchooser::kMatteLayerID), matte);
      testhost::OwnedWorld out;
      EXPECT_EQ(hosted.Render(out), PF_Err_BAD_CALLBACK_PARAM);
      EXPECT_TRUE(Untouched(out)) << "the blur rendered after the failed checkout";
      out.Release();
      hosted.Finish();
    }
  }
}

}  // namespace

// SMART_PRE_RENDER with a second layer parameter: each layer control is probed for its
// extent and then checked out over it, after the source.
#include <gtest/gtest.h>

#include "shell/params/TableFilter.h"
#include "shell/render/RenderEntry.h"
#include "shell/render/RenderTestFilter.h"
#include "testhost/Callbacks.h"
#include "testhost/SmartSession.h"

using namespace paramtest;

namespace {

class SmartLayerNegotiation : public TableFilterTest {};

TEST_F(SmartLayerNegotiation, LayerControlsAreProbedThenCheckedOut) {
  Filter().descriptions = {{Id(1), Word(0, 19)}};
  Filter().table = {Entry(Id(1), "Second Layer")};
  InstallRenderEntryHooks();
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
  profile.mWorldFormat = rendertest::ModuleFormat();
  HostedEffect hosted(profile);
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(64, 48)));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.effect.Params().Count(), 2);
  auto second = std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(20, 10));
  hosted.effect.Params().BindLayer(1, second);
  {
    testhost::SmartSession session(hosted.effect, 0);
    PF_PreRenderInput input{};
    input.output_request.rect = PF_LRect{0, 0, 64, 48};
    PF_PreRenderOutput output{};
    PF_PreRenderExtra extra{&input, &output, testhost::PreRenderCallbacks()};
    EXPECT_EQ(hosted.dispatcher.Send(PF_Cmd_SMART_PRE_RENDER, &extra, nullptr, &session), 0);
    session.KeepPreRenderData(output);
    // Source probe and source, then the second layer's probe and checkout.
    EXPECT_EQ(session.CheckoutCount(), 4);
    PF_LayerDef* pixels = nullptr;
    ASSERT_EQ(session.LayerPixels(1, &pixels), 0);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 20);
    EXPECT_EQ(pixels->height, 10);
  }
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

}  // namespace
